#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "settings/syrups.h"

// The syrups list: name, bottle and box of each row, changed in place by an add, an
// edit or a delete so that a view keeps its place. A statement by name reaches every
// row of that name, so the edit and the delete here do too.
class SyrupListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Replaces the list, in the order given.
  void set_rows(std::vector<SyrupRow> rows);
  const SyrupRow& row(int at) const { return rows_.at(static_cast<size_t>(at)); }
  int count() const { return static_cast<int>(rows_.size()); }

  // Adds the row and sorts the whole list by name (ties keep their order); returns the
  // row it stands in then.
  int add(const SyrupRow& row);
  // Every row named `old_name` becomes `row`, where it stands.
  void replace_named(const QString& old_name, const SyrupRow& row);
  // Removes every row of that name.
  void remove_named(const QString& name);

 private:
  std::vector<SyrupRow> rows_;
};
