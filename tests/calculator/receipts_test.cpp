#include <gtest/gtest.h>

#include <memory>

#include "calculator/ingredient_lots.h"
#include "calculator/ingredient_receipts.h"
#include "calculator/lot_numbers.h"
#include "calculator/lot_trace.h"
#include "calculator/mass_balance.h"
#include "calculator/recall_exercises.h"
#include "calculator/recall_report.h"
#include "common/gs1.h"
#include "common/weights.h"
#include "test_database.h"
#include "test_recipes.h"

namespace {

const QDateTime kNow(QDate(2027, 1, 3), QTime(9, 30, 0));
const QString gs(gs1::group_separator);

TEST(ReceiptScan, ReadsTheLabelsSuppliersPrintAndTakesAnyOtherTextAsTheLot) {
  const struct {
    const char* what;
    QString scanned;
    const char* lot;
    const char* best_before;
    const char* kg;  // as a comma workstation shows it
    const char* gtin;
    bool complete;
  } cases[] = {
      {"GTIN, use-by, weight, lot last",
       "]C10109506000134352172712313102002500"
       "10L24-0915",
       "L24-0915", "2027-12-31", "25,00", "09506000134352", true},
      {"lot ended by FNC1, then best-before and a weight with three decimals",
       "]C11012AB" + gs + "152706303103012345", "12AB", "2027-06-30", "12,345", "", true},
      {"use-by wins over best-before", "]C1102X" + gs + "15271231172706013100000025", "2X",
       "2027-06-01", "25", "", true},
      {"no weight: the person types it", "]C11712013110LOT7", "LOT7", "2012-01-31", "", "", false},
      {"no prefix, but a GTIN with its check digit first",
       "0109506000134352"
       "3102001000"
       "10ABC",
       "ABC", "", "10,00", "09506000134352", true},
      {"bracketed, as a person copies it from the label", "(10) S-77 (3101) 000505", "S-77", "",
       "50,5", "", true},
      {"a plain lot", "  L2409-A  ", "L2409-A", "", "", "", false},
      {"a plain lot that starts like an identifier", "10ABC", "10ABC", "", "", "", false},
  };
  for (const auto& k : cases) {
    const ScanReading r = read_receipt_scan(k.scanned, kNow.date(), comma());
    ASSERT_TRUE(r.line) << k.what << ": "
                        << (r.refusal ? r.refusal->line2.toStdString() : std::string());
    EXPECT_EQ(r.line->supplier_lot, k.lot) << k.what;
    EXPECT_EQ(r.line->best_before, k.best_before) << k.what;
    EXPECT_EQ(r.line->kg, k.kg) << k.what;
    EXPECT_EQ(r.line->gtin, k.gtin) << k.what;
    EXPECT_EQ(r.complete, k.complete) << k.what;
  }
}

TEST(ReceiptScan, RefusesALabelThatDoesNotReadNamingTheIdentifierAndPosition) {
  const struct {
    const char* what;
    QString scanned;
    const char* says;  // in the refusal's lines
  } cases[] = {
      {"a use-by that does not exist",
       "]C117270230"
       "10L1",
       "(17)"},
      {"a GTIN whose check digit is wrong",
       "]C10109506000134353"
       "10L1",
       "(01)"},
      {"no batch or lot",
       "]C10109506000134352"
       "172712313102002500",
       "(10)"},
      {"garbage after a good field", "]C110L1" + gs + "ZZ9", "position"},
      {"a weight of zero", "]C110L1" + gs + "3102000000", "0 kg"},
      {"a weight above the largest taken", "]C110L1" + gs + "3100040000", "30000"},
  };
  for (const auto& k : cases) {
    const ScanReading r = read_receipt_scan(k.scanned, kNow.date(), point());
    EXPECT_FALSE(r.line) << k.what;
    ASSERT_TRUE(r.refusal) << k.what;
    const QString text = r.refusal->line1 + " " + r.refusal->line2 + " " + r.refusal->line3;
    EXPECT_TRUE(text.contains(k.says)) << k.what << ": " << text.toStdString();
  }
}

TEST(Weights, TypedWeightsArePlainDecimalsKeptExactly) {
  EXPECT_EQ(weight_decimal(parse_weight_field("kg", " 12,5 ", comma(), 100, false)), "12.5");
  EXPECT_EQ(weight_decimal(parse_weight_field("kg", "0.0005", point(), 100, false)), "0.0005");
  EXPECT_EQ(weight_decimal(parse_weight_field("kg", "0", point(), 100, true)), "0");
  for (const char* bad : {"1e3", "12.5", "-1", "1,000.5", "", ",5", "1,23456", "101", "0"})
    EXPECT_THROW(parse_weight_field("kg", bad, comma(), 100, false), InputError) << bad;
  EXPECT_EQ(shown_weight("12.5000", comma()), "12,5");
  EXPECT_EQ(shown_weight("13.0000", point()), "13");
}

class Receipts : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>();
    c().execute(
        "INSERT INTO ingredients (name, info1, info2, info3) VALUES ('SUGAR', '', '', ''), "
        "('CITRIC ACID', '', '', ''), ('WATER', '', '', '')");
    c().execute(
        "INSERT INTO suppliers (name, contact) VALUES ('CANE & CO', 'Anna Berg, +44 1632 960001'), "
        "('ACIDS LTD', 'orders@acids.example')");
  }
  Connection& c() { return db->connection(); }

  ReceivingOutcome receive(const QString& ingredient, const QString& supplier, const QDate& day,
                           std::vector<ReceiptLine> lines, const QString& ref = "DN-1") {
    return record_receipts(c(), {ingredient, supplier, ref, day, std::move(lines), "rita",
                                 QDateTime(day, QTime(7, 15, 0)), point()});
  }
  int count(const QString& table) {
    return c().select("SELECT COUNT(*) FROM " + table).value(0, 0).toInt();
  }
  ProductionLot save_lot(const QString& number, const QDate& day = kNow.date()) {
    LotSave s;
    s.lot_category = "syrup";
    s.b_num = number;
    s.recipe_name = "LEMON";
    s.bottles = "1000";
    s.size = "330";
    s.recipe_id = "1";
    s.batch_litres = 100;
    s.rounding_pattern = "0.00";
    s.now = QDateTime(day, QTime(10, 0));
    s.regional = point();
    EXPECT_TRUE(save_lot_number(c(), s).saved);
    return production_lot("syrup", day.toString("yyyy"), number);
  }
  RecordingOutcome record(const ProductionLot& lot, std::vector<LotRecordingRow> rows) {
    return record_ingredient_lots(c(), {lot, std::move(rows), "ann", kNow, point()});
  }
  static LotRecordingRow use(const QString& ingredient, const QString& kg, const QString& lot,
                             const QString& calculated = {}) {
    return {ingredient, calculated, kg, lot, false, {}, {}};
  }

  std::unique_ptr<TestDatabase> db;
};

