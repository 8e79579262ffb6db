#include "calculator/TCalculator.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "calculator/blend_calculation.h"
#include "calculator/folder_box.h"
#include "calculator/infusion_calculation.h"
#include "calculator/ingredient_lots.h"
#include "calculator/lot_numbers.h"
#include "calculator/syrup_calculation.h"
#include "common/formats.h"
#include "common/guarded.h"
#include "documents/checklist.h"
#include "documents/checklist_printer.h"
#include "documents/document_printer.h"
#include "documents/export_xlsx.h"
#include "documents/print_plan.h"
#include "recipes/recipe_save.h"
#include "ui_TCalculator.h"
#include "store/lot_quality.h"
#include "widgets/busy_guard.h"
#include "widgets/form.h"
#include "widgets/look.h"
#include "widgets/screen_fit.h"

namespace {
// Recipe type -> input page and calculation mode; any other type keeps both.
struct TypeChoice {
  const char* type;
  int page;
  const char* mode;
};
constexpr TypeChoice kTypeTable[] = {
    {"Bottling", 0, "syrup"},
    {"Blend", 1, "elderflower blend"},
    {"FInfusion", 1, "fruit"},
    {"EInfusion", 2, "infusion"},
};

// The entries sorted; a refill (a list window added or deleted an entry) keeps the entry
// chosen before, otherwise the first one is selected.
void fill_sorted(QComboBox* box, QStringList entries) {
  const QString chosen = box->currentText();
  entries.sort();
  box->clear();
  box->addItems(entries);
  const int kept = entries.indexOf(chosen);
  box->setCurrentIndex(entries.isEmpty() ? -1 : std::max(kept, 0));
}

// The selector's rows as the recipe index holds them, the save date small and bold.
class ChoiceLook : public QIdentityProxyModel {
 public:
  explicit ChoiceLook(QAbstractItemModel& choices, QObject* parent) : QIdentityProxyModel(parent) {
    saved_font_.setBold(true);
    saved_font_.setPointSizeF(saved_font_.pointSizeF() * 0.85);
    setSourceModel(&choices);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::FontRole && index.column() == 1) return saved_font_;
    return QIdentityProxyModel::data(index, role);
  }

 private:
  QFont saved_font_;
};

}  // namespace

