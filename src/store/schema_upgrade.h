#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Connection;

// What brings a database to the shape of db/schema.sql, found by building that file in a
// scratch database on the same server and comparing the two in information_schema, so that
// whatever the file says (a new table, a new key) is checked and upgraded without a list
// of its own here.
struct SchemaCheck {
  struct Table {
    QString name;
    bool missing = false;
    QStringList differences;  // for the person, one line each
    QStringList null_fills;   // text columns becoming NOT NULL: their NULLs become ''
    QString statement;        // CREATE TABLE or the one ALTER TABLE of this table
  };
  std::vector<Table> tables;  // those with something to do, in the schema file's order
  // Rows that block a key or a value that would not read the same afterwards: nothing is
  // changed while there is one. A person decides which row stays.
  QStringList blockers;
  QString schema_version;                   // of db/schema.sql
  std::optional<QString> recorded_version;  // in the database
  QStringList schema_tables;                // every table of db/schema.sql

  bool has_changes() const { return !tables.empty() || recorded_version != schema_version; }
  // 0 nothing to do, 1 the upgrade would change something, 2 rows block it.
  int exit_code() const { return !blockers.empty() ? 2 : has_changes() ? 1 : 0; }
  QString report() const;
};

// Compares the connection's database with db/schema.sql in `db_folder`. Changes nothing
// in that database; the scratch database (named after it, "_mwcheck_" and a random part)
// is dropped again before this returns.
SchemaCheck check_schema(Connection& db, const QString& db_folder);

// Brings the database to the shape the check found missing: first the NULLs of columns
// that become NOT NULL turn into '' (which reads the same), then one statement per table;
// a templates table without its row gets the default templates; then ANALYZE TABLE and the
// schema version is recorded. Refuses (AppError) when the check found blocking rows.
// Every visible value stays as it was: a change that would cut or alter one fails whole.
void upgrade_schema(Connection& db, const SchemaCheck& check, const QString& db_folder);

// Where the backup program connects: the same server and login as the tool.
struct ServerLogin {
  QString host;
  unsigned port = 0;
  QString socket;
  QString user;
  QString password;  // handed to the backup program through a descriptor, never in a file
};

// How a backup is watched: a dump that writes nothing for `stall_s` seconds is stopped (it
// waits for a table another session holds, or its server went silent), and `progress` hears
// the bytes written so far every `progress_s` seconds.
struct BackupWatch {
  int stall_s = 120;
  int progress_s = 5;
  std::function<void(qint64 bytes)> progress;
};

// mariadb-dump --single-transaction of `database` into `file` (created for the owner only;
// an existing file is never overwritten). The login's password reaches the dump in an option
// file that has no name on disk, so none outlives the tool, however it ends; the dump ends
// with the tool. Throws AppError, removing the partial file, when the dump fails, stalls or is
// incomplete.
void write_backup(const ServerLogin& login, const QString& database, const QString& file,
                  const BackupWatch& watch = {});
