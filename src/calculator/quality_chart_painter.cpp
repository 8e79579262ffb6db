#include "calculator/quality_chart_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "common/formats.h"

namespace {

const QColor kPoint(0x1f, 0x4e, 0x9c);
const QColor kOut(0xc0, 0x10, 0x20);
const QColor kTarget(0x1b, 0x7a, 0x2e);
const QColor kLimit(0xd0, 0x60, 0x00);
const QColor kVersion(0x60, 0x60, 0x60);

}  // namespace

void paint_quality_chart(QPainter& painter, const QRectF& area, const QualitySeries& series,
                         const Regional& regional) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font = painter.font();
  const QFontMetricsF metrics(font, painter.device());
  const double line = metrics.height();
  // Pens in proportion to the text, so that a 1200 dpi page draws them as the screen does.
  const double pen = line / 12.0;
  const QString title = QStringLiteral("%1 - %2").arg(series.recipe, series.check.caption);
  painter.setPen(Qt::black);
  QFont bold = font;
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.4),
                   Qt::AlignLeft | Qt::AlignVCenter, title);
  painter.setFont(font);
  const QString summary = QStringLiteral("%1 lots, %2 readings, %3 out of limits")
                              .arg(series.lot_captions.size())
                              .arg(series.points.size())
                              .arg(series.out_of_limits());
  painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.4),
                   Qt::AlignRight | Qt::AlignVCenter, summary);

  const double label_width = metrics.horizontalAdvance(QStringLiteral("0000.000")) + line * 0.5;
  const QRectF plot(area.left() + label_width, area.top() + line * 2.6,
                    area.width() - label_width - line * 0.5, area.height() - line * 6.2);
  if (plot.width() <= 0 || plot.height() <= 0) {
    painter.restore();
    return;
  }
  const int lots = std::max<int>(1, static_cast<int>(series.lot_captions.size()));
  const double range = series.high - series.low;
  const auto x_of = [&](double lot) { return plot.left() + (lot + 0.5) / lots * plot.width(); };
  const auto y_of = [&](double v) {
    return plot.bottom() - (v - series.low) / range * plot.height();
  };

  // Axes and the value grid.
  painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), pen * 0.7));
  for (int i = 0; i <= 5; ++i) {
    const double v = series.low + range * i / 5;
    const double y = y_of(v);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y - line / 2, label_width - line * 0.3, line),
                     Qt::AlignRight | Qt::AlignVCenter,
                     format_number(QStringLiteral("0.00"), v, regional));
    painter.restore();
  }
  painter.setPen(QPen(Qt::black, pen));
  painter.drawRect(plot);

  // Target and limits, per run of lots that share them.
  for (const ChartLimitStep& step : series.steps) {
    const double left = x_of(step.first_lot - 0.5), right = x_of(step.last_lot + 0.5);
    painter.setPen(QPen(kTarget, pen * 1.5));
    painter.drawLine(QPointF(left, y_of(step.limit.target)),
                     QPointF(right, y_of(step.limit.target)));
    painter.setPen(QPen(kLimit, pen * 1.2, Qt::DashLine));
    for (double v : {step.limit.low(), step.limit.high()})
      painter.drawLine(QPointF(left, y_of(v)), QPointF(right, y_of(v)));
  }

  // Where the recipe version changed.
  for (const ChartVersionMark& mark : series.marks) {
    const double x = x_of(mark.lot_index - 0.5);
    painter.setPen(QPen(kVersion, pen, Qt::DotLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(kVersion);
    painter.drawText(QRectF(x + 2, plot.top() + 1, line * 6, line), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("version %1").arg(mark.version));
  }

  // The readings: in limits as dots, out of limits as red crosses in a ring.
  const double r = std::clamp(plot.width() / lots * 0.3, 1.5, line * 0.3);
  for (const ChartPoint& p : series.points) {
    const QPointF at(x_of(p.lot_index), y_of(p.value));
    if (p.in_limits) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(kPoint);
      painter.drawEllipse(at, r, r);
    } else {
      const double o = std::max(r * 1.6, line * 0.3);
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(kOut, pen * 1.5));
      painter.drawEllipse(at, o, o);
      painter.drawLine(at + QPointF(-o, -o), at + QPointF(o, o));
      painter.drawLine(at + QPointF(-o, o), at + QPointF(o, -o));
    }
  }
  painter.setBrush(Qt::NoBrush);

  // The first and last lot under the axis, and a legend.
  painter.setPen(Qt::black);
  if (!series.lot_captions.empty()) {
    const QRectF under(plot.left(), plot.bottom() + 2, plot.width(), line);
    painter.drawText(under, Qt::AlignLeft | Qt::AlignTop, series.lot_captions.front());
    if (series.lot_captions.size() > 1)
      painter.drawText(under, Qt::AlignRight | Qt::AlignTop, series.lot_captions.back());
    painter.drawText(under, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("lots, oldest first"));
  }
  double x = plot.left();
  const double y = plot.bottom() + line * 2.2;
  const auto legend = [&](const QPen& pen, bool point, bool cross, const QString& text) {
    painter.setPen(pen);
    if (point) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(kPoint);
      painter.drawEllipse(QPointF(x + line * 0.5, y + line / 2), line * 0.2, line * 0.2);
      painter.setBrush(Qt::NoBrush);
    } else if (cross) {
      const QPointF c(x + line * 0.5, y + line / 2);
      const double o = line * 0.3;
      painter.drawEllipse(c, o, o);
      painter.drawLine(c + QPointF(-o, -o), c + QPointF(o, o));
      painter.drawLine(c + QPointF(-o, o), c + QPointF(o, -o));
    } else {
      painter.drawLine(QPointF(x, y + line / 2), QPointF(x + line * 1.5, y + line / 2));
    }
    painter.setPen(Qt::black);
    const double w = metrics.horizontalAdvance(text);
    painter.drawText(QRectF(x + line * 1.8, y, w + 2, line), Qt::AlignLeft | Qt::AlignVCenter,
                     text);
    x += line * 2.6 + w;
  };
  legend(QPen(), true, false, QStringLiteral("reading"));
  legend(QPen(kOut, pen * 1.5), false, true, QStringLiteral("out of limits"));
  legend(QPen(kTarget, pen * 1.5), false, false, QStringLiteral("target"));
  legend(QPen(kLimit, pen * 1.2, Qt::DashLine), false, false, QStringLiteral("limits"));
  legend(QPen(kVersion, pen, Qt::DotLine), false, false, QStringLiteral("new recipe version"));
  painter.restore();
}