TCalculator::TCalculator(CalculatorServices services)
    : ui_(set_up_form<Ui::TCalculator>(this)), services_(std::move(services)) {
  connect(&services_.lists, &ReferenceData::names_changed, this,
          [this](NameList list, const QStringList& names) {
            if (list == NameList::sizes) set_sizes(names);
            if (list == NameList::tanks) set_tanks(names);
            if (list == NameList::folders) {
              fill_sorted(ui_->ComboBox3, names);
              ui_->ComboBox3->setCurrentText(state_.folder);
            }
          });
  // 1280 x 840 where the screen has room for it; on the smallest screen the lists and the
  // result texts give up the height.
  setMinimumSize(kSmallestWindowArea);
  fit_to_screen(*this, QSize(1280, 840));

  // The menu bar follows the gate's table: each entry is named after its handler.
  auto add = [this](QMenu* menu, const QString& caption, MenuAction action) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(gate_rule(action).handler);
    menu_actions_[action] = a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, "Add recipe", MenuAction::AddRecipe);
  add(file, "Add ingredient", MenuAction::AddIngredient);
  add(file, "Brix/Gravity/Sugar calculator", MenuAction::BrixCalculator);
  add(file, "Pallet cards", MenuAction::PalletCards);
  add(file, "GS1 labels", MenuAction::Gs1Labels);
  QAction* exit = file->addAction("Exit");
  exit->setObjectName("Exit1Click");
  // Ends the program, as closing the calculator does.
  connect(exit, &QAction::triggered, this, &TCalculator::close_requested);
  QMenu* lists = menuBar()->addMenu("&Lists");
  add(lists, "Recipes", MenuAction::Recipes);
  add(lists, "Ingredients", MenuAction::Ingredients);
  add(lists, "Mixing Tanks", MenuAction::MixingTanks);
  add(lists, "Bottle/Can Sizes", MenuAction::BottleSizes);
  add(lists, "Water types", MenuAction::WaterTypes);
  add(lists, "Customers", MenuAction::Customers);
  add(lists, "Hot/Cold Infusion Ingredients", MenuAction::InfusionIngredients);
  add(lists, "Recipes history", MenuAction::RecipesHistory);
  QMenu* traceability = menuBar()->addMenu("Tr&aceability");
  add(traceability, "Record ingredient lots", MenuAction::RecordIngredientLots);
  add(traceability, "Trace a lot", MenuAction::TraceLot);
  add(traceability, "Dispatch", MenuAction::Dispatch);
  add(traceability, "Receive ingredients", MenuAction::ReceiveIngredients);
  add(traceability, "Suppliers", MenuAction::Suppliers);
  add(traceability, "Recall exercises", MenuAction::RecallExercises);
  QMenu* quality = menuBar()->addMenu("Qualit&y");
  add(quality, "Record readings", MenuAction::RecordReadings);
  add(quality, "Control chart", MenuAction::ControlChart);
  QAction* lots = menuBar()->addAction("Lot &numbers");
  lots->setObjectName("Lotnumbers1Click");
  menu_actions_[MenuAction::LotNumbers] = lots;
  QAction* settings = menuBar()->addAction("&Settings");
  settings->setObjectName("Settings1Click");
  menu_actions_[MenuAction::Settings] = settings;

  QComboBox* recipe_list = ui_->recipe_list;
  recipe_list->setModel(new ChoiceLook(services_.recipes.choice_model(), recipe_list));
  auto* view = new QTableView(recipe_list);
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setShowGrid(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setWordWrap(false);  // a date on one line, sized by choose_first_recipe
  view->setColumnWidth(1, 160);
  // Sized by a typical name (the form's minimum contents), not by measuring every recipe
  // of a large folder; 30 rows under the box: the style's own popup would ignore the 30 and
  // measure every entry of the folder before it opens (the form's style sheet).
  recipe_list->setView(view);

  for (QLineEdit* amount : {ui_->se1, ui_->qty1, ui_->Edit1})
    amount->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), amount));

  QTreeWidget* lv1 = ui_->lv1;
  make_report_list(*lv1, 30, true);
  lv1->header()->setStretchLastSection(false);
  lv1->header()->setMinimumSectionSize(1);  // the "%" column is kept but not shown
  lv1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lv1->header()->resizeSection(1, 170);
  lv1->header()->resizeSection(2, 1);
  // The texts give up height on a small screen and scroll; the quality strip and PRINT
  // PREVIEW below them always show.
  ui_->texts_scroll->viewport()->setAutoFillBackground(false);
  ui_->texts->setAutoFillBackground(false);
  // The cover lies over the body, in no layout: layout_cover places it.
  ui_->Panel5->raise();

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // Recordingredientlots2 is offered once the run's lot is saved: what went into it next.
  PopupMenu1->addActions(
      {ui_->Savelotnumber1, ui_->Generatelotnumber1, ui_->Recordingredientlots2});
  // The readings too, and the quality status of the lot `b_num` names, read as it opens.
  PopupMenu1->addAction(ui_->Recordreadings2);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(ui_->Lotstatus1);
  connect(PopupMenu1, &QMenu::aboutToShow, this,
          guarded_slot(services_.mess, this, &TCalculator::refresh_lot_status));
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  PopupMenu2->addActions({ui_->Printchecklist1, ui_->ExporttoMSExcel1});
  lv1->addAction(ui_->Printchecklist1);

  for (QObject* o :
       std::initializer_list<QObject*>{ui_->folder_label, ui_->ComboBox3, ui_->se1, ui_->qty1,
                                       ui_->Edit1, ui_->size1, ui_->b_num, ui_->tanks1})
    o->installEventFilter(this);
  ui_->ComboBox3->view()->installEventFilter(this);
  recipe_list->view()->installEventFilter(this);
  auto* folder_key = new QShortcut(QKeySequence("Alt+D"), this);
  connect(folder_key, &QShortcut::activated, this,
          guarded_slot(services_.mess, this, &TCalculator::open_folder_chooser));

  connect(recipe_list, qOverload<int>(&QComboBox::activated), this,
          guarded_slot(services_.mess, this, &TCalculator::recipe_listChange));
  // The selector follows the recipe index: a fill of the current folder, and the chosen
  // entry removed in place (deleted, or saved into another folder).
  connect(&services_.recipes, &RecipeIndex::current_folder_filled, this,
          guarded_slot(services_.mess, this, &TCalculator::current_folder_filled));
  const QAbstractItemModel& choices = services_.recipes.choice_model();
  connect(&choices, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) {
            const int chosen = ui_->recipe_list->currentIndex();
            chosen_leaving_ = chosen >= first && chosen <= last;
          });
  connect(&choices, &QAbstractItemModel::rowsRemoved, this, [this] {
    if (std::exchange(chosen_leaving_, false))
      run_guarded(services_.mess, [this] { choose_first_recipe(); });
  });
  MessagePresenter& mess = services_.mess;
  connect(ui_->ComboBox3, qOverload<int>(&QComboBox::activated), this,
          guarded_slot(mess, this, &TCalculator::ComboBox3Select));
  connect(ui_->button1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TCalculator::Button1Click));
  connect(ui_->calculate_syrup, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TCalculator::calculate_syrupClick));
  connect(ui_->calculate_infusion, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TCalculator::calculate_infusionClick));
  connect(ui_->calculate_blend, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TCalculator::calculate_blendClick));
  connect(ui_->desc2, &QLabel::linkActivated, this,
          guarded_slot(mess, this, &TCalculator::desc2AnchorClick));
  connect(ui_->label_inf, &QLabel::linkActivated, this,
          guarded_slot(mess, this, &TCalculator::label_infAnchorClick));
  connect(lv1, &QTreeWidget::itemDoubleClicked, this,
          guarded_slot(mess, this, &TCalculator::lv1DblClick));
  connect(lv1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(ui_->lv1->viewport()->mapToGlobal(at)); });
  connect(ui_->b_num, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(ui_->b_num->mapToGlobal(at)); });
  connect(ui_->Generatelotnumber1, &QAction::triggered, this,
          guarded_slot(mess, this, &TCalculator::b_numDblClick));
  connect(ui_->Recordingredientlots2, &QAction::triggered, this,
          [this] { emit record_ingredient_lots_requested(); });
  connect(ui_->Recordreadings2, &QAction::triggered, this,
          [this] { emit record_readings_requested(); });
  connect(ui_->Savelotnumber1, &QAction::triggered, this,
          guarded_slot(mess, this, &TCalculator::Savelotnumber1Click));
  connect(ui_->button3, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TCalculator::button3Click));
  connect(ui_->Printchecklist1, &QAction::triggered, this,
          guarded_slot(mess, this, &TCalculator::Printchecklist1Click));
  connect(ui_->ExporttoMSExcel1, &QAction::triggered, this,
          guarded_slot(mess, this, &TCalculator::Exporttoxls1Click));
  // What OK worked from: a change to any of it makes the run uncalculated again.
  for (QLineEdit* input : {ui_->se1, ui_->qty1, ui_->Edit1, ui_->b_num})
    connect(input, &QLineEdit::textChanged, this, &TCalculator::run_inputs_changed);
  for (QComboBox* input : {ui_->size1, ui_->tanks1})
    connect(input, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TCalculator::run_inputs_changed);
  connect(ui_->size1, qOverload<int>(&QComboBox::activated), this,
          [this] { ui_->b_num->setFocus(); });
  connect(ui_->tanks1, qOverload<int>(&QComboBox::activated), this,
          [this] { ui_->button1->setFocus(); });
}

