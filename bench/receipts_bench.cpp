// Times what a recall and a run ask of the receipts at plant scale: 1,000,000 recorded
// ingredient entries (as trace_bench loads them, with 10,000 corrections), 100,000 receipts
// of their 20,000 supplier lots and 2,000 suppliers. For each question: the statements alone
// (time, statements, the server's row reads) and the window from the key press to the
// answer painted.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <cstdio>
#include <map>

#include "bench_measure.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_trace.h"
#include "calculator/ingredient_receipts.h"
#include "calculator/lot_trace.h"
#include "calculator/mass_balance.h"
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
  // 2,000 suppliers; each of the 20,000 supplier lots (200 ingredients, 100 lots each)
  // received in five deliveries three days apart, by one supplier per ingredient and tenth.
  c.execute(
      "INSERT INTO suppliers (name, contact) SELECT CONCAT('SUPPLIER ', LPAD(seq, 4, '0')), "
      "CONCAT('contact ', seq) FROM seq_0_to_1999");
  c.execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "best_before, delivery_ref, received_by, recorded_on) SELECT CONCAT('INGREDIENT ', "
      "LPAD(l.seq MOD 200, 3, '0')), CONCAT('SUPPLIER ', LPAD((l.seq MOD 200) * 10 + "
      "(l.seq DIV 200) MOD 10, 4, '0')), CONCAT('L', LPAD(l.seq MOD 200, 3, '0'), '-', "
      "LPAD(l.seq DIV 200, 3, '0')), '2025-06-01' + INTERVAL (l.seq DIV 200) * 3 + d.seq DAY, "
      "1250, '2027-06-01' + INTERVAL (l.seq DIV 200) * 3 DAY, CONCAT('DN-', l.seq, '-', d.seq), "
      "'bench', '2025-06-01 07:00:00' FROM seq_0_to_19999 l, seq_0_to_4 d");
  c.execute(
      "ANALYZE TABLE lot_ingredients, reports, batches_syrup, batches_blend, suppliers, "
      "ingredient_receipts");
  const long long n =
      c.select("SELECT COUNT(*) AS n FROM lot_ingredients").value(0, "n").toLongLong();
  const long long r =
      c.select("SELECT COUNT(*) AS n FROM ingredient_receipts").value(0, "n").toLongLong();
  std::printf("%lld entries, %lld receipts, 2000 suppliers loaded in %.1f s\n", n, r,
              timer.elapsed() / 1000.0);
}

QString supplier_lot(int ingredient, int block) {
  return QStringLiteral("L%1-%2").arg(ingredient, 3, 10, QChar('0')).arg(block, 3, 10, QChar('0'));
}

