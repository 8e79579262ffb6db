#include "recipes/TRecipe_editor.h"

#include <QFormLayout>
#include <QLabel>

TRecipe_editor::TRecipe_editor() {
  setWindowTitle("Recipe editor");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(1000, 700);
  auto* form = new QFormLayout(this);
  auto add = [&](const char* caption, QComboBox*& box) {
    box = new QComboBox(this);
    auto* label = new QLabel(caption, this);
    label->setBuddy(box);
    form->addRow(label, box);
  };
  add("&Folder:", cb1);
  add("&Ingredient:", ingredients1);
  add("Infusion ingredient &1:", infusion1);
  add("Infusion ingredient &2:", infusion2);
  add("Infusion ingredient &3:", infusion3);
  add("&Hot/cold infusion ingredient:", ing_list);
  add("&Water type:", wat_type);
  approve_button = new QPushButton("Approve", this);
  form->addRow(approve_button);
}

namespace {
void fill(QComboBox* box, QStringList names, bool sorted) {
  if (sorted) names.sort();
  box->clear();
  box->addItems(names);
}
}  // namespace

void TRecipe_editor::set_folders(const QStringList& folders) { fill(cb1, folders, true); }
void TRecipe_editor::set_infusion_ingredients(const QStringList& names) {
  fill(ing_list, names, false);
}
void TRecipe_editor::set_water_types(const QStringList& names) { fill(wat_type, names, false); }
void TRecipe_editor::set_ingredients(const QStringList& names) {
  for (QComboBox* box : {infusion1, infusion2, infusion3, ingredients1}) fill(box, names, true);
}
