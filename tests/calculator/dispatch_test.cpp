#include <gtest/gtest.h>

#include "calculator/dispatch.h"
#include "calculator/pallet_trace.h"
#include "common/gs1.h"
#include "store/lot_quality.h"
#include "test_database.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QDate kToday(2027, 1, 3);
const QString gs(gs1::group_separator);
const Gs1Settings kPlant{"0614141", "3"};
const QString kGtin = "09506000134352";
const ProductionLot kLemon{"syrup", "2027", "007"}, kCola{"syrup", "2027", "008"},
    kTea{"infusion", "2027", "003"};

// Two syrup lots made with supplier lot S1 of SUGAR (the cola's entry corrected from S9),
// an infusion lot made without it; pallets of each, some dispatched.
class Dispatching : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [table, lot, product] :
         std::vector<std::tuple<QString, int, QString>>{{"batches_syrup", 7, "LEMON SYRUP"},
                                                        {"batches_syrup", 8, "COLA SYRUP"},
                                                        {"batches_infusion", 3, "GREEN TEA"}})
      c().execute("INSERT INTO " + table + " (year, batch, date, product) VALUES ('2027', :L, "
                                           "'2027-01-02', :P)",
                  {{"L", QString::number(lot)}, {"P", product}});
    // Their recipes call for no reading: the lots are in limits and may go.
    for (const ProductionLot& lot : {kLemon, kCola, kTea})
      c().execute("INSERT INTO lot_quality (lot_category, year, batch, version_source) VALUES "
                  "(:C, :Y, :B, 'saved')",
                  {{"C", lot.lot_category}, {"Y", lot.year}, {"B", lot.batch}});
    entry(kLemon, "SUGAR", "S1", "");
    const QString wrong = entry(kCola, "SUGAR", "S9", "");
    entry(kCola, "SUGAR", "S1", wrong);
    entry(kTea, "SUGAR", "S2", "");
    entry(kLemon, "LEMON JUICE", "LJ4", "");
    c().execute("INSERT INTO customers (name) VALUES ('NORTH STORES'), ('SOUTH DEPOT')");
    lemon1 = print(kLemon, 800);
    lemon2 = print(kLemon, 820);
    cola1 = print(kCola, 500);
    tea1 = print(kTea, 300);
    voided = print(kLemon, 1);
    void_pallet(c(), voided, "printed twice", "anna", now());
  }
  QString entry(const ProductionLot& lot, const QString& ingredient, const QString& supplier_lot,
                const QString& replaces) {
    c().execute("INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, "
                "supplier_lot, kg, replaces) VALUES (:C, :Y, :B, :I, :S, '10', NULLIF(:R, ''))",
                {{"C", lot.lot_category},
                 {"Y", lot.year},
                 {"B", lot.batch},
                 {"I", ingredient},
                 {"S", supplier_lot},
                 {"R", replaces}});
    return QString::number(c().last_insert_id());
  }
  QString print(const ProductionLot& lot, long long kg) {
    PalletToPrint p{lot, "P", "B", "1", 4, kg, QDate(2027, 1, 2), "anna", now()};
    return record_printed_pallet(c(), kPlant, kGtin, p, std::nullopt).sscc;
  }
  static QDateTime now() { return QDateTime(kToday, QTime(9, 0)); }
  Dispatch dispatch(const QString& customer, QStringList ssccs) {
    return {customer, "2027-01-03", "DN-100", std::move(ssccs), "tom", now()};
  }
  QStringList customers() { return load_customers(c()); }
  QString count(const QString& what) {
    return first_column(c(), "SELECT COUNT(*) FROM " + what).value(0);
  }
  QString label(const QString& sscc) {
    return gs1::scanner_text(label_elements(label_of(*find_pallet(c(), sscc))));
  }
  Connection& c() { return db.connection(); }
  TestDatabase db;
  QString lemon1, lemon2, cola1, tea1, voided;
};

