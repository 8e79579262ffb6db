// One workstation's lot saves, as a separate process with its own connection: the program's
// own next-lot and save-lot logic, run at agreed moments so that many instances save at once.
// Prints one line per save: "saved LOT MICROSECONDS", "refused LOT MICROSECONDS FIRST-LINE"
// or "error MESSAGE", and "notice TEXT" when the connection moves to another server.
// Saving until a moment (--until-ms), a saved line ends with the moment it was saved
// ("saved LOT MICROSECONDS EPOCH-MS"), and an error line starts with it
// ("error EPOCH-MS MESSAGE").
//
// lot_saver --option-file F --database D --year Y --start-ms EPOCH-MS
//           (--rounds N --interval-ms I | --saves N | --until-ms EPOCH-MS [--pause-ms P])
//           [--read-timeout S --lock-wait S]
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

#include "calculator/lot_numbers.h"
#include "common/errors.h"
#include "common/formats.h"
#include "store/connection.h"

namespace {

void sleep_until_ms(qint64 epoch_ms) {
  const qint64 wait = epoch_ms - QDateTime::currentMSecsSinceEpoch();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

// One save as the calculator makes it: the next free number, then the save.
bool save_once(Connection& connection, const QDateTime& now, int& errors, bool stamped = false) {
  QElapsedTimer timer;
  timer.start();
  try {
    LotSave save;
    save.lot_category = QStringLiteral("syrup");
    save.b_num = generate_lot_number(connection, save.lot_category, lot_year(now));
    save.recipe_name = QStringLiteral("CLUSTER COLA");
    save.bottles = QStringLiteral("1000");
    save.size = QStringLiteral("330");
    save.recipe_id = QStringLiteral("1");
    save.batch_litres = 330;
    save.rounding_pattern = QStringLiteral("0.00");
    save.now = now;
    const LotSaveOutcome outcome = save_lot_number(connection, save);
    const qint64 us = timer.nsecsElapsed() / 1000;
    if (outcome.saved && stamped)
      std::printf("saved %s %lld %lld\n", qPrintable(outcome.message.line2),
                  static_cast<long long>(us), QDateTime::currentMSecsSinceEpoch());
    else if (outcome.saved)
      std::printf("saved %s %lld\n", qPrintable(outcome.message.line2), static_cast<long long>(us));
    else
      std::printf("refused %s %lld %s\n", qPrintable(outcome.message.line2),
                  static_cast<long long>(us), qPrintable(outcome.message.line1));
    std::fflush(stdout);
    return outcome.saved;
  } catch (const AppError& error) {
    if (stamped)
      std::printf("error %lld %s\n", QDateTime::currentMSecsSinceEpoch(),
                  qPrintable(QString(error.message()).replace('\n', ' ')));
    else
      std::printf("error %s\n", qPrintable(QString(error.message()).replace('\n', ' ')));
    std::fflush(stdout);
    ++errors;
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto option = [&](const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  ConnectionSettings settings;
  settings.option_file = option("--option-file");
  settings.database = option("--database");
  settings.port = 0;  // as the program: from the option file
  if (const unsigned s = option("--read-timeout").toUInt(); s > 0)
    settings.read_timeout_s = settings.write_timeout_s = s;
  if (const unsigned s = option("--lock-wait").toUInt(); s > 0) settings.lock_wait_timeout_s = s;
  Connection connection(settings);
  connection.on_server_change([](const QString& notice) {
    std::printf("notice %s\n", qPrintable(notice));
    std::fflush(stdout);
  });
  const QDateTime now(QDate(option("--year").toInt(), 6, 1), QTime(12, 0));
  const qint64 start = option("--start-ms").toLongLong();
  try {
    connection.select("SELECT 1");  // connected before the agreed moment
  } catch (const AppError& error) {
    std::printf("error %s\n", qPrintable(error.message()));
    return 1;
  }
  if (const qint64 until = option("--until-ms").toLongLong(); until > 0) {
    const int pause_ms = option("--pause-ms").toInt();
    sleep_until_ms(start);
    int errors = 0;
    while (QDateTime::currentMSecsSinceEpoch() < until) {
      save_once(connection, now, errors, true);
      if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    return 0;
  }
  if (const int saves = option("--saves").toInt(); saves > 0) {
    sleep_until_ms(start);
    int saved = 0, errors = 0;
    while (saved < saves && errors < 20)
      if (save_once(connection, now, errors)) ++saved;
    return 0;
  }
  const int rounds = option("--rounds").toInt(), interval = option("--interval-ms").toInt();
  for (int round = 0; round < rounds; ++round) {
    sleep_until_ms(start + qint64(round) * interval);
    int errors = 0;
    save_once(connection, now, errors);
  }
  return 0;
}