TEST_F(Receipts, EachLineIsOneReceiptWithWhoAndWhenAndARefusalStoresNothing) {
  const ReceivingOutcome out = receive("SUGAR", "CANE & CO", QDate(2027, 1, 2),
                                       {{"S-1", "2027-12-31", "1000", "09506000134352", {}},
                                        {" S-1 ", "31/12/2027", "1000.5", {}, {}},
                                        {"S-2", "", "25", {}, {}}});
  ASSERT_TRUE(out.saved) << out.message.line2.toStdString();
  EXPECT_EQ(out.stored, 3);
  EXPECT_EQ(
      first_column(c(),
                   "SELECT CONCAT_WS('|', ingredient, supplier, supplier_lot, "
                   "received_on, kg, IFNULL(best_before, '-'), delivery_ref, gtin, "
                   "received_by, recorded_on) FROM ingredient_receipts ORDER BY id"),
      QStringList({"SUGAR|CANE & CO|S-1|2027-01-02|1000.0000|2027-12-31|DN-1|09506000134352|"
                   "rita|2027-01-02 07:15:00",
                   "SUGAR|CANE & CO|S-1|2027-01-02|1000.5000|2027-12-31|DN-1||rita|"
                   "2027-01-02 07:15:00",
                   "SUGAR|CANE & CO|S-2|2027-01-02|25.0000|-|DN-1||rita|2027-01-02 07:15:00"}));
  const QString sugar_receipt = c().select("SELECT MIN(id) FROM ingredient_receipts").value(0, 0);

  const struct {
    const char* what;
    QString ingredient, supplier;
    std::vector<ReceiptLine> lines;
    const char* says;
  } refused[] = {
      {"no ingredient", "", "CANE & CO", {{"S-3", "", "5", {}, {}}}, "Ingredient"},
      {"an unlisted supplier", "SUGAR", "NOBODY", {{"S-3", "", "5", {}, {}}}, "NOBODY"},
      {"an unlisted ingredient", "SALT", "CANE & CO", {{"S-3", "", "5", {}, {}}}, "SALT"},
      {"no lines", "SUGAR", "CANE & CO", {}, "nothing to receive"},
      {"a date that does not exist",
       "SUGAR",
       "CANE & CO",
       {{"S-3", "", "5", {}, {}}, {"S-4", "2027-02-30", "5", {}, {}}},
       "does not exist"},
      {"zero kg", "SUGAR", "CANE & CO", {{"S-3", "", "0", {}, {}}}, "cannot be 0 kg"},
      {"above the largest", "SUGAR", "CANE & CO", {{"S-3", "", "30000.5", {}, {}}}, "30000"},
      {"a weight that is no weight",
       "SUGAR",
       "CANE & CO",
       {{"S-3", "", "1e3", {}, {}}},
       "not a weight"},
      {"no supplier lot", "SUGAR", "CANE & CO", {{"  ", "", "5", {}, {}}}, "no supplier lot"},
      {"a correction of another ingredient's receipt",
       "CITRIC ACID",
       "ACIDS LTD",
       {{"C-1", "", "5", {}, sugar_receipt}},
       "another ingredient: SUGAR"},
      {"a correction of no receipt",
       "SUGAR",
       "CANE & CO",
       {{"S-1", "", "5", {}, "999999"}},
       "corrected already"},
  };
  for (const auto& k : refused) {
    const ReceivingOutcome r = receive(k.ingredient, k.supplier, QDate(2027, 1, 2), k.lines);
    EXPECT_FALSE(r.saved) << k.what;
    const QString text = r.message.line1 + " " + r.message.line2 + " " + r.message.line3;
    EXPECT_TRUE(text.contains(k.says, Qt::CaseInsensitive)) << k.what << ": " << text.toStdString();
  }
  EXPECT_EQ(count("ingredient_receipts"), 3);
}

