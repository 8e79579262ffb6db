#pragma once

#include <QAbstractProxyModel>
#include <utility>
#include <vector>

// The one way a list's search is made: a proxy over a flat model that shows the source rows
// a subclass accepts, in source order. A new search text (refilter) rebuilds the list of
// shown rows in one pass and resets the view: at 50,000 rows that is two to three times
// faster per keystroke than QSortFilterProxyModel, which hands the view the rows removed
// and inserted range by range. Between searches the proxy follows the source in place:
// removed rows go, inserted rows show when accepted, a changed row stays shown (what the
// search text matched is judged at the next keystroke), a reset or a re-ordering of the
// source filters again.
class SearchFilter : public QAbstractProxyModel {
  Q_OBJECT
 public:
  explicit SearchFilter(QObject* parent = nullptr);

  void setSourceModel(QAbstractItemModel* source) override;
  QModelIndex mapToSource(const QModelIndex& proxy) const override;
  QModelIndex mapFromSource(const QModelIndex& source) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;

  // The source row of a shown row, or -1; the shown row of a source row, or -1 when hidden.
  int source_row(int shown_row) const;
  int shown_row(int source_row) const;

 protected:
  // Whether the source row passes the current search; called for every row by refilter().
  virtual bool accepts(int source_row) const = 0;
  // The search changed: every row is judged again.
  void refilter();

 private:
  void rebuild();
  void source_rows_removed(int first, int last);
  void source_rows_gone(int first, int last);
  void source_rows_inserted(int first, int last);

  std::vector<int> shown_;                 // source rows, ascending
  std::pair<int, int> removing_ = {0, 0};  // shown rows [first, end) of a removal under way
};