TEST(ScannedSscc, IsTheLabelsZeroZeroOrEighteenDigits) {
  struct Case {
    QString scanned;
    QString sscc;  // empty: refused
  };
  for (const Case& k : std::vector<Case>{
           {"376104250021234569", "376104250021234569"},
           {" 376104250021234569\r", "376104250021234569"},
           {"]C100376104250021234569", "376104250021234569"},
           {"0209506000134352" "37" "4" + gs + "00376104250021234569", "376104250021234569"},
           {"(00) 376104250021234569 (02) 09506000134352", "376104250021234569"},
           {"376104250021234568", ""},  // check digit
           {"0109506000134352", ""},    // no SSCC on it
           {"PALLET 12", ""}}) {
    const ScannedSscc read = read_scanned_sscc(k.scanned, kToday);
    EXPECT_EQ(read.sscc, k.sscc) << k.scanned.toStdString();
    EXPECT_EQ(read.refusal.has_value(), k.sscc.isEmpty()) << k.scanned.toStdString();
  }
}

TEST_F(Dispatching, ScannedPalletsAreStoredWithTheDispatchInOneGo) {
  QStringList listed;
  for (const QString& sscc : {lemon1, cola1}) {
    const DispatchScan scan = scan_pallet(c(), label(sscc), listed, kToday);
    ASSERT_TRUE(scan.pallet) << scan.refusal->line1.toStdString();
    listed << scan.pallet->sscc;
  }
  listed << lemon2;  // typed as the plain 18 digits
  const DispatchOutcome saved = save_dispatch(c(), dispatch("NORTH STORES", listed), customers());
  ASSERT_TRUE(saved.saved) << saved.message.line1.toStdString();
  EXPECT_EQ(first_column(c(), "SELECT CONCAT(customer, ' ', dispatch_date, ' ', reference, ' ', "
                              "saved_by) FROM dispatches"),
            QStringList{"NORTH STORES 2027-01-03 DN-100 tom"});
  EXPECT_EQ(first_column(c(), "SELECT sscc FROM pallets WHERE dispatch_id = " + saved.dispatch_id +
                              " ORDER BY sscc"),
            (QStringList{lemon1, lemon2, cola1}));
  // Now dispatched: a second scan is refused, naming where it went.
  const DispatchScan again = scan_pallet(c(), label(lemon1), {}, kToday);
  ASSERT_TRUE(again.refusal);
  EXPECT_EQ(again.refusal->line1, "This pallet has been dispatched already:");
  EXPECT_EQ(again.refusal->line3, "To NORTH STORES on 2027-01-03, delivery DN-100.");
}

TEST_F(Dispatching, EachRefusedPalletOrFieldStoresNothing) {
  ASSERT_TRUE(save_dispatch(c(), dispatch("SOUTH DEPOT", {tea1}), customers()).saved);
  const QString unknown = gs1::make_sscc(3, "0614141", 999);
  struct Case {
    const char* what;
    Dispatch d;
    QString line1;
  };
  const std::vector<Case> cases = {
      {"unknown", dispatch("NORTH STORES", {lemon1, unknown}), "No pallet has this SSCC:"},
      {"void", dispatch("NORTH STORES", {lemon1, voided}), "This pallet's card is void:"},
      {"dispatched", dispatch("NORTH STORES", {lemon1, tea1}),
       "This pallet has been dispatched already:"},
      {"twice", dispatch("NORTH STORES", {lemon1, lemon1}), "This pallet is on the list already:"},
      {"no customer", dispatch("", {lemon1}), "You need to fill field below:"},
      {"not a customer", dispatch("WEST", {lemon1}), "This customer is not in the list:"},
      {"no pallets", dispatch("NORTH STORES", {}), "There is no pallet to dispatch."},
  };
  for (const Case& k : cases) {
    const DispatchOutcome outcome = save_dispatch(c(), k.d, customers());
    EXPECT_FALSE(outcome.saved) << k.what;
    EXPECT_EQ(outcome.message.line1, k.line1) << k.what;
    EXPECT_EQ(count("dispatches"), "1") << k.what;
    EXPECT_EQ(count("pallets WHERE dispatch_id IS NOT NULL"), "1") << k.what;
  }
  Dispatch bad_date = dispatch("NORTH STORES", {lemon1});
  bad_date.date = "3.1.2027";
  EXPECT_FALSE(save_dispatch(c(), bad_date, customers()).saved);
  Dispatch no_reference = dispatch("NORTH STORES", {lemon1});
  no_reference.reference = " ";
  EXPECT_FALSE(save_dispatch(c(), no_reference, customers()).saved);
  EXPECT_EQ(count("dispatches"), "1");
}

