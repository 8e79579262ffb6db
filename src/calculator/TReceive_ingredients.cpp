#include "calculator/TReceive_ingredients.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "calculator/ingredient_lots.h"
#include "common/access_levels.h"
#include "common/gs1.h"
#include "common/guarded.h"
#include "common/weights.h"
#include "ui_TReceive_ingredients.h"
#include "widgets/busy_guard.h"
#include "widgets/form.h"
#include "widgets/look.h"

namespace {
void search_anywhere(QComboBox& box) {
  QCompleter* completer = box.completer();
  completer->setFilterMode(Qt::MatchContains);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
}
}  // namespace

TReceive_ingredients::TReceive_ingredients(ReceivingServices services)
    : ui_(set_up_form<Ui::TReceive_ingredients>(this)), services_(std::move(services)) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  search_anywhere(*ui_->ingredient1);
  search_anywhere(*ui_->supplier1);
  make_report_list(*ui_->lines1, 26, true);
  ui_->save1->setAutoDefault(true);
  set_names(*ui_->ingredient1, services_.lists.names(NameList::ingredients));
  set_names(*ui_->supplier1, services_.lists.names(NameList::suppliers));
  connect(&services_.lists, &ReferenceData::names_changed, this,
          [this](NameList list, const QStringList& names) {
            if (list == NameList::ingredients) set_names(*ui_->ingredient1, names);
            if (list == NameList::suppliers) set_names(*ui_->supplier1, names);
          });
  ui_->scan1->installEventFilter(this);
  MessagePresenter& mess = services_.mess;
  connect(ui_->scan1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TReceive_ingredients::scan1Return));
  connect(ui_->best_before1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TReceive_ingredients::best_before1Return));
  connect(ui_->kg1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TReceive_ingredients::add1Click));
  connect(ui_->add1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TReceive_ingredients::add1Click));
  connect(ui_->remove1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TReceive_ingredients::remove1Click));
  connect(ui_->save1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TReceive_ingredients::save1Click));
  connect(ui_->correct1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TReceive_ingredients::correct1Click));
  connect(ui_->recent1, &QTreeWidget::itemActivated, this,
          [this, &mess] { run_guarded(mess, [this] { correct1Click(); }); });
  connect(ui_->ingredient1, &QComboBox::currentTextChanged, this,
          [this, &mess] { run_guarded(mess, [this] { show_recent(); }); });
  make_report_list(*ui_->recent1, 26, true);
  ui_->correcting1->hide();
  show_lines();
  show_recent();
}

TReceive_ingredients::~TReceive_ingredients() = default;

bool TReceive_ingredients::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->scan1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Scanners send FNC1 as the character itself or as Ctrl+], which is the same code.
    if (key->text() == QString(gs1::group_separator) ||
        (key->key() == Qt::Key_BracketRight && key->modifiers() == Qt::ControlModifier)) {
      ui_->scan1->insert(QString(gs1::group_separator));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TReceive_ingredients::set_names(QComboBox& box, const QStringList& names) {
  // Filling the list passes through its first name: not a choice of ingredient.
  const QSignalBlocker quiet(box);
  const QString typed = box.currentText();
  box.clear();
  box.addItems(names);
  box.setEditText(typed);
}

void TReceive_ingredients::open(const QRect& over) {
  ui_->received1->setDate(services_.clock.now().date());
  setGeometry(over);
  show();
  raise();
  activateWindow();
  ui_->ingredient1->setFocus();
}

void TReceive_ingredients::scan1Return() {
  const ScanReading reading =
      read_receipt_scan(ui_->scan1->text(), services_.clock.now().date(), services_.regional);
  if (reading.refusal) {
    ui_->scan1->selectAll();
    services_.mess.show_message(*reading.refusal);
    return;
  }
  if (reading.complete) {
    add_line(*reading.line);
    return;
  }
  // The rest is typed: the lot stays in the field, the label's date where it gave one.
  ui_->scan1->setText(reading.line->supplier_lot);
  if (!reading.line->best_before.isEmpty()) ui_->best_before1->setText(reading.line->best_before);
  ui_->scan1->setProperty("gtin", reading.line->gtin);
  QLineEdit* next = reading.line->best_before.isEmpty() ? ui_->best_before1 : ui_->kg1;
  next->setFocus();
  next->selectAll();
}

void TReceive_ingredients::best_before1Return() {
  ui_->kg1->setFocus();
  ui_->kg1->selectAll();
}

void TReceive_ingredients::add1Click() {
  ReceiptLine line;
  line.supplier_lot = ui_->scan1->text().trimmed();
  line.best_before = ui_->best_before1->text().trimmed();
  line.kg = ui_->kg1->text().trimmed();
  line.gtin = ui_->scan1->property("gtin").toString();
  if (std::optional<MessageRequest> refusal = receipt_line_refusal(line, services_.regional)) {
    services_.mess.show_message(*refusal);
    return;
  }
  add_line(line);
}

void TReceive_ingredients::add_line(const ReceiptLine& line) {
  state_.lines.push_back(line);
  // The line made from a chosen receipt's values replaces that receipt.
  if (!state_.correcting.isEmpty()) {
    state_.lines.back().replaces = state_.correcting;
    state_.correcting.clear();
    ui_->correcting1->hide();
  }
  ui_->scan1->clear();
  ui_->scan1->setProperty("gtin", QString());
  ui_->best_before1->clear();
  ui_->kg1->clear();
  show_lines();
  ui_->lines1->scrollToBottom();
  ui_->scan1->setFocus();
}

void TReceive_ingredients::remove1Click() {
  const int row = ui_->lines1->indexOfTopLevelItem(ui_->lines1->currentItem());
  if (row < 0 || row >= static_cast<int>(state_.lines.size())) return;
  state_.lines.erase(state_.lines.begin() + row);
  show_lines();
}

void TReceive_ingredients::show_lines() {
  QTreeWidget* list = ui_->lines1;
  list->clear();
  for (const ReceiptLine& l : state_.lines)
    list->addTopLevelItem(
        new QTreeWidgetItem({l.supplier_lot, l.best_before, l.kg, l.gtin,
                             l.replaces.isEmpty() ? QString() : QStringLiteral("correction")}));
  const int n = static_cast<int>(state_.lines.size());
  ui_->count1->setText(n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n));
  ui_->save1->setEnabled(n > 0);
  ui_->remove1->setEnabled(n > 0);
}

