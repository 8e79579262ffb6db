#pragma once

#include <QComboBox>
#include <utility>
#include <vector>

#include "masterdata/SimpleListWindow.h"

class TIngredients : public SimpleListWindow {
  Q_OBJECT
 public:
  TIngredients();
  // "Add ingredient" from the menu.
  void add_new();
  // Opened from the menu: the change buttons as the level allows, an empty search.
  void open_for(bool changes_allowed);
  QLineEdit* search;
  QPushButton *edit_button, *find_button;
};

class TTanks : public SimpleListWindow {
  Q_OBJECT
 public:
  TTanks() : SimpleListWindow("Mixing Tanks", {"Tank name", "Capacity"}) {}
  // The grid's rows as (name, capacity text): what the calculations look a tank up in,
  // so a change shown here counts at once.
  std::vector<std::pair<QString, QString>> tanks() const;
};

class TBottles : public SimpleListWindow {
  Q_OBJECT
 public:
  TBottles() : SimpleListWindow("Bottle/Can sizes", {"Bottle/Can size"}) {}
};

class TInfusions : public SimpleListWindow {
  Q_OBJECT
 public:
  TInfusions();
  // The names the picker offers, sorted.
  void set_ingredient_choices(QStringList names);
  QComboBox* ComboBox1;  // picker of ingredient names
};

class TWater_types : public SimpleListWindow {
  Q_OBJECT
 public:
  TWater_types() : SimpleListWindow("Water types", {"Water type"}) {}
};

class TIngredient_editor : public QWidget {
  Q_OBJECT
 public:
  TIngredient_editor();
};
