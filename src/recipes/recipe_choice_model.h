#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "recipes/recipe_list.h"

// The calculator's recipe selector as a model: the current folder's recipes as (name,
// save date), sorted by name ignoring case, one record per recipe and no item objects, so a
// folder of tens of thousands fills at once. Changed only by the recipe index: a fill, a
// rename that moves one entry where sorting puts it, one entry removed.
class RecipeChoiceModel : public QAbstractTableModel {
 public:
  explicit RecipeChoiceModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  const std::vector<RecipeChoice>& choices() const { return choices_; }
  void set(std::vector<RecipeChoice> choices);
  // The first entry named `old_name` takes the new name and save date and moves to where
  // sorting puts it; false when no entry has the old name.
  bool rename(const QString& old_name, const RecipeChoice& renamed);
  void remove(int row);

 private:
  std::vector<RecipeChoice> choices_;
};
