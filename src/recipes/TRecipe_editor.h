#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QWidget>

class TRecipe_editor : public QWidget {
  Q_OBJECT
 public:
  TRecipe_editor();
  void set_folders(const QStringList& folders);
  void set_infusion_ingredients(const QStringList& names);
  void set_water_types(const QStringList& names);
  void set_ingredients(const QStringList& names);

  QComboBox *cb1, *ing_list, *wat_type, *infusion1, *infusion2, *infusion3, *ingredients1;
  QPushButton* approve_button;
};