TCalculator::~TCalculator() = default;

void TCalculator::layout_cover() {
  const int top = ui_->top_bar->geometry().bottom() + 1;
  ui_->Panel5->setGeometry(0, top, centralWidget()->width(), centralWidget()->height() - top);
  ui_->Panel5->raise();
}

void TCalculator::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layout_cover();
  if (ui_->ComboBox3->isVisible()) ui_->ComboBox3->setGeometry(ui_->folder_label->geometry());
  if (auto* view = qobject_cast<QTableView*>(ui_->recipe_list->view()))
    view->setColumnWidth(0, std::max(0, ui_->recipe_list->width() - view->columnWidth(1)));
}

void TCalculator::load_folder(const QString& folder) {
  services_.recipes.load_current_folder(folder);  // followed by current_folder_filled
}

void TCalculator::current_folder_filled(const QString& folder) {
  show_folder(folder);
  ui_->ComboBox3->hide();
  choose_first_recipe();
}

void TCalculator::choose_first_recipe() {
  if (ui_->recipe_list->count() == 0) {
    ui_->recipe_list->setCurrentIndex(-1);
    ui_->Panel5->show();
    state_.calculated = false;
    ui_->button3->setEnabled(false);
    ui_->Savelotnumber1->setEnabled(false);
    return;
  }
  if (auto* view = qobject_cast<QTableView*>(ui_->recipe_list->view())) {
    // The save dates share one format: the first one gives the column its width.
    const QModelIndex date = ui_->recipe_list->model()->index(0, 1);
    const QFontMetrics metrics(date.data(Qt::FontRole).value<QFont>());
    view->setColumnWidth(1, std::max(160, metrics.horizontalAdvance(date.data().toString()) + 24));
    view->setColumnWidth(0, std::max(0, ui_->recipe_list->width() - view->columnWidth(1)));
  }
  ui_->recipe_list->setCurrentIndex(0);
  recipe_listChange();
}

