#include "calculator/TLot_trace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/errors.h"
#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/export_xlsx.h"
#include "documents/print_format.h"
#include "store/recipe_kind.h"
#include "widgets/look.h"

struct TLot_trace::Form {
  QTabWidget* pages1;
  QComboBox* ingredient1;
  QLineEdit* supplier_lot1;
  QCheckBox* prefix1;
  QPushButton* trace_forward1;
  QComboBox* kind1;
  QLineEdit *year1, *lot1;
  QPushButton* trace_backward1;
  QLabel* question1;
  QTreeWidget* results1;
  QLabel* totals1;
  QPushButton *print1, *export1;
};

TLot_trace::TLot_trace(LotTraceServices services)
    : services_(std::move(services)), m_ui(std::make_unique<Form>()) {
  setWindowTitle("Trace a lot");
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  resize(1100, 700);
  Form& f = *m_ui;
  auto* layout = new QVBoxLayout(this);
  f.pages1 = new QTabWidget(this);
  f.pages1->setObjectName("pages1");

  auto* forward = new QWidget(f.pages1);
  auto* forward_form = new QFormLayout(forward);
  f.ingredient1 = new QComboBox(forward);
  f.ingredient1->setObjectName("ingredient1");
  f.ingredient1->setEditable(true);
  f.ingredient1->setInsertPolicy(QComboBox::NoInsert);
  f.ingredient1->completer()->setFilterMode(Qt::MatchContains);
  f.ingredient1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  f.ingredient1->completer()->setCompletionMode(QCompleter::PopupCompletion);
  f.supplier_lot1 = new QLineEdit(forward);
  f.supplier_lot1->setObjectName("supplier_lot1");
  f.prefix1 = new QCheckBox("The supplier lot is the &beginning of the ones wanted", forward);
  f.prefix1->setObjectName("prefix1");
  f.trace_forward1 = new QPushButton("&TRACE", forward);
  f.trace_forward1->setObjectName("trace_forward1");
  f.trace_forward1->setAutoDefault(true);
  forward_form->addRow("&Ingredient:", f.ingredient1);
  forward_form->addRow("Supplier &lot:", f.supplier_lot1);
  forward_form->addRow(QString(), f.prefix1);
  forward_form->addRow(QString(), f.trace_forward1);
  f.pages1->addTab(forward, "&Forward: which lots used a supplier lot");

  auto* backward = new QWidget(f.pages1);
  auto* backward_form = new QFormLayout(backward);
  f.kind1 = new QComboBox(backward);
  f.kind1->setObjectName("kind1");
  for (const RecipeKind& k : recipe_kinds()) f.kind1->addItem(k.caption, k.lot_category);
  f.year1 = new QLineEdit(backward);
  f.year1->setObjectName("year1");
  f.year1->setMaxLength(4);
  f.lot1 = new QLineEdit(backward);
  f.lot1->setObjectName("lot1");
  f.trace_backward1 = new QPushButton("T&RACE", backward);
  f.trace_backward1->setObjectName("trace_backward1");
  f.trace_backward1->setAutoDefault(true);
  backward_form->addRow("&Kind:", f.kind1);
  backward_form->addRow("&Year:", f.year1);
  backward_form->addRow("Lot &number:", f.lot1);
  backward_form->addRow(QString(), f.trace_backward1);
  f.pages1->addTab(backward, "B&ackward: what went into a lot");
  layout->addWidget(f.pages1);

  f.question1 = new QLabel(this);
  f.question1->setObjectName("question1");
  f.question1->setStyleSheet("font-weight: bold;");
  layout->addWidget(f.question1);
  auto* results_label =
      new QLabel("Re&sults (only the latest entry of a corrected one counts):", this);
  f.results1 = new QTreeWidget(this);
  f.results1->setObjectName("results1");
  f.results1->setAccessibleName("Trace results");
  f.results1->setRootIsDecorated(false);
  // Every row is one line: the view does not measure each row to lay them out.
  f.results1->setUniformRowHeights(true);
  make_report_list(*f.results1, 26, true);
  results_label->setBuddy(f.results1);
  layout->addWidget(results_label);
  layout->addWidget(f.results1, 1);
  f.totals1 = new QLabel(this);
  f.totals1->setObjectName("totals1");
  f.totals1->setTextFormat(Qt::PlainText);
  layout->addWidget(f.totals1);
  auto* buttons = new QHBoxLayout;
  f.print1 = new QPushButton("&PRINT RECALL REPORT", this);
  f.print1->setObjectName("print1");
  f.export1 = new QPushButton("&EXPORT TO SPREADSHEET", this);
  f.export1->setObjectName("export1");
  buttons->addStretch(1);
  buttons->addWidget(f.print1);
  buttons->addWidget(f.export1);
  layout->addLayout(buttons);
  f.print1->setEnabled(false);
  f.export1->setEnabled(false);

  // The question is held as typed; the fields only show it.
  connect(f.ingredient1, &QComboBox::editTextChanged, this,
          [this](const QString& t) { state_.forward.ingredient = t; });
  connect(f.supplier_lot1, &QLineEdit::textChanged, this,
          [this](const QString& t) { state_.forward.supplier_lot = t; });
  connect(f.prefix1, &QCheckBox::toggled, this, [this](bool on) { state_.forward.prefix = on; });
  connect(f.kind1, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int i) { state_.kind = m_ui->kind1->itemData(i).toString(); });
  state_.kind = f.kind1->currentData().toString();
  connect(f.year1, &QLineEdit::textChanged, this,
          [this](const QString& t) { state_.year_text = t; });
  connect(f.lot1, &QLineEdit::textChanged, this,
          [this](const QString& t) { state_.lot_number_text = t; });

  MessagePresenter& mess = services_.mess;
  connect(f.trace_forward1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::trace_forward_clicked));
  connect(f.supplier_lot1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_trace::trace_forward_clicked));
  connect(f.trace_backward1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::trace_backward_clicked));
  connect(f.lot1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_trace::trace_backward_clicked));
  connect(f.print1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::print_report));
  connect(f.export1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_trace::export_report));
}

