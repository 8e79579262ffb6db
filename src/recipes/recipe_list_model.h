#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringMatcher>

#include "common/search_filter.h"
#include "recipes/recipe_list.h"

// The Recipes window's grid as a model over the listed recipes: six columns, one row per
// listed recipe, nothing copied per cell. The Status and Brand cells give their image
// markup, which the window's delegate paints. The search is RecipeListFilter over it.
class RecipeListModel : public QAbstractTableModel {
 public:
  // The model changes `list` only where it takes a fill, removes a row or is told of a save.
  explicit RecipeListModel(RecipeList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  const RecipeList& list() const { return list_; }
  // The list takes another fill, the views told before and after.
  void replace(RecipeList list);
  // The list was filled again in place.
  void reload();
  // The list changes in place: a row goes (removed here, after the views are told), a
  // row's cells were changed.
  void remove_list_row(int list_row);
  void list_row_changed(int list_row);

  // A saved recipe reaches the list in place: a change in its folder rewrites its row
  // where it stands, a move to another folder removes it. NeedsFill: it joins the listed
  // folder (new, or moved in), which only a fill shows; the list is left as it was.
  ListedSave recipe_saved(const SavedRecipe& saved);

 private:
  RecipeList& list_;
};

// The search over the grid: the recipes whose name contains the text, ignoring case; ""
// shows all. Its rows are "shown rows"; list_row() and shown_row() map them to rows of the
// RecipeList. A row changed in place stays shown until the next search.
class RecipeListFilter : public SearchFilter {
 public:
  explicit RecipeListFilter(RecipeListModel& source, QObject* parent = nullptr);

  void set_search(const QString& text);
  const QString& search() const { return search_; }

  // The list row of a shown row, or -1 (shown_row() maps back).
  int list_row(int shown_row) const { return source_row(shown_row); }

 protected:
  bool accepts(int source_row) const override;

 private:
  RecipeListModel& source_;
  QString search_;
  QStringMatcher needle_;  // the search text as the keys are folded
};
