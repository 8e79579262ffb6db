#include "calculator/TLot_ingredients.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/access_levels.h"
#include "common/errors.h"
#include "common/gs1.h"
#include "common/guarded.h"
#include "store/recipe_kind.h"
#include "ui_TLot_ingredients.h"
#include "widgets/busy_guard.h"
#include "widgets/form.h"
#include "widgets/look.h"

namespace {
enum RowColumn { kIngredient, kCalculated, kUsed, kSupplierLot, kNotControlled, kRowColumns };
}  // namespace

TLot_ingredients::TLot_ingredients(LotRecordingServices services)
    : ui_(set_up_form<Ui::TLot_ingredients>(this)),
      services_(services),
      lot_name_(*ui_->kind1, *ui_->year1, *ui_->lot1) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  make_report_list(*ui_->recorded1, 26, true);
  // Every column as wide as what it shows; the ingredient takes what is left.
  QHeaderView* recorded_columns = ui_->recorded1->header();
  recorded_columns->setStretchLastSection(false);
  recorded_columns->setSectionResizeMode(QHeaderView::ResizeToContents);
  recorded_columns->setSectionResizeMode(0, QHeaderView::Stretch);
  ui_->rows1->horizontalHeader()->setSectionResizeMode(kSupplierLot, QHeaderView::Stretch);
  ui_->rows1->setColumnWidth(kIngredient, 240);
  ui_->rows1->setColumnWidth(kNotControlled, 140);

  make_report_list(*ui_->received1, 26, true);
  ui_->received1->setColumnWidth(0, 200);
  ui_->received1->setColumnWidth(1, 220);

  MessagePresenter& mess = services_.mess;
  connect(ui_->received1, &QTreeWidget::itemActivated, this,
          guarded_slot(mess, this, &TLot_ingredients::received1Activated));
  connect(ui_->lot1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_ingredients::show1Click));
  connect(ui_->show1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::show1Click));
  connect(ui_->correct1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::correct1Click));
  connect(ui_->recorded1, &QTreeWidget::itemDoubleClicked, this,
          guarded_slot(mess, this, &TLot_ingredients::correct1Click));
  connect(ui_->remove1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::remove1Click));
  connect(ui_->save1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::save1Click));
  connect(ui_->readings1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::readings1Click));
}

TLot_ingredients::~TLot_ingredients() = default;

void TLot_ingredients::open_for_run(const SavedLotRun& run, const QRect& over) {
  state_.run = run;
  lot_name_.show(run.lot);
  setGeometry(over);
  show();
  raise();
  activateWindow();
  load(run.lot);
  focus_supplier_lot(0);
}

void TLot_ingredients::open_for_lot(const QRect& over) {
  state_ = LotRecordingState{};
  lot_name_.start_over(services_.clock.now().toString("yyyy"));
  ui_->lot_caption->clear();
  show_recorded();
  show_rows();
  setGeometry(over);
  show();
  raise();
  activateWindow();
  ui_->kind1->setFocus();
}

void TLot_ingredients::show1Click() {
  const std::optional<ProductionLot> lot =
      lot_name_.read(services_.mess, QStringLiteral("shown"), QStringLiteral("SHOW"));
  if (!lot) return;
  load(*lot);
  if (state_.lot) focus_supplier_lot(0);
}

void TLot_ingredients::load(const ProductionLot& lot) {
  const std::optional<LotHeader> header = find_production_lot(services_.db, lot);
  if (!header) {
    state_.lot.reset();
    state_.recorded.clear();
    state_.rows.clear();
    ui_->lot_caption->clear();
    show_recorded();
    show_rows();
    services_.mess.show_message(lot_not_found(lot));
    return;
  }
  state_.lot = lot;
  state_.product = header->product;
  state_.saved_on = header->date;
  state_.recorded = recorded_entries(services_.db, lot);
  std::vector<LotRecordingRow> candidates;
  if (state_.run && state_.run->lot == lot) {
    candidates = state_.run->rows;
  } else if (std::optional<RecipeRecord> recipe =
                 recipe_of_lot(services_.db, lot, header->product)) {
    candidates = earlier_lot_rows(services_.db, lot, *recipe, services_.regional);
  }
  state_.rows = unrecorded_rows(candidates, latest_entries(state_.recorded));
  ui_->lot_caption->setText(
      QStringLiteral("%1: %2, saved %3").arg(lot_line(lot), header->product, header->date));
  show_recorded();
  show_rows();
}