TLot_trace::~TLot_trace() = default;

void TLot_trace::open(const QRect& over) {
  Form& f = *m_ui;
  QStringList names;
  services_.db.select_each(QStringLiteral("SELECT name FROM ingredients ORDER BY name"), {},
                           [&](const RowView& row) { names << row.text(0); });
  names.removeDuplicates();
  state_.ingredients = names;
  const QString typed = f.ingredient1->currentText();
  f.ingredient1->clear();
  f.ingredient1->addItems(names);
  f.ingredient1->setEditText(typed);
  if (f.year1->text().isEmpty()) f.year1->setText(services_.clock.now().toString("yyyy"));
  setGeometry(over);
  show();
  raise();
  activateWindow();
  (f.pages1->currentIndex() == 0 ? static_cast<QWidget*>(f.ingredient1) : f.kind1)->setFocus();
}

void TLot_trace::set_busy(bool busy) {
  Form& f = *m_ui;
  // A trace running cannot be started again, printed or exported until it is shown.
  for (QPushButton* b : {f.trace_forward1, f.trace_backward1, f.print1, f.export1})
    b->setEnabled(!busy && (b == f.trace_forward1 || b == f.trace_backward1 || state_.report));
  f.supplier_lot1->setEnabled(!busy);
  f.lot1->setEnabled(!busy);
  // What changed is shown before the trace runs; the rest of the window stays as painted.
  if (busy)
    for (QWidget* w : std::initializer_list<QWidget*>{f.trace_forward1, f.trace_backward1, f.print1,
                                                      f.export1, f.supplier_lot1, f.lot1})
      if (w->isVisible()) w->repaint();
}

void TLot_trace::trace_forward_clicked() {
  if (std::optional<MessageRequest> refusal = forward_trace_refusal(state_.forward)) {
    services_.mess.show_message(*refusal);
    return;
  }
  set_busy(true);
  std::optional<TraceResult> result;
  try {
    result = trace_forward(services_.db, state_.forward);
  } catch (...) {
    set_busy(false);
    throw;
  }
  show_report({forward_question(state_.forward), trace_table(*result, services_.regional),
               services_.user.login_name(), services_.clock.now()});
}

void TLot_trace::trace_backward_clicked() {
  ProductionLot lot;
  try {
    lot = production_lot(state_.kind, state_.year_text, state_.lot_number_text);
  } catch (const InputError& e) {
    services_.mess.show_message(MessageRequest::plain("This lot cannot be traced:", e.message(),
                                                      "Please correct it and press TRACE again."));
    return;
  }
  set_busy(true);
  std::optional<TraceResult> result;
  std::optional<LotHeader> header;
  try {
    header = find_production_lot(services_.db, lot);
    if (header) result = trace_backward(services_.db, lot);
  } catch (...) {
    set_busy(false);
    throw;
  }
  if (!header) {
    set_busy(false);
    services_.mess.show_message(lot_not_found(lot));
    return;
  }
  show_report({backward_question(lot, header->product), trace_table(*result, services_.regional),
               services_.user.login_name(), services_.clock.now()});
}

void TLot_trace::show_report(RecallReport report) {
  Form& f = *m_ui;
  f.question1->setText(report.question);
  f.results1->setUpdatesEnabled(false);
  f.results1->clear();
  f.results1->setHeaderLabels(report.table.headers);
  QList<QTreeWidgetItem*> items;
  for (const QStringList& row : report.table.cells) items << new QTreeWidgetItem(row);
  f.results1->addTopLevelItems(items);
  f.results1->header()->resizeSections(QHeaderView::ResizeToContents);
  f.results1->setUpdatesEnabled(true);
  f.totals1->setText(report.table.cells.empty() ? QStringLiteral("No recorded entry matches.")
                                                : report.table.total_lines.join('\n'));
  state_.report = std::move(report);
  set_busy(false);
}

void TLot_trace::print_report() {
  if (!state_.report) return;
  const PrintFormat format =
      read_print_format(services_.settings.print_settings(), services_.regional);
  if (services_.settings.uses_default_printer())
    services_.printer.use_default_printer();
  else if (!services_.printer.choose_printer())
    return;
  QTextDocument document;
  document.setHtml(recall_report_html(*state_.report, services_.regional));
  QString pdf;
  services_.printer.print_all_pages(document, format, kRecallReportJob, &pdf);
  services_.mess.show_message(MessageRequest::plain(
      "The recall report has been printed.",
      pdf.isEmpty() ? services_.printer.current_printer() : pdf, "Thank You."));
}

void TLot_trace::export_report() {
  if (!state_.report) return;
  const QString& folder = services_.export_folder;
  if (folder.isEmpty() || !QDir().mkpath(folder))
    throw AppError(QStringLiteral("The folder for spreadsheet exports, %1, cannot be created.")
                       .arg(folder.isEmpty() ? QStringLiteral("(none set)") : folder));
  const QString path = QDir(folder).absoluteFilePath(recall_report_file_name(*state_.report));
  write_export_xlsx(recall_report_export_plan(*state_.report, services_.regional), path);
  // The notice comes once the spreadsheet program has shown the file or failed.
  open_exported_file(services_.files, services_.mess, this, QStringLiteral("The recall report"),
                     path);
}
