#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "store/connection.h"

// A plant's database as another tool left it: every table of the schema with its visible
// columns as TEXT NULL, no key and no index, latin1 and utf8mb3 tables in turn, NULLs for
// empty texts, three rows in every table. With `blocking_rows`, four rows that today's keys
// would refuse (a second GINGER SYRUP in "standard", lot 2024/001 twice in batches_syrup, an
// ingredient twice) and an ingredient name longer than its new column.
struct OldDatabase {
  std::map<QString, QStringList> columns;  // table -> its visible columns
};
OldDatabase build_old_database(Connection& db, const QString& database, bool blocking_rows);

// Mends the blocking rows the way a person would: the second rows get names of their own and
// the long name is shortened.
void resolve_blocking_rows(Connection& db);

// A digest of a table's visible values, row order aside (NULL reads as the empty text).
QString visible_checksum(Connection& db, const QString& table, const QStringList& columns);