void TLot_ingredients::show_recorded() {
  QTreeWidget* list = ui_->recorded1;
  list->clear();
  const std::vector<LotIngredientEntry> latest = latest_entries(state_.recorded);
  auto cells = [&](const LotIngredientEntry& e, const QString& mark) {
    return QStringList{e.ingredient,
                       e.lot_controlled ? e.supplier_lot : QStringLiteral("not lot-controlled"),
                       shown_kg(e.kg, services_.regional),
                       e.recorded_by,
                       shown_date(e.recorded_on, services_.regional),
                       mark};
  };
  for (const LotIngredientEntry& e : latest) {
    const std::vector<LotIngredientEntry> chain = replaced_chain(state_.recorded, e);
    auto* item = new QTreeWidgetItem(list, cells(e, chain.empty() ? QString() : "corrected"));
    item->setData(0, Qt::UserRole, e.id);
    for (const LotIngredientEntry& old : chain) {
      auto* child = new QTreeWidgetItem(item, cells(old, "replaced"));
      child->setData(0, Qt::UserRole, QString());
    }
    item->setExpanded(true);
  }
  ui_->correct1->setEnabled(!latest.empty());
}

void TLot_ingredients::show_rows() {
  ui_->readings1->setEnabled(state_.lot.has_value());
  state_.picking_row = -1;
  state_.received.clear();
  ui_->received1->clear();
  QTableWidget* grid = ui_->rows1;
  grid->setRowCount(0);
  grid->setRowCount(static_cast<int>(state_.rows.size()));
  for (int i = 0; i < static_cast<int>(state_.rows.size()); ++i) {
    const LotRecordingRow& r = state_.rows[i];
    const QString name = r.replaces.isEmpty() ? r.ingredient : r.ingredient + " (correction)";
    grid->setItem(i, kIngredient, new QTableWidgetItem(name));
    grid->setItem(i, kCalculated, new QTableWidgetItem(r.calculated_kg));
    auto* used = new QLineEdit(r.used_kg, grid);
    used->setObjectName(QStringLiteral("used_kg_%1").arg(i));
    used->setAccessibleName("kg used of " + r.ingredient);
    auto* lot = new QLineEdit(r.supplier_lot, grid);
    lot->setObjectName(QStringLiteral("supplier_lot_%1").arg(i));
    lot->setAccessibleName("Supplier lot of " + r.ingredient);
    auto* box = new QCheckBox("not lot-controlled", grid);
    box->setObjectName(QStringLiteral("not_lot_controlled_%1").arg(i));
    box->setAccessibleName(r.ingredient + " is not lot-controlled");
    box->setChecked(r.not_lot_controlled);
    grid->setCellWidget(i, kUsed, used);
    grid->setCellWidget(i, kSupplierLot, lot);
    grid->setCellWidget(i, kNotControlled, box);
    // Each row's fields are its own (a row widget lives as long as the row): set together.
    // A changed weight or supplier lot is asked about anew.
    connect(used, &QLineEdit::textChanged, this, [this, i](const QString& t) {
      state_.rows.at(i).used_kg = t;
      state_.rows.at(i).weight_confirmed = false;
      state_.lot_problems.clear();
    });
    connect(lot, &QLineEdit::textChanged, this, [this, i](const QString& t) {
      state_.rows.at(i).supplier_lot = t;
      state_.rows.at(i).second_use = false;
      state_.lot_problems.clear();
    });
    connect(box, &QCheckBox::toggled, this,
            [this, i](bool on) { state_.rows.at(i).not_lot_controlled = on; });
    used->installEventFilter(this);
    lot->installEventFilter(this);
  }
  ui_->save1->setEnabled(state_.lot.has_value() && !state_.rows.empty());
  ui_->remove1->setEnabled(!state_.rows.empty());
}

QWidget* TLot_ingredients::row_field(int row, int column) const {
  return ui_->rows1->cellWidget(row, column);
}

void TLot_ingredients::focus_supplier_lot(int row) {
  auto* lot = qobject_cast<QLineEdit*>(row_field(row, kSupplierLot));
  if (!lot) return;
  ui_->rows1->scrollToItem(ui_->rows1->item(row, kIngredient));
  lot->setFocus();
  lot->selectAll();
}

void TLot_ingredients::focus_row_field(int row, RowField field) {
  if (field == RowField::supplier_lot) return focus_supplier_lot(row);
  auto* used = qobject_cast<QLineEdit*>(row_field(row, kUsed));
  if (field != RowField::used_kg || !used) return;
  ui_->rows1->scrollToItem(ui_->rows1->item(row, kIngredient));
  used->setFocus();
  used->selectAll();
}

int TLot_ingredients::focused_row() const {
  for (int i = 0; i < ui_->rows1->rowCount(); ++i)
    for (int column : {kUsed, kSupplierLot, kNotControlled})
      if (QWidget* field = row_field(i, column); field && field->hasFocus()) return i;
  return ui_->rows1->currentRow();
}

