// Times the trace to the customer and back from an SSCC over 1,000,000 recorded ingredient
// entries (50,000 production lots of 20 ingredients, as trace_bench loads them) and 200,000
// pallets (four per lot) in 50,000 dispatches (every twentieth pallet still here), and the
// printing of 40 pallet cards with their GS1 labels into a PDF folder.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <map>

#include "bench_measure.h"
#include "calculator/TLot_trace.h"
#include "calculator/pallet_trace.h"
#include "common/gs1.h"
#include "documents/barcode_image.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "documents/pallet_cards.h"
#include "shared_lists.h"
#include "store/recipe_kind.h"
#include "test_database.h"

namespace {

constexpr int kLotsPerKind = 5000;
constexpr int kIngredientsPerLot = 20;
constexpr int kPalletsPerLot = 4;

struct NoDialog : PrinterChooser {
  std::optional<QString> choose_printer(const QString&) override { return std::nullopt; }
};
struct Clock0 : Clock {
  QDateTime now() const override { return QDateTime(QDate(2026, 3, 7), QTime(9, 0)); }
};
struct Bencher : SignedInUser, PersonalSettings, FileOpener, MessagePresenter {
  QString login_name() const override { return "bench"; }
  QString level_caption() const override { return "Administrator"; }
  QString rounding_pattern() const override { return "0.00"; }
  PrintSettingsTexts print_settings() const override { return {"1", "1", "1", "1", "1", false}; }
  bool uses_default_printer() const override { return true; }
  void open_file(const QString&, QObject*, std::function<void(const FileOpening&)>) override {}
  void show_message(const MessageRequest& m) override {
    std::printf("message: %s %s\n", qPrintable(m.line1), qPrintable(m.line2));
  }
};

// The 17 digits of pallet `seq` (prefix 0614141, extension 3) and their GS1 check digit, as
// SQL over the sequence's value: weights 3 and 1 from the left.
QString sscc_sql() {
  const QString body = QStringLiteral("CONCAT('30614141', LPAD(seq, 9, '0'))");
  QStringList terms;
  for (int i = 1; i <= 17; ++i)
    terms << QStringLiteral("SUBSTRING(%1, %2, 1) * %3").arg(body).arg(i).arg(i % 2 ? 3 : 1);
  return QStringLiteral("CONCAT(%1, (10 - (%2) MOD 10) MOD 10)").arg(body, terms.join(" + "));
}

void load(Connection& c) {
  QElapsedTimer timer;
  timer.start();
  const std::vector<RecipeKind>& kinds = recipe_kinds();
  QStringList codes;
  for (const RecipeKind& k : kinds) codes << "'" + k.lot_category + "'";
  for (const RecipeKind& k : kinds)
    c.execute(QStringLiteral("INSERT INTO %1 (year, batch, date, product, size, time) SELECT "
                             "'2026', seq, '2026-02-01', CONCAT('%2 ', seq MOD 300), 'None', "
                             "'08:00:00' FROM seq_1_to_%3")
                  .arg(lot_table_for(k.lot_category), k.caption.toUpper())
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
  const int lots = kLotsPerKind * int(kinds.size());
  const int pallets = lots * kPalletsPerLot;
  // Four consecutive pallets per dispatch, to 500 customers; pallet p holds lot p div 4.
  c.execute(QStringLiteral("INSERT INTO dispatches (customer, dispatch_date, reference, saved_by, "
                           "saved_on) SELECT CONCAT('CUSTOMER ', LPAD(seq MOD 500, 3, '0')), "
                           "'2026-02-10', CONCAT('DN-', seq), 'bench', '2026-02-10 12:00:00' FROM "
                           "seq_1_to_%1")
                .arg(pallets / 4));
  c.execute(
      QStringLiteral(
          "INSERT INTO pallets (sscc, lot_category, year, batch, product, gtin, card_number, "
          "item_count, net_kg, production_date, printed_by, printed_on, dispatch_id) SELECT "
          "%5, ELT((seq DIV %1) DIV %2 + 1, %3), '2026', "
          "(seq DIV %1) MOD %2 + 1, 'PRODUCT', '09506000134352', seq, '4', '840', '2026-02-01', "
          "'bench', '2026-02-01 10:00:00', IF(seq MOD 20 = 19, NULL, seq DIV 4 + 1) FROM "
          "seq_0_to_%4")
          .arg(kPalletsPerLot)
          .arg(kLotsPerKind)
          .arg(codes.join(", "))
          .arg(pallets - 1)
          .arg(sscc_sql()));
  c.execute(QStringLiteral("INSERT INTO sscc_serials (extension_digit, company_prefix, "
                           "serial_reference) SELECT '3', '0614141', seq FROM seq_0_to_%1")
                .arg(pallets - 1));
  c.execute("ANALYZE TABLE lot_ingredients, pallets, dispatches, batches_blend");
  std::printf("%s entries, %s pallets, %s dispatches loaded in %.1f s\n",
              qPrintable(c.select("SELECT COUNT(*) AS n FROM lot_ingredients").value(0, "n")),
              qPrintable(c.select("SELECT COUNT(*) AS n FROM pallets").value(0, "n")),
              qPrintable(c.select("SELECT COUNT(*) AS n FROM dispatches").value(0, "n")),
              timer.elapsed() / 1000.0);
}

QString supplier_lot(int ingredient, int block) {
  return QStringLiteral("L%1-%2").arg(ingredient, 3, 10, QChar('0')).arg(block, 3, 10, QChar('0'));
}

QString sscc_of(long long pallet) { return gs1::make_sscc(3, "0614141", pallet); }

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
  const QDate today(2026, 3, 7);

  const ForwardTrace one{"INGREDIENT 070", supplier_lot(70, 42), false};
  const std::vector<PalletTraceRow> rows = pallets_of_supplier_lot(c, one);
  std::printf("forward %s: %zu pallets, %zu customers to contact\n", qPrintable(one.supplier_lot),
              rows.size(), customers_to_contact(rows).size());
  measure(c, "to the customer: pallets of one supplier lot", kRuns, [&](int i) {
    const auto r =
        pallets_of_supplier_lot(c, {"INGREDIENT 070", supplier_lot(70, (i * 7) % 100), false});
    pallet_table(r);
  });
  measure(c, "to the customer: pallets of one production lot", kRuns, [&](int i) {
    pallet_table(pallets_of_lot(c, production_lot(recipe_kinds()[i % 10].lot_category, "2026",
                                                  QString::number(1 + i * 211))));
  });
  measure(c, "back from an SSCC: pallet, dispatch, its lot's entries", kRuns, [&](int i) {
    const SsccTraceOutcome o = trace_from_sscc(c, sscc_of(1 + i * 9973), today);
    if (!o.trace) std::printf("no pallet %s\n", qPrintable(sscc_of(1 + i * 9973)));
  });
  server_work(c, "server work, pallets of one supplier lot", pallets_forward_statement(false),
              {{"INGR", one.ingredient}, {"SLOT", one.supplier_lot}});
  server_work(c, "server work, pallets of one lot", pallets_of_lot_statement(),
              {{"CAT", "blend"}, {"YEAR", "2026"}, {"LOT", "1234"}});
  server_work(c, "server work, one pallet by its SSCC", pallet_statement(),
              {{"SSCC", sscc_of(4242)}});

  // The trace window: TRACE to the lots, their pallets and customers shown and painted.
  {
    Bencher bencher;
    Clock0 clock;
    NoDialog dialog;
    Regional regional = Regional::c_locale();
    DocumentPrinter none({}, dialog);
    ReferenceData lists;
    fill_shared_lists(c, lists);
    TLot_trace window(
        {c, bencher, regional, clock, bencher, bencher, none, bencher, "/tmp", lists});
    window.open(QRect(0, 0, 1100, 700));
    QTest::qWaitForWindowExposed(&window);
    auto* results = window.findChild<QTreeWidget*>("results1");
    auto* pallets = window.findChild<QTreeWidget*>("pallets1");
    auto shown = [&](QPushButton* button) {
      QElapsedTimer t;
      t.start();
      QTest::mouseClick(button, Qt::LeftButton);
      results->repaint();
      pallets->repaint();
      return t.nsecsElapsed() / 1e6;
    };
    window.findChild<QComboBox*>("ingredient1")->setEditText("INGREDIENT 070");
    auto* supplier = window.findChild<QLineEdit*>("supplier_lot1");
    double total = 0;
    for (int i = 0; i < kRuns; ++i) {
      supplier->setText(supplier_lot(70, (i * 7) % 100));
      total += shown(window.findChild<QPushButton*>("trace_forward1"));
    }
    std::printf("%-52s %9.2f ms   (%d lots, %d pallets shown)\n",
                "window: forward TRACE to lots, pallets, customers", total / kRuns,
                results->topLevelItemCount(), pallets->topLevelItemCount());
    window.findChild<QTabWidget*>("pages1")->setCurrentIndex(2);
    auto* sscc = window.findChild<QLineEdit*>("sscc1");
    total = 0;
    for (int i = 0; i < kRuns; ++i) {
      sscc->setText(sscc_of(1 + i * 9973));
      total += shown(window.findChild<QPushButton*>("trace_pallet1"));
    }
    std::printf("%-52s %9.2f ms   (%d entries shown)\n", "window: TRACE back from an SSCC",
                total / kRuns, results->topLevelItemCount());
  }

  // 40 cards with their labels, each its own job, into a PDF folder; the SSCCs taken and
  // the pallets recorded on the way.
  c.execute(
      "INSERT INTO pallet_cards (product, batch_format, last_numb, gtin) VALUES "
      "('PRODUCT', 'P/yyyy', '1', '09506000134352')");
  store_gs1_settings(c, {"0614141", "3"});
  QTemporaryDir folder;
  NoDialog no_dialog;
  DocumentPrinter printer(PrintTarget{folder.path()}, no_dialog);
  DocumentViewer viewer;
  QFile card_file(MIXWRIGHT_SOURCE_DIR "/db/templates/pallet_card.html");
  card_file.open(QIODevice::ReadOnly);
  const QString filled = fill_pallet_card(QString::fromUtf8(card_file.readAll()),
                                          {"PRODUCT", "2026-03-07", "P/2026", {4, 840}});
  struct Printer : PalletCardPrinter {
    DocumentViewer& viewer;
    DocumentPrinter& printer;
    Printer(DocumentViewer& v, DocumentPrinter& p) : viewer(v), printer(p) {}
    bool choose_printer() override { return true; }
    void print_card(const QString& html) override {
      printer.set_orientation(PageOrientation::landscape);
      viewer.load_html(html);
      viewer.print_page_range(printer, 1, 1, "Pallet card");
    }
  } card_printer(viewer, printer);
  PalletLabelling labelling{{"0614141", "3"},
                            "09506000134352",
                            {production_lot("blend", "2026", "7"), "PRODUCT", "P/2026", "", 4, 840,
                             today, "bench", QDateTime(today, QTime(9, 0))},
                            today.addDays(180)};
  QElapsedTimer timer;
  timer.start();
  const PalletPrintOutcome outcome =
      print_pallet_cards(c, "PRODUCT", "1", "40", filled, PalletPrinterChoice::default_printer,
                         card_printer, labelling);
  const double ms = timer.nsecsElapsed() / 1e6;
  std::printf("%-52s %9.1f ms   (%lld cards, %lld PDF files)\n",
              "40 cards with labels printed to the PDF folder", ms, outcome.cards_printed,
              static_cast<long long>(QDir(folder.path()).entryList({"*.pdf"}).size()));
  return 0;
}
