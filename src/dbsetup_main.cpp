// Prepares a database for the local run: creates it, its tables and the templates row
// once, loads the demo data once, and admits one login as Administrator.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "common/errors.h"
#include "common/program_files.h"
#include "store/connection.h"
#include "store/schema_installer.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto option = [&](const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  const QString socket = option("--socket"), database = option("--database"),
                admin = option("--admin");
  // Without --db-folder: the schema, templates and demo data installed with the program.
  const QString folder = args.contains("--db-folder")
                             ? option("--db-folder")
                             : program_files_folder(app.applicationDirPath()) + "db";
  if (socket.isEmpty() || database.isEmpty() || folder.isEmpty()) {
    std::fprintf(stderr,
                 "usage: mixwright-dbsetup --socket S --database D [--db-folder F] [--demo] "
                 "[--admin LOGIN]\n");
    return 2;
  }
  for (QChar c : database)
    if (!(c.isLetterOrNumber() || c == '_')) {
      std::fprintf(stderr, "database names are letters, digits and '_' only\n");
      return 2;
    }
  try {
    ConnectionSettings s;
    s.read_option_files = false;
    s.socket = socket;
    s.user = "root";
    s.database.clear();
    Connection server(s);
    // The name was checked above: letters, digits and '_' only.
    server.execute("CREATE DATABASE IF NOT EXISTS `" + database +
                   "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    s.database = database;
    Connection db(s);
    const bool fresh = db.select("SHOW TABLES LIKE 'recipes'").empty();
    if (fresh) {
      install_schema(db, folder, args.contains("--demo"));
      analyze_loaded_tables(db);
    }
    if (!admin.isEmpty()) {
      if (db.select("SELECT * FROM users_recipe WHERE name = :USER", {{"USER", admin}}).empty())
        db.execute(
            "INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, blocked, "
            "def_printer) "
            "VALUES (:NAME, 'admin', '1.35', '1', '1', '1', '1', '0.00', 'NOT', 'def')",
            {{"NAME", admin}});
    }
    std::printf(fresh ? "Database %s created.\n" : "Database %s reused.\n",
                database.toUtf8().constData());
  } catch (const AppError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
