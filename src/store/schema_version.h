#pragma once

#include <QString>
#include <optional>

class Connection;

// The version of db/schema.sql this program was built with: the start of the SHA-256 of
// the file, so that any change to the schema is a new version without anyone counting.
QString program_schema_version();

// The version of the schema file at `path` (the same digest), as the set-up tool reads it.
QString schema_version_of_file(const QString& path);

// The version the set-up tool last recorded in the database (its `schema_version` table);
// nothing when the table is missing or holds no row.
std::optional<QString> recorded_schema_version(Connection& db);

// Appends a row: the database now has the shape of that version of the schema.
void record_schema_version(Connection& db, const QString& version);

// For the status line at start: a database whose recorded version is missing or is not
// the program's lacks keys the program expects; the text says how to upgrade it. The
// program goes on working either way and never alters a table itself.
std::optional<QString> schema_upgrade_hint(Connection& db);