// A lot whose recipe calls for a reading it lacks, or whose reading is out of limits, is on
// hold: its pallets are refused until its readings are in limits or it is released.
TEST_F(Dispatching, APalletOfAHeldLotIsRefusedUntilTheLotIsReleased) {
  c().execute("UPDATE lot_quality SET syrup_ph = '3.2', syrup_ph_var = '0.2' WHERE batch = 8");
  const DispatchScan held = scan_pallet(c(), label(cola1), {}, kToday);
  ASSERT_TRUE(held.refusal);
  EXPECT_EQ(held.refusal->line1, "This pallet's lot is on hold:");
  EXPECT_EQ(held.refusal->line3, "Syrup lot 008 of 2027: Syrup pH no reading");
  EXPECT_FALSE(save_dispatch(c(), dispatch("NORTH STORES", {lemon1, cola1}), customers()).saved);
  EXPECT_EQ(count("dispatches"), "0");

  const QualityLot cola{kCola.lot_category, kCola.year, kCola.batch};
  ASSERT_TRUE(record_readings(c(), {cola, {{"syrup", "ph", "3.5", {}, {}, {}}}, "", "tom",
                                    now(), Regional::c_locale()})
                  .saved);
  EXPECT_EQ(scan_pallet(c(), label(cola1), {}, kToday).refusal->line3,
            "Syrup lot 008 of 2027: Syrup pH 3.5 out: 0.1 above 3.4 (3.2 ± 0.2)");
  ASSERT_TRUE(release_lot(c(), {cola, "Technical", "customer accepts", kReleaseOnDeviation,
                                "DEV-9", "tess", now(), Regional::c_locale()})
                  .saved);
  EXPECT_FALSE(scan_pallet(c(), label(cola1), {}, kToday).refusal);
  EXPECT_TRUE(save_dispatch(c(), dispatch("NORTH STORES", {lemon1, cola1}), customers()).saved);
}

