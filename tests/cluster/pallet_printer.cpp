// One workstation printing pallet cards, as a separate process with its own connection: the
// program's own SSCC and pallet record, run at an agreed moment so that many instances take
// SSCCs at once. Prints "sscc SSCC" per card, or "error MESSAGE".
//
// pallet_printer --option-file F --database D --start-ms EPOCH-MS --cards N
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

#include "common/errors.h"
#include "documents/pallets.h"
#include "store/connection.h"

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
  Connection connection(settings);
  connection.on_server_change([](const QString& notice) {
    std::printf("notice %s\n", qPrintable(notice));
    std::fflush(stdout);
  });
  Gs1Settings plant;
  try {
    plant = load_gs1_settings(connection);  // connected before the agreed moment
  } catch (const AppError& error) {
    std::printf("error %s\n", qPrintable(error.message()));
    return 1;
  }
  const qint64 wait = option("--start-ms").toLongLong() - QDateTime::currentMSecsSinceEpoch();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  PalletToPrint pallet{{"syrup", "2031", "001"}, "CLUSTER COLA 4x25kg", "CC/2031", "", 4, 100,
                       QDate(2031, 6, 1), "workstation", QDateTime::currentDateTime()};
  const int cards = option("--cards").toInt();
  for (int card = 1; card <= cards; ++card) {
    pallet.card_number = QString::number(card);
    try {
      const PalletRecord record =
          record_printed_pallet(connection, plant, "09506000134352", pallet, std::nullopt);
      std::printf("sscc %s\n", qPrintable(record.sscc));
    } catch (const AppError& error) {
      std::printf("error %s\n", qPrintable(QString(error.message()).replace('\n', ' ')));
    }
    std::fflush(stdout);
  }
  return 0;
}
