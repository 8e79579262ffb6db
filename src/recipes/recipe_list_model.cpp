#include "recipes/recipe_list_model.h"

#include <algorithm>

RecipeListModel::RecipeListModel(RecipeList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
  apply_search();
}

int RecipeListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int RecipeListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kRecipeListColumns;
}

QVariant RecipeListModel::data(const QModelIndex& index, int role) const {
  const int row = list_row(index.row());
  if (row < 0) return {};
  if (role == Qt::DisplayRole) return list_.rows()[row].cell(index.column());
  if (role == Qt::TextAlignmentRole && index.column() == kNameColumn)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

QVariant RecipeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kRecipeListColumns) return {};
  if (role == Qt::DisplayRole) return recipe_list_headers()[section];
  if (role == Qt::TextAlignmentRole && section == kNameColumn)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

void RecipeListModel::reload() {
  beginResetModel();
  apply_search();
  endResetModel();
}

void RecipeListModel::set_search(const QString& text) {
  if (text == search_) return;
  search_ = text;
  reload();
}

void RecipeListModel::apply_search() {
  filter_recipe_rows(list_.search_keys(), search_, visible_);
  shown_.clear();
  if (search_.isEmpty()) {
    shown_.resize(visible_.size());
    for (int r = 0; r < static_cast<int>(shown_.size()); ++r) shown_[r] = r;
    return;
  }
  for (int r = 0; r < static_cast<int>(visible_.size()); ++r)
    if (visible_[r]) shown_.push_back(r);
}

int RecipeListModel::list_row(int shown_row) const {
  if (shown_row < 0 || shown_row >= static_cast<int>(shown_.size())) return -1;
  const int row = shown_[shown_row];
  return list_.valid_row(row) ? row : -1;
}

int RecipeListModel::shown_row(int list_row) const {
  const auto found = std::lower_bound(shown_.begin(), shown_.end(), list_row);
  return found != shown_.end() && *found == list_row ? static_cast<int>(found - shown_.begin())
                                                     : -1;
}

void RecipeListModel::remove_list_row(int list_row) {
  if (!list_.valid_row(list_row)) return;
  const int shown = shown_row(list_row);
  if (shown >= 0) beginRemoveRows({}, shown, shown);
  list_.remove_row(list_row);
  drop_row(list_row, shown);
  if (shown >= 0) endRemoveRows();
}

void RecipeListModel::drop_row(int list_row, int shown) {
  if (shown >= 0) shown_.erase(shown_.begin() + shown);
  if (list_row >= 0 && list_row < static_cast<int>(visible_.size()))
    visible_.erase(visible_.begin() + list_row);
  for (int& row : shown_)
    if (row > list_row) --row;
}

void RecipeListModel::list_row_changed(int list_row) {
  const int shown = shown_row(list_row);
  if (shown >= 0) emit dataChanged(index(shown, 0), index(shown, kRecipeListColumns - 1));
}

ListedSave RecipeListModel::recipe_saved(const SavedRecipe& saved) {
  if (saved.leaves(list_.folder())) {
    const std::optional<int> row = list_.find(saved.old_name);
    if (!row) return {};
    remove_list_row(*row);
    return {ListedSave::Removed, *row};
  }
  const ListedSave change = apply_saved_recipe(list_, saved);
  if (change.kind == ListedSave::Changed) list_row_changed(change.row);
  return change;
}
