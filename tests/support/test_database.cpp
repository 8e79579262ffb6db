#include "test_database.h"

#include <QStringList>
#include <QUuid>
#include <cstdlib>

#include "store/schema_installer.h"

ConnectionSettings test_server_settings(const QString& database) {
  ConnectionSettings s;
  s.read_option_files = false;
  s.user = QStringLiteral("root");
  const char* socket = std::getenv("MIXWRIGHT_TEST_SOCKET");
  const char* port = std::getenv("MIXWRIGHT_TEST_PORT");
  if (socket && *socket) s.socket = QString::fromLocal8Bit(socket);
  s.host = QStringLiteral("127.0.0.1");
  if (port && *port) s.port = static_cast<unsigned>(std::atoi(port));
  s.database = database;
  return s;
}

TestDatabase::TestDatabase(bool with_demo_data)
    : TestDatabase(test_server_settings(), with_demo_data) {}

TestDatabase::TestDatabase(const ConnectionSettings& server, bool with_demo_data)
    : server_(server) {
  name_ = "mixwright_test_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
  admin_ = std::make_unique<Connection>(server_);
  admin_->execute("CREATE DATABASE " + name_ + " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
  connection_ = std::make_unique<Connection>(settings());
  install_schema(*connection_, QStringLiteral(MIXWRIGHT_SOURCE_DIR "/db"), with_demo_data);
}

TestDatabase::~TestDatabase() {
  connection_.reset();
  try {
    admin_->execute("DROP DATABASE IF EXISTS " + name_);
  } catch (...) {
  }
}

std::unique_ptr<Connection> TestDatabase::open_another() const {
  return std::make_unique<Connection>(settings());
}

QStringList first_column(Connection& connection, const QString& statement) {
  QStringList out;
  const ResultSet rows = connection.select(statement);
  for (int r = 0; r < rows.size(); ++r) out << rows.value(r, 0);
  return out;
}

QString insert_recipe(Connection& connection, const RecipeRecord& recipe) {
  static const QString statement = [] {
    QStringList columns, placeholders;
    for (const QString& name : RecipeRecord::column_names()) {
      columns << name;
      placeholders << ":" + name;
    }
    return "INSERT INTO recipes (" + columns.join(", ") + ") VALUES (" + placeholders.join(", ") +
           ")";
  }();
  connection.execute(statement, recipe.to_params());
  return QString::number(connection.last_insert_id());
}

RecipeRecord example_recipe(const QString& name, const QString& type, const QString& category,
                            const QString& brix, const QString& final_brix,
                            std::vector<RecipeIngredient> ingredients) {
  RecipeRecord r;
  r.folder = "examples";
  r.name = name;
  r.type = type;
  r.lot_category = category;
  r.syrup_brix = brix;
  r.final_brix = final_brix;
  r.efficiency = "100";
  r.percentage = "good";
  r.hot_inf = "0";
  r.filter_size = "100";
  r.ingredients = std::move(ingredients);
  return r;
}
