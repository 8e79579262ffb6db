// One workstation's "Record ingredient lots" as a process of its own: the window offscreen
// with its own connection, the lot shown and its one row scanned by keys, and SAVE's Enter
// pressed at an agreed moment so that several instances save at once. Prints the first
// line of the message the save gave.
//
// lot_recorder --database D --user LOGIN --lot N --supplier-lot L --start-ms EPOCH-MS
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <thread>

#include "calculator/TLot_ingredients.h"
#include "test_database.h"
#include "window_alone.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto option = [&](const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  try {
    Connection connection(test_server_settings(option("--database")));
    RecordedMessages mess;
    FixedClock clock;
    TestUser user;
    user.login = option("--user");
    const Regional regional = Regional::c_locale();
    const LotWeightLimits limits;
    TLot_ingredients window({connection, mess, regional, clock, user, limits});
    SavedLotRun run{production_lot("syrup", "2026", option("--lot")), "LEMON SYRUP",
                    {{"SUGAR", "10.00", "10.00", {}, false, {}}}};
    window.open_for_run(run, QRect(0, 0, 1000, 700));
    if (!QTest::qWaitForWindowActive(&window)) throw AppError("the window did not become active");
    auto* field = window.findChild<QLineEdit*>("supplier_lot_0");
    QTest::keyClicks(field, option("--supplier-lot"));
    QTest::keyClick(field, Qt::Key_Return);
    auto* save = window.findChild<QPushButton*>("save1");
    if (!save->hasFocus()) throw AppError("SAVE has not the focus after the last scan");
    const qint64 wait = option("--start-ms").toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    QTest::keyClick(save, Qt::Key_Return);
    if (mess.shown.empty()) throw AppError("SAVE gave no message");
    std::printf("%s\n", qPrintable(mess.shown.back().line1));
  } catch (const AppError& error) {
    std::printf("error %s\n", qPrintable(error.message()));
  }
  return 0;
}