void TReceive_ingredients::save1Click() {
  if (const std::optional<QString> refusal =
          refusal_for(MenuAction::ReceiveIngredients, services_.user.level_caption())) {
    services_.mess.show_message(
        MessageRequest::notice(*refusal, services_.user.login_name(), "Thank You."));
    return;
  }
  ui_->save1->setEnabled(false);
  ui_->save1->repaint();
  BusyGuard busy([this] { ui_->save1->setEnabled(!state_.lines.empty()); });
  const ReceivingOutcome outcome = record_receipts(
      services_.db, {ui_->ingredient1->currentText(), ui_->supplier1->currentText(),
                     ui_->delivery1->text(), ui_->received1->date(), state_.lines,
                     services_.user.login_name(), services_.clock.now(), services_.regional});
  if (outcome.saved) {
    state_.lines.clear();
    ui_->delivery1->clear();
    show_lines();
    busy.keep();
  }
  // Saved or refused (another workstation corrected first): the list as it is now.
  show_recent();
  services_.mess.show_message(outcome.message);
  if (outcome.saved) ui_->scan1->setFocus();
}

void TReceive_ingredients::show_recent() {
  const QString ingredient = ui_->ingredient1->currentText().trimmed();
  state_.recent.clear();
  if (!state_.correcting.isEmpty()) {
    state_.correcting.clear();
    ui_->correcting1->hide();
  }
  if (services_.lists.names(NameList::ingredients).contains(ingredient))
    state_.recent = recent_receipts(services_.db, ingredient);
  QTreeWidget* list = ui_->recent1;
  list->clear();
  for (const ReceiptRecord& r : state_.recent)
    list->addTopLevelItem(new QTreeWidgetItem(
        {r.supplier_lot, r.supplier, r.received_on, shown_kg(r.kg, services_.regional),
         r.best_before, r.delivery_ref, r.received_by,
         r.replaces.isEmpty() ? QString() : QStringLiteral("corrected")}));
  ui_->correct1->setEnabled(!state_.recent.empty());
}

void TReceive_ingredients::correct1Click() {
  const int row = ui_->recent1->indexOfTopLevelItem(ui_->recent1->currentItem());
  if (row < 0 || row >= static_cast<int>(state_.recent.size())) {
    services_.mess.show_message(MessageRequest::plain(
        QStringLiteral("Choose the receipt to correct first."), QString(),
        QStringLiteral("Only the latest receipt of a chain can be corrected.")));
    return;
  }
  // The day, supplier and delivery fields belong to every line: a correction brings its
  // receipt's, so it starts on an empty list.
  if (!state_.lines.empty()) {
    services_.mess.show_message(MessageRequest::plain(
        QStringLiteral("Save or remove the lines to receive first."),
        QStringLiteral("%1 waiting")
            .arg(state_.lines.size() == 1 ? QStringLiteral("1 line")
                                          : QStringLiteral("%1 lines").arg(state_.lines.size())),
        QStringLiteral("A correction keeps the day, supplier and delivery of its receipt.")));
    return;
  }
  const ReceiptRecord& r = state_.recent[row];
  ui_->supplier1->setEditText(r.supplier);
  ui_->received1->setDate(QDate::fromString(r.received_on, Qt::ISODate));
  ui_->delivery1->setText(r.delivery_ref);
  ui_->scan1->setText(r.supplier_lot);
  ui_->scan1->setProperty("gtin", r.gtin);
  ui_->best_before1->setText(r.best_before);
  ui_->kg1->setText(shown_kg(r.kg, services_.regional));
  state_.correcting = r.id;
  ui_->correcting1->show();
  ui_->correcting1->setText(
      QStringLiteral("Correcting the receipt of lot %1 (%2 kg): change what is wrong, then "
                     "Enter in the kg adds the correction; SAVE stores it.")
          .arg(r.supplier_lot, shown_kg(r.kg, services_.regional)));
  ui_->kg1->setFocus();
  ui_->kg1->selectAll();
}
