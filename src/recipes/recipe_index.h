#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "recipes/recipe_choice_model.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_list_model.h"
#include "recipes/recipe_save.h"
#include "store/connection.h"

// The one owner of the current folder's recipes: the listed rows (the Recipes window's grid,
// where the calculator reads a recipe's kind and lot category) and the calculator's selector
// entries. The saves and deletes of recipes are written here; the rows change only here,
// through the models the windows show, and every change is announced, so no window copies
// another's list or tells of its own write. The application owns it beside the shared
// name lists (ReferenceData); it lives with the recipe types because those are this folder's.
//
// The list holds one folder: the current one, or the one the Recipes window chose for itself
// until it closes. The selector always holds the current folder.
class RecipeIndex : public QObject {
  Q_OBJECT
 public:
  explicit RecipeIndex(Connection& db, QObject* parent = nullptr);

  const RecipeList& list() const { return list_; }
  const std::vector<RecipeChoice>& choices() const { return choice_model_.choices(); }
  // The calculator's folder, whose recipes the selector holds; "standard" before any fill.
  const QString& current_folder() const { return current_; }
  // The models over the list and the selector entries, for the views.
  RecipeListModel& list_model() { return list_model_; }
  RecipeChoiceModel& choice_model() { return choice_model_; }

  // The folder choice of the calculator, and start-up: `folder` becomes the current folder,
  // its recipes read in one statement into the list and the selector. On a database error
  // nothing changes and the error is thrown.
  void load_current_folder(const QString& folder);
  // The Recipes window's own folder choice: the list alone is filled for `folder`.
  void list_folder(const QString& folder);
  // The recipe editor's SAVE: the plan runs in its one transaction (run_recipe_save); once
  // it is stored, the list and the selector take it (take_saved) and recipe_saved tells of
  // it. A refused save (Duplicate, Stale) changes and announces nothing.
  SaveResult save(const RecipeSavePlan& plan, const QString& old_name,
                  const QString& opened_folder);
  // A saved recipe reaches the list and the selector in place: a change in a folder held
  // rewrites its row and renames its entry, a move out removes them. Only a recipe that
  // joins a folder held asks for a fill: the current folder's (list and selector), or the
  // list's own when it holds another folder.
  void take_saved(const SavedRecipe& saved);
  // YES to "RECIPED": deletes the listed recipe of `row` (delete_recipe); its row leaves the
  // list and the first selector entry of that name leaves the selector. Nothing happens for
  // a row that is not listed; a database error is thrown with nothing changed.
  std::optional<QString> delete_listed(int row);

 signals:
  // A save stored this recipe (before the list and the selector follow it).
  void recipe_saved(const SavedRecipe& saved);
  // The list holds a new fill of `folder`.
  void list_filled(const QString& folder);
  // The current folder was filled again, list and selector (after list_filled).
  void current_folder_filled(const QString& folder);
  // A saved change rewrote the listed row `row` where it stands.
  void listed_changed(int row);
  // The listed recipe `name` left the list (deleted, or saved into another folder); its row
  // `row` is gone.
  void listed_removed(int row, const QString& name);

 private:
  void fill_list(RecipeList list);
  // How many rows of `folder` the index holds now (0 when it holds none of it).
  int rows_known(const QString& folder) const;

  Connection& db_;
  RecipeList list_;
  RecipeListModel list_model_{list_};
  RecipeChoiceModel choice_model_;
  QString current_ = QStringLiteral("standard");
};
