// Times building the batch sheets of a 20-ingredient syrup run into the print preview,
// and printing them to PDF, with the statements each sends.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app_harness.h"
#include "bench_app.h"
#include "bench_measure.h"
#include "calculator/TCalculator.h"
#include "documents/TPrint_preview.h"
#include "documents/document_viewer.h"
#include "window_controls.h"

namespace {

constexpr int kIngredients = 20;
constexpr int kRepeats = 20;

void add_recipe(Connection& c) {
  RecipeRecord r = example_recipe("TWENTY INGREDIENT SYRUP", "Bottling", "syrup", "60", "10", {});
  r.folder = "bench";
  for (int i = 1; i <= kIngredients; ++i) {
    const QString name = QStringLiteral("BENCH INGREDIENT %1").arg(i, 2, 10, QChar('0'));
    r.ingredients.push_back({name, "5"});
    c.execute(
        "INSERT INTO ingredients (name, info1, info2, info3) VALUES (:N, 'Lot: label', "
        "'BBE: 12 months', 'Keep dry')",
        {{"N", name}});
  }
  insert_recipe(c, r);
}

}  // namespace

int main(int argc, char** argv) {
  use_offscreen_platform();
  GuardedApplication qapp(argc, argv);
  qapp.setQuitOnLastWindowClosed(false);

  TestDatabase db(true);
  add_user(db.connection(), "bench.user", "npd", "NOT", "def");
  add_recipe(db.connection());

  QTemporaryDir pdfs;
  AppSettings settings;
  settings.print_pdf_folder = pdfs.path();
  BenchApp bench(db.settings(), settings);
  MixwrightApp& app = bench.app;
  FakePlatform& platform = bench.platform;
  bool failed = false;
  print_errors(qapp, &failed);
  if (!start_and_wait(app)) return 1;
  TCalculator& calc = seam(app).calculator();
  TPrint_preview& preview = seam(app).print_preview();
  Connection& c = app.db();
  calc.load_folder("bench");
  control<QLineEdit>(calc, "se1")->setText("10000");
  QTest::mouseClick(control<QPushButton>(calc, "button1"), Qt::LeftButton);
  if (!calc.calculated() ||
      control<QTreeWidget>(calc, "lv1")->topLevelItemCount() != kIngredients) {
    std::fprintf(stderr, "the run was not calculated\n");
    return 1;
  }
  std::printf("syrup run of %d ingredients, %d mixes\n", kIngredients,
              control<QSpinBox>(calc, "mixes1")->value());

  measure(c, "batch sheets built and preview shown", kRepeats, [&] {
    calc.build_sheets();
    QCoreApplication::processEvents();
  });
  if (failed || !preview.isVisible() || !control<DocumentViewer>(preview, "hv1")->has_document()) {
    std::fprintf(stderr, "the preview was not shown\n");
    return 1;
  }
  {
    // The text building alone, from the values the window shows.
    const SheetInputs in{calc.state().run, platform.program_folder()};
    measure(c, "  of which the two HTML texts (no window)", kRepeats,
            [&] { build_batch_sheets(c, in, QDateTime::currentDateTime(), Regional::c_locale()); });
  }
  const int sheets = control<QSpinBox>(calc, "mixes1")->value() + 1;
  measure(c, "PRINT to PDF (make sheet per mix + summary)", 3,
          [&] { QTest::mouseClick(control<QPushButton>(preview, "button1"), Qt::LeftButton); });
  const int files = static_cast<int>(QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files).size());
  if (failed || files != 3 * sheets) {
    std::fprintf(stderr, "printed %d files, expected %d\n", files, 3 * sheets);
    return 1;
  }
  return 0;
}
