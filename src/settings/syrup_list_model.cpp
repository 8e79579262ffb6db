#include "settings/syrup_list_model.h"

#include <algorithm>
#include <numeric>

namespace {

const char* const kHeaders[] = {"Syrup name", "Bottle/Can Size", "Box size"};
constexpr int kColumns = 3;

const QString& cell(const SyrupRow& row, int column) {
  return column == 0 ? row.name : column == 1 ? row.bottle : row.box;
}

}  // namespace

int SyrupListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

int SyrupListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant SyrupListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count() || index.column() >= kColumns) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
    return cell(row(index.row()), index.column());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

QVariant SyrupListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
      section < kColumns)
    return QString::fromLatin1(kHeaders[section]);
  return {};
}

void SyrupListModel::set_rows(std::vector<SyrupRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int SyrupListModel::add(const SyrupRow& added) {
  const int at = count();
  beginInsertRows({}, at, at);
  rows_.push_back(added);
  endInsertRows();
  // The rows as they come from the database need not be in this order, so the whole
  // list is sorted, and the selection follows its rows.
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return rows_[a].name < rows_[b].name; });
  if (std::is_sorted(order.begin(), order.end())) return at;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> new_place(order.size());
  std::vector<SyrupRow> sorted;
  sorted.reserve(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    new_place[static_cast<size_t>(order[i])] = static_cast<int>(i);
    sorted.push_back(std::move(rows_[static_cast<size_t>(order[i])]));
  }
  rows_ = std::move(sorted);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before)
    after << index(new_place[static_cast<size_t>(i.row())], i.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  return new_place[static_cast<size_t>(at)];
}

void SyrupListModel::replace_named(const QString& old_name, const SyrupRow& replacement) {
  for (int i = 0; i < count(); ++i)
    if (rows_[static_cast<size_t>(i)].name == old_name) {
      rows_[static_cast<size_t>(i)] = replacement;
      emit dataChanged(index(i, 0), index(i, kColumns - 1));
    }
}

void SyrupListModel::remove_named(const QString& name) {
  for (int i = count() - 1; i >= 0; --i)
    if (rows_[static_cast<size_t>(i)].name == name) {
      beginRemoveRows({}, i, i);
      rows_.erase(rows_.begin() + i);
      endRemoveRows();
    }
}
