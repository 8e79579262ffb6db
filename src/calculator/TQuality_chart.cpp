#include "calculator/TQuality_chart.h"

#include <QLineEdit>

#include "calculator/quality_chart_painter.h"
#include "common/errors.h"
#include "common/formats.h"
#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/export_xlsx.h"
#include "documents/print_format.h"
#include "store/lot_quality.h"
#include "ui_TQuality_chart.h"
#include "widgets/form.h"
#include "widgets/look.h"

TQuality_chart::TQuality_chart(QualityChartServices services)
    : ui_(set_up_form<Ui::TQuality_chart>(this)), services_(std::move(services)) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  for (const QualityCheck& c : quality_checks()) ui_->measure1->addItem(c.caption);
  make_report_list(*ui_->points1, 24, true);
  ui_->points1->setUniformRowHeights(true);
  ui_->points1->setColumnWidth(0, 160);
  ui_->points1->setColumnWidth(1, 160);
  MessagePresenter& mess = services_.mess;
  connect(ui_->recipe1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TQuality_chart::show1Click));
  connect(ui_->show1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TQuality_chart::show1Click));
  connect(ui_->print1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TQuality_chart::print1Click));
  connect(ui_->export1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TQuality_chart::export1Click));
  ui_->print1->setEnabled(false);
  ui_->export1->setEnabled(false);
}

TQuality_chart::~TQuality_chart() = default;

void TQuality_chart::open_for(const QString& recipe, const QRect& over) {
  ui_->recipe1->setText(recipe);
  setGeometry(over);
  show();
  raise();
  activateWindow();
  ui_->recipe1->setFocus();
  ui_->recipe1->selectAll();
}

void TQuality_chart::show1Click() {
  const QString recipe = ui_->recipe1->text().trimmed();
  if (recipe.isEmpty()) {
    services_.mess.show_message(
        MessageRequest::plain(QStringLiteral("Recipe: a recipe name is required."), QString(),
                              QStringLiteral("Thank You.")));
    return;
  }
  const QualityCheck check = quality_checks().at(std::max(0, ui_->measure1->currentIndex()));
  const QualitySeries series =
      quality_series(recipe, check, chart_lots(services_.db, recipe, kLots));
  state_.series = series;
  state_.made_at = services_.clock.now();
  ui_->chart1->set_series(series, services_.regional);
  const Regional& regional = services_.regional;
  QTreeWidget* list = ui_->points1;
  list->setUpdatesEnabled(false);
  list->clear();
  QList<QTreeWidgetItem*> items;
  for (const ChartPoint& p : series.points) {
    std::optional<Limit> limit;
    for (const ChartLimitStep& step : series.steps)
      if (p.lot_index >= step.first_lot && p.lot_index <= step.last_lot) limit = step.limit;
    auto* item =
        new QTreeWidgetItem({p.lot_caption, p.made_on, p.version, general_format(p.value, regional),
                             limit ? QStringLiteral("%1 to %2")
                                         .arg(general_format(limit->low(), regional),
                                              general_format(limit->high(), regional))
                                   : QStringLiteral("none"),
                             limit ? judgement_text(judge(p.value, *limit), *limit, regional)
                                   : QStringLiteral("no limit")});
    if (!p.in_limits) item->setForeground(5, QColor(0xb0, 0x00, 0x20));
    items.push_back(item);
  }
  list->addTopLevelItems(items);
  list->setUpdatesEnabled(true);
  const QString summary =
      series.lot_captions.empty()
          ? QStringLiteral("No lot of %1 has quality records yet.").arg(recipe)
          : QStringLiteral(
                "%1: the last %2 lots, %3 %4 readings, %5 out of limits, %6 version changes.")
                .arg(recipe)
                .arg(series.lot_captions.size())
                .arg(series.points.size())
                .arg(check.caption)
                .arg(series.out_of_limits())
                .arg(series.marks.size());
  ui_->summary1->setText(summary);
  ui_->print1->setEnabled(true);
  ui_->export1->setEnabled(true);
}

void TQuality_chart::print1Click() {
  if (!state_.series) return;
  const PrintFormat format =
      read_print_format(services_.settings.print_settings(), services_.regional);
  // The chart as it stands when PRINT is pressed, whatever is shown meanwhile.
  services_.printer.print_on_default_or_chosen(
      !services_.settings.uses_default_printer(), services_.mess, *this,
      [this, format, series = *state_.series, made_at = state_.made_at] {
        print_chart(series, made_at, format);
      });
}

void TQuality_chart::print_chart(const QualitySeries& series, const QDateTime& made_at,
                                 const PrintFormat& format) {
  // A chart reads best across the page; the next documents keep the orientation they had.
  DocumentPrinter& printer = services_.printer;
  const PageOrientation before = printer.orientation();
  printer.set_orientation(PageOrientation::landscape);
  std::unique_ptr<PrintJob> job;
  try {
    job = printer.begin_job(kControlChartJob, format);
  } catch (...) {
    printer.set_orientation(before);
    throw;
  }
  printer.set_orientation(before);
  const QRectF page = job->printer().pageRect(QPrinter::DevicePixel);
  QPainter& painter = job->painter();
  paint_quality_chart(painter, QRectF(0, 0, page.width(), page.height() * 0.92), series,
                      services_.regional);
  painter.drawText(QRectF(0, page.height() * 0.93, page.width(), page.height() * 0.07),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Printed %1")
                       .arg(format_datetime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), made_at,
                                            services_.regional)));
  job->finish();
  services_.mess.show_message(MessageRequest::plain(
      "The control chart has been printed.",
      job->pdf_file().isEmpty() ? printer.current_printer() : job->pdf_file(), "Thank You."));
}

void TQuality_chart::export1Click() {
  if (!state_.series) return;
  const QString path = write_export_to_folder(
      quality_chart_export_plan(*state_.series, state_.made_at, services_.regional),
      services_.export_folder, kControlChartJob + " " + state_.series->recipe, state_.made_at);
  open_exported_file(services_.files, services_.mess, this, QStringLiteral("The control chart"),
                     path);
}
