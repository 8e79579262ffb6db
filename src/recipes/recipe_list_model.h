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
  // The model changes `list` in place only where it is told of a saved recipe.
  explicit RecipeListModel(RecipeList& list, QObject* parent = nullptr);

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

  // The list changes in place: a row goes (removed here, after the views are told), a
  // row's cells were changed.
  void remove_list_row(int list_row);
  void list_row_changed(int list_row);

  // A saved recipe reaches the list in place: a change in its folder rewrites its row
  // where it stands (shown even if the search would now hide it, until the next search),
  // a move to another folder removes it. NeedsFill: it joins the listed folder (new, or
  // moved in), which only a fill shows; the list is left as it was.
  ListedSave recipe_saved(const SavedRecipe& saved);

 private:
  void apply_search();
  void drop_row(int list_row, int shown);

  RecipeList& list_;
  QString search_;
  std::vector<char> visible_;
  std::vector<int> shown_;  // list rows, ascending
};
