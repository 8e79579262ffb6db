#pragma once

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