QString TCalculator::selected_recipe() const {
  return ui_->recipe_list->currentIndex() < 0 ? QString() : ui_->recipe_list->currentText();
}

void TCalculator::set_sizes(const QStringList& sizes) { fill_sorted(ui_->size1, sizes); }

void TCalculator::set_tanks(const QStringList& tanks) { fill_sorted(ui_->tanks1, tanks); }

void TCalculator::set_resolution_warning(const std::optional<QString>& warning) {
  ui_->Label7->setText(warning.value_or(QString()));
  ui_->Label7->setVisible(warning.has_value());
}

void TCalculator::show_connection_notice(const QString& notice) {
  ++status_lines_;
  statusBar()->showMessage(notice);
  // The whole line, also where several notices together are wider than the window.
  statusBar()->setToolTip(notice);
}

void TCalculator::show_status(const QString& line) {
  ++status_lines_;
  statusBar()->showMessage(line);
}

void TCalculator::place_over(QWidget* window) const { window->setGeometry(geometry()); }

void TCalculator::show_welcome(const QString& greeting, const QString& date_line) {
  ui_->Label12->setText(greeting);
  ui_->Label6->setText(date_line);
}

void TCalculator::set_logo(const QPixmap& logo) { ui_->Image1->setPixmap(logo); }

void TCalculator::set_busy(bool busy) { ui_->pb1->setVisible(busy); }

void TCalculator::set_fetching(bool fetching) {
  ui_->pb2->setVisible(fetching);
  // Painted at once: the fetch runs without the event loop turning.
  if (fetching) ui_->pb2->repaint();
}

void TCalculator::show_folder(const QString& folder) {
  state_.folder = folder;
  ui_->folder_label->setText(folder);
  ui_->folder_label->setAccessibleName("Folder: " + folder);
}

void TCalculator::folder_labelClick() {
  ui_->ComboBox3->setGeometry(ui_->folder_label->geometry());
  const int index = ui_->ComboBox3->findText(state_.folder);
  if (index >= 0) ui_->ComboBox3->setCurrentIndex(index);
  ui_->ComboBox3->show();
  ui_->ComboBox3->raise();
  ui_->ComboBox3->setFocus();
}

void TCalculator::open_folder_chooser() {
  folder_labelClick();
  ui_->ComboBox3->showPopup();
}

void TCalculator::ComboBox3Select(int index) {
  if (index < 0) return;
  load_folder(ui_->ComboBox3->itemText(index));
}

