// A plant with tens of thousands of recipes: the folder fill beside its floor (the same
// rows and columns read through the connector alone, over the same connection), the
// search per keystroke, the server's work per fill, start-up at 10 and 10,000 recipes and
// the memory per listed recipe, each start-up in a process of its own; a saved change in a
// large folder, the first infusion-kind recipe opened among 10,000 ingredients, the history
// list beside the same rows read through the connector alone, and the folder list's server
// work right after a bulk load (before any ANALYZE TABLE) and after.
//
//   scale_bench                 runs everything (databases on the throwaway server)
//   scale_bench --child DB      one start-up against database DB; prints its figures
#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/TMess.h"
#include "app_harness.h"
#include "bench_app.h"
#include "bench_measure.h"
#include "calculator/TCalculator.h"
#include "masterdata/TIngredients.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "recipes/recipe_history.h"
#include "recipes/recipe_list.h"
#include "window_controls.h"

namespace {

void add_recipes(Connection& c, const QString& folder, int count) {
  RecipeRecord r;
  r.folder = folder;
  r.type = "Bottling";
  r.lot_category = "syrup";
  r.ingredients = {{"SUGAR", "62.5"}, {"WATER", "37.5"}};
  r.syrup_brix = "60";
  r.final_brix = "10";
  r.efficiency = "100";
  r.percentage = "good";
  r.hot_inf = "0";
  r.version = "1";
  r.saved_by = "bench.user";
  insert_recipes(c, r, count, [](RecipeRecord& r, int i) {
    r.name = bench_recipe_name(i, true);
    r.status = i % 10 == 0 ? "TRIAL" : "";
    r.saved_on = QStringLiteral("%1/11/2026 @ 10:%2:00")
                     .arg(1 + i % 28, 2, 10, QChar('0'))
                     .arg(i % 60, 2, 10, QChar('0'));
  });
}

// A database with the demo data whose "standard" folder holds `standard` recipes; its
// statistics renewed unless asked not to.
std::unique_ptr<TestDatabase> plant(int standard, bool analyze = true) {
  auto db = std::make_unique<TestDatabase>(true);
  add_user(db->connection(), "bench.user", "npd", "NOT", "cho");
  db->connection().execute("DELETE FROM recipes WHERE folder = 'standard'");
  add_recipes(db->connection(), "standard", standard);
  if (analyze) db->connection().execute("ANALYZE TABLE recipes");
  return db;
}

// One infusion-kind recipe, whose editor panel lists every ingredient three times.
void add_infusion_recipe(Connection& c) {
  RecipeRecord r;
  r.folder = "hundred";
  r.name = "BENCH INFUSION";
  r.type = "EInfusion";
  r.lot_category = "infusion";
  r.ingredients = {{"SUGAR", "60"}, {"WATER", "40"}};
  r.infusion = "SUGAR";
  r.infusion_factor = "0.04";
  r.efficiency = "100";
  r.percentage = "good";
  r.hot_inf = "0";
  r.version = "1";
  r.saved_on = "01/11/2026 @ 10:00:00";
  r.saved_by = "bench.user";
  insert_recipe(c, r);
}

long peak_rss_kb() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

double ms_since(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The start-up sequence from the timer firing to the calculator shown and painted.
struct Started {
  double ms = 0;
  unsigned long long statements = 0;
};
Started start(MixwrightApp& app) {
  app.end_program = [] {};
  seam(app).splash().show();
  QCoreApplication::processEvents();
  QElapsedTimer t;
  t.start();
  const unsigned long long sent = app.db().statements_sent();
  app.run_startup();
  QCoreApplication::processEvents();  // the first show: layout and paint
  return {ms_since(t), app.db().statements_sent() - sent};
}

// One start-up, then `refills` fills of the same folder from the calculator's folder choice
// (each holds the old list and the new one for a moment): start-up time, peak RSS after the
// start-up, listed recipes, start-up statements, peak RSS after the refills.
int child(const QString& database, int refills) {
  BenchApp bench(test_server_settings(database));
  MixwrightApp& app = bench.app;
  const Started s = start(app);
  if (!app.startup_done()) return 1;
  const long started_kb = peak_rss_kb();
  for (int i = 0; i < refills; ++i) seam(app).calculator().load_folder("standard");
  std::printf("%.3f %ld %d %llu %ld\n", s.ms, started_kb, seam(app).recipes().list().count(),
              s.statements, peak_rss_kb());
  return 0;
}

struct ChildFigures {
  double startup_ms = 0;     // median of the runs
  long peak_rss_kb = 0;      // median of the runs, after the start-up
  long refilled_rss_kb = 0;  // median of the runs, after two more fills of the folder
  int listed = 0;
  unsigned long long statements = 0;
};
ChildFigures run_children(const QString& database, int runs) {
  std::vector<double> ms;
  std::vector<long> rss, refilled;
  ChildFigures f;
  for (int i = 0; i < runs; ++i) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--child", database, "2"});
    p.waitForFinished(120000);
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || out.size() < 5) {
      std::fprintf(stderr, "child start-up failed: %s\n", p.readAllStandardError().constData());
      std::exit(1);
    }
    ms.push_back(out[0].toDouble());
    rss.push_back(out[1].toLong());
    f.listed = out[2].toInt();
    f.statements = out[3].toULongLong();
    refilled.push_back(out[4].toLong());
  }
  std::sort(ms.begin(), ms.end());
  std::sort(rss.begin(), rss.end());
  std::sort(refilled.begin(), refilled.end());
  f.startup_ms = ms[ms.size() / 2];
  f.peak_rss_kb = rss[rss.size() / 2];
  f.refilled_rss_kb = refilled[refilled.size() / 2];
  return f;
}

