#include "masterdata/ReferenceWindows.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

TIngredients::TIngredients() : SimpleListWindow("Ingredients", {"Ingredient name"}) {
  auto* top = new QHBoxLayout;
  auto* label = new QLabel("&Search:", this);
  search = new QLineEdit(this);
  label->setBuddy(search);
  top->addWidget(label);
  top->addWidget(search, 1);
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);
  edit_button = new QPushButton("Edit selected", this);
  find_button = new QPushButton("Find all recipes", this);
  auto* bottom = static_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout());
  bottom->insertWidget(2, edit_button);
  bottom->addWidget(find_button);
  // Tab follows the window from the top: the search line sits above the grid.
  setTabOrder(search, grid1);
  setTabOrder(grid1, add_button);
  setTabOrder(add_button, edit_button);
  setTabOrder(edit_button, delete_button);
  setTabOrder(delete_button, find_button);
}

void TIngredients::add_new() { add_button->click(); }

void TIngredients::open_for(bool changes_allowed) {
  for (QPushButton* b : {add_button, edit_button, delete_button, find_button})
    b->setEnabled(changes_allowed);
  search->clear();
  search->setFocus();
}

std::vector<std::pair<QString, QString>> TTanks::tanks() const {
  std::vector<std::pair<QString, QString>> out;
  for (int r = 0; r < grid1->rowCount(); ++r)
    out.emplace_back(grid1->item(r, 0) ? grid1->item(r, 0)->text() : QString(),
                     grid1->item(r, 1) ? grid1->item(r, 1)->text() : QString());
  return out;
}

TInfusions::TInfusions() : SimpleListWindow("Hot/Cold infusion ingredients", {"Ingredient name"}) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel("&Ingredient:", this);
  ComboBox1 = new QComboBox(this);
  label->setBuddy(ComboBox1);
  row->addWidget(label);
  row->addWidget(ComboBox1, 1);
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, row);
  // The picker sits between the grid and the buttons, and Tab goes the same way.
  setTabOrder(grid1, ComboBox1);
  setTabOrder(ComboBox1, add_button);
}

void TInfusions::set_ingredient_choices(QStringList names) {
  names.sort();
  ComboBox1->clear();
  ComboBox1->addItems(names);
}

TIngredient_editor::TIngredient_editor() {
  setWindowTitle("Ingredient editor");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(700, 500);
}
