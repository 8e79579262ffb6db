#include "calculator/TLot_ingredients.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/access_levels.h"
#include "common/errors.h"
#include "common/guarded.h"
#include "store/recipe_kind.h"
#include "widgets/look.h"

namespace {
enum RowColumn { kIngredient, kCalculated, kUsed, kSupplierLot, kNotControlled, kRowColumns };
}  // namespace

struct TLot_ingredients::Form {
  QComboBox* kind1;
  QLineEdit *year1, *lot1;
  QPushButton* show1;
  QLabel* lot_caption;
  QTreeWidget* recorded1;
  QPushButton* correct1;
  QTableWidget* rows1;
  QPushButton *remove1, *save1;
  // One line edit per row for the weight and the supplier lot, one check box.
  std::vector<QLineEdit*> used, supplier_lots;
  std::vector<QCheckBox*> not_controlled;
};

TLot_ingredients::TLot_ingredients(LotRecordingServices services)
    : services_(services), m_ui(std::make_unique<Form>()) {
  setWindowTitle("Record ingredient lots");
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  resize(980, 680);
  Form& f = *m_ui;
  auto* layout = new QVBoxLayout(this);

  auto* lot_row = new QHBoxLayout;
  auto add_field = [&](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    lot_row->addWidget(label);
    lot_row->addWidget(field);
  };
  f.kind1 = new QComboBox(this);
  f.kind1->setObjectName("kind1");
  for (const RecipeKind& k : recipe_kinds()) f.kind1->addItem(k.caption, k.lot_category);
  add_field("&Kind:", f.kind1);
  f.year1 = new QLineEdit(this);
  f.year1->setObjectName("year1");
  f.year1->setMaxLength(4);
  f.year1->setFixedWidth(70);
  add_field("&Year:", f.year1);
  f.lot1 = new QLineEdit(this);
  f.lot1->setObjectName("lot1");
  f.lot1->setFixedWidth(90);
  add_field("&Lot number:", f.lot1);
  f.show1 = new QPushButton("S&HOW", this);
  f.show1->setObjectName("show1");
  lot_row->addWidget(f.show1);
  lot_row->addStretch(1);
  layout->addLayout(lot_row);

  f.lot_caption = new QLabel(this);
  f.lot_caption->setObjectName("lot_caption");
  f.lot_caption->setStyleSheet("font-weight: bold;");
  layout->addWidget(f.lot_caption);

  auto* recorded_label = new QLabel(
      "&Recorded for this lot (a corrected entry shows what it "
      "replaced beneath it):",
      this);
  f.recorded1 = new QTreeWidget(this);
  f.recorded1->setObjectName("recorded1");
  f.recorded1->setAccessibleName("Recorded entries");
  f.recorded1->setHeaderLabels(
      {"Ingredient", "Supplier lot", "kg", "Recorded by", "Recorded on", "Entry"});
  make_report_list(*f.recorded1, 26, true);
  f.recorded1->setColumnWidth(0, 240);
  f.recorded1->setColumnWidth(1, 200);
  recorded_label->setBuddy(f.recorded1);
  layout->addWidget(recorded_label);
  layout->addWidget(f.recorded1, 2);
  auto* correct_row = new QHBoxLayout;
  f.correct1 = new QPushButton("&CORRECT SELECTED", this);
  f.correct1->setObjectName("correct1");
  correct_row->addWidget(f.correct1);
  correct_row->addStretch(1);
  layout->addLayout(correct_row);

  auto* rows_label = new QLabel("&To record (scan the supplier lot of each row):", this);
  f.rows1 = new QTableWidget(0, kRowColumns, this);
  f.rows1->setObjectName("rows1");
  f.rows1->setAccessibleName("Ingredient lots to record");
  f.rows1->setHorizontalHeaderLabels(
      {"Ingredient", "Calculated kg", "kg used", "Supplier lot", "Not lot-controlled"});
  f.rows1->verticalHeader()->hide();
  f.rows1->setSelectionMode(QAbstractItemView::NoSelection);
  f.rows1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  f.rows1->horizontalHeader()->setSectionResizeMode(kSupplierLot, QHeaderView::Stretch);
  f.rows1->setColumnWidth(kIngredient, 240);
  f.rows1->setColumnWidth(kNotControlled, 140);
  rows_label->setBuddy(f.rows1);
  layout->addWidget(rows_label);
  layout->addWidget(f.rows1, 3);

  auto* buttons = new QHBoxLayout;
  f.remove1 = new QPushButton("RE&MOVE ROW", this);
  f.remove1->setObjectName("remove1");
  f.save1 = new QPushButton("&SAVE", this);
  f.save1->setObjectName("save1");
  // Focused by the last row's Enter, it takes the next Enter as a press.
  f.save1->setAutoDefault(true);
  buttons->addWidget(f.remove1);
  buttons->addStretch(1);
  buttons->addWidget(f.save1);
  layout->addLayout(buttons);

  MessagePresenter& mess = services_.mess;
  connect(f.kind1, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int i) { state_.kind = m_ui->kind1->itemData(i).toString(); });
  state_.kind = f.kind1->currentData().toString();
  connect(f.year1, &QLineEdit::textChanged, this,
          [this](const QString& t) { state_.year_text = t; });
  connect(f.lot1, &QLineEdit::textChanged, this,
          [this](const QString& t) { state_.lot_number_text = t; });
  connect(f.lot1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_ingredients::show_lot));
  connect(f.show1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::show_lot));
  connect(f.correct1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::correct_selected));
  connect(f.recorded1, &QTreeWidget::itemDoubleClicked, this,
          guarded_slot(mess, this, &TLot_ingredients::correct_selected));
  connect(f.remove1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_ingredients::remove_row));
  connect(f.save1, &QPushButton::clicked, this, guarded_slot(mess, this, &TLot_ingredients::save));
}

