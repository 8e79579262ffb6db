#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "recipes/recipe_list.h"

// The Recipes window's grid as a model over the listed recipes: six columns, one row per
// recipe that passes the search, nothing copied per cell. The Status and Brand cells give
// their image markup, which the window's delegate paints. Rows of this model are "shown
// rows"; list_row() and shown_row() map them to rows of the RecipeList.
class RecipeListModel : public QAbstractTableModel {
 public:
  explicit RecipeListModel(const RecipeList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The list was filled again: shows all of it through the current search.
  void reload();
  // Shows only the recipes whose name contains `text`, ignoring case; "" shows all.
  void set_search(const QString& text);
  const QString& search() const { return search_; }

  // The list row of a shown row, or -1; the shown row of a list row, or -1 when the
  // search hides it.
  int list_row(int shown_row) const;
  int shown_row(int list_row) const;

  // After the list changed in place: a row was removed, a row's name was changed.
  void list_row_removed(int list_row);
  void list_row_changed(int list_row);

 private:
  void apply_search();

  const RecipeList& list_;
  QString search_;
  std::vector<char> visible_;
  std::vector<int> shown_;  // list rows, ascending
};
