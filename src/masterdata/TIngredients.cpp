#include "masterdata/TIngredients.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>

#include "common/guarded.h"
#include "masterdata/CapitalsValidator.h"
#include "masterdata/list_views.h"
#include "recipes/recipe_images.h"
#include "recipes/recipe_images_resources.h"
#include "ui_TIngredients.h"
#include "widgets/form.h"
#include "widgets/look.h"
#include "widgets/screen_fit.h"

namespace {
enum FoundColumn { kRecipe, kCategory, kTrial, kFolder };
}

TIngredients::TIngredients(Connection& db, MessagePresenter& mess, ReferenceStore& store)
    : ui_(set_up_form<Ui::TIngredients>(this)), db_(db), mess_(mess), store_(store) {
  const ReferenceData& lists = store.lists();
  connect(&lists, &ReferenceData::list_reset, this,
          [this](NameList list, const QStringList& names) {
            if (list == NameList::ingredients) set_names(names);
          });
  connect(&lists, &ReferenceData::name_added, this, [this](NameList list, const QString& name) {
    if (list == NameList::ingredients) ingredient_added(name);
  });
  connect(&lists, &ReferenceData::name_renamed, this,
          [this](NameList list, const QString& from, const QString& to) {
            if (list == NameList::ingredients) ingredient_renamed(from, to);
          });
  connect(&lists, &ReferenceData::name_removed, this, [this](NameList list, const QString& name) {
    if (list == NameList::ingredients) ingredient_removed(name);
  });
  register_recipe_images();
  setWindowFlag(Qt::WindowStaysOnTopHint);
  fit_to_screen(*this, QSize(970, 660));
  Ui::TIngredients& ui = *ui_;
  ui.Edit1->setValidator(new CapitalsValidator(ui.Edit1));
  filter_.setSourceModel(&model_);
  ui.grid1->setModel(&filter_);
  make_entry_grid(*ui.grid1);
  ui.grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  make_report_list(*ui.lv1, 30, true);
  select_current_row(*ui.lv1);
  ui.lv1->setIconSize(QSize(recipe_images::kWidth * 30 / recipe_images::kHeight, 30));
  ui.lv1->header()->setSectionResizeMode(kRecipe, QHeaderView::Stretch);
  for (int c : {kCategory, kTrial, kFolder}) {
    ui.lv1->header()->setSectionResizeMode(c, QHeaderView::Fixed);
    ui.lv1->setColumnWidth(c, 1);
  }

  connect(ui_->Edit1, &QLineEdit::textChanged, this, &TIngredients::Edit1Change);
  connect(ui_->Button6, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::Button6Click));
  connect(ui_->button1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::add_new));
  connect(ui_->button2, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::button2Click));
  connect(ui_->button3, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::button3Click));
  connect(ui_->button4, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::button4Click));
  const auto edit_selected = [this] {
    if (ui_->button2->isEnabled()) run_guarded(mess_, [this] { button2Click(); });
  };
  connect(ui_->grid1, &QTableView::doubleClicked, this, edit_selected);
  connect(ui_->lv1, &QTreeWidget::itemDoubleClicked, this,
          [this] { run_guarded(mess_, [this] { lv1DblClick(); }); });
  // By keyboard: Enter on a row does what a double click does, Delete asks as "Delete
  // selected" does, and Escape leaves the found recipes as the close button does.
  on_keys(*ui_->grid1, {Qt::Key_Return, Qt::Key_Enter}, Qt::WidgetShortcut, edit_selected);
  on_keys(*ui_->grid1, {Qt::Key_Delete}, Qt::WidgetShortcut, [this] {
    if (ui_->button3->isEnabled()) run_guarded(mess_, [this] { button3Click(); });
  });
  on_keys(*ui_->lv1, {Qt::Key_Return, Qt::Key_Enter}, Qt::WidgetShortcut,
          [this] { run_guarded(mess_, [this] { lv1DblClick(); }); });
  on_keys(*ui_->Panel3, {Qt::Key_Escape}, Qt::WidgetWithChildrenShortcut, [this] { close(); });
}

TIngredients::~TIngredients() = default;

bool TIngredients::showing_found_recipes() const {
  return ui_->stack->currentWidget() == ui_->Panel3;
}

