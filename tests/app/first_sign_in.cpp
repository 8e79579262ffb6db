// One workstation's first sign-in, as a process of its own with its own connection, run at
// an agreed moment so that several instances sign the same unknown login in at once.
// Prints "new", "blocked" or "admitted", or "error MESSAGE".
//
// first_sign_in --database D --login L --start-ms EPOCH-MS
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/startup.h"
#include "store/connection.h"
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
    const SignIn signed_in = sign_in(connection, option("--login"));
    std::printf("%s\n", signed_in.outcome == SignIn::Outcome::NewUser   ? "new"
                        : signed_in.outcome == SignIn::Outcome::Blocked ? "blocked"
                                                                        : "admitted");
  } catch (const AppError& error) {
    std::printf("error %s\n", qPrintable(error.message()));
  }
  return 0;
}
