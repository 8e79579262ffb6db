#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStringMatcher>

#include "common/search_filter.h"

// The ingredient list: one column of names kept in sorted order, changed in place by
// an add, a delete or a rename so that a view keeps its place.
class IngredientListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Replaces the list (sorted here, whatever order the names come in).
  void set_names(QStringList names);
  const QStringList& names() const { return names_; }
  int count() const { return static_cast<int>(names_.size()); }

  // Adds a name in its sorted place; returns its row.
  int add(const QString& name);
  // Removes the first row equal to the name; false when there is none.
  bool remove(const QString& name);

 private:
  QStringList names_;
};

// The search: rows whose name contains the text, without regard to letter case; an
// empty text shows every row. Only what is shown changes.
class IngredientFilter : public SearchFilter {
  Q_OBJECT
 public:
  explicit IngredientFilter(QObject* parent = nullptr);
  void set_search(const QString& text);

 protected:
  bool accepts(int source_row) const override;

 private:
  QString search_;
  QStringMatcher needle_;
};