void TIngredients::set_names(const QStringList& names) {
  model_.set_names(names);
  show_count();
}

void TIngredients::show_count() { ui_->Label2->setText(QString::number(model_.count())); }

void TIngredients::open_for(bool may_change) {
  for (QPushButton* b : {ui_->button1, ui_->button2, ui_->button3, ui_->button4})
    b->setEnabled(may_change);
  show();
  raise();
  activateWindow();
  ui_->Edit1->clear();
  ui_->Edit1->setFocus();
}

QString TIngredients::selected_name() const {
  const QModelIndexList rows = ui_->grid1->selectionModel()->selectedRows();
  if (rows.isEmpty()) return {};
  return rows.first().data().toString();
}

void TIngredients::add_new() { emit new_ingredient_requested(); }

void TIngredients::button2Click() {
  const QString name = selected_name();
  if (name.isEmpty()) return;
  emit edit_requested(find_ingredient(db_, name).value_or(IngredientRecord{}));
}

void TIngredients::button3Click() {
  const QString name = selected_name();
  if (name.isEmpty()) return;
  asked_name_ = name;
  mess_.show_message(ingredient_delete_question(name));
}

void TIngredients::delete_confirmed() {
  if (asked_name_.isEmpty()) return;
  store_.delete_ingredient(std::exchange(asked_name_, QString()));
}

void TIngredients::ingredient_added(const QString& name) {
  select_shown(model_.add(name));
  show_count();
}

void TIngredients::ingredient_renamed(const QString& old_name, const QString& new_name) {
  model_.remove(old_name);
  select_shown(model_.add(new_name));
  show_count();
}

void TIngredients::ingredient_removed(const QString& name) {
  model_.remove(name);
  show_count();
}

void TIngredients::select_shown(int row) {
  // The saved ingredient is shown selected where the sort put it, unless the search hides it.
  const QModelIndex shown = filter_.mapFromSource(model_.index(row, 0));
  if (!shown.isValid()) return;
  ui_->grid1->selectionModel()->setCurrentIndex(
      shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ui_->grid1->scrollTo(shown);
}

void TIngredients::button4Click() {
  const QString name = selected_name();
  if (name.isEmpty()) return;
  const std::vector<FoundRecipe> found = find_recipes_using(db_, name);
  ui_->lv1->clear();
  const QIcon trial(recipe_images::resource_path(recipe_images::kTrial));
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(found.size()));
  for (const FoundRecipe& r : found) {
    auto* item = new QTreeWidgetItem(QStringList{r.name, r.category, r.status, r.folder});
    if (r.trial()) item->setIcon(kRecipe, trial);
    item->setSizeHint(kRecipe, QSize(0, 30));
    items << item;
  }
  ui_->lv1->addTopLevelItems(items);
  ui_->found_caption->setText(found_recipes_caption(name, static_cast<int>(found.size())));
  ui_->stack->setCurrentWidget(ui_->Panel3);
  ui_->lv1->setFocus();
}

void TIngredients::lv1DblClick() {
  const QList<QTreeWidgetItem*> selected = ui_->lv1->selectedItems();
  if (selected.isEmpty()) return;
  const QTreeWidgetItem* item = selected.first();
  emit recipe_open_requested(
      {item->text(kRecipe), item->text(kCategory), item->text(kTrial), item->text(kFolder)},
      geometry());
}

void TIngredients::Edit1Change() {
  // The selection stays on its name while that row is shown and is dropped when the
  // row is hidden: an action never reaches a hidden row, nor a neighbour it slid onto.
  const QString selected = selected_name();
  filter_.set_search(ui_->Edit1->text());
  ui_->grid1->selectionModel()->clear();
  if (selected.isEmpty()) return;
  select_shown(static_cast<int>(model_.names().indexOf(selected)));
}

void TIngredients::Button6Click() { ui_->Edit1->clear(); }

void TIngredients::closeEvent(QCloseEvent* event) {
  // The close button never closes: it leaves the found recipes first.
  event->ignore();
  const bool found_shown = showing_found_recipes();
  ui_->stack->setCurrentIndex(0);
  if (found_shown)
    ui_->grid1->setFocus();
  else
    hide();
}
