#include "calculator/TLot_trace.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QTextDocument>

#include "calculator/ingredient_receipts.h"
#include "calculator/mass_balance.h"
#include "common/access_levels.h"
#include "common/gs1.h"
#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/export_xlsx.h"
#include "documents/print_format.h"
#include "ui_TLot_trace.h"
#include "widgets/busy_guard.h"
#include "widgets/form.h"
#include "widgets/look.h"

TLot_trace::TLot_trace(LotTraceServices services)
    : ui_(set_up_form<Ui::TLot_trace>(this)),
      services_(std::move(services)),
      lot_name_(*ui_->kind1, *ui_->year1, *ui_->lot1) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  QCompleter* completer = ui_->ingredient1->completer();
  completer->setFilterMode(Qt::MatchContains);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  make_report_list(*ui_->results1, 26, true);
  // No column until a trace gives its own (the list's default would show a lone "1").
  ui_->results1->setHeaderHidden(true);

  ui_->supplier_lot1->installEventFilter(this);
  MessagePresenter& mess = services_.mess;
  connect(ui_->trace_forward1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::trace_forward1Click));
  connect(ui_->supplier_lot1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_trace::trace_forward1Click));
  connect(ui_->trace_backward1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::trace_backward1Click));
  connect(ui_->lot1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_trace::trace_backward1Click));
  connect(ui_->trace_supplier1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::trace_supplier1Click));
  connect(ui_->start_exercise1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::start_exercise1Click));
  connect(ui_->close_exercise1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::close_exercise1Click));
  connect(ui_->trace_pallet1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::trace_pallet1Click));
  connect(ui_->sscc1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_trace::trace_pallet1Click));
  make_report_list(*ui_->pallets1, 26, true);
  connect(ui_->print1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::print1Click));
  connect(ui_->export1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::export1Click));
  connect(&services_.lists, &ReferenceData::names_changed, this,
          [this](NameList list, const QStringList& names) {
            if (list == NameList::ingredients) show_ingredients(names);
            if (list == NameList::suppliers) show_suppliers(names);
          });
  show_ingredients(services_.lists.names(NameList::ingredients));
  show_suppliers(services_.lists.names(NameList::suppliers));
}

TLot_trace::~TLot_trace() = default;

