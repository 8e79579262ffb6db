#pragma once

#include <QString>

class Connection;

// Creates the tables of db/schema.sql in the connection's current database, fills the
// single templates row from db/templates/*.html, records the schema's version and, when
// asked, loads db/demo.sql.
// Statements in those files end with ";" at the end of a line.
void install_schema(Connection& connection, const QString& db_folder, bool with_demo_data);

// The single templates row from db/templates/*.html (a templates table without a row).
void insert_default_templates(Connection& connection, const QString& db_folder);

// Runs every statement of an SQL file of the project (no parameters).
void run_sql_file(Connection& connection, const QString& path);

// Brings the optimizer's statistics of the tables the demo data fills up to date (InnoDB
// renews them on its own only some time after a bulk load), so the first start-ups after
// a set-up are planned on what the tables hold.
void analyze_loaded_tables(Connection& connection);