TEST_F(Receipts, ThePickListOffersTheIngredientsLatestReceiptsNewestFirstOneLinePerLot) {
  receive("SUGAR", "CANE & CO", QDate(2026, 12, 1), {{"S-OLD", "2027-03-01", "500", {}, {}}});
  receive("SUGAR", "CANE & CO", QDate(2027, 1, 2),
          {{"S-NEW", "2027-12-31", "1000", {}, {}}, {"S-NEW", "2027-11-30", "1000", {}, {}}});
  receive("CITRIC ACID", "ACIDS LTD", QDate(2027, 1, 3), {{"C-9", "", "25", {}, {}}});
  // A receipt typed wrongly and corrected: only the correction is offered.
  receive("SUGAR", "CANE & CO", QDate(2026, 12, 20), {{"S-TYPO", "", "200", {}, {}}});
  const QString typo = c().select("SELECT MAX(id) FROM ingredient_receipts").value(0, 0);
  receive("SUGAR", "CANE & CO", QDate(2026, 12, 20), {{"S-MID", "", "200", {}, typo}});

  const std::vector<ReceivedLot> lots = received_lots(c(), "SUGAR");
  ASSERT_EQ(lots.size(), 3u);
  EXPECT_EQ(lots[0].supplier_lot, "S-NEW");
  EXPECT_EQ(lots[0].supplier, "CANE & CO");
  EXPECT_EQ(lots[0].best_before, "2027-11-30");
  EXPECT_EQ(lots[0].kg, "2000.0000");
  EXPECT_EQ(lots[0].receipts, 2);
  EXPECT_EQ(lots[1].supplier_lot, "S-MID");
  EXPECT_EQ(lots[2].supplier_lot, "S-OLD");
  EXPECT_EQ(lots[2].received_on, "2026-12-01");
}