bool TLot_trace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->supplier_lot1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Scanners send FNC1 as the character itself or as Ctrl+], which is the same code.
    if (key->text() == QString(gs1::group_separator) ||
        (key->key() == Qt::Key_BracketRight && key->modifiers() == Qt::ControlModifier)) {
      ui_->supplier_lot1->insert(QString(gs1::group_separator));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TLot_trace::show_suppliers(const QStringList& names) {
  const QString typed = ui_->supplier1->currentText();
  ui_->supplier1->clear();
  ui_->supplier1->addItems(names);
  ui_->supplier1->setEditText(typed);
}

void TLot_trace::show_ingredients(QStringList names) {
  names.removeDuplicates();
  state_.ingredients = names;
  // What is typed stays, also while the list changes under it.
  const QString typed = ui_->ingredient1->currentText();
  ui_->ingredient1->clear();
  ui_->ingredient1->addItems(names);
  ui_->ingredient1->setEditText(typed);
}

void TLot_trace::open(const QRect& over) {
  if (ui_->year1->text().isEmpty()) ui_->year1->setText(services_.clock.now().toString("yyyy"));
  if (ui_->to1->date() == QDate(2000, 1, 1)) {
    const QDate today = services_.clock.now().date();
    ui_->from1->setDate(today.addMonths(-1));
    ui_->to1->setDate(today);
  }
  setGeometry(over);
  show();
  raise();
  activateWindow();
  const int page = ui_->pages1->currentIndex();
  (page == 0   ? static_cast<QWidget*>(ui_->ingredient1)
   : page == 1 ? static_cast<QWidget*>(ui_->kind1)
               : ui_->supplier1)
      ->setFocus();
}

void TLot_trace::set_busy(bool busy) {
  Ui::TLot_trace& f = *ui_;
  // A trace running cannot be started again, printed or exported until it is shown.
  for (QPushButton* b :
       {f.trace_forward1, f.trace_backward1, f.trace_supplier1, f.print1, f.export1})
    b->setEnabled(!busy && (b == f.trace_forward1 || b == f.trace_backward1 ||
                            b == f.trace_supplier1 || state_.report));
  f.trace_pallet1->setEnabled(!busy);
  f.sscc1->setEnabled(!busy);
  f.supplier_lot1->setEnabled(!busy);
  f.lot1->setEnabled(!busy);
  // What changed is shown before the trace runs; the rest of the window stays as painted.
  if (busy)
    for (QWidget* w : std::initializer_list<QWidget*>{f.trace_forward1, f.trace_backward1, f.print1,
                                                      f.export1, f.supplier_lot1, f.lot1})
      if (w->isVisible()) w->repaint();
}

ForwardTrace TLot_trace::typed_forward_trace() const {
  ForwardTrace q;
  q.ingredient = ui_->ingredient1->currentText();
  q.supplier_lot = ui_->supplier_lot1->text();
  q.prefix = ui_->prefix1->isChecked();
  return q;
}

void TLot_trace::trace_forward1Click() {
  // A sack's label gives its lot (10), shown in the field; one that does not read is
  // refused and stays selected for the next scan.
  QLineEdit* field = ui_->supplier_lot1;
  const LotScan scan = read_lot_scan(field->text(), services_.clock.now().date());
  if (scan.refusal) {
    field->selectAll();
    services_.mess.show_message(*scan.refusal);
    return;
  }
  if (scan.supplier_lot != field->text()) field->setText(scan.supplier_lot);
  const ForwardTrace question = typed_forward_trace();
  if (std::optional<MessageRequest> refusal = forward_trace_refusal(question)) {
    services_.mess.show_message(*refusal);
    return;
  }
  set_busy(true);
  BusyGuard busy([this] { set_busy(false); });
  const TraceResult result = trace_forward(services_.db, question);
  RecallReport report{forward_question(question), trace_table(result, services_.regional),
                      services_.user.login_name(), services_.clock.now(),
                      pallets_of_supplier_lot(services_.db, question)};
  if (!question.prefix) {
    const SupplierLotBalance balance =
        supplier_lot_balance(services_.db, question.ingredient, question.supplier_lot);
    report.sections = trace_sections(result, nullptr, &balance, services_.regional);
  }
  show_report(std::move(report));
}

void TLot_trace::trace_supplier1Click() {
  const SupplierTrace question{ui_->supplier1->currentText(), ui_->from1->date(), ui_->to1->date()};
  if (std::optional<MessageRequest> refusal = supplier_trace_refusal(question)) {
    services_.mess.show_message(*refusal);
    return;
  }
  set_busy(true);
  BusyGuard busy([this] { set_busy(false); });
  const TraceResult result = trace_from_supplier(services_.db, question);
  show_report({QStringLiteral("Forward trace: every lot %1 delivered from %2 to %3")
                   .arg(question.supplier.trimmed(), question.from.toString(Qt::ISODate),
                        question.to.toString(Qt::ISODate)),
               trace_table(result, services_.regional), services_.user.login_name(),
               services_.clock.now()});
}

void TLot_trace::trace_backward1Click() {
  const std::optional<ProductionLot> lot =
      lot_name_.read(services_.mess, QStringLiteral("traced"), QStringLiteral("TRACE"));
  if (!lot) return;
  set_busy(true);
  BusyGuard busy([this] { set_busy(false); });
  const std::optional<LotHeader> header = find_production_lot(services_.db, *lot);
  if (!header) {
    busy.finish();
    services_.mess.show_message(lot_not_found(*lot));
    return;
  }
  const TraceResult result = trace_backward(services_.db, *lot);
  RecallReport report{backward_question(*lot, header->product),
                      trace_table(result, services_.regional), services_.user.login_name(),
                      services_.clock.now(), pallets_of_lot(services_.db, *lot)};
  const ProductionLotBalance balance = production_lot_balance(services_.db, *lot);
  report.sections = trace_sections(result, &balance, nullptr, services_.regional);
  show_report(std::move(report));
}

void TLot_trace::trace_pallet1Click() {
  const QString scanned = ui_->sscc1->text();
  if (scanned.trimmed().isEmpty()) return;
  set_busy(true);
  BusyGuard busy([this] { set_busy(false); });
  const SsccTraceOutcome outcome =
      trace_from_sscc(services_.db, scanned, services_.clock.now().date());
  if (!outcome.trace) {
    busy.finish();
    services_.mess.show_message(*outcome.refusal);
    return;
  }
  const SsccTrace& t = *outcome.trace;
  const std::optional<LotHeader> header = find_production_lot(services_.db, t.pallet.lot);
  QString question = QStringLiteral("Backward trace from pallet %1: ").arg(t.pallet.sscc) +
                     backward_question(t.pallet.lot, header ? header->product : QString())
                         .mid(QStringLiteral("Backward trace: ").size());
  question += t.customer.isEmpty() ? QStringLiteral(", not dispatched")
                                   : QStringLiteral(", dispatched to %1 on %2 (%3)")
                                         .arg(t.customer, t.dispatch_date, t.reference);
  PalletTraceRow row{t.pallet.sscc, t.pallet.lot,    t.pallet.product, t.pallet.net_kg,
                     t.customer,    t.dispatch_date, t.reference};
  show_report({question, trace_table(t.ingredients, services_.regional),
               services_.user.login_name(), services_.clock.now(),
               std::vector<PalletTraceRow>{row}});
}

void TLot_trace::show_report(RecallReport report) {
  Ui::TLot_trace& f = *ui_;
  f.question1->setText(report.question);
  f.results1->setUpdatesEnabled(false);
  f.results1->clear();
  // Each direction has its own columns: none of the other's stays behind.
  f.results1->setColumnCount(static_cast<int>(report.table.headers.size()));
  f.results1->setHeaderLabels(report.table.headers);
  f.results1->setHeaderHidden(false);
  QList<QTreeWidgetItem*> items;
  for (const QStringList& row : report.table.cells) items << new QTreeWidgetItem(row);
  f.results1->addTopLevelItems(items);
  f.results1->header()->resizeSections(QHeaderView::ResizeToContents);
  f.results1->setUpdatesEnabled(true);
  f.totals1->setText(report.table.cells.empty() ? QStringLiteral("No recorded entry matches.")
                                                : report.table.total_lines.join('\n'));
  f.pallets1->setUpdatesEnabled(false);
  f.pallets1->clear();
  if (report.pallets) {
    const TraceTable pallets = pallet_table(*report.pallets);
    f.pallets1->setHeaderLabels(pallets.headers);
    QList<QTreeWidgetItem*> rows;
    for (const QStringList& cells : pallets.cells) rows << new QTreeWidgetItem(cells);
    f.pallets1->addTopLevelItems(rows);
    f.pallets1->header()->resizeSections(QHeaderView::ResizeToContents);
    const QStringList lines = customer_lines(*report.pallets);
    f.customers1->setText(lines.isEmpty()
                              ? QStringLiteral("No pallet of these lots was printed.")
                              : QStringLiteral("Customers to contact:\n") + lines.join('\n'));
  } else {
    f.customers1->clear();
  }
  f.pallets1->setUpdatesEnabled(true);
  f.sections1->setHtml(recall_sections_html(report.sections));
  const QString question = report.question;
  const int rows = static_cast<int>(report.table.cells.size());
  state_.report = std::move(report);
  set_busy(false);
  exercise_step(StepKind::trace, question, rows);
}

void TLot_trace::show_exercise() {
  const bool running = !state_.exercise.isEmpty();
  ui_->start_exercise1->setEnabled(!running);
  ui_->asked_by1->setEnabled(!running);
  ui_->asked1->setEnabled(!running);
  ui_->close_exercise1->setEnabled(running);
  if (!running) ui_->exercise1->setText(QStringLiteral("No recall exercise is running."));
}

void TLot_trace::start_exercise1Click() {
  if (const std::optional<QString> refusal =
          refusal_for(MenuAction::RecallExercises, services_.user.level_caption())) {
    services_.mess.show_message(
        MessageRequest::notice(*refusal, services_.user.login_name(), "Thank You."));
    return;
  }
  const ExerciseRequest request{ui_->asked_by1->text(), ui_->asked1->text()};
  if (std::optional<MessageRequest> refusal = exercise_refusal(request)) {
    services_.mess.show_message(*refusal);
    return;
  }
  const QDateTime now = services_.clock.now();
  state_.exercise = start_exercise(services_.db, request, services_.user.login_name(), now);
  ui_->exercise1->setText(
      QStringLiteral("Recall exercise %1 running since %2: %3 asked \"%4\". Each trace, print "
                     "and export is recorded with it.")
          .arg(state_.exercise, now.toString(QStringLiteral("HH:mm:ss")),
               request.asked_by.trimmed(), request.question.trimmed()));
  show_exercise();
  ui_->pages1->currentWidget()->setFocus();
}

void TLot_trace::close_exercise1Click() {
  if (state_.exercise.isEmpty()) return;
  const QString id = std::exchange(state_.exercise, QString());
  const bool closed =
      close_exercise(services_.db, id, services_.user.login_name(), services_.clock.now());
  show_exercise();
  const std::optional<ExerciseRecord> record = exercise(services_.db, id);
  const QString duration =
      record && record->seconds ? duration_text(*record->seconds) : QStringLiteral("not known");
  services_.mess.show_message(MessageRequest::plain(
      closed ? QStringLiteral("The recall exercise is closed; the answer took:")
             : QStringLiteral("The recall exercise had been closed already, at another "
                              "workstation; the answer took:"),
      duration, QStringLiteral("Its list is in Traceability, \"Recall exercises\".")));
}

void TLot_trace::exercise_step(StepKind kind, const QString& what, int rows) {
  if (state_.exercise.isEmpty()) return;
  if (!add_exercise_step(services_.db, state_.exercise, kind, what, rows,
                         services_.user.login_name(), services_.clock.now())) {
    state_.exercise.clear();
    show_exercise();
    ui_->exercise1->setText(QStringLiteral(
        "The recall exercise was closed at another workstation; this step is not part of it."));
  }
}

void TLot_trace::print1Click() {
  if (!state_.report) return;
  const PrintFormat format =
      read_print_format(services_.settings.print_settings(), services_.regional);
  // The report as it stands when PRINT is pressed, whatever is traced meanwhile.
  services_.printer.print_on_default_or_chosen(
      !services_.settings.uses_default_printer(), services_.mess, *this,
      [this, format, report = *state_.report] {
        QTextDocument document;
        document.setHtml(recall_report_html(report, services_.regional));
        QString pdf;
        services_.printer.print_all_pages(document, format, kRecallReportJob, &pdf);
        exercise_step(StepKind::report, report.question,
                      static_cast<int>(report.table.cells.size()));
        services_.mess.show_message(MessageRequest::plain(
            "The recall report has been printed.",
            pdf.isEmpty() ? services_.printer.current_printer() : pdf, "Thank You."));
      });
}

void TLot_trace::export1Click() {
  if (!state_.report) return;
  const QString path =
      write_export_to_folder(recall_report_export_plan(*state_.report, services_.regional),
                             services_.export_folder, kRecallReportJob, state_.report->made_at);
  exercise_step(StepKind::exported, state_.report->question,
                static_cast<int>(state_.report->table.cells.size()));
  // The notice comes once the spreadsheet program has shown the file or failed.
  open_exported_file(services_.files, services_.mess, this, QStringLiteral("The recall report"),
                     path);
}
