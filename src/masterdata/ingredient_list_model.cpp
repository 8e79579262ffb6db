#include "masterdata/ingredient_list_model.h"

#include "masterdata/simple_lists.h"

int IngredientListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

int IngredientListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 1;
}

QVariant IngredientListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return names_.at(index.row());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

QVariant IngredientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
    return QStringLiteral("Ingredient name");
  return {};
}

void IngredientListModel::set_names(QStringList names) {
  names.sort();
  beginResetModel();
  names_ = std::move(names);
  endResetModel();
}

int IngredientListModel::add(const QString& name) {
  const int row = static_cast<int>(sorted_position(names_, name));
  beginInsertRows({}, row, row);
  names_.insert(row, name);
  endInsertRows();
  return row;
}

bool IngredientListModel::remove(const QString& name) {
  const int row = static_cast<int>(names_.indexOf(name));
  if (row < 0) return false;
  beginRemoveRows({}, row, row);
  names_.removeAt(row);
  endRemoveRows();
  return true;
}

IngredientFilter::IngredientFilter(QObject* parent) : SearchFilter(parent) {
  needle_.setCaseSensitivity(Qt::CaseInsensitive);
}

void IngredientFilter::set_search(const QString& text) {
  if (text == search_) return;
  search_ = text;
  needle_.setPattern(text);
  refilter();
}

bool IngredientFilter::accepts(int source_row) const {
  if (search_.isEmpty()) return true;
  return needle_.indexIn(sourceModel()->index(source_row, 0).data().toString()) >= 0;
}