TEST_F(Receipts, AnUnreceivedExpiredOrOverusedLotIsRecordedOnlyOnceConfirmed) {
  receive("SUGAR", "CANE & CO", QDate(2026, 12, 1), {{"S-1", "2027-06-30", "100", {}, {}}});
  receive("CITRIC ACID", "ACIDS LTD", QDate(2026, 6, 1), {{"C-OLD", "2026-12-31", "25", {}, {}}});
  const ProductionLot earlier = save_lot("1");
  ASSERT_TRUE(record(earlier, {use("SUGAR", "70", "S-1")}).saved);
  const ProductionLot lot = save_lot("2");

  LotRecordingRow water = use("WATER", "300", "");
  water.not_lot_controlled = true;
  std::vector<LotRecordingRow> rows = {use("SUGAR", "40", "S-1", "39.50"),
                                       use("CITRIC ACID", "1.2", "C-OLD", "1.20"),
                                       use("CITRIC ACID", "0.5", "C-NEVER"), water};
  RecordingOutcome asked = record(lot, rows);
  EXPECT_FALSE(asked.saved);
  ASSERT_TRUE(asked.asks);
  EXPECT_EQ(asked.message.action_code, kSupplierLotQuestion);
  EXPECT_TRUE(asked.message.yes && asked.message.no);
  EXPECT_EQ(asked.message.line2.toStdString(),
            "SUGAR S-1: 110 kg would be used, 100 kg were received; CITRIC ACID C-OLD: past its "
            "best-before 2026-12-31 on the lot's day 2027-01-03; CITRIC ACID C-NEVER: never "
            "received");
  ASSERT_EQ(asked.problems.size(), 4u);
  EXPECT_EQ(asked.problems[0], QStringList{kExceeds});
  EXPECT_EQ(asked.problems[1], QStringList{kExpired});
  EXPECT_EQ(asked.problems[2], QStringList{kUnreceived});
  EXPECT_TRUE(asked.problems[3].isEmpty());
  EXPECT_EQ(count("lot_ingredients"), 1);

  // Confirming only some of them asks again about the rest.
  rows[0].confirmed = asked.problems[0];
  RecordingOutcome again = record(lot, rows);
  ASSERT_TRUE(again.asks);
  EXPECT_FALSE(again.message.line2.contains("SUGAR"));
  EXPECT_EQ(count("lot_ingredients"), 1);

  for (size_t i = 0; i < rows.size(); ++i) rows[i].confirmed = asked.problems[i];
  const RecordingOutcome saved = record(lot, rows);
  ASSERT_TRUE(saved.saved) << saved.message.line2.toStdString();
  EXPECT_EQ(
      first_column(c(),
                   "SELECT CONCAT_WS('|', ingredient, supplier_lot, kg, "
                   "IFNULL(calculated_kg, '-'), confirmed) FROM lot_ingredients "
                   "WHERE batch = 2 ORDER BY id"),
      QStringList({"SUGAR|S-1|40.0000|39.5000|exceeds", "CITRIC ACID|C-OLD|1.2000|1.2000|expired",
                   "CITRIC ACID|C-NEVER|0.5000|-|unreceived", "WATER||300.0000|-|"}));
  // A lot within its receipt and its date is recorded without a question.
  receive("SUGAR", "CANE & CO", QDate(2027, 1, 2), {{"S-2", "2027-12-31", "50", {}, {}}});
  EXPECT_TRUE(record(save_lot("3"), {use("SUGAR", "50", "S-2")}).saved);
}