// The floor of a fill: the same statement's rows read through the connector and dropped.
double floor_ms(Connection& c, const char* statement, const QString& folder, int repeats,
                int* rows) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer t;
    t.start();
    int n = 0;
    qsizetype bytes = 0;
    c.select_each(statement, {{"FOLDER", folder}}, [&](const RowView& row) {
      ++n;
      for (int col = 0; col < static_cast<int>(row.columns().size()); ++col)
        bytes += row.bytes(col).size();
    });
    times.push_back(ms_since(t));
    if (rows) *rows = n + int(bytes < 0);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

template <typename Step>
double median_ms(int repeats, Step step) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer t;
    t.start();
    step();
    times.push_back(ms_since(t));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::map<QString, long long> session_status(Connection& c) {
  std::map<QString, long long> values;
  const ResultSet r = c.select("SHOW SESSION STATUS");
  for (int i = 0; i < r.size(); ++i) {
    const QString name = r.value(i, 0);
    if (name.startsWith("Handler_read") || name.startsWith("Sort_") ||
        name.startsWith("Created_tmp"))
      values[name] = r.value(i, 1).toLongLong();
  }
  return values;
}

// The server's work for one step: the session counters' change, less what reading them costs.
std::map<QString, long long> server_work(Connection& c, const std::function<void()>& step) {
  const auto a = session_status(c);
  const auto b = session_status(c);
  step();
  const auto after = session_status(c);
  std::map<QString, long long> work;
  for (const auto& [name, value] : after)
    work[name] = value - b.at(name) - (b.at(name) - a.at(name));
  return work;
}

void print_work(const char* what, const std::map<QString, long long>& work) {
  std::printf("%s:", what);
  for (const auto& [name, value] : work)
    if (value != 0) std::printf(" %s=%lld", qPrintable(name), value);
  std::printf("\n");
}

// The plan, and (ANALYZE) the rows the server actually read for it.
void print_explain(Connection& c, const QString& statement, const Params& params) {
  const ResultSet r = c.select("ANALYZE " + statement, params);
  for (int i = 0; i < r.size(); ++i)
    std::printf("  ANALYZE: type=%s key=%s rows=%s r_rows=%s Extra=%s\n",
                qPrintable(r.value(i, "type")), qPrintable(r.value(i, "key")),
                qPrintable(r.value(i, "rows")), qPrintable(r.value(i, "r_rows")),
                qPrintable(r.value(i, "Extra")));
}

}  // namespace

