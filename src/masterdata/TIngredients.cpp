#include "masterdata/TIngredients.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QVBoxLayout>

#include "common/guarded.h"
#include "masterdata/CapitalsValidator.h"
#include "masterdata/list_views.h"
#include "recipes/recipe_images.h"
#include "recipes/recipe_images_resources.h"
#include "widgets/control_names.h"
#include "widgets/look.h"
#include "widgets/screen_fit.h"

namespace {
enum FoundColumn { kRecipe, kCategory, kTrial, kFolder };
}

TIngredients::TIngredients(Connection& db, MessagePresenter& mess, ReferenceStore& store)
    : db_(db), mess_(mess), store_(store) {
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
  setWindowTitle("Ingredients");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(970, 600);
  fit_to_screen(*this, QSize(970, 660));
  auto* outer = new QVBoxLayout(this);
  stack = new QStackedWidget(this);
  outer->addWidget(stack);

  auto* list_page = new QWidget(stack);
  auto* page = new QHBoxLayout(list_page);
  auto* left = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  Label5 = new QLabel("&Search:", list_page);
  Edit1 = new QLineEdit(list_page);
  Edit1->setValidator(new CapitalsValidator(Edit1));
  Label5->setBuddy(Edit1);
  Button6 = new QPushButton("X", list_page);
  Button6->setAccessibleName("Clear the search");
  Button6->setFixedWidth(32);
  top->addWidget(Label5);
  top->addWidget(Edit1, 1);
  top->addWidget(Button6);
  left->addLayout(top);
  filter_.setSourceModel(&model_);
  grid1 = new QTableView(list_page);
  grid1->setModel(&filter_);
  make_entry_grid(*grid1);
  grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid1->verticalHeader()->setDefaultSectionSize(50);
  grid1->horizontalHeader()->setStretchLastSection(true);
  grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid1->setAccessibleName("Ingredients");
  left->addWidget(grid1, 1);
  page->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  button2 = new QPushButton("&Edit selected", list_page);
  button1 = new QPushButton("Add &new", list_page);
  button3 = new QPushButton("&Delete selected", list_page);
  button4 = new QPushButton("&Find all recipes", list_page);
  right->addWidget(button2);
  right->addWidget(button1);
  right->addWidget(button3);
  right->addStretch(1);
  right->addWidget(button4);
  Label1 = new QLabel("Total items:", list_page);
  Label2 = new QLabel("0", list_page);
  auto* count = new QHBoxLayout;
  count->addWidget(Label1);
  count->addWidget(Label2, 1);
  right->addLayout(count);
  page->addLayout(right);
  stack->addWidget(list_page);

  Panel3 = new QWidget(stack);
  auto* found = new QVBoxLayout(Panel3);
  found->setContentsMargins(0, 0, 0, 0);
  lv1 = new QTreeWidget(Panel3);
  lv1->setHeaderLabels({"Recipe", "Category", "Is trial", "folder"});
  lv1->setRootIsDecorated(false);
  lv1->setUniformRowHeights(true);
  make_report_list(*lv1, 30, true);
  select_current_row(*lv1);
  lv1->setIconSize(QSize(recipe_images::kWidth * 30 / recipe_images::kHeight, 30));
  lv1->setAccessibleName("Recipes that use the ingredient");
  lv1->header()->setStretchLastSection(false);
  lv1->header()->setMinimumSectionSize(1);
  lv1->header()->setSectionResizeMode(kRecipe, QHeaderView::Stretch);
  for (int c : {kCategory, kTrial, kFolder}) {
    lv1->header()->setSectionResizeMode(c, QHeaderView::Fixed);
    lv1->setColumnWidth(c, 1);
  }
  found_caption = new QLabel(Panel3);
  found_caption->setTextFormat(Qt::PlainText);  // a stored name is never markup
  found->addWidget(found_caption);
  found->addWidget(lv1);
  stack->addWidget(Panel3);

  // Tab follows the window from the top: search, "X", the list, then the buttons.
  setTabOrder(Edit1, Button6);
  setTabOrder(Button6, grid1);
  setTabOrder(grid1, button2);
  setTabOrder(button2, button1);
  setTabOrder(button1, button3);
  setTabOrder(button3, button4);

  connect(Edit1, &QLineEdit::textChanged, this, &TIngredients::Edit1Change);
  connect(Button6, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::Button6Click));
  connect(button1, &QPushButton::clicked, this, guarded_slot(mess_, this, &TIngredients::add_new));
  connect(button2, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::Button2Click));
  connect(button3, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::Button3Click));
  connect(button4, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredients::Button4Click));
  const auto edit_selected = [this] {
    if (button2->isEnabled()) run_guarded(mess_, [this] { Button2Click(); });
  };
  connect(grid1, &QTableView::doubleClicked, this, edit_selected);
  connect(lv1, &QTreeWidget::itemDoubleClicked, this,
          [this] { run_guarded(mess_, [this] { lv1DblClick(); }); });
  // By keyboard: Enter on a row does what a double click does, Delete asks as "Delete
  // selected" does, and Escape leaves the found recipes as the close button does.
  on_keys(*grid1, {Qt::Key_Return, Qt::Key_Enter}, Qt::WidgetShortcut, edit_selected);
  on_keys(*grid1, {Qt::Key_Delete}, Qt::WidgetShortcut, [this] {
    if (button3->isEnabled()) run_guarded(mess_, [this] { Button3Click(); });
  });
  on_keys(*lv1, {Qt::Key_Return, Qt::Key_Enter}, Qt::WidgetShortcut,
          [this] { run_guarded(mess_, [this] { lv1DblClick(); }); });
  on_keys(*Panel3, {Qt::Key_Escape}, Qt::WidgetWithChildrenShortcut, [this] { close(); });
  name_controls({{Label5, "Label5"},
                 {Label1, "Label1"},
                 {Label2, "Label2"},
                 {Edit1, "Edit1"},
                 {Button6, "Button6"},
                 {button1, "button1"},
                 {button2, "button2"},
                 {button3, "button3"},
                 {button4, "button4"},
                 {grid1, "grid1"},
                 {stack, "stack"},
                 {Panel3, "Panel3"},
                 {found_caption, "found_caption"},
                 {lv1, "lv1"}});
}