// Received per receipt, used per production lot by the latest entries only, and what is
// left; a production lot's recorded weights against its run's.
TEST_F(Receipts, MassBalanceOverReceiptsLotsAndACorrection) {
  receive("SUGAR", "CANE & CO", QDate(2026, 12, 1),
          {{"S-1", "2027-06-30", "1000", {}, {}}, {"S-1", "2027-06-30", "500.25", {}, {}}}, "DN-7");
  const ProductionLot a = save_lot("10"), b = save_lot("11");
  // Citric acid was never received: confirm it.
  std::vector<LotRecordingRow> rows_a = {use("SUGAR", "400", "S-1", "400.00"),
                                         use("CITRIC ACID", "2", "C-1", "2.50")};
  rows_a[1].confirmed = {kUnreceived};
  ASSERT_TRUE(record(a, rows_a).saved);
  ASSERT_TRUE(record(b, {use("SUGAR", "300", "S-1", "310.00")}).saved);
  // The 300 kg of lot 11 were 350 kg: corrected.
  const QString wrong = c().select("SELECT id FROM lot_ingredients WHERE batch = 11").value(0, 0);
  LotRecordingRow fix = use("SUGAR", "350", "S-1", "310.00");
  fix.replaces = wrong;
  ASSERT_TRUE(record(b, {fix}).saved);

  const SupplierLotBalance s = supplier_lot_balance(c(), "SUGAR", "S-1");
  ASSERT_EQ(s.receipts.size(), 2u);
  EXPECT_EQ(s.receipts[0].supplier, "CANE & CO");
  EXPECT_EQ(s.receipts[0].contact, "Anna Berg, +44 1632 960001");
  EXPECT_EQ(s.receipts[1].kg, "500.2500");
  ASSERT_EQ(s.uses.size(), 2u);
  EXPECT_EQ(s.uses[0].lot.batch, "010");
  EXPECT_EQ(s.uses[0].kg, "400.0000");
  EXPECT_EQ(s.uses[1].kg, "350.0000");
  EXPECT_EQ(s.received_kg, "1500.2500");
  EXPECT_EQ(s.used_kg, "750.0000");
  EXPECT_EQ(s.left_kg, "750.25");
  const BalanceTable st = supplier_lot_balance_table(s, comma());
  EXPECT_EQ(st.lines, QStringList({"Received: 1500,25 kg", "Used: 750,00 kg", "Left: 750,25 kg"}));
  EXPECT_EQ(st.cells.at(2).at(5), "Syrup lot 010 of 2027");

  const ProductionLotBalance p = production_lot_balance(c(), a);
  ASSERT_EQ(p.lines.size(), 2u);
  EXPECT_EQ(p.lines[0].ingredient, "CITRIC ACID");
  EXPECT_EQ(p.lines[0].difference_percent, "-20.00");
  EXPECT_EQ(p.lines[1].difference_percent, "0.00");
  EXPECT_EQ(p.recorded_total_kg, "402.0000");
  const ProductionLotBalance pb = production_lot_balance(c(), b);
  ASSERT_EQ(pb.lines.size(), 1u);
  EXPECT_EQ(pb.lines[0].recorded_kg, "350.0000");
  EXPECT_EQ(pb.lines[0].difference_percent, "12.90");
  const BalanceTable pt = production_lot_balance_table(pb, point());
  EXPECT_EQ(pt.cells.at(0), QStringList({"SUGAR", "350.00", "310.00", "+12.90 %"}));
  EXPECT_EQ(pt.lines.at(1),
            "Against the run's calculation: 350.00 kg recorded for 310.00 kg calculated, "
            "+12.90 %");
}