void TCalculator::recipe_listChange() {
  ui_->mixes1->setValue(1);
  ui_->tanks1->setCurrentIndex(ui_->tanks1->count() ? 0 : -1);
  ui_->b_num->clear();
  ui_->Edit1->setText("0");
  ui_->qty1->setText("0");
  ui_->se1->setText("0");
  ui_->size1->setCurrentIndex(ui_->size1->count() ? 0 : -1);
  ui_->Panel5->show();
  ui_->pb1->hide();
  layout_cover();
  ui_->Savelotnumber1->setEnabled(false);
  // The results shown belong to the previous run: no sheet until this one is worked out.
  ui_->button3->setEnabled(false);
  state_.calculated = false;
  forget_saved_lot();

  const RecipeList& recipes = services_.recipes.list();
  const std::optional<int> row = recipes.find(selected_recipe());
  const RecipeListRow* listed = row ? &recipes.rows()[*row] : nullptr;
  // A recipe missing from the list has no category: OK then reports the unknown lot table.
  state_.lot_category = listed ? listed->category : QString();
  const QString type = listed ? listed->type : QString();
  for (const TypeChoice& choice : kTypeTable)
    if (type == QLatin1String(choice.type)) {
      ui_->pc1->setCurrentIndex(choice.page);
      state_.calc_mode = QString::fromLatin1(choice.mode);
    }
  emit recipe_selected(selected_recipe());
}

QString TCalculator::rounding() const { return services_.settings.rounding_pattern(); }

QDateTime TCalculator::now() const { return services_.clock.now(); }

QString TCalculator::year() const { return lot_year(now()); }

double TCalculator::tank_capacity() const {
  return tank_capacity_for(services_.tanks.tank_rows(), ui_->tanks1->currentText(),
                           services_.regional);
}

RecipeRecord TCalculator::selected_record() const {
  return recipe_for_calculation(services_.db, selected_recipe(), current_folder());
}

void TCalculator::run_inputs_changed() {
  if (!calculated()) return;
  state_.calculated = false;
  forget_saved_lot();
  ui_->Savelotnumber1->setEnabled(false);
  ui_->button3->setEnabled(false);
  ui_->Panel5->show();
  layout_cover();
}

void TCalculator::Button1Click() {
  if (selected_recipe().isEmpty()) return;  // an empty folder: nothing to work out
  const LotCheck check =
      check_lot_for_ok(services_.db, state_.lot_category, year(), ui_->b_num->text());
  if (check.fill_b_num) ui_->b_num->setText(*check.fill_b_num);
  if (!check.ok()) {
    services_.mess.show_message(*check.refusal);
    return;
  }
  ui_->Panel5->show();
  layout_cover();
  ui_->pb1->show();
  ui_->button3->setEnabled(false);
  // The busy bar is painted now; no event is processed until the run is worked out, so a
  // second press waits for this one instead of running inside it.
  ui_->Panel5->repaint();
  switch (ui_->pc1->currentIndex()) {
    case 0:
      ui_->calculate_syrup->click();
      break;
    case 1:
      ui_->calculate_blend->click();
      break;
    default:
      ui_->calculate_infusion->click();
      break;
  }
}

void TCalculator::calculate_syrupClick() {
  const SyrupInputs inputs{ui_->se1->text(),  ui_->size1->currentText(), ui_->b_num->text(),
                           selected_record(), tank_capacity(),           rounding(),
                           services_.regional};
  show_outcome(::calculate_syrup(inputs, run_results_));
}

void TCalculator::calculate_infusionClick() {
  const InfusionInputs inputs{ui_->Edit1->text(), ui_->b_num->text(), selected_record(),
                              tank_capacity(),    rounding(),         services_.regional};
  show_outcome(::calculate_infusion(inputs, run_results_));
}

void TCalculator::calculate_blendClick() {
  const BlendInputs inputs{ui_->qty1->text(), ui_->b_num->text(), state_.calc_mode,
                           selected_record(), tank_capacity(),    rounding(),
                           services_.regional};
  show_outcome(::calculate_blend(inputs, run_results_));
}

