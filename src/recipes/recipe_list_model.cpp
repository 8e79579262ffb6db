#include "recipes/recipe_list_model.h"

RecipeListModel::RecipeListModel(RecipeList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

int RecipeListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.count();
}

int RecipeListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kRecipeListColumns;
}

QVariant RecipeListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !list_.valid_row(index.row())) return {};
  if (role == Qt::DisplayRole) return list_.rows()[index.row()].cell(index.column());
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

void RecipeListModel::replace(RecipeList list) {
  beginResetModel();
  list_ = std::move(list);
  endResetModel();
}

void RecipeListModel::reload() {
  beginResetModel();
  endResetModel();
}

void RecipeListModel::remove_list_row(int list_row) {
  if (!list_.valid_row(list_row)) return;
  beginRemoveRows({}, list_row, list_row);
  list_.remove_row(list_row);
  endRemoveRows();
}

void RecipeListModel::list_row_changed(int list_row) {
  if (list_.valid_row(list_row))
    emit dataChanged(index(list_row, 0), index(list_row, kRecipeListColumns - 1));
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

RecipeListFilter::RecipeListFilter(RecipeListModel& source, QObject* parent)
    : SearchFilter(parent), source_(source) {
  setSourceModel(&source_);
}

void RecipeListFilter::set_search(const QString& text) {
  if (text == search_) return;
  search_ = text;
  needle_.setPattern(RecipeSearchKeys::folded(text));
  refilter();
}

bool RecipeListFilter::accepts(int source_row) const {
  return search_.isEmpty() || needle_.indexIn(source_.list().search_keys().key(source_row)) >= 0;
}