TEST_F(Receipts, TheBackwardTraceNamesTheSupplierAndReceiptAndTheReportCarriesThem) {
  receive("SUGAR", "CANE & CO", QDate(2026, 12, 1), {{"S-1", "2027-06-30", "1000", {}, {}}},
          "DN-7");
  receive("SUGAR", "CANE & CO", QDate(2026, 12, 8), {{"S-1", "2027-06-30", "200", {}, {}}}, "DN-9");
  const ProductionLot lot = save_lot("20");
  std::vector<LotRecordingRow> rows = {use("SUGAR", "400", "S-1", "400"),
                                       use("CITRIC ACID", "2", "C-1")};
  rows[1].confirmed = {kUnreceived};
  ASSERT_TRUE(record(lot, rows).saved);

  const TraceResult back = trace_backward(c(), lot);
  ASSERT_EQ(back.rows.size(), 2u);
  ASSERT_EQ(back.receipts.size(), 2u);
  EXPECT_EQ(back.receipts[0].supplier, "CANE & CO");
  EXPECT_EQ(back.receipts[0].delivery_ref, "DN-7");
  EXPECT_EQ(back.receipts[1].received_on, "2026-12-08");
  const TraceTable receipts = trace_receipts_table(back, point());
  EXPECT_EQ(receipts.cells.at(0),
            QStringList({"SUGAR", "S-1", "CANE & CO", "Anna Berg, +44 1632 960001", "2026-12-01",
                         "DN-7", "2027-06-30", "1000.00"}));
  EXPECT_EQ(receipts.total_lines, QStringList{"No receipt recorded for: CITRIC ACID C-1"});

  const ProductionLotBalance balance = production_lot_balance(c(), lot);
  RecallReport report{backward_question(lot, "LEMON"), trace_table(back, point()), "ann", kNow};
  report.sections = trace_sections(back, &balance, nullptr, point());
  const QString html = recall_report_html(report, point());
  EXPECT_TRUE(html.contains("CANE &amp; CO"));
  EXPECT_TRUE(html.contains("DN-7"));
  EXPECT_TRUE(html.contains("Mass balance of the production lot"));
  bool exported = false;
  for (const ExportStep& step : recall_report_export_plan(report, point()))
    if (const auto* w = std::get_if<WriteText>(&step)) exported |= w->text == "DN-9";
  EXPECT_TRUE(exported);

  // Forward from the supplier: every lot it delivered in the days given.
  const TraceResult from =
      trace_from_supplier(c(), {"CANE & CO", QDate(2026, 12, 1), QDate(2026, 12, 31)});
  ASSERT_EQ(from.rows.size(), 1u);
  EXPECT_EQ(from.rows[0].lot.batch, "020");
  EXPECT_EQ(trace_table(from, point()).cells.at(0).at(0), "SUGAR");
  EXPECT_TRUE(
      trace_from_supplier(c(), {"CANE & CO", QDate(2026, 12, 2), QDate(2026, 12, 7)}).rows.empty());
  EXPECT_TRUE(supplier_trace_refusal({"CANE & CO", QDate(2027, 1, 2), QDate(2027, 1, 1)}));
}

TEST_F(Receipts, ARecallExerciseRecordsItsStepsAndTheTimeToAnswer) {
  const QString id =
      start_exercise(c(), {"Auditor B. Shaw", "Where did sugar lot S-1 go?"}, "ann", kNow);
  EXPECT_TRUE(add_exercise_step(c(), id, StepKind::trace, "Forward trace: SUGAR S-1", 12, "ann",
                                kNow.addSecs(95)));
  EXPECT_TRUE(
      add_exercise_step(c(), id, StepKind::report, "Recall report", 12, "ann", kNow.addSecs(130)));
  EXPECT_TRUE(close_exercise(c(), id, "ann", kNow.addSecs(3725)));
  EXPECT_FALSE(close_exercise(c(), id, "bob", kNow.addSecs(4000)));
  EXPECT_FALSE(add_exercise_step(c(), id, StepKind::trace, "late", 0, "bob", kNow.addSecs(4001)));
  const QString open = start_exercise(c(), {"QA", "Mock recall 2"}, "ann", kNow.addDays(1));

  const std::vector<ExerciseRecord> list = list_exercises(c());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, open);
  EXPECT_FALSE(list[0].seconds);
  EXPECT_EQ(list[1].asked_by, "Auditor B. Shaw");
  EXPECT_EQ(list[1].started_on, "2027-01-03 09:30:00");
  EXPECT_EQ(list[1].closed_on, "2027-01-03 10:32:05");
  EXPECT_EQ(list[1].seconds, 3725);
  EXPECT_EQ(list[1].steps, 2);
  EXPECT_EQ(duration_text(3725), "1 h 02 min 05 s");
  const std::optional<ExerciseRecord> one = exercise(c(), id);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->step_list.size(), 3u);
  EXPECT_EQ(one->step_list[1].kind, "report printed");
  EXPECT_EQ(one->step_list[2].kind, "closed");
  const QString html = exercises_html(list, "ann", kNow, point());
  EXPECT_TRUE(html.contains("1 h 02 min 05 s"));
  EXPECT_TRUE(html.contains("open"));
  EXPECT_THROW(start_exercise(c(), {"", "q"}, "ann", kNow), InputError);
}