bool TLot_ingredients::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (int i = 0; i < ui_->rows1->rowCount(); ++i)
      if (watched == row_field(i, kSupplierLot)) {
        run_guarded(services_.mess, [&] { show_received(i); });
        break;
      }
  if (event->type() == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    // A line edit drops the group separator (FNC1) a scanner types, as the character or as
    // Ctrl+]: the supplier-lot fields keep it, so that a sack's label reads whole.
    if (press->text() == QString(gs1::group_separator) ||
        (key == Qt::Key_BracketRight && press->modifiers() == Qt::ControlModifier))
      for (int i = 0; i < ui_->rows1->rowCount(); ++i)
        if (watched == row_field(i, kSupplierLot)) {
          static_cast<QLineEdit*>(watched)->insert(QString(gs1::group_separator));
          return true;
        }
    if (key == Qt::Key_Down && ui_->received1->topLevelItemCount() > 0)
      for (int i = 0; i < ui_->rows1->rowCount(); ++i)
        if (watched == row_field(i, kSupplierLot) && state_.picking_row == i) {
          ui_->received1->setFocus();
          ui_->received1->setCurrentItem(ui_->received1->topLevelItem(0));
          return true;
        }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const int rows = ui_->rows1->rowCount();
      for (int i = 0; i < rows; ++i) {
        if (watched == row_field(i, kUsed)) {
          focus_supplier_lot(i);
          return true;
        }
        if (watched == row_field(i, kSupplierLot)) {
          // A sack's label gives its lot (10); one that does not read keeps the focus here.
          auto* field = static_cast<QLineEdit*>(watched);
          const LotScan scan = read_lot_scan(field->text(), services_.clock.now().date());
          if (scan.refusal) {
            field->selectAll();
            services_.mess.show_message(*scan.refusal);
            return true;
          }
          if (scan.supplier_lot != field->text()) field->setText(scan.supplier_lot);
          // A scanner types the lot and presses Enter: on to the next row, after the last
          // to SAVE, which the next Enter presses.
          if (i + 1 < rows)
            focus_supplier_lot(i + 1);
          else
            ui_->save1->setFocus();
          return true;
        }
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TLot_ingredients::show_received(int row) {
  if (row < 0 || row >= static_cast<int>(state_.rows.size())) return;
  const QString& ingredient = state_.rows[row].ingredient;
  const bool same = state_.picking_row >= 0 &&
                    state_.picking_row < static_cast<int>(state_.rows.size()) &&
                    state_.rows[state_.picking_row].ingredient == ingredient;
  state_.picking_row = row;
  if (same) return;
  state_.received = received_lots(services_.db, ingredient);
  QTreeWidget* list = ui_->received1;
  list->clear();
  for (const ReceivedLot& l : state_.received)
    list->addTopLevelItem(new QTreeWidgetItem({l.supplier_lot, l.supplier, l.received_on,
                                               l.best_before, shown_kg(l.kg, services_.regional)}));
}

void TLot_ingredients::received1Activated() {
  const int chosen = ui_->received1->indexOfTopLevelItem(ui_->received1->currentItem());
  const int row = state_.picking_row;
  if (chosen < 0 || chosen >= static_cast<int>(state_.received.size()) || row < 0 ||
      row >= ui_->rows1->rowCount())
    return;
  auto* field = static_cast<QLineEdit*>(row_field(row, kSupplierLot));
  field->setText(state_.received[chosen].supplier_lot);
  // As after a scan: on to the next row, after the last to SAVE.
  if (row + 1 < ui_->rows1->rowCount())
    focus_supplier_lot(row + 1);
  else
    ui_->save1->setFocus();
}

void TLot_ingredients::correct1Click() {
  QTreeWidgetItem* item = ui_->recorded1->currentItem();
  const QString id = item ? item->data(0, Qt::UserRole).toString() : QString();
  if (id.isEmpty()) {
    services_.mess.show_message(MessageRequest::plain(
        "Choose the entry to correct first.", QString(),
        "Only the latest entry of an ingredient can be corrected, not one it replaced."));
    return;
  }
  const auto it = std::find_if(state_.recorded.begin(), state_.recorded.end(),
                               [&](const LotIngredientEntry& e) { return e.id == id; });
  if (it == state_.recorded.end()) return;
  for (int i = 0; i < static_cast<int>(state_.rows.size()); ++i)
    if (state_.rows[i].replaces == id) {
      focus_supplier_lot(i);
      return;
    }
  LotRecordingRow fix;
  fix.ingredient = it->ingredient;
  fix.used_kg = shown_kg(it->kg, services_.regional);
  fix.supplier_lot = it->supplier_lot;
  fix.not_lot_controlled = !it->lot_controlled;
  fix.replaces = id;
  state_.rows.push_back(fix);
  show_rows();
  focus_supplier_lot(static_cast<int>(state_.rows.size()) - 1);
}

void TLot_ingredients::remove1Click() {
  const int row = focused_row();
  if (row < 0 || row >= static_cast<int>(state_.rows.size())) return;
  state_.rows.erase(state_.rows.begin() + row);
  show_rows();
  focus_supplier_lot(std::min(row, static_cast<int>(state_.rows.size()) - 1));
}

LotRecording TLot_ingredients::recording() const {
  return {*state_.lot,           state_.rows,        services_.user.login_name(),
          services_.clock.now(), services_.regional, services_.limits};
}

void TLot_ingredients::save1Click() {
  if (!state_.lot) return;
  if (const std::optional<QString> refusal =
          refusal_for(MenuAction::RecordIngredientLots, services_.user.level_caption())) {
    services_.mess.show_message(
        MessageRequest::notice(*refusal, services_.user.login_name(), "Thank You."));
    return;
  }
  state_.asked_row = -1;
  // A refusal or a question names a row: the focus goes to its field, so that the next scan
  // lands there and not in whatever field took the focus from the disabled SAVE.
  const LotRecording asked = recording();
  std::optional<RowMessage> first = recording_refusal(asked);
  if (!first) first = weight_question(asked);
  if (first) {
    state_.asked_row = first->row;
    focus_row_field(first->row, first->field);
    services_.mess.show_message(first->message);
    return;
  }
  // Busy: a second press (or Enter) cannot start another save meanwhile.
  ui_->save1->setEnabled(false);
  ui_->save1->repaint();
  BusyGuard busy([this] { ui_->save1->setEnabled(true); });
  const RecordingOutcome outcome = record_ingredient_lots(services_.db, asked);
  state_.lot_problems = outcome.asks ? outcome.problems : std::vector<QStringList>{};
  if (outcome.saved) {
    busy.keep();  // the saved lot shown again sets SAVE itself
    load(*state_.lot);
    // What went in is recorded: the lot's readings are offered next (Enter after the notice).
    ui_->readings1->setFocus();
  }
  busy.finish();
  if (!outcome.saved) {
    state_.asked_row = outcome.row;
    focus_row_field(outcome.row, outcome.field);
  }
  services_.mess.show_message(outcome.message);
}

void TLot_ingredients::confirm_weight() {
  const int row = std::exchange(state_.asked_row, -1);
  if (row < 0 || row >= static_cast<int>(state_.rows.size())) return;
  state_.rows[row].weight_confirmed = true;
  save1Click();
}

void TLot_ingredients::confirm_second_use() {
  const int row = std::exchange(state_.asked_row, -1);
  if (row < 0 || row >= static_cast<int>(state_.rows.size())) return;
  state_.rows[row].second_use = true;
  save1Click();
}

int TLot_ingredients::unsaved_entries() const {
  int typed = 0;
  for (const LotRecordingRow& row : state_.rows)
    if (!row.supplier_lot.trimmed().isEmpty() || row.not_lot_controlled) ++typed;
  return typed;
}

void TLot_ingredients::closeEvent(QCloseEvent* event) {
  const int typed = unsaved_entries();
  if (typed == 0 || std::exchange(discard_confirmed_, false)) {
    QWidget::closeEvent(event);
    return;
  }
  event->ignore();
  services_.mess.show_message(MessageRequest::question(
      kLotDiscardQuestion, QStringLiteral("Close without saving?"),
      QStringLiteral("%1 typed %2 of %3 %4 not saved.")
          .arg(typed)
          .arg(typed == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
               state_.lot ? lot_line(*state_.lot) : QStringLiteral("this lot"),
               typed == 1 ? QStringLiteral("is") : QStringLiteral("are")),
      QStringLiteral("YES: close and discard them. NO: go back to them and press SAVE.")));
}

void TLot_ingredients::confirm_discard() {
  state_.rows.clear();
  state_.asked_row = -1;
  show_rows();
  discard_confirmed_ = true;
  close();
  discard_confirmed_ = false;
}

void TLot_ingredients::confirm_supplier_lots() {
  // Rows changed since the question are asked about again.
  if (state_.lot_problems.size() != state_.rows.size()) return;
  for (size_t i = 0; i < state_.rows.size(); ++i) state_.rows[i].confirmed = state_.lot_problems[i];
  state_.lot_problems.clear();
  save1Click();
}

void TLot_ingredients::readings1Click() {
  if (state_.lot) emit record_readings_requested(*state_.lot);
}
