// Times the three quality questions over 50,000 production lots of 3 readings each: a lot's
// status, a recipe's control chart of its last 500 lots and the list of lots on hold; for each
// the statements it sends, the server's row reads and sorts, and EXPLAIN of its statements.
// The data is made on the server (INSERT ... SELECT from the sequence tables).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <map>

#include "bench_measure.h"
#include "calculator/TQuality_chart.h"
#include "calculator/quality_chart.h"
#include "documents/document_printer.h"
#include "store/lot_quality.h"
#include "store/recipe_kind.h"
#include "test_database.h"

namespace {

constexpr int kLots = 50000;
constexpr int kRecipes = 100;  // "COLA" is every tenth lot (5,000), the others share the rest

struct Clock0 : Clock {
  QDateTime now() const override { return QDateTime(QDate(2026, 3, 7), QTime(9, 0)); }
};
struct Bencher : PersonalSettings, FileOpener, MessagePresenter, PrinterChooser {
  QString rounding_pattern() const override { return "0.00"; }
  PrintSettingsTexts print_settings() const override { return {"1", "1", "1", "1", "1", false}; }
  bool uses_default_printer() const override { return true; }
  void open_file(const QString&, QObject*, std::function<void(const FileOpening&)>) override {}
  void show_message(const MessageRequest& m) override {
    std::printf("message: %s %s\n", qPrintable(m.line1), qPrintable(m.line2));
  }
  std::optional<QString> choose_printer(const QString&) override { return std::nullopt; }
};

// Lot g (0..49,999) is lot g div 10 + 1 of kind g mod 10, made g minutes after 2026-01-01;
// every tenth lot is of COLA, the version changes every 1,000 lots; one lot in 50 has a syrup
// pH out of limits (and is held), one in 100 has its syrup Brix corrected.
void load(Connection& c) {
  QElapsedTimer timer;
  timer.start();
  QStringList codes;
  for (const RecipeKind& k : recipe_kinds()) codes << "'" + k.lot_category + "'";
  const QString kind = QStringLiteral("ELT(seq MOD 10 + 1, %1)").arg(codes.join(", "));
  c.execute(QStringLiteral(
                "INSERT INTO lot_quality (lot_category, year, batch, recipe, folder, made_on, "
                "recipe_version, version_saved_on, version_source, syrup_brix, syrup_brix_var, "
                "syrup_ph, syrup_ph_var, final_brix, final_brix_var, status, status_note) "
                "SELECT %1, '2026', seq DIV 10 + 1, IF(seq MOD 10 = 0, 'COLA', CONCAT('RECIPE ', "
                "seq MOD %2)), 'standard', DATE_FORMAT('2026-01-01' + INTERVAL seq MINUTE, "
                "'%Y-%m-%d %H:%i:%s'), seq DIV 1000 + 1, '', 'saved', IF(seq DIV 1000 MOD 2 = 0, "
                "'60', '60.5'), '0.5', '3.2', '0.2', '10', '0.3', IF(seq MOD 50 = 0, 'held', "
                "'in limits'), IF(seq MOD 50 = 0, 'Syrup pH 3.5 out: 0.1 above 3.4 (3.2 ± 0.2)', "
                "'') FROM seq_0_to_%3")
                .arg(kind)
                .arg(kRecipes)
                .arg(kLots - 1));
  const char* readings[][3] = {{"syrup", "brix", "60 + (CAST(seq MOD 7 AS SIGNED) - 3) / 10"},
                               {"syrup", "ph", "IF(seq MOD 50 = 0, 3.5, 3.2 + (seq MOD 3) / 20)"},
                               {"final", "brix", "10 + (CAST(seq MOD 5 AS SIGNED) - 2) / 10"}};
  for (const auto& r : readings)
    c.execute(QStringLiteral("INSERT INTO lot_readings (lot_category, year, batch, stage, measure, "
                             "value, instrument, measured_by, measured_on) SELECT %1, '2026', seq "
                             "DIV 10 + 1, '%2', '%3', %4, 'RFM-1', 'bench', "
                             "DATE_FORMAT('2026-01-01' + INTERVAL seq MINUTE, '%Y-%m-%d %H:%i:%s') "
                             "FROM seq_0_to_%5")
                  .arg(kind, r[0], r[1], r[2])
                  .arg(kLots - 1));
  c.execute(
      "INSERT INTO lot_readings (lot_category, year, batch, stage, measure, value, instrument, "
      "measured_by, measured_on, replaces) SELECT lot_category, year, batch, stage, measure, "
      "value + 0.1, 'RFM-1', 'bench', measured_on, id FROM lot_readings WHERE measure = 'brix' AND "
      "stage = 'syrup' AND id MOD 100 = 0");
  c.execute("ANALYZE TABLE lot_quality, lot_readings, lot_releases");
  std::printf("%s lots, %s readings loaded in %.1f s\n",
              qPrintable(c.select("SELECT COUNT(*) AS n FROM lot_quality").value(0, "n")),
              qPrintable(c.select("SELECT COUNT(*) AS n FROM lot_readings").value(0, "n")),
              timer.elapsed() / 1000.0);
}

QualityLot lot_of(int g) {
  return {recipe_kinds()[g % 10].lot_category, "2026",
          QStringLiteral("%1").arg(g / 10 + 1, 3, 10, QChar('0'))};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestDatabase db;
  {
    ConnectionSettings loader = db.settings();
    loader.read_timeout_s = loader.write_timeout_s = 600;
    Connection l(loader);
    l.execute("SET GLOBAL innodb_buffer_pool_size = 256 * 1024 * 1024");
    load(l);
  }
  Connection& c = db.connection();
  const Regional regional = Regional::c_locale();
  constexpr int kRuns = 200;

  std::printf("lot %s: %s; held lots listed: %zu; COLA chart lots: %zu\n",
              qPrintable(lot_of(50).caption()),
              qPrintable(lot_quality(c, lot_of(50), regional)->verdict.status_text(regional)),
              held_lots(c).size(), chart_lots(c, "COLA", 500).size());
  measure(c, "a lot's status (lot_quality, 3 statements)", kRuns,
          [&](int i) { lot_quality(c, lot_of((i * 2477) % kLots), regional); });
  measure(c, "the dispatch's question (lot_hold)", kRuns,
          [&](int i) { lot_hold(c, lot_of((i * 2477 + 50) % kLots), regional); });
  measure(c, "COLA's chart, last 500 lots (rows read)", 20,
          [&] { chart_lots(c, "COLA", TQuality_chart::kLots); });
  measure(c, "the same with the series worked out", 20, [&] {
    quality_series("COLA", quality_checks()[0], chart_lots(c, "COLA", TQuality_chart::kLots));
  });
  measure(c, "the held lots list (1,000 lots)", 20, [&] { held_lots(c); });

  const bool with_plan = true;
  server_work(c, "status: the lot's readings", lot_readings_statement(),
              {{"KIND", "blend"}, {"YEAR", "2026"}, {"LOT", "100"}}, with_plan);
  server_work(
      c, "status: the lot's version row",
      "SELECT * FROM lot_quality WHERE lot_category = :KIND AND year = :YEAR AND batch = :LOT",
      {{"KIND", "blend"}, {"YEAR", "2026"}, {"LOT", "100"}}, with_plan);
  server_work(c, "chart of 500 lots", chart_lots_statement().arg(TQuality_chart::kLots),
              {{"RECIPE", "COLA"}}, with_plan);
  server_work(c, "held lots", held_lots_statement().arg(1000), {}, with_plan);

  Bencher bencher;
  Clock0 clock;
  DocumentPrinter printer({}, bencher);
  TQuality_chart window({c, bencher, regional, clock, bencher, printer, bencher, "/tmp"});
  window.open_for("COLA", QRect(0, 0, 1200, 750));
  QTest::qWaitForWindowExposed(&window);
  auto* chart = window.findChild<QWidget*>("chart1");
  double total = 0;
  constexpr int kShows = 10;
  for (int i = 0; i < kShows; ++i) {
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(window.findChild<QPushButton*>("show1"), Qt::LeftButton);
    chart->repaint();
    total += t.nsecsElapsed() / 1e6;
  }
  std::printf("%-52s %9.2f ms   (%zu points)\n", "window: SHOW to the chart painted",
              total / kShows, window.state().series->points.size());
  return 0;
}
