#pragma once
// The program as the benchmarks start it, and the recipe folders they seed.

#include <QByteArray>
#include <QChar>
#include <QSignalSpy>
#include <QTest>
#include <QString>
#include <cstdio>
#include <utility>

#include "app/GuardedApplication.h"
#include "app/MixwrightApp.h"
#include "app/TSplashscreen.h"
#include "app_seam.h"
#include "fake_platform.h"
#include "test_database.h"

// Qt's offscreen platform unless the caller chose one; call before the application exists.
inline void use_offscreen_platform() {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Prints the program's error messages to stderr; marks `failed` when one is given.
inline void print_errors(GuardedApplication& qapp, bool* failed = nullptr) {
  qapp.on_error = [failed](const QString& m) {
    if (failed) *failed = true;
    std::fprintf(stderr, "error: %s\n", qPrintable(m));
  };
}

// The program logged in as bench.user, its end a no-op so that the benchmark goes on.
struct BenchApp {
  explicit BenchApp(ConnectionSettings connection, AppSettings settings = {})
      : app(logged_in(platform), std::move(settings), std::move(connection), Regional::c_locale()) {
    app.end_program = [] {};
  }
  FakePlatform platform;
  MixwrightApp app;

 private:
  static FakePlatform& logged_in(FakePlatform& p) {
    p.login = "bench.user";
    return p;
  }
};

// False, with a line on stderr, when the start-up sequence did not reach the calculator.
inline bool startup_finished(const MixwrightApp& app) {
  if (app.startup_done()) return true;
  std::fprintf(stderr, "start-up did not finish\n");
  return false;
}

// Starts as the program does, the start-up timer shortened, and waits until it has fired
// and its sequence has run; false, with a line on stderr, when it did not reach the calculator.
inline bool start_and_wait(MixwrightApp& app) {
  QSignalSpy due(&seam(app).splash(), &TSplashscreen::startup_due);
  seam(app).splash().Timer1.setInterval(1);
  app.start();
  if (!QTest::qWaitFor([&] { return due.count() > 0; }, 10000)) {
    std::fprintf(stderr, "the start-up timer never fired\n");
    return false;
  }
  QCoreApplication::processEvents();
  return startup_finished(app);
}

inline const char* const kBenchWords[] = {"ORANGE", "LEMON", "GINGER", "APPLE",
                                          "MINT",   "BERRY", "CITRUS", "PEACH"};
inline const char* const kBenchBrands[] = {"VARNO", "TILKE", "OSPRA", "MELDRO",
                                           "KURRO", "FENWY", "DASKO", ""};

// "GINGER LEMON SYRUP 00010", the name of the i-th seeded recipe; with its brand if asked.
inline QString bench_recipe_name(int i, bool with_brand = false) {
  const QString name = QStringLiteral("%1 %2 SYRUP %3")
                           .arg(kBenchWords[i % 8])
                           .arg(kBenchWords[(i / 8) % 8])
                           .arg(i, 5, 10, QChar('0'));
  return with_brand
             ? QStringLiteral("%1 %2").arg(name, QLatin1String(kBenchBrands[i % 8])).trimmed()
             : name;
}

// Inserts `count` copies of `r`, each first changed by vary(r, i), in one transaction, so
// the server does not flush its log once for every row.
template <typename Vary>
void insert_recipes(Connection& c, RecipeRecord r, int count, Vary vary) {
  Transaction t(c);
  for (int i = 0; i < count; ++i) {
    vary(r, i);
    insert_recipe(c, r);
  }
  t.commit();
}
