#include "recipes/recipe_index.h"

RecipeIndex::RecipeIndex(Connection& db, QObject* parent) : QObject(parent), db_(db) {}

void RecipeIndex::fill_list(RecipeList list) {
  list_model_.replace(std::move(list));
  emit list_filled(list_.folder());
}

int RecipeIndex::rows_known(const QString& folder) const {
  if (list_.folder() == folder) return list_.count();
  if (current_ == folder) return static_cast<int>(choices().size());
  return 0;
}

void RecipeIndex::load_current_folder(const QString& folder) {
  RecipeListFill filled = FillRecipeList(db_, folder, rows_known(folder));
  current_ = folder;
  fill_list(std::move(filled.list));
  choice_model_.set(std::move(filled.choices));
  emit current_folder_filled(folder);
}

void RecipeIndex::list_folder(const QString& folder) {
  fill_list(FillRecipeList(db_, folder, rows_known(folder)).list);
}

SaveResult RecipeIndex::save(const RecipeSavePlan& plan, const QString& old_name,
                             const QString& opened_folder) {
  const SaveResult result = run_recipe_save(db_, plan);
  if (result != SaveResult::Saved) return result;
  const SavedRecipe saved = saved_recipe(plan, old_name, opened_folder);
  emit recipe_saved(saved);
  take_saved(saved);
  return result;
}

void RecipeIndex::take_saved(const SavedRecipe& saved) {
  // Only a recipe that joins the current folder (a new one, one moved in) changes the
  // selector beyond one entry: the folder is read again. Any other save is taken in place,
  // whatever the folder's size.
  if (saved.joins(current_)) {
    load_current_folder(current_);
    return;
  }
  const ListedSave listed = list_model_.recipe_saved(saved);
  switch (listed.kind) {
    case ListedSave::Changed:
      emit listed_changed(listed.row);
      break;
    case ListedSave::Removed:
      emit listed_removed(listed.row, saved.old_name);
      break;
    case ListedSave::NeedsFill:
      list_folder(list_.folder());
      break;
    case ListedSave::Untouched:
      break;
  }
  if (saved.changed_in(current_)) {
    choice_model_.rename(saved.old_name, RecipeChoice{saved.name(), saved.saved_on});
  } else if (saved.leaves(current_)) {
    if (const std::optional<int> row = find_recipe_choice(choices(), saved.old_name))
      choice_model_.remove(*row);
  }
}

std::optional<QString> RecipeIndex::delete_listed(int row) {
  const std::optional<QString> deleted = delete_recipe(db_, list_, row);
  if (!deleted) return std::nullopt;
  list_model_.remove_list_row(row);
  emit listed_removed(row, *deleted);
  // The selector loses the first entry of that name, as the list's folder is taken to be the
  // current one.
  if (const std::optional<int> entry = find_recipe_choice(choices(), *deleted))
    choice_model_.remove(*entry);
  return deleted;
}
