// Times the forward and backward traces over 1,000,000 recorded ingredient entries: 50,000
// production lots (5,000 in each of the ten lot tables) of 20 ingredients each, out of 200
// ingredients whose supplier lot changes every 500 lots; 10,000 of the entries corrected.
// For each trace: the one statement alone (rows returned, the server's row reads and sorts)
// and the "Trace a lot" window from TRACE to the results shown and painted.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <map>

#include "bench_measure.h"
#include "calculator/TLot_trace.h"
#include "calculator/lot_trace.h"
#include "documents/document_printer.h"
#include "shared_lists.h"
#include "store/recipe_kind.h"
#include "test_database.h"

namespace {

constexpr int kLotsPerKind = 5000;
constexpr int kIngredientsPerLot = 20;

struct Clock0 : Clock {
  QDateTime now() const override { return QDateTime(QDate(2026, 3, 7), QTime(9, 0)); }
};
struct Bencher : SignedInUser, PersonalSettings, FileOpener, MessagePresenter, PrinterChooser {
  QString login_name() const override { return "bench"; }
  QString level_caption() const override { return "Administrator"; }
  QString rounding_pattern() const override { return "0.00"; }
  PrintSettingsTexts print_settings() const override { return {"1", "1", "1", "1", "1", false}; }
  bool uses_default_printer() const override { return true; }
  void open_file(const QString&, QObject*, std::function<void(const FileOpening&)>) override {}
  void show_message(const MessageRequest& m) override {
    std::printf("message: %s %s\n", qPrintable(m.line1), qPrintable(m.line2));
  }
  std::optional<QString> choose_printer(const QString&) override { return std::nullopt; }
};

void load(Connection& c) {
  QElapsedTimer timer;
  timer.start();
  const std::vector<RecipeKind>& kinds = recipe_kinds();
  QStringList codes;
  for (const RecipeKind& k : kinds) codes << "'" + k.lot_category + "'";
  for (const RecipeKind& k : kinds) {
    const QString table = lot_table_for(k.lot_category);
    if (k.lot_category == "syrup")
      c.execute(QStringLiteral("INSERT INTO %1 (year, batch, date, product, size, time, "
                               "planned_bottles, real_bottles, real_litres, planned_litres, "
                               "recipe_id) SELECT '2026', seq, '2026-02-01', CONCAT('SYRUP ', seq "
                               "MOD 300), '330', '08:00:00', '12000', '0', '0', '400.00', '1' "
                               "FROM seq_1_to_%2")
                    .arg(table)
                    .arg(kLotsPerKind));
    else
      c.execute(QStringLiteral("INSERT INTO %1 (year, batch, date, product, size, time) SELECT "
                               "'2026', seq, '2026-02-01', CONCAT('%2 ', seq MOD 300), 'None', "
                               "'08:00:00' FROM seq_1_to_%3")
                    .arg(table, k.caption.toUpper())
                    .arg(kLotsPerKind));
  }
  c.execute(QStringLiteral("INSERT INTO reports (filling_date, syrup_lot, planned_bottles, "
                           "real_bottles, planned_litres, real_litres, syrup_name, year) SELECT "
                           "'2026-02-02', LPAD(seq, 3, '0'), '12000', '11950', '400.00', '398', "
                           "CONCAT('SYRUP ', seq MOD 300), '2026' FROM seq_1_to_%1")
                .arg(kLotsPerKind));
  // Lot g (0..49,999) is lot g mod 5000 + 1 of kind g div 5000; its ingredients are 20 of
  // 200, each ingredient's supplier lot numbered by g div 500.
  for (int kind = 0; kind < int(kinds.size()); ++kind)
    c.execute(
        QStringLiteral(
            "INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, "
            "lot_controlled, kg, recorded_by, recorded_on) SELECT ELT(l.seq DIV %1 + 1, %2), "
            "'2026', l.seq MOD %1 + 1, CONCAT('INGREDIENT ', LPAD((l.seq * 7 + i.seq * 10) "
            "MOD 200, 3, '0')), CONCAT('L', LPAD((l.seq * 7 + i.seq * 10) MOD 200, 3, '0'), "
            "'-', LPAD(l.seq DIV 500, 3, '0')), '1', '12.5', 'bench', '2026-02-01 09:00:00' "
            "FROM seq_%3_to_%4 l, seq_1_to_%5 i")
            .arg(kLotsPerKind)
            .arg(codes.join(", "))
            .arg(kind * kLotsPerKind)
            .arg((kind + 1) * kLotsPerKind - 1)
            .arg(kIngredientsPerLot));
  // Every hundredth entry corrected once (the weight).
  c.execute(
      "INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, "
      "lot_controlled, kg, recorded_by, recorded_on, replaces) SELECT lot_category, year, batch, "
      "ingredient, supplier_lot, lot_controlled, '12.4', 'bench', '2026-02-02 09:00:00', id FROM "
      "lot_ingredients WHERE id MOD 100 = 0");
  c.execute("ANALYZE TABLE lot_ingredients, reports, batches_syrup, batches_blend");
  const long long n =
      c.select("SELECT COUNT(*) AS n FROM lot_ingredients").value(0, "n").toLongLong();
  std::printf("%lld entries loaded in %.1f s\n", n, timer.elapsed() / 1000.0);
}

QString supplier_lot(int ingredient, int block) {
  return QStringLiteral("L%1-%2").arg(ingredient, 3, 10, QChar('0')).arg(block, 3, 10, QChar('0'));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestDatabase db;
  {
    // Room for the million entries and their keys (the throwaway server starts with 16 MB),
    // and a link that waits for the load's long statements.
    ConnectionSettings loader = db.settings();
    loader.read_timeout_s = loader.write_timeout_s = 600;
    Connection l(loader);
    l.execute("SET GLOBAL innodb_buffer_pool_size = 1024 * 1024 * 1024");
    load(l);
  }
  Connection& c = db.connection();

  constexpr int kRuns = 20;
  const ForwardTrace one{"INGREDIENT 070", supplier_lot(70, 42), false};
  const ForwardTrace prefix{"INGREDIENT 070", "L070-04", true};
  const ProductionLot lot = production_lot("blend", "2026", "1234");
  std::printf("forward %s: %zu lots; prefix %s: %zu; backward %s lot %s: %zu ingredients\n",
              qPrintable(one.supplier_lot), trace_forward(c, one).rows.size(),
              qPrintable(prefix.supplier_lot), trace_forward(c, prefix).rows.size(),
              qPrintable(lot.lot_category), qPrintable(lot.batch),
              trace_backward(c, lot).rows.size());

  measure(c, "forward trace, one supplier lot (statement)", kRuns, [&](int i) {
    trace_forward(c, {"INGREDIENT 070", supplier_lot(70, (i * 7) % 100), false});
  });
  measure(c, "forward trace, a prefix of 10 supplier lots", kRuns, [&](int i) {
    trace_forward(c, {"INGREDIENT 070", QStringLiteral("L070-0%1").arg(i % 10), true});
  });
  measure(c, "backward trace, one lot (statement)", kRuns, [&](int i) {
    trace_backward(c, production_lot(recipe_kinds()[i % 10].lot_category, "2026",
                                     QString::number(1 + i * 211)));
  });
  server_work(c, "server work, forward one supplier lot", forward_trace_statement(false),
              forward_trace_params(one));
  server_work(c, "server work, forward prefix", forward_trace_statement(true),
              forward_trace_params(prefix));
  server_work(c, "server work, backward", backward_trace_statement(), backward_trace_params(lot));

  Bencher bencher;
  Clock0 clock;
  Regional regional = Regional::c_locale();
  DocumentPrinter printer({}, bencher);
  ReferenceData lists;
  fill_shared_lists(c, lists);
  TLot_trace window(
      {c, bencher, regional, clock, bencher, bencher, printer, bencher, "/tmp", lists});
  window.open(QRect(0, 0, 1100, 700));
  QTest::qWaitForWindowExposed(&window);
  auto* ingredient = window.findChild<QComboBox*>("ingredient1");
  auto* lot_field = window.findChild<QLineEdit*>("supplier_lot1");
  auto* results = window.findChild<QTreeWidget*>("results1");
  ingredient->setEditText("INGREDIENT 070");
  auto shown = [&](QPushButton* button) {
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(button, Qt::LeftButton);
    results->repaint();
    return t.nsecsElapsed() / 1e6;
  };
  double total = 0;
  for (int i = 0; i < kRuns; ++i) {
    lot_field->setText(supplier_lot(70, (i * 7) % 100));
    total += shown(window.findChild<QPushButton*>("trace_forward1"));
  }
  std::printf("%-52s %9.2f ms   (%d rows shown)\n", "window: forward TRACE to results painted",
              total / kRuns, results->topLevelItemCount());
  window.findChild<QTabWidget*>("pages1")->setCurrentIndex(1);
  auto* kind = window.findChild<QComboBox*>("kind1");
  auto* number = window.findChild<QLineEdit*>("lot1");
  total = 0;
  for (int i = 0; i < kRuns; ++i) {
    kind->setCurrentIndex(i % 10);
    number->setText(QString::number(1 + i * 211));
    total += shown(window.findChild<QPushButton*>("trace_backward1"));
  }
  std::printf("%-52s %9.2f ms   (%d rows shown)\n", "window: backward TRACE to results painted",
              total / kRuns, results->topLevelItemCount());
  return 0;
}
