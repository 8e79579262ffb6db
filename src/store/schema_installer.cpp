#include "store/schema_installer.h"

#include <QFile>

#include "common/errors.h"
#include "store/connection.h"
#include "store/schema_version.h"

namespace {

QString read_file(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Cannot read %1").arg(path));
  return QString::fromUtf8(file.readAll());
}

}  // namespace

void run_sql_file(Connection& connection, const QString& path) {
  QString statement;
  for (const QString& line : read_file(path).split('\n')) {
    if (statement.isEmpty() && (line.trimmed().isEmpty() || line.trimmed().startsWith("--")))
      continue;
    statement += line + '\n';
    if (line.trimmed().endsWith(';')) {
      connection.execute(statement.trimmed().chopped(1));
      statement.clear();
    }
  }
  if (!statement.trimmed().isEmpty()) connection.execute(statement);
}

void insert_default_templates(Connection& connection, const QString& db_folder) {
  Params templates;
  for (const char* column : {"syrup", "blend", "infusion", "summary", "pallet_card"})
    templates.emplace_back(column, read_file(db_folder + "/templates/" + column + ".html"));
  connection.execute(
      "INSERT INTO templates_recipe (syrup, blend, infusion, summary, pallet_card) "
      "VALUES (:syrup, :blend, :infusion, :summary, :pallet_card)",
      templates);
}

void install_schema(Connection& connection, const QString& db_folder, bool with_demo_data) {
  run_sql_file(connection, db_folder + "/schema.sql");
  insert_default_templates(connection, db_folder);
  record_schema_version(connection, schema_version_of_file(db_folder + "/schema.sql"));
  if (with_demo_data) run_sql_file(connection, db_folder + "/demo.sql");
}

void analyze_loaded_tables(Connection& connection) {
  connection.execute(
      "ANALYZE TABLE recipes, history, ingredients, hot_infusion, water_types, bottle_sizes, "
      "mixing_tanks, syrups, users_recipe, pallet_cards");
}