TEST_F(Dispatching, TheTraceReachesTheCustomerAndComesBackFromAnSscc) {
  ASSERT_TRUE(save_dispatch(c(), dispatch("NORTH STORES", {lemon1, cola1}), customers()).saved);
  Dispatch south = dispatch("SOUTH DEPOT", {tea1});
  south.reference = "DN-200";
  ASSERT_TRUE(save_dispatch(c(), south, customers()).saved);

  // S1 of SUGAR went into the lemon and (after the correction) the cola lot, not the tea.
  const std::vector<PalletTraceRow> rows =
      pallets_of_supplier_lot(c(), {"SUGAR", "S1", false});
  QStringList seen;
  for (const PalletTraceRow& r : rows) seen << r.sscc + " " + r.customer;
  EXPECT_EQ(seen, (QStringList{lemon1 + " NORTH STORES", cola1 + " NORTH STORES", lemon2 + " "}));
  EXPECT_EQ(customers_to_contact(rows),
            (std::vector<CustomerToContact>{{"NORTH STORES", {lemon1, cola1}, 1300}}));
  ASSERT_EQ(pallets_still_here(rows).size(), 1u);
  EXPECT_EQ(pallets_still_here(rows)[0].sscc, lemon2);
  EXPECT_TRUE(pallets_of_supplier_lot(c(), {"SUGAR", "S9", false}).empty());  // corrected away
  EXPECT_EQ(pallets_of_supplier_lot(c(), {"SUGAR", "S", true}).size(), 4u);   // S1 and S2

  // From a production lot; the void card is no pallet.
  QStringList of_lemon;
  for (const PalletTraceRow& r : pallets_of_lot(c(), kLemon)) of_lemon << r.sscc;
  EXPECT_EQ(of_lemon, (QStringList{lemon1, lemon2}));

  // Back from the tea pallet's label: its customer and what went into its lot.
  const SsccTraceOutcome back = trace_from_sscc(c(), label(tea1), kToday);
  ASSERT_TRUE(back.trace);
  EXPECT_EQ(back.trace->pallet.lot, kTea);
  EXPECT_EQ(back.trace->customer, "SOUTH DEPOT");
  EXPECT_EQ(back.trace->reference, "DN-200");
  ASSERT_EQ(back.trace->ingredients.rows.size(), 1u);
  EXPECT_EQ(back.trace->ingredients.rows[0].supplier_lot, "S2");
  EXPECT_EQ(trace_from_sscc(c(), gs1::make_sscc(3, "0614141", 999), kToday).refusal->line1,
            "No pallet has this SSCC:");

  const TraceTable table = pallet_table(rows);
  EXPECT_EQ(table.cells[2][4], "not dispatched");
  EXPECT_EQ(table.total_lines,
            (QStringList{"NORTH STORES: 2 pallets, 1300 kg", "Not yet dispatched: 1 pallets"}));
}

// On tables large enough for the optimizer to prefer a key where one serves, every table of
// each statement is read through a key, none scanned whole.
TEST_F(Dispatching, TheTraceStatementsReadTheirTablesByKey) {
  c().execute("INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, "
              "kg) SELECT 'blend', '2026', seq, CONCAT('I', seq % 50), CONCAT('L', seq % 97), "
              "'1' FROM seq_1_to_5000");
  c().execute("INSERT INTO dispatches (customer, dispatch_date, reference) SELECT "
              "CONCAT('C', seq % 20), '2026-05-01', seq FROM seq_1_to_1000");
  c().execute("INSERT INTO pallets (sscc, lot_category, year, batch, dispatch_id) SELECT "
              "LPAD(seq, 18, '0'), 'blend', '2026', seq DIV 2, seq DIV 4 FROM seq_1_to_5000");
  for (const char* table : {"lot_ingredients", "dispatches", "pallets"})
    c().execute(QString("ANALYZE TABLE ") + table);
  auto plan = [&](const QString& statement, const Params& params) {
    const ResultSet rows = c().select("EXPLAIN " + statement, params);
    QStringList access;
    for (int i = 0; i < rows.size(); ++i) {
      access << rows.value(i, "table") + ":" + rows.value(i, "type") + ":" + rows.value(i, "key");
      EXPECT_NE(rows.value(i, "type"), "ALL") << statement.toStdString();
      // A "const" table is one row read once (a pallet's dispatch by the pallet's value).
      if (rows.value(i, "type") != "const")
        EXPECT_FALSE(rows.value(i, "key").isEmpty()) << rows.value(i, "table").toStdString();
    }
    return access.join(' ');
  };
  std::printf("%s\n", qPrintable(plan(pallets_forward_statement(false),
                                      {{"INGR", "I7"}, {"SLOT", "L7"}})));
  std::printf("%s\n", qPrintable(plan(pallets_forward_statement(true),
                                      {{"INGR", "I7"}, {"SLOT", "L7%"}})));
  std::printf("%s\n", qPrintable(plan(pallets_of_lot_statement(),
                                      {{"CAT", "blend"}, {"YEAR", "2026"}, {"LOT", "77"}})));
  std::printf("%s\n", qPrintable(plan(pallet_statement(), {{"SSCC", lemon1}})));
}

}  // namespace