TLot_ingredients::~TLot_ingredients() = default;

void TLot_ingredients::open_for_run(const SavedLotRun& run, const QRect& over) {
  state_.run = run;
  Form& f = *m_ui;
  f.kind1->setCurrentIndex(f.kind1->findData(run.lot.lot_category));
  f.year1->setText(run.lot.year);
  f.lot1->setText(run.lot.batch);
  setGeometry(over);
  show();
  raise();
  activateWindow();
  load(run.lot);
  focus_supplier_lot(0);
}

void TLot_ingredients::open_for_lot(const QRect& over) {
  state_ = LotRecordingState{};
  Form& f = *m_ui;
  state_.kind = f.kind1->currentData().toString();
  f.year1->setText(services_.clock.now().toString("yyyy"));
  f.lot1->clear();
  f.lot_caption->clear();
  show_recorded();
  show_rows();
  setGeometry(over);
  show();
  raise();
  activateWindow();
  f.kind1->setFocus();
}

void TLot_ingredients::show_lot() {
  ProductionLot lot;
  try {
    lot = production_lot(state_.kind, state_.year_text, state_.lot_number_text);
  } catch (const InputError& e) {
    services_.mess.show_message(MessageRequest::plain("This lot cannot be shown:", e.message(),
                                                      "Please correct it and press SHOW again."));
    return;
  }
  load(lot);
  if (state_.lot) focus_supplier_lot(0);
}

void TLot_ingredients::load(const ProductionLot& lot) {
  const std::optional<LotHeader> header = find_production_lot(services_.db, lot);
  if (!header) {
    state_.lot.reset();
    state_.recorded.clear();
    state_.rows.clear();
    m_ui->lot_caption->clear();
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
    candidates = recipe_rows(*recipe);
  }
  state_.rows = unrecorded_rows(candidates, latest_entries(state_.recorded));
  const std::optional<RecipeKind> kind = recipe_kind_for_category(lot.lot_category);
  m_ui->lot_caption->setText(QStringLiteral("%1 lot %2 of %3: %4, saved %5")
                                 .arg(kind ? kind->caption : lot.lot_category, lot.batch, lot.year,
                                      header->product, header->date));
  show_recorded();
  show_rows();
}