void TIngredients::set_names(const QStringList& names) {
  model_.set_names(names);
  show_count();
}

void TIngredients::show_count() { Label2->setText(QString::number(model_.count())); }

void TIngredients::open_for(bool may_change) {
  for (QPushButton* b : {button1, button2, button3, button4}) b->setEnabled(may_change);
  show();
  raise();
  activateWindow();
  Edit1->clear();
  Edit1->setFocus();
}

QString TIngredients::selected_name() const {
  const QModelIndexList rows = grid1->selectionModel()->selectedRows();
  if (rows.isEmpty()) return {};
  return rows.first().data().toString();
}

void TIngredients::add_new() { emit new_ingredient_requested(); }

void TIngredients::Button2Click() {
  const QString name = selected_name();
  if (name.isEmpty()) return;
  emit edit_requested(find_ingredient(db_, name).value_or(IngredientRecord{}));
}

void TIngredients::Button3Click() {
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
  grid1->selectionModel()->setCurrentIndex(
      shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid1->scrollTo(shown);
}

void TIngredients::Button4Click() {
  const QString name = selected_name();
  if (name.isEmpty()) return;
  const std::vector<FoundRecipe> found = find_recipes_using(db_, name);
  lv1->clear();
  const QIcon trial(recipe_images::resource_path(recipe_images::kTrial));
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(found.size()));
  for (const FoundRecipe& r : found) {
    auto* item = new QTreeWidgetItem(QStringList{r.name, r.category, r.status, r.folder});
    if (r.trial()) item->setIcon(kRecipe, trial);
    item->setSizeHint(kRecipe, QSize(0, 30));
    items << item;
  }
  lv1->addTopLevelItems(items);
  found_caption->setText(found_recipes_caption(name, static_cast<int>(found.size())));
  stack->setCurrentWidget(Panel3);
  lv1->setFocus();
}

void TIngredients::lv1DblClick() {
  const QList<QTreeWidgetItem*> selected = lv1->selectedItems();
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
  filter_.set_search(Edit1->text());
  grid1->selectionModel()->clear();
  if (selected.isEmpty()) return;
  select_shown(static_cast<int>(model_.names().indexOf(selected)));
}

void TIngredients::Button6Click() { Edit1->clear(); }

void TIngredients::closeEvent(QCloseEvent* event) {
  // The close button never closes: it leaves the found recipes first.
  event->ignore();
  const bool found_shown = showing_found_recipes();
  stack->setCurrentIndex(0);
  if (found_shown)
    grid1->setFocus();
  else
    hide();
}
