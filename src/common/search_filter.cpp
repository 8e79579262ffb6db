#include "common/search_filter.h"

#include <algorithm>

SearchFilter::SearchFilter(QObject* parent) : QAbstractProxyModel(parent) {}

void SearchFilter::setSourceModel(QAbstractItemModel* source) {
  beginResetModel();
  if (QAbstractItemModel* old = sourceModel()) disconnect(old, nullptr, this, nullptr);
  QAbstractProxyModel::setSourceModel(source);
  if (source) {
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
      rebuild();
      endResetModel();
    });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
      rebuild();
      endResetModel();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
              if (!parent.isValid()) source_rows_removed(first, last);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
              if (!parent.isValid()) source_rows_gone(first, last);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
              if (!parent.isValid()) source_rows_inserted(first, last);
            });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top_left, const QModelIndex& bottom_right,
                   const QList<int>& roles) {
              // Only shown rows are told, as one range from the first to the last of them.
              const auto low = std::lower_bound(shown_.begin(), shown_.end(), top_left.row());
              const auto high = std::upper_bound(shown_.begin(), shown_.end(), bottom_right.row());
              if (low == high) return;
              emit dataChanged(
                  index(static_cast<int>(low - shown_.begin()), top_left.column()),
                  index(static_cast<int>(high - shown_.begin()) - 1, bottom_right.column()), roles);
            });
  }
  rebuild();
  endResetModel();
}

void SearchFilter::refilter() {
  beginResetModel();
  rebuild();
  endResetModel();
}

void SearchFilter::rebuild() {
  shown_.clear();
  const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
  for (int row = 0; row < rows; ++row)
    if (accepts(row)) shown_.push_back(row);
}

void SearchFilter::source_rows_removed(int first, int last) {
  // Before the rows go: the shown ones among them are one range of shown rows.
  const auto low = std::lower_bound(shown_.begin(), shown_.end(), first);
  const auto high = std::upper_bound(shown_.begin(), shown_.end(), last);
  removing_ = {static_cast<int>(low - shown_.begin()), static_cast<int>(high - shown_.begin())};
  if (removing_.first < removing_.second)
    beginRemoveRows({}, removing_.first, removing_.second - 1);
}

void SearchFilter::source_rows_gone(int first, int last) {
  const bool shown = removing_.first < removing_.second;
  shown_.erase(shown_.begin() + removing_.first, shown_.begin() + removing_.second);
  const int removed = last - first + 1;
  for (int& row : shown_)
    if (row > last) row -= removed;
  removing_ = {0, 0};
  if (shown) endRemoveRows();
}

void SearchFilter::source_rows_inserted(int first, int last) {
  const int inserted = last - first + 1;
  for (int& row : shown_)
    if (row >= first) row += inserted;
  std::vector<int> accepted;
  for (int row = first; row <= last; ++row)
    if (accepts(row)) accepted.push_back(row);
  if (accepted.empty()) return;
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), first);
  const int from = static_cast<int>(at - shown_.begin());
  beginInsertRows({}, from, from + static_cast<int>(accepted.size()) - 1);
  shown_.insert(at, accepted.begin(), accepted.end());
  endInsertRows();
}

QModelIndex SearchFilter::mapToSource(const QModelIndex& proxy) const {
  if (!proxy.isValid() || !sourceModel()) return {};
  const int row = source_row(proxy.row());
  return row < 0 ? QModelIndex() : sourceModel()->index(row, proxy.column());
}

QModelIndex SearchFilter::mapFromSource(const QModelIndex& source) const {
  if (!source.isValid()) return {};
  const int row = shown_row(source.row());
  return row < 0 ? QModelIndex() : index(row, source.column());
}

QModelIndex SearchFilter::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
    return {};
  return createIndex(row, column);
}

QModelIndex SearchFilter::parent(const QModelIndex&) const { return {}; }

int SearchFilter::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int SearchFilter::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

int SearchFilter::source_row(int shown_row) const {
  return shown_row >= 0 && shown_row < static_cast<int>(shown_.size()) ? shown_[shown_row] : -1;
}

int SearchFilter::shown_row(int source_row) const {
  const auto found = std::lower_bound(shown_.begin(), shown_.end(), source_row);
  return found != shown_.end() && *found == source_row ? static_cast<int>(found - shown_.begin())
                                                       : -1;
}
