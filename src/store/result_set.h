#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

// Rows of one statement, every value as text; columns are found by name.
class ResultSet {
 public:
  ResultSet() = default;
  ResultSet(std::vector<QString> columns, std::vector<std::vector<QString>> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

  int size() const { return static_cast<int>(rows_.size()); }
  bool empty() const { return rows_.empty(); }
  const std::vector<QString>& columns() const { return columns_; }

  // Index of a column by name (case-insensitive, as the server names them);
  // throws AppError "Field 'x' not found" when the result has no such column.
  int column(const QString& name) const;
  bool has_column(const QString& name) const;

  const QString& value(int row, int column) const { return rows_.at(row).at(column); }
  const QString& value(int row, const QString& column_name) const {
    return rows_.at(row).at(column(column_name));
  }

 private:
  std::vector<QString> columns_;
  std::vector<std::vector<QString>> rows_;
};

// One row of a statement read as it arrives (Connection::select_each): the values are the
// server's UTF-8 bytes, NULL as empty, valid only while the row is being handled.
class RowView {
 public:
  RowView(const std::vector<QString>& columns, const std::vector<QByteArrayView>& values)
      : columns_(columns), values_(values) {}

  const std::vector<QString>& columns() const { return columns_; }
  // Index of a column by name, as ResultSet::column (throws AppError when missing).
  int column(const QString& name) const;
  QByteArrayView bytes(int column) const { return values_.at(column); }
  QString text(int column) const { return QString::fromUtf8(values_.at(column)); }

 private:
  const std::vector<QString>& columns_;
  const std::vector<QByteArrayView>& values_;
};