void TCalculator::show_outcome(const CalculationOutcome& outcome) {
  if (!outcome.ok()) {
    ui_->pb1->hide();
    services_.mess.show_message(*outcome.problem);
    return;
  }
  // What OK worked from, read as it stood when OK was pressed.
  RunInputs inputs;
  inputs.recipe_name = selected_recipe();
  inputs.lot_category = state_.lot_category;
  inputs.page = static_cast<InputPage>(ui_->pc1->currentIndex());
  inputs.bottles_text = ui_->se1->text();
  inputs.size_text = ui_->size1->currentText();
  inputs.flowers_kg_text = ui_->Edit1->text();
  inputs.lot_number_text = ui_->b_num->text();
  inputs.tank = ui_->tanks1->currentIndex() < 0 ? QString() : ui_->tanks1->currentText();
  state_.run = calculated_run(inputs, outcome, run_results_, state_.run);
  state_.calculated = true;
  paint_run(state_.run);
  ui_->Savelotnumber1->setEnabled(true);
  ui_->button3->setEnabled(true);
  forget_saved_lot();
  ui_->Panel5->hide();
  ui_->pb1->hide();
}

void TCalculator::paint_run(const CalculatedRun& run) {
  ui_->lv1->clear();
  for (const IngredientRow& row : run.rows) {
    auto* item = new QTreeWidgetItem(ui_->lv1, {row.caption, row.weight_text, row.percent_text});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  ui_->mixes1->setValue(run.mixes);
  const RunTexts& t = run.texts;
  const std::pair<const QString*, QLabel*> shown[] = {
      {&t.volume_line, ui_->desc1},
      {&t.summary_html, ui_->desc2},
      {&t.infusion_note, ui_->desc4},
      {&t.infusion_html, ui_->label_inf},
      {&t.filter_line, ui_->filter_label},
      {&t.percentage_warning, ui_->Label8},
      {&t.recipe_info, ui_->Label14},
      {&t.recipe_status, ui_->Label15},
      {&t.allergens, ui_->alerg},
      {&t.quality_brix, ui_->l1},
      {&t.quality_final, ui_->l2},
      {&t.quality_gravity, ui_->l3},
      {&t.quality_ph, ui_->l4},
  };
  for (const auto& [text, label] : shown) label->setText(*text);
  // A rich-text label would otherwise be read out with its markup: its name is its text.
  for (const auto& [html, rich] : {std::pair{&t.summary_html, ui_->desc2},
                                    std::pair{&t.infusion_html, ui_->label_inf}}) {
    const QString read = QTextDocumentFragment::fromHtml(*html).toPlainText();
    rich->setAccessibleName(read.isEmpty() ? rich->accessibleDescription() : read);
  }
  ui_->Label8->setVisible(!t.percentage_warning.isEmpty());
}

QLineEdit* TCalculator::active_input_edit() const {
  switch (ui_->pc1->currentIndex()) {
    case 0:
      return ui_->se1;
    case 1:
      return ui_->qty1;
    default:
      return ui_->Edit1;
  }
}

QString TCalculator::active_input() const { return active_input_edit()->text(); }

void TCalculator::set_active_input(const QString& text) { active_input_edit()->setText(text); }

void TCalculator::recalculate() { ui_->button1->click(); }

void TCalculator::open_value_editor(const QString& caption, double value) {
  emit value_edit_requested(
      caption, format_number(run_results_.rounding_pattern, value, services_.regional));
}

void TCalculator::desc2AnchorClick(const QString& link) {
  if (link == "litres")
    open_value_editor("Litres of product", run_results_.batch_litres);
  else if (link == "kilograms")
    open_value_editor("Kilograms of product", state_.run.active_page == InputPage::flowers
                                                  ? run_results_.base_weight
                                                  : run_results_.batch_kg);
}

void TCalculator::label_infAnchorClick(const QString& link) {
  if (link == "amount")
    open_value_editor(run_results_.hot_infusion_ingredient, run_results_.hot_infusion_kg);
}

void TCalculator::lv1DblClick() {
  QTreeWidgetItem* item = ui_->lv1->currentItem();
  const int row = item && item->isSelected() ? ui_->lv1->indexOfTopLevelItem(item) : -1;
  if (row < 0 || row >= static_cast<int>(state_.run.rows.size())) return;
  const IngredientRow& chosen = state_.run.rows[row];
  emit value_edit_requested(chosen.caption, chosen.weight_text);
}

void TCalculator::b_numDblClick() {
  ui_->b_num->setText(generate_lot_number(services_.db, state_.lot_category, year()));
}

void TCalculator::Savelotnumber1Click() {
  if (!has_calculated_run()) return;
  // What was calculated is what is saved: the bottles, size and lot OK worked from.
  const CalculatedRun& run = state_.run;
  LotSave save;
  save.lot_category = run.lot_category;
  save.b_num = run.lot_number_text;
  save.recipe_name = run.recipe_name;
  save.folder = state_.folder;
  save.bottles = run.bottles_text;
  save.size = run.size_text;
  save.recipe_id = run.recipe_id;
  save.batch_litres = run.results.batch_litres;
  save.rounding_pattern = run.results.rounding_pattern;
  save.now = now();
  save.regional = services_.regional;
  const LotSaveOutcome outcome = save_lot_number(services_.db, save);
  if (outcome.saved) {
    state_.saved_lot_run =
        SavedLotRun{production_lot(save.lot_category, lot_year(save.now), run.lot_number_text),
                    run.recipe_name, recording_rows(run, services_.regional)};
    ui_->Recordingredientlots2->setEnabled(true);
    ui_->Recordreadings2->setEnabled(true);
  }
  services_.mess.show_message(outcome.message);
}

void TCalculator::forget_saved_lot() {
  state_.saved_lot_run.reset();
  ui_->Recordingredientlots2->setEnabled(false);
  ui_->Recordreadings2->setEnabled(false);
}

void TCalculator::button3Click() {
  if (!has_calculated_run() || state_.run.lot_number_text.isEmpty()) return;
  services_.mess.show_message(
      MessageRequest::question(kLotQuestionAction, "Do you want to save lot number?",
                               lot_text(parse_integer(state_.run.lot_number_text)), ""));
}

void TCalculator::lot_question_yes() {
  if (state_.calculated) Savelotnumber1Click();
}

void TCalculator::build_sheets() {
  emit sheet_build_started();
  if (!has_calculated_run()) return;
  // The sheets print the calculated run; only the number of mixes is read as it stands.
  CalculatedRun run = state_.run;
  run.mixes = ui_->mixes1->value();
  SheetInputs inputs{run, services_.program_folder};
  try {
    inputs.lot_code = lot_code(production_lot(state_.lot_category, year(), run.lot_number_text));
  } catch (const InputError&) {
    // No lot number yet (or no kind): the sheets carry no lot bar code.
  }
  const BatchSheets sheets = build_batch_sheets(services_.db, inputs, now(), services_.regional);
  emit sheets_built(sheets, inputs.mixes);
}

bool TCalculator::has_calculated_run() const {
  // After a recipe selection the list still holds the previous recipe's weights under
  // the cover; they must not go out under the new recipe's name.
  if (calculated()) return true;
  services_.mess.show_message(MessageRequest::plain(
      "There is no calculated run yet.", selected_recipe(), "Please press OK to calculate first."));
  return false;
}

void TCalculator::print_checklist() {
  if (!has_calculated_run()) return;
  const Checklist checklist = build_checklist(state_.run, services_.regional);
  DocumentPrinter& printer = services_.printer;
  printer.print_on_default_or_chosen(
      !services_.settings.uses_default_printer(), services_.mess, *this, [this, checklist] {
        DocumentPrinter& printer = services_.printer;
        const std::unique_ptr<QPrinter> job = printer.printer_for_job(checklist.job_name);
        const int pages = ::print_checklist(checklist, *job, now(), services_.regional);
        // Both name where the job went: the PDF folder, the chosen printer or the default.
        const QString destination = printer.destination();
        show_status(printed_pages_text(pages, destination));
        services_.mess.show_message(checklist_printed_message(destination));
      });
}

void TCalculator::Exporttoxls1Click() {
  if (!has_calculated_run()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  BusyGuard waiting([] { QApplication::restoreOverrideCursor(); });
  const QString path =
      export_run_to_folder(state_.run, services_.export_folder, now(), services_.regional);
  waiting.finish();
  // The notice comes once the spreadsheet program has shown the file or failed (a few
  // seconds at most); meanwhile the status line says what is going on.
  const QString opening_line = QStringLiteral("Opening %1 in the spreadsheet application...")
                                   .arg(QFileInfo(path).fileName());
  show_status(opening_line);
  open_exported_file(services_.files, services_.mess, this, QStringLiteral("The run"), path,
                     [this, shown = status_lines_] {
                       // Cleared unless another line has taken its place meanwhile.
                       if (status_lines_ == shown) show_status(QString());
                     });
}

bool TCalculator::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == ui_->folder_label && type == QEvent::MouseButtonRelease) {
    folder_labelClick();
    return true;
  }
  if (watched == ui_->folder_label && type == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_F4 || (key == Qt::Key_Down && press->modifiers() & Qt::AltModifier)) {
      open_folder_chooser();
      return true;
    }
  }
  if (watched == ui_->recipe_list->view() && type == QEvent::KeyPress) {
    // Home and End go to the first and last recipe, as in any drop-down, not to the
    // row's first and last column.
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int rows = ui_->recipe_list->model()->rowCount();
    if ((key == Qt::Key_Home || key == Qt::Key_End) && rows > 0) {
      ui_->recipe_list->view()->setCurrentIndex(
          ui_->recipe_list->model()->index(key == Qt::Key_Home ? 0 : rows - 1, 0));
      return true;
    }
  }
  if ((watched == ui_->ComboBox3 || watched == ui_->ComboBox3->view()) &&
      type == QEvent::KeyPress) {
    // No typing: letters would pick a folder by its name. The open list still moves with
    // the arrow keys and takes Enter, so a folder can be chosen without the mouse.
    const int key = static_cast<QKeyEvent*>(event)->key();
    static const QSet<int> list_keys = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,
                                        Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
                                        Qt::Key_Return, Qt::Key_Enter};
    const bool moves_in_open_list = watched == ui_->ComboBox3->view() && list_keys.contains(key);
    if (key != Qt::Key_Escape && !moves_in_open_list) return true;
  }
  auto* input = qobject_cast<QLineEdit*>(watched);
  const bool number_input = input == ui_->se1 || input == ui_->qty1 || input == ui_->Edit1;
  if (number_input && type == QEvent::MouseButtonPress) input->clear();
  if (number_input && type == QEvent::Enter) {
    input->setFocus();
    input->selectAll();
  }
  if (watched == ui_->b_num && type == QEvent::MouseButtonDblClick) {
    run_guarded(services_.mess, [this] { b_numDblClick(); });
    return true;
  }
  if (type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == ui_->se1) {
        ui_->size1->setFocus();
        return true;
      }
      if (watched == ui_->size1 || watched == ui_->qty1 || watched == ui_->Edit1) {
        ui_->b_num->setFocus();
        return true;
      }
      if (watched == ui_->b_num) {
        run_guarded(services_.mess, [this] { b_numDblClick(); });
        ui_->tanks1->setFocus();
        return true;
      }
      if (watched == ui_->tanks1) {
        ui_->button1->setFocus();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TCalculator::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit close_requested();
}

void TCalculator::refresh_lot_status() {
  QString status = QStringLiteral("Lot status: not saved");
  const QString typed = ui_->b_num->text().trimmed();
  bool number = !typed.isEmpty();
  for (QChar c : typed) number = number && c.unicode() >= '0' && c.unicode() <= '9';
  if (number && !state_.lot_category.isEmpty()) {
    const QualityLot lot{state_.lot_category, year(), lot_text(typed.toLongLong())};
    if (const std::optional<LotQuality> q = lot_quality(services_.db, lot, services_.regional))
      status = q->verdict.status_text(services_.regional);
  }
  ui_->Lotstatus1->setText(status);
}
