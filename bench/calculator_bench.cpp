// Times the calculator's folder load, the recipe search and one calculation over a
// folder of 10,000 recipes in a private database, with the statements each sends.
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app_harness.h"
#include "bench_app.h"
#include "bench_measure.h"
#include "calculator/TCalculator.h"
#include "recipes/TRecipes.h"
#include "window_controls.h"

namespace {

constexpr int kRecipes = 10000;

void add_folder(Connection& c) {
  RecipeRecord r =
      example_recipe({}, "Bottling", "syrup", "60", "10", {{"SUGAR", "62.5"}, {"WATER", "37.5"}});
  r.folder = "bench";
  r.saved_on = "14/11/2026 @ 10:15:00";
  insert_recipes(c, r, kRecipes, [](RecipeRecord& r, int i) {
    r.name = bench_recipe_name(i, true);
    r.status = i % 10 == 0 ? "TRIAL" : "";
  });
}

}  // namespace

int main(int argc, char** argv) {
  use_offscreen_platform();
  GuardedApplication qapp(argc, argv);
  qapp.setQuitOnLastWindowClosed(false);

  TestDatabase db(true);
  add_user(db.connection(), "bench.user", "npd", "NOT", "cho");
  add_folder(db.connection());

  BenchApp bench(db.settings());
  MixwrightApp& app = bench.app;
  print_errors(qapp);
  // The start-up sequence as the timer runs it, from the timer firing to the calculator shown.
  seam(app).splash().show();
  QElapsedTimer startup;
  startup.start();
  app.run_startup();
  const double startup_ms = startup.nsecsElapsed() / 1e6;
  std::printf("%-44s %10.2f ms   statements sent %llu\n", "start-up, timer to calculator shown",
              startup_ms, app.db().statements_sent());
  if (!startup_finished(app)) return 1;
  TCalculator& calc = seam(app).calculator();
  TRecipes& list = seam(app).recipes();
  Connection& c = app.db();
  std::printf("folder of %d recipes\n", kRecipes);

  measure(c, "recipe list fill (folder choice)", 1, [&](int) { calc.load_folder("bench"); });
  if (list.list().count() != kRecipes ||
      control<QComboBox>(calc, "recipe_list")->count() != kRecipes) {
    std::fprintf(stderr, "fill listed %d rows\n", list.list().count());
    return 1;
  }

  list.show();
  if (!QTest::qWaitForWindowExposed(&list)) {
    std::fprintf(stderr, "the recipe list was never shown\n");
    return 1;
  }
  QCoreApplication::processEvents();
  {
    // Typing "GINGER APPLE" one key at a time, each key filtering all rows and the
    // grid repainting before the next.
    const QString text = "GINGER APPLE";
    measure(c, "search filter, per keystroke", static_cast<int>(text.size()), [&](int i) {
      QTest::keyClick(control<QLineEdit>(list, "Edit1"), text[i].toLatin1());
      QCoreApplication::processEvents();
    });
  }
  std::printf("  rows left by the search: %d\n",
              control<QTableView>(list, "grid1")->model()->rowCount());
  measure(c, "search cleared with X", 1, [&](int) {
    QTest::mouseClick(control<QPushButton>(list, "Button6"), Qt::LeftButton);
    QCoreApplication::processEvents();
  });

  calc.show();
  control<QComboBox>(calc, "recipe_list")
      ->setCurrentIndex(control<QComboBox>(calc, "recipe_list")->count() / 2);
  emit control<QComboBox>(calc, "recipe_list")
      ->activated(control<QComboBox>(calc, "recipe_list")->currentIndex());
  control<QLineEdit>(calc, "se1")->setText("1000");
  measure(c, "OK to calculated (syrup, lot check included)", 1,
          [&](int) { QTest::mouseClick(control<QPushButton>(calc, "button1"), Qt::LeftButton); });
  if (!calc.calculated()) {
    std::fprintf(stderr, "the run was not calculated\n");
    return 1;
  }
  return 0;
}
