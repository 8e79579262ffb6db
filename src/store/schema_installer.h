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