QString ingredient(int i) { return QStringLiteral("INGREDIENT %1").arg(i, 3, 10, QChar('0')); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestDatabase db;
  {
    ConnectionSettings loader = db.settings();
    loader.read_timeout_s = loader.write_timeout_s = 600;
    Connection l(loader);
    l.execute("SET GLOBAL innodb_buffer_pool_size = 1024 * 1024 * 1024");
    load(l);
  }
  Connection& c = db.connection();
  constexpr int kRuns = 20;
  const ProductionLot lot = production_lot("blend", "2026", "1234");
  const SupplierTrace month{"SUPPLIER 0703", QDate(2025, 7, 1), QDate(2025, 7, 31)};
  std::printf("forward %s: %zu lots; balance: %zu receipts, %zu lots; backward: %zu entries, "
              "%zu receipts; supplier %s in July 2025: %zu entries; pick list: %zu lots\n",
              qPrintable(supplier_lot(70, 42)),
              trace_forward(c, {ingredient(70), supplier_lot(70, 42), false}).rows.size(),
              supplier_lot_balance(c, ingredient(70), supplier_lot(70, 42)).receipts.size(),
              supplier_lot_balance(c, ingredient(70), supplier_lot(70, 42)).uses.size(),
              trace_backward(c, lot).rows.size(), trace_backward(c, lot).receipts.size(),
              qPrintable(month.supplier), trace_from_supplier(c, month).rows.size(),
              received_lots(c, ingredient(70)).size());

  measure(c, "forward trace, one supplier lot", kRuns, [&](int i) {
    trace_forward(c, {ingredient(70), supplier_lot(70, (i * 7) % 100), false});
  });
  measure(c, "mass balance of that supplier lot", kRuns, [&](int i) {
    supplier_lot_balance(c, ingredient(70), supplier_lot(70, (i * 7) % 100));
  });
  measure(c, "backward trace with its receipts", kRuns, [&](int i) {
    trace_backward(c, production_lot(recipe_kinds()[i % 10].lot_category, "2026",
                                     QString::number(1 + i * 211)));
  });
  measure(c, "mass balance of that production lot", kRuns, [&](int i) {
    production_lot_balance(c, production_lot(recipe_kinds()[i % 10].lot_category, "2026",
                                             QString::number(1 + i * 211)));
  });
  measure(c, "forward from a supplier, one month", kRuns, [&](int i) {
    trace_from_supplier(c, {QStringLiteral("SUPPLIER %1").arg(700 + i, 4, 10, QChar('0')),
                            QDate(2025, 7, 1), QDate(2025, 7, 31)});
  });
  measure(c, "receipt pick list of an ingredient", kRuns,
          [&](int i) { received_lots(c, ingredient(i * 9 % 200)); });
  const Params one = supplier_lot_params(ingredient(70), supplier_lot(70, 42));
  server_work(c, "server work, forward one supplier lot", forward_trace_statement(false),
              forward_trace_params({ingredient(70), supplier_lot(70, 42), false}));
  server_work(c, "server work, receipts of the supplier lot", lot_receipts_statement(), one);
  server_work(c, "server work, uses of the supplier lot", lot_uses_statement(), one);
  server_work(c, "server work, backward", backward_trace_statement(), backward_trace_params(lot));
  server_work(c, "server work, backward receipts", backward_receipts_statement(),
              backward_trace_params(lot));
  server_work(c, "server work, production lot balance", production_lot_balance_statement(),
              backward_trace_params(lot));
  server_work(c, "server work, forward from a supplier", supplier_trace_statement(),
              supplier_trace_params(month));
  server_work(c, "server work, pick list", pick_list_statement(), pick_list_params(ingredient(70)));

  Bencher bencher;
  Clock0 clock;
  Regional regional = Regional::c_locale();
  DocumentPrinter printer({}, bencher);
  ReferenceData lists;
  fill_shared_lists(c, lists);
  TLot_trace window(
      {c, bencher, regional, clock, bencher, bencher, printer, bencher, "/tmp", lists});
  window.open(QRect(0, 0, 1100, 760));
  QTest::qWaitForWindowExposed(&window);
  auto* results = window.findChild<QTreeWidget*>("results1");
  auto* sections = window.findChild<QTextBrowser*>("sections1");
  auto shown = [&](QPushButton* button) {
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(button, Qt::LeftButton);
    results->repaint();
    sections->repaint();
    return t.nsecsElapsed() / 1e6;
  };
  auto report = [&](const char* what, double total) {
    std::printf("%-52s %9.2f ms   (%d rows shown)\n", what, total / kRuns,
                results->topLevelItemCount());
  };
  window.findChild<QComboBox*>("ingredient1")->setEditText(ingredient(70));
  auto* lot_field = window.findChild<QLineEdit*>("supplier_lot1");
  double total = 0;
  for (int i = 0; i < kRuns; ++i) {
    lot_field->setText(supplier_lot(70, (i * 7) % 100));
    total += shown(window.findChild<QPushButton*>("trace_forward1"));
  }
  report("window: forward TRACE with its balance, painted", total);
  window.findChild<QTabWidget*>("pages1")->setCurrentIndex(1);
  auto* kind = window.findChild<QComboBox*>("kind1");
  auto* number = window.findChild<QLineEdit*>("lot1");
  total = 0;
  for (int i = 0; i < kRuns; ++i) {
    kind->setCurrentIndex(i % 10);
    number->setText(QString::number(1 + i * 211));
    total += shown(window.findChild<QPushButton*>("trace_backward1"));
  }
  report("window: backward TRACE with receipts and balance", total);
  window.findChild<QTabWidget*>("pages1")->setCurrentIndex(2);
  auto* supplier = window.findChild<QComboBox*>("supplier1");
  window.findChild<QDateEdit*>("from1")->setDate(QDate(2025, 7, 1));
  window.findChild<QDateEdit*>("to1")->setDate(QDate(2025, 7, 31));
  total = 0;
  for (int i = 0; i < kRuns; ++i) {
    supplier->setEditText(QStringLiteral("SUPPLIER %1").arg(700 + i, 4, 10, QChar('0')));
    total += shown(window.findChild<QPushButton*>("trace_supplier1"));
  }
  report("window: TRACE from a supplier, one month", total);
  window.hide();

  // The run's pick list: the focus moving to the next row's supplier lot, on a lot saved now.
  c.execute(
      "INSERT INTO batches_syrup (year, batch, date, product, size, time) VALUES ('2027', 1, "
      "'2027-01-03', 'BENCH SYRUP', '330', '08:00:00')");
  const LotWeightLimits limits;
  TLot_ingredients recording({c, bencher, regional, clock, bencher, limits});
  SavedLotRun run;
  run.lot = production_lot("syrup", "2027", "1");
  for (int i = 0; i < kRuns; ++i)
    run.rows.push_back({ingredient(i * 9 % 200), "10", "10", {}, false, {}, {}});
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  QTest::qWaitForWindowActive(&recording);
  auto* received = recording.findChild<QTreeWidget*>("received1");
  total = 0;
  for (int i = 1; i < kRuns; ++i) {
    QElapsedTimer t;
    t.start();
    recording.findChild<QLineEdit*>(QStringLiteral("supplier_lot_%1").arg(i))->setFocus();
    received->repaint();
    total += t.nsecsElapsed() / 1e6;
  }
  std::printf("%-52s %9.2f ms   (%d lots shown)\n", "window: next row's pick list shown",
              total / (kRuns - 1), received->topLevelItemCount());
  return 0;
}