void TLot_ingredients::show_recorded() {
  QTreeWidget* list = m_ui->recorded1;
  list->clear();
  const std::vector<LotIngredientEntry> latest = latest_entries(state_.recorded);
  auto cells = [&](const LotIngredientEntry& e, const QString& mark) {
    return QStringList{e.ingredient,
                       e.lot_controlled ? e.supplier_lot : QStringLiteral("not lot-controlled"),
                       shown_kg(e.kg, services_.regional),
                       e.recorded_by,
                       e.recorded_on,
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
  m_ui->correct1->setEnabled(!latest.empty());
}

void TLot_ingredients::show_rows() {
  Form& f = *m_ui;
  f.rows1->setRowCount(0);
  f.used.clear();
  f.supplier_lots.clear();
  f.not_controlled.clear();
  f.rows1->setRowCount(static_cast<int>(state_.rows.size()));
  for (int i = 0; i < static_cast<int>(state_.rows.size()); ++i) {
    const LotRecordingRow& r = state_.rows[i];
    const QString name = r.replaces.isEmpty() ? r.ingredient : r.ingredient + " (correction)";
    f.rows1->setItem(i, kIngredient, new QTableWidgetItem(name));
    f.rows1->setItem(i, kCalculated, new QTableWidgetItem(r.calculated_kg));
    auto* used = new QLineEdit(r.used_kg, f.rows1);
    used->setObjectName(QStringLiteral("used_kg_%1").arg(i));
    used->setAccessibleName("kg used of " + r.ingredient);
    auto* lot = new QLineEdit(r.supplier_lot, f.rows1);
    lot->setObjectName(QStringLiteral("supplier_lot_%1").arg(i));
    lot->setAccessibleName("Supplier lot of " + r.ingredient);
    auto* box = new QCheckBox("not lot-controlled", f.rows1);
    box->setObjectName(QStringLiteral("not_lot_controlled_%1").arg(i));
    box->setAccessibleName(r.ingredient + " is not lot-controlled");
    box->setChecked(r.not_lot_controlled);
    f.rows1->setCellWidget(i, kUsed, used);
    f.rows1->setCellWidget(i, kSupplierLot, lot);
    f.rows1->setCellWidget(i, kNotControlled, box);
    connect(used, &QLineEdit::textChanged, this, [this, i](const QString& t) {
      state_.rows.at(i).used_kg = t;
      state_.asked.clear();
    });
    connect(lot, &QLineEdit::textChanged, this, [this, i](const QString& t) {
      state_.rows.at(i).supplier_lot = t;
      state_.asked.clear();
    });
    connect(box, &QCheckBox::toggled, this,
            [this, i](bool on) { state_.rows.at(i).not_lot_controlled = on; });
    used->installEventFilter(this);
    lot->installEventFilter(this);
    f.used.push_back(used);
    f.supplier_lots.push_back(lot);
    f.not_controlled.push_back(box);
  }
  f.save1->setEnabled(state_.lot.has_value() && !state_.rows.empty());
  f.remove1->setEnabled(!state_.rows.empty());
}

void TLot_ingredients::focus_supplier_lot(int row) {
  Form& f = *m_ui;
  if (row < 0 || row >= static_cast<int>(f.supplier_lots.size())) return;
  f.rows1->scrollToItem(f.rows1->item(row, kIngredient));
  f.supplier_lots[row]->setFocus();
  f.supplier_lots[row]->selectAll();
}

int TLot_ingredients::focused_row() const {
  const Form& f = *m_ui;
  for (int i = 0; i < static_cast<int>(f.supplier_lots.size()); ++i)
    if (f.supplier_lots[i]->hasFocus() || f.used[i]->hasFocus() || f.not_controlled[i]->hasFocus())
      return i;
  return f.rows1->currentRow();
}

bool TLot_ingredients::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Form& f = *m_ui;
      for (int i = 0; i < static_cast<int>(f.supplier_lots.size()); ++i) {
        if (watched == f.used[i]) {
          focus_supplier_lot(i);
          return true;
        }
        if (watched == f.supplier_lots[i]) {
          // A scanner types the lot and presses Enter: on to the next row, after the last
          // to SAVE, which the next Enter presses.
          if (i + 1 < static_cast<int>(f.supplier_lots.size()))
            focus_supplier_lot(i + 1);
          else
            f.save1->setFocus();
          return true;
        }
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TLot_ingredients::correct_selected() {
  QTreeWidgetItem* item = m_ui->recorded1->currentItem();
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

void TLot_ingredients::remove_row() {
  const int row = focused_row();
  if (row < 0 || row >= static_cast<int>(state_.rows.size())) return;
  state_.rows.erase(state_.rows.begin() + row);
  show_rows();
  focus_supplier_lot(std::min(row, static_cast<int>(state_.rows.size()) - 1));
}

void TLot_ingredients::save() {
  if (!state_.lot) return;
  if (const std::optional<QString> refusal =
          refusal_for(MenuAction::RecordIngredientLots, services_.user.level_caption())) {
    services_.mess.show_message(
        MessageRequest::notice(*refusal, services_.user.login_name(), "Thank You."));
    return;
  }
  // Busy: a second press (or Enter) cannot start another save meanwhile.
  m_ui->save1->setEnabled(false);
  m_ui->save1->repaint();
  RecordingOutcome outcome;
  try {
    outcome =
        record_ingredient_lots(services_.db, {*state_.lot, state_.rows, services_.user.login_name(),
                                              services_.clock.now(), services_.regional});
  } catch (...) {
    m_ui->save1->setEnabled(true);
    throw;
  }
  state_.asked = outcome.asks ? outcome.problems : std::vector<QStringList>{};
  if (outcome.saved) {
    load(*state_.lot);
  } else {
    m_ui->save1->setEnabled(true);
  }
  services_.mess.show_message(outcome.message);
}

void TLot_ingredients::confirm_supplier_lots() {
  // Rows changed since the question are asked about again.
  if (state_.asked.size() != state_.rows.size()) return;
  for (size_t i = 0; i < state_.rows.size(); ++i) state_.rows[i].confirmed = state_.asked[i];
  state_.asked.clear();
  save();
}
