// Times the recipe editor and the history window on a folder of 10,000 recipes and a
// history of 50,000 versions in a private database, with the statements each sends:
// opening a recipe, saving a new one, saving a change, opening "Recipes history" and one
// search keystroke there.
#include <QStringList>
#include <QTest>
#include <cstdio>

#include "app/TMess.h"
#include "app_harness.h"
#include "bench_app.h"
#include "bench_measure.h"
#include "calculator/TCalculator.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "window_controls.h"

namespace {

constexpr int kRecipes = 10000;
constexpr int kHistoryCopies = 5;  // five saved versions of every recipe
QString recipe_name(int i) { return bench_recipe_name(i); }

void add_folder_and_history(Connection& c) {
  RecipeRecord r;
  r.folder = "bench";
  r.type = "Bottling";
  r.lot_category = "syrup";
  for (int i = 0; i < 12; ++i) r.ingredients.push_back({QStringLiteral("SUGAR"), "8.25"});
  r.ingredients.push_back({QStringLiteral("WATER"), "1"});
  r.syrup_brix = "60";
  r.final_brix = "10";
  r.efficiency = "100";
  r.percentage = "good";
  r.hot_inf = "0";
  r.hot_inf_ingr_perc = r.hot_inf_water_perc = "0";
  r.filter_size = "100";
  r.version = "5";
  r.saved_on = "14/11/2026 @ 10:15:00";
  insert_recipes(c, r, kRecipes, [](RecipeRecord& r, int i) { r.name = recipe_name(i); });
  const QString columns =
      QStringList(RecipeRecord::column_names().begin(), RecipeRecord::column_names().end())
          .join(", ");
  Transaction t(c);
  for (int copy = 0; copy < kHistoryCopies; ++copy)
    c.execute("INSERT INTO history (" + columns + ") SELECT " + columns + " FROM recipes");
  t.commit();
}

}  // namespace

int main(int argc, char** argv) {
  use_offscreen_platform();
  GuardedApplication qapp(argc, argv);
  qapp.setQuitOnLastWindowClosed(false);

  TestDatabase db(true);
  add_user(db.connection(), "bench.user", "npd", "NOT", "cho");
  add_folder_and_history(db.connection());

  BenchApp bench(db.settings());
  MixwrightApp& app = bench.app;
  print_errors(qapp);
  seam(app).splash().show();
  app.run_startup();
  if (!startup_finished(app)) return 1;
  TCalculator& calc = seam(app).calculator();
  TRecipe_editor& editor = seam(app).recipe_editor();
  TMess& mess = seam(app).mess();
  Connection& c = app.db();
  calc.load_folder("bench");
  const int history_rows = c.select("SELECT COUNT(*) AS n FROM history").value(0, "n").toInt();
  std::printf("folder of %d recipes, %d history rows\n", kRecipes, history_rows);

  measure(c, "editor: open a recipe (13 ingredients)", 20, [&](int i) {
    editor.open_recipe("bench", recipe_name(i * 97), {});
    QCoreApplication::processEvents();
  });

  measure(c, "editor: SAVE a new recipe (lists refilled)", 5, [&](int i) {
    editor.open_new({});
    control<QLineEdit>(editor, "recipe_name")
        ->setText(QStringLiteral("NEW BENCH RECIPE %1").arg(i));
    editor.show_form([&] {
      RecipeForm f = editor.form();
      f.rows = {{"SUGAR", "60"}, {"WATER", "40"}};
      return f;
    }());
    QTest::mouseClick(control<QPushButton>(editor, "button1"), Qt::LeftButton);
    QCoreApplication::processEvents();
  });
  if (editor.isVisible() ||
      c.select("SELECT * FROM recipes WHERE name LIKE 'NEW BENCH%'").size() != 5) {
    std::fprintf(stderr, "the new recipes were not saved\n");
    return 1;
  }

  measure(c, "editor: SAVE a change, YES (selector, list)", 5, [&](int i) {
    editor.open_recipe("bench", recipe_name(i * 131), {});
    control<QLineEdit>(editor, "sy_brix")->setText("61");
    QTest::mouseClick(control<QPushButton>(editor, "button1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(mess, "button4"), Qt::LeftButton);
    QCoreApplication::processEvents();
  });
  if (editor.isVisible()) {
    std::fprintf(stderr, "the change was not saved\n");
    return 1;
  }

  TRecipe_history& history = seam(app).recipe_history();
  measure(c, "Recipes history: open over all versions", 3, [&](int) {
    calc.menu_action(MenuAction::RecipesHistory)->trigger();
    QCoreApplication::processEvents();
  });
  std::printf("  versions listed: %d\n",
              control<QTableView>(history, "grid1")->model()->rowCount());
  measure(c, "  of which the one statement, rows read", 3, [&](int) { read_history_list(c); });
  {
    const QString text = "GINGER APPLE";
    measure(c, "Recipes history: search, per keystroke", static_cast<int>(text.size()), [&](int i) {
      QTest::keyClick(control<QLineEdit>(history, "Edit1"), text[i].toLatin1());
      QCoreApplication::processEvents();
    });
  }
  std::printf("  versions left by the search: %d\n",
              control<QTableView>(history, "grid1")->model()->rowCount());
  measure(c, "Recipes history: open a version sheet", 5, [&](int i) {
    const QRect cell =
        control<QTableView>(history, "grid1")
            ->visualRect(control<QTableView>(history, "grid1")->model()->index(i, 0));
    QTest::mouseClick(control<QTableView>(history, "grid1")->viewport(), Qt::LeftButton, {},
                      cell.center());
    QTest::mouseDClick(control<QTableView>(history, "grid1")->viewport(), Qt::LeftButton, {},
                       cell.center());
    QCoreApplication::processEvents();
    history.close();
  });
  // Two versions of one recipe (the list holds a name's versions in save order).
  const HistoryEntry first = *history.filter().entry(0);
  const HistoryEntry second = *history.filter().entry(1);
  if (first.name != second.name) {
    std::fprintf(stderr, "the first two listed versions are of two recipes\n");
    return 1;
  }
  auto* compare = history.findChild<QPushButton*>("compare_button");
  measure(c, "Recipes history: compare two versions (read, compared, shown)", 5, [&](int) {
    for (int row : {0, 1}) {
      const QRect cell =
          control<QTableView>(history, "grid1")
              ->visualRect(control<QTableView>(history, "grid1")->model()->index(row, 0));
      QTest::mouseClick(control<QTableView>(history, "grid1")->viewport(), Qt::LeftButton,
                        row ? Qt::ControlModifier : Qt::NoModifier, cell.center());
    }
    QTest::mouseClick(compare, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!history.comparison_shown()) std::fprintf(stderr, "no comparison shown\n");
    history.close();
  });
  measure(c, "  of which the one statement, two rows by key", 5,
          [&](int) { read_history_pair(c, first.key, second.key); });
  return 0;
}
