// One workstation's ingredient save, as a process of its own with its own connection, run
// at an agreed moment so that several instances save at once. Prints "done", "taken" or
// "error MESSAGE".
//
// ingredient_writer --database D --name NEW --start-ms EPOCH-MS [--rename-from OLD]
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

#include "masterdata/ingredients.h"
#include "test_database.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto option = [&](const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  try {
    Connection connection(test_server_settings(option("--database")));
    connection.select("SELECT 1");  // connected before the agreed moment
    const qint64 wait = option("--start-ms").toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    const IngredientRecord record{option("--name"), "", "0", "", "", ""};
    const QString from = option("--rename-from");
    const IngredientWrite outcome = from.isEmpty() ? insert_ingredient(connection, record)
                                                   : rename_ingredient(connection, from, record);
    std::printf(outcome == IngredientWrite::Done ? "done\n" : "taken\n");
  } catch (const AppError& error) {
    std::printf("error %s\n", qPrintable(error.message()));
  }
  return 0;
}