int main(int argc, char** argv) {
  use_offscreen_platform();
  GuardedApplication qapp(argc, argv);
  qapp.setQuitOnLastWindowClosed(false);
  print_errors(qapp);
  if (argc >= 3 && QByteArray(argv[1]) == "--child")
    return child(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0);

  std::printf(
      "seeding: \"standard\" of 10, 10,000 and 50,000 recipes (the last table also\n"
      "holds folders of 10,000 and 100: 60,100 rows)\n");
  const auto small = plant(10);
  const auto mid = plant(10000);
  const auto big = plant(50000, false);
  add_recipes(big->connection(), "ten", 10000);
  add_recipes(big->connection(), "hundred", 100);
  add_infusion_recipe(big->connection());
  {
    // Right after the bulk load, before the statistics are renewed, each on a new link as a
    // workstation's start-up sends it.
    std::printf("\nfolder list right after the bulk load of 60,101 rows, before ANALYZE TABLE\n");
    Connection a(big->settings());
    print_work("  SELECT DISTINCT folder",
               server_work(a, [&] { a.select("SELECT DISTINCT folder FROM recipes"); }));
    Connection b(big->settings());
    int folders = 0;
    print_work("  the start-up's folder list (read_recipe_folders)",
               server_work(b, [&] { folders = static_cast<int>(read_recipe_folders(b).size()); }));
    std::printf("  folders listed: %d\n", folders);
  }
  big->connection().execute("ANALYZE TABLE recipes");

  // Start-up and peak memory, each start-up a process of its own (median of 5 / 3).
  const ChildFigures at10 = run_children(small->name(), 5);
  const ChildFigures at10k = run_children(mid->name(), 5);
  const ChildFigures at50k = run_children(big->name(), 3);
  // Start-up with many folders: the folder list is one statement whatever their number.
  ChildFigures at_folders;
  {
    const auto many = plant(10);
    Connection& m = many->connection();
    m.execute(
        "INSERT INTO recipes (folder, name, type, lot_category, version) SELECT CONCAT('folder ', "
        "LPAD(seq, 3, '0')), 'ONE RECIPE', 'Bottling', 'syrup', '1' FROM seq_1_to_500");
    m.execute("ANALYZE TABLE recipes");
    const int folders = static_cast<int>(read_recipe_folders(m).size());
    at_folders = run_children(many->name(), 5);
    std::printf(
        "\nstart-up with %d folders (10 recipes in \"standard\"): %.2f ms, statements %llu "
        "(median of 5 processes)\n",
        folders, at_folders.startup_ms, at_folders.statements);
  }
  std::printf("\nstart-up, timer to calculator shown and painted (median of 5 processes)\n");
  std::printf("  %6d recipes in \"standard\": %9.2f ms   statements %llu\n", at10.listed,
              at10.startup_ms, at10.statements);
  std::printf(
      "  %6d recipes in \"standard\": %9.2f ms   statements %llu   = %.2fx the figure at "
      "10 (goal <= 3x)\n",
      at10k.listed, at10k.startup_ms, at10k.statements, at10k.startup_ms / at10.startup_ms);
  std::printf("  %6d recipes in \"standard\": %9.2f ms   statements %llu\n", at50k.listed,
              at50k.startup_ms, at50k.statements);
  std::printf("peak RSS after start-up: %ld KB at %d recipes, %ld KB at %d\n", at10.peak_rss_kb,
              at10.listed, at50k.peak_rss_kb, at50k.listed);
  const auto per_recipe = [&](long peak_kb, long base_kb, const ChildFigures& at) {
    return (peak_kb - base_kb) * 1024.0 / (at.listed - at10.listed);
  };
  std::printf(
      "  memory per listed recipe: %.0f bytes at 50,000, %.0f bytes at 10,000 (goal <= 1024)\n",
      per_recipe(at50k.peak_rss_kb, at10.peak_rss_kb, at50k),
      per_recipe(at10k.peak_rss_kb, at10.peak_rss_kb, at10k));
  std::printf(
      "  the same after two more fills of the folder (old and new list held at once): %.0f "
      "bytes at 50,000, %.0f bytes at 10,000 (peak RSS %ld / %ld / %ld KB at 10 / 10,000 / "
      "50,000)\n",
      per_recipe(at50k.refilled_rss_kb, at10.refilled_rss_kb, at50k),
      per_recipe(at10k.refilled_rss_kb, at10.refilled_rss_kb, at10k), at10.refilled_rss_kb,
      at10k.refilled_rss_kb, at50k.refilled_rss_kb);

  {
    // For the other two growing lists (after the start-ups above, which they would weigh on):
    // five saved versions of each of 10,000 recipes, and 10,000 ingredients.
    Connection& b = big->connection();
    Transaction t(b);
    for (int i = 0; i < 50000; ++i)
      b.execute("INSERT INTO history (folder, name, version, saved_on) VALUES ('ten', :N, :V, :S)",
                {{"N", QStringLiteral("%1 %2 SYRUP %3")
                           .arg(kBenchWords[i % 8])
                           .arg(kBenchWords[(i / 8) % 8])
                           .arg(i / 5, 5, 10, QChar('0'))},
                 {"V", QString::number(1 + i % 5)},
                 {"S", QStringLiteral("%1/10/2026 @ 09:%2:%3")
                           .arg(1 + i % 28)
                           .arg(i / 60 % 60, 2, 10, QChar('0'))
                           .arg(i % 60, 2, 10, QChar('0'))}});
    for (int i = 0; i < 10000; ++i)
      b.execute(
          "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
          "VALUES (:N, '', '', :I, '', '')",
          {{"N", QStringLiteral("%1 EXTRACT %2").arg(kBenchWords[i % 8]).arg(i, 5, 10, QChar('0'))},
           {"I", QString(400, 'i')}});
    t.commit();
  }
  for (const char* table : {"recipes", "history", "ingredients"})
    big->connection().execute(QString("ANALYZE TABLE ") + table);

  // In this process: the program on the big table.
  BenchApp bench(big->settings());
  MixwrightApp& app = bench.app;
  start(app);
  if (!app.startup_done()) return 1;
  TCalculator& calc = seam(app).calculator();
  TRecipes& list = seam(app).recipes();
  Connection& c = app.db();

  {
    // The editor's first infusion-kind recipe since start-up: its three infusion drop-downs
    // and the ingredient drop-down hold every ingredient.
    TRecipe_editor& editor = seam(app).recipe_editor();
    double opened_ms = 0;  // of which opening, before the first showing's layout and paint
    auto open_infusion = [&] {
      QElapsedTimer t;
      t.start();
      editor.open_recipe("hundred", "BENCH INFUSION", calc.geometry());
      opened_ms = ms_since(t);
      QCoreApplication::processEvents();
      const double ms = ms_since(t);
      editor.hide();
      QCoreApplication::processEvents();
      return ms;
    };
    const double first = open_infusion();
    const double first_opened = opened_ms;
    const double again = median_ms(5, [&] { open_infusion(); });
    editor.open_recipe("hundred", "BENCH INFUSION", calc.geometry());
    QCoreApplication::processEvents();
    const double popup = median_ms(5, [&] {
      control<QComboBox>(editor, "infusion1")->showPopup();
      QCoreApplication::processEvents();
      control<QComboBox>(editor, "infusion1")->hidePopup();
      QCoreApplication::processEvents();
    });
    editor.hide();
    std::printf(
        "\nfirst infusion-kind recipe opened in the editor, %d ingredients listed: %.2f ms "
        "(goal < 50 ms; %.2f ms before showing); opened again %.2f ms; an infusion drop-down "
        "dropped and closed %.2f ms\n",
        control<QComboBox>(editor, "infusion1")->count(), first, first_opened, again, popup);
  }

  std::printf(
      "\nfolder fill (calculator's folder choice: list, selector, first recipe chosen) of the "
      "folder shown, median of 11, beside its floor: the fill's rows read through the "
      "connector and dropped, same connection, in turns with the fills\n");
  const char* const kSixColumns =
      "SELECT name, status, folder, type, lot_category, saved_on FROM recipes "
      "WHERE folder = :FOLDER ORDER BY name";
  const char* const kEveryColumn = "SELECT * FROM recipes WHERE folder = :FOLDER ORDER BY name";
  for (const auto& [folder, count] : {std::pair<QString, int>{"ten", 10000}, {"standard", 50000}}) {
    calc.load_folder("hundred");
    const unsigned long long sent = c.statements_sent();
    calc.load_folder(folder);
    const unsigned long long statements = c.statements_sent() - sent;
    if (list.list().count() != count || control<QComboBox>(calc, "recipe_list")->count() != count) {
      std::fprintf(stderr, "fill listed %d rows\n", list.list().count());
      return 1;
    }
    // The fill and its floor taken in turns, eleven of each, so that the load of the machine
    // weighs on both alike.
    int rows = 0;
    std::vector<double> fills, sixes;
    for (int i = 0; i < 11; ++i) {
      fills.push_back(median_ms(1, [&] { calc.load_folder(folder); }));
      sixes.push_back(floor_ms(c, kSixColumns, folder, 1, &rows));
    }
    std::sort(fills.begin(), fills.end());
    std::sort(sixes.begin(), sixes.end());
    const double fill = fills[5], six = sixes[5];
    const double every = floor_ms(c, kEveryColumn, folder, 5, nullptr);
    // From another folder: the index knows nothing of this folder's size beforehand.
    std::vector<double> switched;
    for (int i = 0; i < 5; ++i) {
      calc.load_folder("hundred");
      switched.push_back(median_ms(1, [&] { calc.load_folder(folder); }));
    }
    std::sort(switched.begin(), switched.end());
    std::printf(
        "  %6d recipes: fill %8.2f ms (%5.2f us/recipe, %llu statement)   floor, six "
        "columns %7.2f ms -> %.2fx   floor, every column %7.2f ms -> %.2fx\n"
        "          chosen after another folder: fill %8.2f ms -> %.2fx the six-column floor\n",
        rows, fill, fill * 1000 / rows, statements, six, fill / six, every, fill / every,
        switched[2], switched[2] / six);
  }

  std::printf(
      "\na saved change (open, change, SAVE, YES) in a folder shown by the list and the "
      "selector, median of 5\n");
  for (const auto& [folder, count] : {std::pair<QString, int>{"ten", 10000}, {"standard", 50000}}) {
    calc.load_folder(folder);
    TRecipe_editor& editor = seam(app).recipe_editor();
    TMess& mess = seam(app).mess();
    int i = 0;
    std::vector<double> times;
    unsigned long long statements = 0;
    for (int run = 0; run < 5; ++run, ++i) {
      editor.open_recipe(folder, bench_recipe_name(97 * (i + 1), true), calc.geometry());
      control<QLineEdit>(editor, "sy_brix")->setText(QString::number(61 + run));
      QCoreApplication::processEvents();
      QElapsedTimer t;
      t.start();
      QTest::mouseClick(control<QPushButton>(editor, "button1"), Qt::LeftButton);
      const unsigned long long sent = c.statements_sent();
      QTest::mouseClick(control<QPushButton>(mess, "button4"), Qt::LeftButton);  // YES
      QCoreApplication::processEvents();
      times.push_back(ms_since(t));
      statements = c.statements_sent() - sent;
      if (editor.isVisible()) {
        std::fprintf(stderr, "the change was not saved\n");
        return 1;
      }
    }
    std::sort(times.begin(), times.end());
    std::printf("  %6d recipes: %8.2f ms, %llu statements after YES   (list %d, selector %d)\n",
                count, times[2], statements, list.list().count(),
                control<QComboBox>(calc, "recipe_list")->count());
  }

  // The search over 50,000 shown rows, the grid repainting after each key.
  calc.load_folder("standard");
  list.show();
  QTest::qWaitForWindowExposed(&list);
  QCoreApplication::processEvents();
  std::printf("\nsearch over %d rows, per keystroke, grid repainted (median of 5)\n",
              list.list().count());
  auto key_ms = [&](const QString& typed_before, char key, int* left) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
      control<QLineEdit>(list, "Edit1")->setText(typed_before);
      QCoreApplication::processEvents();
      QElapsedTimer t;
      t.start();
      QTest::keyClick(control<QLineEdit>(list, "Edit1"), key);
      QCoreApplication::processEvents();
      times.push_back(ms_since(t));
    }
    *left = control<QTableView>(list, "grid1")->model()->rowCount();
    std::sort(times.begin(), times.end());
    return times[2];
  };
  int left = 0;
  const double first = key_ms("", 'G', &left);
  std::printf("  first key \"G\":               %7.2f ms   rows left %d\n", first, left);
  const double narrow = key_ms("G", 'I', &left);
  std::printf("  narrowing key \"GI\":          %7.2f ms   rows left %d\n", narrow, left);
  const double last = key_ms("GINGER APPLE SYRUP 0001", '2', &left);
  std::printf("  last key \"...SYRUP 00012\":   %7.2f ms   rows left %d\n", last, left);
  std::vector<double> clears;
  for (int i = 0; i < 5; ++i) {
    control<QLineEdit>(list, "Edit1")->setText("GINGER");
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(control<QPushButton>(list, "Button6"), Qt::LeftButton);
    QCoreApplication::processEvents();
    clears.push_back(ms_since(t));
  }
  std::sort(clears.begin(), clears.end());
  std::printf(
      "  cleared with \"X\" from \"GINGER\": %7.2f ms   rows left %d (goal: each <= 16 ms)\n",
      clears[2], control<QTableView>(list, "grid1")->model()->rowCount());
  list.hide();

  calc.show();
  QCoreApplication::processEvents();
  const double popup = median_ms(5, [&] {
    control<QComboBox>(calc, "recipe_list")->showPopup();
    QCoreApplication::processEvents();
    control<QComboBox>(calc, "recipe_list")->hidePopup();
    QCoreApplication::processEvents();
  });
  std::printf("\ncalculator's selector of %d recipes dropped down and closed: %.2f ms\n",
              control<QComboBox>(calc, "recipe_list")->count(), popup);

  // The other two lists that grow with the plant.
  {
    TRecipe_history& history = seam(app).recipe_history();
    const unsigned long long sent = c.statements_sent();
    const double open_ms = median_ms(5, [&] {
      history.open(calc.geometry());
      QCoreApplication::processEvents();
    });
    const double statements = double(c.statements_sent() - sent) / 5;
    std::vector<double> reads, floors;
    for (int i = 0; i < 5; ++i) {
      // Side by side in one run: the list read into entries, and the same rows read
      // through the connector and dropped.
      reads.push_back(median_ms(1, [&] { read_history_list(c); }));
      floors.push_back(median_ms(1, [&] {
        qsizetype bytes = 0;
        c.select_each(
            "SELECT history_id, name, version, saved_on FROM history ORDER BY name, history_id", {},
            [&](const RowView& row) {
              for (int col = 0; col < static_cast<int>(row.columns().size()); ++col)
                bytes += row.bytes(col).size();
            });
      }));
    }
    std::sort(reads.begin(), reads.end());
    std::sort(floors.begin(), floors.end());
    std::printf(
        "\nhistory list of %d versions: opened (read and shown) %.2f ms, %.1f statement\n"
        "  the list read into entries %.2f ms beside its floor, the same rows through the "
        "connector alone %.2f ms -> %.2fx (goal <= 2x)\n",
        control<QTableView>(history, "grid1")->model()->rowCount(), open_ms, statements, reads[2],
        floors[2], reads[2] / floors[2]);
    auto history_key = [&](const QString& before, char key) {
      return median_ms(5, [&] {
        control<QLineEdit>(history, "Edit1")->setText(before);
        QCoreApplication::processEvents();
        QTest::keyClick(control<QLineEdit>(history, "Edit1"), key);
        QCoreApplication::processEvents();
      });
    };
    const double first_key = history_key("", 'G');
    const double narrow_key = history_key("G", 'I');
    std::printf("  search: first key \"G\" %.2f ms, narrowing \"GI\" %.2f ms\n", first_key,
                narrow_key);
    history.hide();

    TIngredients& ingredients = seam(app).ingredients();
    const QStringList names = ingredients.names();
    const double set_ms = median_ms(5, [&] { ingredients.set_names(names); });
    ingredients.open_for(true);
    QCoreApplication::processEvents();
    std::printf("ingredient list of %d names: filled from the start-up's rows %.2f ms\n",
                ingredients.count(), set_ms);
    auto ingredient_key = [&](const QString& before, char key) {
      return median_ms(5, [&] {
        control<QLineEdit>(ingredients, "Edit1")->setText(before);
        QCoreApplication::processEvents();
        QTest::keyClick(control<QLineEdit>(ingredients, "Edit1"), key);
        QCoreApplication::processEvents();
      });
    };
    const double first = ingredient_key("", 'G');
    const double narrow = ingredient_key("G", 'I');
    std::printf("  search: first key \"G\" %.2f ms, narrowing \"GI\" %.2f ms\n", first, narrow);
    ingredients.hide();
  }

  {
    // "Compare with previous" on a recipe with 50,000 versions, with the (name, version) key
    // and, in the same run, without it.
    c.execute(
        "INSERT INTO history (folder, name, version, saved_on) SELECT 'ten', 'MANY VERSIONS', "
        "seq, '01/10/2026 @ 09:00:00' FROM seq_1_to_50000");
    c.execute("ANALYZE TABLE history");
    std::printf(
        "\n\"Compare with previous\" on a recipe with 50,000 versions (version 40,000 and "
        "39,999), median of 5\n");
    const Params params = {{"NAME", "MANY VERSIONS"}, {"VERSION", "40000"}, {"PREVIOUS", "39999"}};
    for (const bool keyed : {true, false}) {
      if (!keyed) c.execute("ALTER TABLE history DROP INDEX name_version");
      std::size_t read = 0;
      const double ms = median_ms(
          5, [&] { read = read_version_and_previous(c, "ten", "MANY VERSIONS", "40000").size(); });
      std::printf("  %s: %.2f ms, %zu versions returned\n",
                  keyed ? "with the (name, version) key" : "without it", ms, read);
      print_work("  ", server_work(c, [&] {
                   read_version_and_previous(c, "ten", "MANY VERSIONS", "40000");
                 }));
      print_explain(c, kVersionAndPreviousStatement, params);
    }
    c.execute("ALTER TABLE history ADD KEY name_version (name, version)");
  }

  std::printf(
      "\nserver work of one fill of a folder of 100 recipes in a table of 60,100 "
      "(session counters)\n");
  print_work("  fill", server_work(c, [&] { calc.load_folder("hundred"); }));
  std::printf("  the six-column fill:\n");
  print_explain(c, kSixColumns, {{"FOLDER", "hundred"}});
  std::printf("  the every-column fill:\n");
  print_explain(c, kEveryColumn, {{"FOLDER", "hundred"}});
  print_work("  SELECT DISTINCT folder",
             server_work(c, [&] { c.select("SELECT DISTINCT folder FROM recipes"); }));
  print_explain(c, "SELECT DISTINCT folder FROM recipes", {});
  {
    // As a workstation's start-up sends it, on a link of its own.
    Connection fresh(big->settings());
    print_work("  SELECT DISTINCT folder, a new link",
               server_work(fresh, [&] { fresh.select("SELECT DISTINCT folder FROM recipes"); }));
    print_work("  the start-up's folder list (read_recipe_folders), a new link",
               server_work(fresh, [&] { read_recipe_folders(fresh); }));
    print_explain(fresh, kFolderListStatement, {});
  }
  return 0;
}