// Each statement of the pick list, the traces and the balance reads through an index.
TEST_F(Receipts, EveryStatementOfTheTraceTheBalanceAndThePickListUsesAnIndex) {
  Connection& k = c();
  k.execute("INSERT INTO suppliers (name) SELECT CONCAT('SUPPLIER ', seq) FROM seq_1_to_200");
  k.execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "best_before, received_by, recorded_on) SELECT CONCAT('INGREDIENT ', seq MOD 20), "
      "CONCAT('SUPPLIER ', seq MOD 200), CONCAT('L', seq MOD 20, '-', seq DIV 20), "
      "'2026-01-01' + INTERVAL (seq MOD 300) DAY, 25, '2027-01-01', 'x', '2026-01-01' FROM "
      "seq_1_to_4000");
  k.execute(
      "INSERT INTO batches_syrup (year, batch, date, product, size, time) "
      "SELECT '2026', seq, '2026-01-01', 'LEMON', '330', '10:00:00' FROM seq_1_to_500");
  k.execute(
      "INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, kg, "
      "recorded_by, recorded_on) SELECT 'syrup', '2026', l.seq, CONCAT('INGREDIENT ', i.seq), "
      "CONCAT('L', i.seq, '-', l.seq DIV 10), 1, 'x', '' FROM seq_1_to_500 l, seq_1_to_20 i");
  k.execute(
      "INSERT INTO reports (filling_date, syrup_lot, planned_bottles, real_bottles, "
      "planned_litres, real_litres, syrup_name, year) SELECT '0000-00-00', LPAD(seq, 3, '0'), "
      "'1000', '0', '1', '0', 'LEMON', '2026' FROM seq_1_to_500");
  k.execute(
      "ANALYZE TABLE lot_ingredients, batches_syrup, ingredient_receipts, suppliers, reports");
  const ProductionLot lot = production_lot("syrup", "2026", "42");
  const struct {
    QString what, statement;
    Params params;
  } cases[] = {
      {"pick list", pick_list_statement(), pick_list_params("INGREDIENT 7")},
      {"receipts of a lot", lot_receipts_statement(), supplier_lot_params("INGREDIENT 7", "L7-12")},
      {"uses of a lot", lot_uses_statement(), supplier_lot_params("INGREDIENT 7", "L7-12")},
      {"production lot balance", production_lot_balance_statement(), backward_trace_params(lot)},
      {"backward receipts", backward_receipts_statement(), backward_trace_params(lot)},
      {"forward from a supplier", supplier_trace_statement(),
       supplier_trace_params({"SUPPLIER 7", QDate(2026, 1, 1), QDate(2026, 3, 31)})},
      {"forward", forward_trace_statement(false),
       forward_trace_params({"INGREDIENT 7", "L7-12", false})},
      {"backward", backward_trace_statement(), backward_trace_params(lot)},
      {"exercises", exercises_statement(), {}},
      {"recent receipts", recent_receipts_statement(), pick_list_params("INGREDIENT 7")},
  };
  for (const auto& t : cases) {
    const ResultSet plan = k.select("EXPLAIN " + t.statement, t.params);
    const std::string what = t.what.toStdString();
    ASSERT_GE(plan.size(), 1) << what;
    for (int i = 0; i < plan.size(); ++i) {
      const QString table = plan.value(i, "table");
      // A derived table holds only the rows read for it; the exercises list is short.
      if (table.startsWith("<derived") || table == "e") continue;
      EXPECT_NE(plan.value(i, "type"), "ALL") << what << " row " << i << " " << table.toStdString();
      EXPECT_NE(plan.value(i, "key"), "") << what << " row " << i << " " << table.toStdString();
    }
  }
}

}  // namespace
