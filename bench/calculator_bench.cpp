// Times the calculator's folder load, the recipe search and one calculation over a
// folder of 10,000 recipes in a private database, with the statements each sends.
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/GuardedApplication.h"
#include "app/MixwrightApp.h"
#include "app/TSplashscreen.h"
#include "app_harness.h"
#include "bench_measure.h"
#include "calculator/TCalculator.h"
#include "fake_platform.h"
#include "recipes/TRecipes.h"
#include "test_database.h"

namespace {

constexpr int kRecipes = 10000;
const char* const kWords[] = {"ORANGE", "LEMON", "GINGER", "APPLE",
                              "MINT",   "BERRY", "CITRUS", "PEACH"};
const char* const kBrands[] = {"VARNO", "TILKE", "OSPRA", "MELDRO", "KURRO", "FENWY", "DASKO", ""};

void add_folder(Connection& c) {
  Transaction t(c);
  const int per_statement = 500;
  for (int first = 0; first < kRecipes; first += per_statement) {
    QStringList rows;
    Params params;
    for (int i = first; i < std::min(kRecipes, first + per_statement); ++i) {
      const QString n = QString::number(i);
      rows << QStringLiteral(
                  "('bench', :N%1, 'Bottling', :S%1, 'syrup', 'SUGAR', '62.5', 'WATER', "
                  "'37.5', '60', '10', '100', 'good', '0', '14/11/2026 @ 10:15:00')")
                  .arg(n);
      params.push_back({"N" + n, QStringLiteral("%1 %2 SYRUP %3 %4")
                                     .arg(kWords[i % 8])
                                     .arg(kWords[(i / 8) % 8])
                                     .arg(i, 5, 10, QChar('0'))
                                     .arg(kBrands[i % 8])
                                     .trimmed()});
      params.push_back({"S" + n, i % 10 == 0 ? "TRIAL" : ""});
    }
    c.execute(
        "INSERT INTO recipes (folder, name, type, status, lot_category, ingr1, ingr1_per, ingr2, "
        "ingr2_per, syrup_brix, final_brix, efficiency, percentage, hot_inf, saved_on) VALUES " +
            rows.join(", "),
        params);
  }
  t.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  GuardedApplication qapp(argc, argv);
  qapp.setQuitOnLastWindowClosed(false);

  TestDatabase db(true);
  add_user(db.connection(), "bench.user", "npd", "NOT", "cho");
  add_folder(db.connection());

  FakePlatform platform;
  platform.login = "bench.user";
  MixwrightApp app(platform, {}, db.settings(), Regional::c_locale());
  app.end_program = [] {};
  qapp.on_error = [](const QString& m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); };
  // The start-up sequence as the timer runs it, from the timer firing to the calculator shown.
  app.splash->show();
  QElapsedTimer startup;
  startup.start();
  app.run_startup();
  const double startup_ms = startup.nsecsElapsed() / 1e6;
  std::printf("%-44s %10.2f ms   statements sent %llu\n", "start-up, timer to calculator shown",
              startup_ms, app.db().statements_sent());
  if (!app.startup_done()) {
    std::fprintf(stderr, "start-up did not finish\n");
    return 1;
  }
  TCalculator& calc = *app.calculator;
  TRecipes& list = *app.recipes;
  Connection& c = app.db();
  std::printf("folder of %d recipes\n", kRecipes);

  measure(c, "recipe list fill (folder choice)", 1, [&](int) { calc.load_folder("bench"); });
  if (list.list().count() != kRecipes || calc.recipe_list->count() != kRecipes) {
    std::fprintf(stderr, "fill listed %d rows\n", list.list().count());
    return 1;
  }

  list.show();
  QTest::qWait(20);
  {
    // Typing "GINGER APPLE" one key at a time, each key filtering all rows and the
    // grid repainting before the next.
    const QString text = "GINGER APPLE";
    measure(c, "search filter, per keystroke", static_cast<int>(text.size()), [&](int i) {
      QTest::keyClick(list.Edit1, text[i].toLatin1());
      QCoreApplication::processEvents();
    });
  }
  int shown = 0;
  for (int r = 0; r < list.grid1->rowCount(); ++r) shown += !list.grid1->isRowHidden(r);
  std::printf("  rows left by the search: %d\n", shown);
  measure(c, "search cleared with X", 1, [&](int) {
    QTest::mouseClick(list.Button6, Qt::LeftButton);
    QCoreApplication::processEvents();
  });

  calc.show();
  calc.recipe_list->setCurrentIndex(calc.recipe_list->count() / 2);
  emit calc.recipe_list->activated(calc.recipe_list->currentIndex());
  calc.se1->setText("1000");
  measure(c, "OK to calculated (syrup, lot check included)", 1,
          [&](int) { QTest::mouseClick(calc.button1, Qt::LeftButton); });
  if (!calc.calculated()) {
    std::fprintf(stderr, "the run was not calculated\n");
    return 1;
  }
  return 0;
}
