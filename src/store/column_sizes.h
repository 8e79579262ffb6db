#pragma once

#include <QString>
#include <optional>
#include <vector>

// The most each text column that a person types into may hold, as db/schema.sql declares
// it (a test holds the two together). A VARCHAR counts characters, a TEXT bytes of UTF-8.
struct ColumnSize {
  QString table, column;
  int limit = 0;
  bool in_bytes = false;
};
const std::vector<ColumnSize>& column_sizes();
// The size of a listed column; throws AppError for a column not listed.
const ColumnSize& column_size(const QString& table, const QString& column);

// Why `value` does not fit `table`.`column`, naming the field by `caption` and giving the
// limit, or nothing when it fits. Checked before a statement is sent, so that the server's
// "Data too long" never reaches the user.
std::optional<QString> too_long(const QString& table, const QString& column, const QString& caption,
                                const QString& value);
