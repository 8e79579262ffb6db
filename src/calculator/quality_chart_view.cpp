#include "calculator/quality_chart_view.h"

#include <QPainter>

#include "calculator/quality_chart_painter.h"

QualityChartView::QualityChartView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(480, 260);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void QualityChartView::set_series(const QualitySeries& series, const Regional& regional) {
  series_ = series;
  regional_ = regional;
  shown_ = true;
  update();
}

void QualityChartView::paintEvent(QPaintEvent*) {
  if (!shown_) return;
  QPainter painter(this);
  paint_quality_chart(painter, QRectF(rect()).adjusted(4, 4, -4, -4), series_, regional_);
}
