#include "calculator/ingredient_lots.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "calculator/lot_numbers.h"
#include "calculator/lot_trace.h"
#include "calculator/recall_report.h"
#include "calculator/syrup_calculation.h"
#include "masterdata/ingredients.h"
#include "store/ingredient_renames.h"
#include "test_database.h"
#include "test_recipes.h"

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

LotRecordingRow row(const QString& ingredient, const QString& kg, const QString& supplier_lot) {
  return {ingredient, kg, kg, supplier_lot, false, {}};
}

class IngredientLots : public ::testing::Test {
 protected:
  void SetUp() override { db = std::make_unique<TestDatabase>(); }
  Connection& c() { return db->connection(); }

  // A lot saved as the calculator saves it.
  ProductionLot save_lot(const QString& category, const QString& number, const QString& recipe) {
    LotSave s;
    s.lot_category = category;
    s.b_num = number;
    s.recipe_name = recipe;
    s.bottles = "1000";
    s.size = "330";
    s.recipe_id = "1";
    s.batch_litres = 100;
    s.rounding_pattern = "0.00";
    s.now = kNow;
    s.regional = point();
    EXPECT_TRUE(save_lot_number(c(), s).saved);
    return production_lot(category, "2026", number);
  }

  RecordingOutcome record(Connection& on, const ProductionLot& lot,
                          std::vector<LotRecordingRow> rows, const QString& user = "ann",
                          Regional regional = point()) {
    return record_ingredient_lots(on, {lot, std::move(rows), user, kNow, regional});
  }

  int entries() {
    return c().select("SELECT COUNT(*) AS n FROM lot_ingredients").value(0, "n").toInt();
  }

  std::unique_ptr<TestDatabase> db;
};

TEST_F(IngredientLots, ARunsRowsIncludeItsInfusionAndHotInfusionRowsWithTheirWeights) {
  CalculatedRun run;
  run.rows = {{"SUGAR", "120.50", "50"}, {"ELDERFLOWER", "4.00", "0.1"}};
  run.texts.infusion_html = "INFUSION: <a href=\"amount\">2.25</a> kg of GINGER ...";
  run.results.hot_infusion_ingredient = "GINGER";
  run.results.hot_infusion_kg = 2.25;
  run.results.rounding_pattern = "0.00";
  const std::vector<LotRecordingRow> rows = recording_rows(run, comma());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], row("SUGAR", "120.50", ""));
  EXPECT_EQ(rows[1], row("ELDERFLOWER", "4.00", ""));
  EXPECT_EQ(rows[2], row("GINGER", "2,25", ""));

  run.texts.infusion_html.clear();
  EXPECT_EQ(recording_rows(run, point()).size(), 2u);
}

TEST_F(IngredientLots, RecordingStoresOneEntryPerRowWithTheWeightTheUserAndTheTime) {
  const ProductionLot lot = save_lot("syrup", "7", "LEMON");
  LotRecordingRow water = row("WATER", "300,5", "");
  water.not_lot_controlled = true;
  const RecordingOutcome out = record(
      c(), lot, {row("SUGAR", "120,50", " L-2024-001 "), row("CITRIC ACID", "1,2", "CA9"), water},
      "ann", comma());
  ASSERT_TRUE(out.saved) << out.message.line1.toStdString();
  EXPECT_EQ(out.stored, 3);
  EXPECT_EQ(lines(out.message),
            (QStringList{"Ingredient lots have been saved to database.",
                         "3 entries stored for Syrup lot 007 of 2026.", "Thank You."}));

  const std::vector<LotIngredientEntry> stored = recorded_entries(c(), lot);
  ASSERT_EQ(stored.size(), 3u);
  // By ingredient: CITRIC ACID, SUGAR, WATER.
  EXPECT_EQ(stored[0].ingredient, "CITRIC ACID");
  EXPECT_EQ(stored[0].kg, "1.2");
  EXPECT_EQ(stored[1].supplier_lot, "L-2024-001");
  EXPECT_EQ(stored[1].kg, "120.5");
  EXPECT_TRUE(stored[1].lot_controlled);
  EXPECT_EQ(stored[2].supplier_lot, "");
  EXPECT_FALSE(stored[2].lot_controlled);
  for (const LotIngredientEntry& e : stored) {
    EXPECT_EQ(e.lot, lot);
    EXPECT_EQ(e.recorded_by, "ann");
    EXPECT_EQ(e.recorded_on, "2026-03-07 14:05:09");
    EXPECT_EQ(e.replaces, "");
  }
}

TEST_F(IngredientLots, ARefusedRecordingNamesTheRowAndStoresNothing) {
  const ProductionLot lot = save_lot("blend", "3", "ELDERFLOWER BLEND");
  LotRecordingRow ticked_with_lot = row("WATER", "5", "W1");
  ticked_with_lot.not_lot_controlled = true;
  const struct {
    LotRecordingRow bad;
    QStringList expected;
  } cases[] = {
      {row("MINT", "2", "  "),
       {"The supplier lot is missing for:", "MINT",
        "Scan or type its supplier lot, or tick it \"not lot-controlled\"."}},
      {row("MINT", "2 kg", "M1"), {"The weight used cannot be read for:", "MINT"}},
      {row("MINT", "-1", "M1"), {"The weight used cannot be read for:", "MINT"}},
      {row("MINT", "", "M1"), {"The weight used cannot be read for:", "MINT"}},
      // Plain decimals only, up to the maximum: none of these is stored as a number.
      {row("MINT", "1e3", "M1"), {"The weight used cannot be read for:", "MINT"}},
      {row("MINT", "1E+308", "M1"), {"The weight used cannot be read for:", "MINT"}},
      {row("MINT", QString(35, '9'), "M1"), {"The weight used cannot be read for:", "MINT"}},
      {row("MINT", "12.3456", "M1"), {"The weight used cannot be read for:", "MINT"}},
      {row("MINT", "100000.001", "M1"), {"The weight used cannot be read for:", "MINT"}},
      {row("MINT", "2", QString(192, 'X')), {"The supplier lot is too long for:", "MINT"}},
      {ticked_with_lot,
       {"A supplier lot is given for an ingredient ticked \"not lot-controlled\":", "WATER"}},
  };
  for (const auto& k : cases) {
    const RecordingOutcome out = record(c(), lot, {row("SUGAR", "10", "S1"), k.bad});
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(lines(out.message).mid(0, k.expected.size()), k.expected);
    EXPECT_TRUE(out.message.close_ok);
  }
  // A lot that was never saved has nothing recorded against it.
  const RecordingOutcome unsaved =
      record(c(), production_lot("blend", "2026", "4"), {row("SUGAR", "10", "S1")});
  EXPECT_FALSE(unsaved.saved);
  EXPECT_EQ(unsaved.message.line1, "This lot number is not in the database:");
  EXPECT_EQ(entries(), 0);

  EXPECT_THROW(production_lot("syrup; DROP TABLE x", "2026", "1"), InputError);
  EXPECT_THROW(production_lot("syrup", "26", "1"), InputError);
  EXPECT_THROW(production_lot("syrup", "2026", "0"), InputError);
  EXPECT_THROW(production_lot("syrup", "2026", "7a"), InputError);
  EXPECT_EQ(production_lot("syrup", " 2026 ", "7").batch, "007");
}

TEST_F(IngredientLots, ACorrectionAddsAnEntryAndOnlyTheLatestCountsMarked) {
  const ProductionLot lot = save_lot("syrup", "1", "LEMON");
  ASSERT_TRUE(record(c(), lot, {row("SUGAR", "100", "S-OLD"), row("ACID", "1", "A1")}).saved);
  const std::vector<LotIngredientEntry> first = recorded_entries(c(), lot);
  const LotIngredientEntry sugar = first[1];
  ASSERT_EQ(sugar.ingredient, "SUGAR");

  LotRecordingRow fix = row("SUGAR", "98", "S-NEW");
  fix.replaces = sugar.id;
  ASSERT_TRUE(record(c(), lot, {fix}, "bob").saved);

  const std::vector<LotIngredientEntry> all = recorded_entries(c(), lot);
  ASSERT_EQ(all.size(), 3u);  // both stay
  const std::vector<LotIngredientEntry> latest = latest_entries(all);
  ASSERT_EQ(latest.size(), 2u);
  const LotIngredientEntry& now = latest[1];
  EXPECT_EQ(now.supplier_lot, "S-NEW");
  EXPECT_EQ(now.recorded_by, "bob");
  ASSERT_EQ(replaced_chain(all, now).size(), 1u);
  EXPECT_EQ(replaced_chain(all, now)[0].supplier_lot, "S-OLD");

  EXPECT_TRUE(trace_forward(c(), {"SUGAR", "S-OLD", false}).rows.empty());
  const TraceResult forward = trace_forward(c(), {"SUGAR", "S-NEW", false});
  ASSERT_EQ(forward.rows.size(), 1u);
  EXPECT_TRUE(forward.rows[0].corrected);
  EXPECT_EQ(trace_table(forward, point()).cells[0].last(), kCorrectedMark);

  const TraceResult backward = trace_backward(c(), lot);
  ASSERT_EQ(backward.rows.size(), 2u);
  EXPECT_FALSE(backward.rows[0].corrected);
  EXPECT_EQ(backward.rows[1].supplier_lot, "S-NEW");
  EXPECT_EQ(backward.totals, (std::vector<TraceTotal>{{"ACID", 1}, {"SUGAR", 98}}));

  // The replaced entry is corrected once: a second correction of it, from another
  // workstation that still shows it, is refused whole.
  std::unique_ptr<Connection> other = db->open_another();
  LotRecordingRow again = row("SUGAR", "97", "S-OTHER");
  again.replaces = sugar.id;
  const RecordingOutcome refused = record(*other, lot, {row("ACID", "1", "A2"), again});
  EXPECT_FALSE(refused.saved);
  EXPECT_EQ(refused.message.line1,
            "This entry has been corrected already, by another workstation:");
  EXPECT_EQ(refused.message.line2, "SUGAR");
  EXPECT_EQ(entries(), 3);

  // A correction names an entry of the same lot.
  const ProductionLot other_lot = save_lot("syrup", "2", "LEMON");
  LotRecordingRow foreign = row("ACID", "1", "A3");
  foreign.replaces = latest[0].id;
  EXPECT_FALSE(record(c(), other_lot, {foreign}).saved);
  EXPECT_EQ(entries(), 3);
}

TEST(PlainWeight, DigitsWithOneSeparatorAndAtMostThreeDecimalsUpToTheMaximum) {
  const struct {
    const char* typed;
    Regional regional;
    std::optional<double> kg;
  } cases[] = {
      {"0", point(), 0},           {"14.30", point(), 14.3},    {" 1000 ", point(), 1000},
      {"12.345", point(), 12.345}, {"100000", point(), 100000}, {"12,5", comma(), 12.5},
      {"12.5", comma(), {}},       {"1,000", point(), {}},      {"1.", point(), {}},
      {".5", point(), {}},         {"+5", point(), {}},         {"0x10", point(), {}},
      {"100000.5", point(), {}},   {"１２", point(), {}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(plain_weight(QString::fromUtf8(k.typed), k.regional, 100000), k.kg) << k.typed;
}

TEST_F(IngredientLots, ASupplierLotTheLotHoldsCountsOnceUnlessMarkedASecondUse) {
  const ProductionLot lot = save_lot("syrup", "6", "LEMON");
  ASSERT_TRUE(record(c(), lot, {row("SUGAR", "10", "S1")}, "ann").saved);
  // Again later, twice in one recording, and not lot-controlled twice: asked, nothing stored.
  LotRecordingRow water = row("WATER", "5", "");
  water.not_lot_controlled = true;
  const struct {
    std::vector<LotRecordingRow> rows;
    QString line2;
  } cases[] = {
      {{row("MINT", "1", "M1"), row("SUGAR", "12", " S1 ")},
       "SUGAR, supplier lot S1: 10 kg, recorded by ann on 2026-03-07 14:05:09 (row 2)"},
      {{row("MINT", "1", "M1"), row("MINT", "2", "M1")}, "MINT, supplier lot M1 (rows 1 and 2)"},
      {{water, water}, "WATER, not lot-controlled (rows 1 and 2)"},
  };
  for (const auto& k : cases) {
    const RecordingOutcome out = record(c(), lot, k.rows, "bob");
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.message.action_code, kLotSecondUseQuestion);
    EXPECT_EQ(out.message.line2, k.line2);
    EXPECT_EQ(out.row, 1);
    EXPECT_EQ(out.field, RowField::supplier_lot);
  }
  EXPECT_EQ(entries(), 1);
  // Marked a second use (YES), it is stored; another supplier lot of the same ingredient and
  // a correction that keeps its supplier lot are no double count.
  LotRecordingRow again = row("SUGAR", "12", "S1");
  again.second_use = true;
  EXPECT_TRUE(record(c(), lot, {again, row("SUGAR", "3", "S2")}, "bob").saved);
  LotRecordingRow fix = row("SUGAR", "11", "S1");
  fix.replaces = latest_entries(recorded_entries(c(), lot)).front().id;
  EXPECT_TRUE(record(c(), lot, {fix}, "ann").saved);
  EXPECT_EQ(entries(), 4);
}

// An earlier syrup lot's rows get the weights its recipe gives for the bottles and size the
// lot table holds, as the calculator worked them out; a blend lot holds no quantity.
TEST_F(IngredientLots, AnEarlierSyrupLotsRowsGetTheirWeightsFromItsRecipeAndQuantities) {
  const RecipeRecord recipe =
      example_recipe("LEMON", "Bottling", "syrup", "60", "10", {{"SUGAR", "60"}, {"WATER", "40"}});
  const ProductionLot lot = save_lot("syrup", "9", "LEMON");
  SyrupInputs inputs{"1000", "330", "9", recipe, 1e15, "0.00", point()};
  RunResults results;
  const CalculationOutcome direct = calculate_syrup(inputs, results);
  ASSERT_TRUE(direct.ok());
  const std::vector<LotRecordingRow> rows = earlier_lot_rows(c(), lot, recipe, point());
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].ingredient, direct.rows[i].caption);
    EXPECT_EQ(rows[i].calculated_kg, direct.rows[i].weight_text);
    EXPECT_FALSE(rows[i].calculated_kg.isEmpty());
    EXPECT_EQ(rows[i].used_kg, rows[i].calculated_kg);
  }
  const ProductionLot blend = save_lot("blend", "9", "LEMON");
  for (const LotRecordingRow& row : earlier_lot_rows(c(), blend, recipe, point()))
    EXPECT_TRUE(row.calculated_kg.isEmpty());
}

TEST_F(IngredientLots, TwoWorkstationsRecordingTheSameLotAtOnceBothKeepTheirEntries) {
  const ProductionLot lot = save_lot("syrup", "5", "LEMON");
  std::unique_ptr<Connection> a = db->open_another(), b = db->open_another();
  RecordingOutcome out_a, out_b;
  std::thread ta([&] {
    out_a = record(*a, lot, {row("SUGAR", "1", "S1"), row("ACID", "2", "A1")}, "ann");
  });
  std::thread tb([&] {
    out_b = record(*b, lot, {row("SUGAR", "3", "S2"), row("MINT", "4", "M1")}, "bob");
  });
  ta.join();
  tb.join();
  EXPECT_TRUE(out_a.saved);
  EXPECT_TRUE(out_b.saved);
  EXPECT_EQ(recorded_entries(c(), lot).size(), 4u);
}

// Three syrup lots and a blend lot sharing supplier lots of sugar, one lot of another
// year, and an acid lot whose name holds LIKE's wildcards.
class Traces : public IngredientLots {
 protected:
  void SetUp() override {
    IngredientLots::SetUp();
    l1 = save_lot("syrup", "1", "LEMON");
    l2 = save_lot("syrup", "2", "ORANGE");
    l3 = save_lot("syrup", "3", "LEMON");
    bl = save_lot("blend", "1", "ELDER BLEND");
    ASSERT_TRUE(record(c(), l1, {row("SUGAR", "100", "S24-01"), row("ACID", "1.5", "A_1%")}).saved);
    ASSERT_TRUE(record(c(), l2, {row("SUGAR", "80", "S24-01"), row("ACID", "2", "A21")}).saved);
    ASSERT_TRUE(record(c(), l3, {row("SUGAR", "60", "S24-02"), row("SUGAR", "5", "S24-01")}).saved);
    ASSERT_TRUE(
        record(c(), bl, {row("SUGAR", "12.25", "S24-01"), row("MINT", "3", "S24-01")}).saved);
    c().execute("UPDATE reports SET real_bottles = '990' WHERE syrup_lot = '002'");
  }
  static QStringList lots(const TraceResult& r) {
    QStringList out;
    for (const TraceRow& t : r.rows) out << t.kind + " " + t.lot.batch + " " + t.supplier_lot;
    return out;
  }
  ProductionLot l1, l2, l3, bl;
};

TEST_F(Traces, ForwardGivesEveryLotThatUsedTheSupplierLotWithTotals) {
  const TraceResult exact = trace_forward(c(), {"SUGAR", "S24-01", false});
  EXPECT_EQ(lots(exact), (QStringList{"Blend 001 S24-01", "Syrup 001 S24-01", "Syrup 002 S24-01",
                                      "Syrup 003 S24-01"}));
  EXPECT_EQ(exact.totals, (std::vector<TraceTotal>{{"S24-01", 197.25}}));
  const TraceRow& orange = exact.rows[2];
  EXPECT_EQ(orange.recipe, "ORANGE");
  EXPECT_EQ(orange.saved_on, "2026-03-07");
  EXPECT_EQ(orange.size, "330");
  EXPECT_EQ(orange.planned_bottles, "1000");
  EXPECT_EQ(orange.filled_bottles, "990");
  EXPECT_EQ(exact.rows[0].size, "None");
  EXPECT_EQ(exact.rows[0].filled_bottles, "");

  const TraceResult prefix = trace_forward(c(), {"SUGAR", "S24-", true});
  EXPECT_EQ(prefix.rows.size(), 5u);
  EXPECT_EQ(prefix.totals, (std::vector<TraceTotal>{{"S24-01", 197.25}, {"S24-02", 60}}));
  EXPECT_EQ(trace_table(prefix, comma()).total_lines,
            (QStringList{"Total of supplier lot S24-01: 197,25 kg",
                         "Total of supplier lot S24-02: 60 kg"}));

  // "_" and "%" typed are the characters themselves, not wildcards.
  EXPECT_EQ(lots(trace_forward(c(), {"ACID", "A_", true})), QStringList{"Syrup 001 A_1%"});
  EXPECT_TRUE(trace_forward(c(), {"ACID", "A%", true}).rows.empty());
  EXPECT_TRUE(trace_forward(c(), {"MINT", "S24-02", false}).rows.empty());
  EXPECT_TRUE(forward_trace_refusal({"SUGAR", " ", true}).has_value());
  EXPECT_TRUE(forward_trace_refusal({"", "S", true}).has_value());
}

// A rename carries into the recorded lots in its transaction and is logged; a trace by the
// new name finds them, and what a workstation still records under the old name, marked.
TEST_F(Traces, ARenamedIngredientIsTracedByItsNewNameWithTheEarlierEntriesMarked) {
  c().execute(
      "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
      "VALUES ('SUGAR', '', '0', '', '', '')");
  ASSERT_EQ(rename_ingredient(c(), "SUGAR", {"CANE SUGAR", "", "0", "", "", ""}, {"ann", kNow}),
            IngredientWrite::Done);
  const ResultSet log =
      c().select("SELECT old_name, new_name, renamed_by, renamed_on FROM ingredient_renames");
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ((QStringList{log.value(0, 0), log.value(0, 1), log.value(0, 2), log.value(0, 3)}),
            (QStringList{"SUGAR", "CANE SUGAR", "ann", "2026-03-07 14:05:09"}));
  EXPECT_TRUE(
      first_column(c(), "SELECT id FROM lot_ingredients WHERE ingredient = 'SUGAR'").isEmpty());
  // A workstation whose list still had the old name records under it.
  const ProductionLot l4 = save_lot("syrup", "4", "LEMON");
  ASSERT_TRUE(record(c(), l4, {row("SUGAR", "7", "S24-01")}).saved);
  const ProductionLot l5 = save_lot("syrup", "5", "LEMON");
  ASSERT_TRUE(record(c(), l5, {row("CANE SUGAR", "1", "S24-01")}).saved);

  const TraceResult r = trace_forward(c(), {"CANE SUGAR", "S24-01", false});
  EXPECT_EQ(lots(r), (QStringList{"Blend 001 S24-01", "Syrup 001 S24-01", "Syrup 002 S24-01",
                                  "Syrup 003 S24-01", "Syrup 004 S24-01", "Syrup 005 S24-01"}));
  EXPECT_EQ(r.totals, (std::vector<TraceTotal>{{"S24-01", 205.25}}));
  QStringList marks;
  for (const QStringList& cells : trace_table(r, point()).cells) marks << cells.last();
  EXPECT_EQ(marks, (QStringList{"recorded as SUGAR", "recorded as SUGAR", "recorded as SUGAR",
                                "recorded as SUGAR", "recorded as SUGAR", ""}));
  const TraceResult back = trace_backward(c(), l1);
  EXPECT_EQ(back.rows[1].ingredient, "CANE SUGAR");
  EXPECT_EQ(back.rows[1].recorded_as, "SUGAR");
  EXPECT_EQ(back.rows[0].recorded_as, "");  // ACID was never renamed

  // Renamed back, the name it was recorded under is the one traced: nothing to mark, and
  // the log's chain ends.
  ASSERT_EQ(rename_ingredient(c(), "CANE SUGAR", {"SUGAR", "", "0", "", "", ""}, {"bob", kNow}),
            IngredientWrite::Done);
  EXPECT_EQ(earlier_ingredient_names(c(), "SUGAR"), QStringList{"CANE SUGAR"});
  const TraceResult again = trace_forward(c(), {"SUGAR", "S24-01", false});
  EXPECT_EQ(again.rows.size(), 6u);
  EXPECT_EQ(again.rows[5].recorded_as, "CANE SUGAR");
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(again.rows[i].recorded_as, "") << i;
}

TEST_F(Traces, BackwardGivesEveryIngredientOfTheLotWithItsSupplierLots) {
  const TraceResult r = trace_backward(c(), l3);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].supplier_lot, "S24-01");
  EXPECT_EQ(r.rows[1].supplier_lot, "S24-02");
  EXPECT_EQ(r.totals, (std::vector<TraceTotal>{{"SUGAR", 65}}));
  EXPECT_EQ(r.rows[0].recipe, "LEMON");
  EXPECT_TRUE(trace_backward(c(), production_lot("syrup", "2025", "3")).rows.empty());
}

TEST_F(Traces, TheRecallReportShowsTheTableEscapedAndTheSheetHoldsTheSameRows) {
  c().execute("UPDATE batches_syrup SET product = '<b>LEMON & LIME</b>' WHERE batch = 1");
  const ForwardTrace q{"SUGAR", "S24-01", false};
  const RecallReport report{forward_question(q), trace_table(trace_forward(c(), q), point()), "ann",
                            kNow};
  const QString html = recall_report_html(report, point());
  EXPECT_TRUE(html.contains("&lt;b&gt;LEMON &amp; LIME&lt;/b&gt;"));
  EXPECT_FALSE(html.contains("<b>LEMON"));
  EXPECT_TRUE(html.contains("Forward trace: ingredient SUGAR, supplier lot S24-01"));
  EXPECT_TRUE(html.contains("Total of supplier lot S24-01: 197.25 kg"));

  std::map<std::pair<int, int>, QString> cells;
  auto at = [&](int r, int col) { return cells[std::make_pair(r, col)]; };
  for (const ExportStep& step : recall_report_export_plan(report, point()))
    if (const auto* w = std::get_if<WriteText>(&step))
      cells[std::make_pair(w->row, w->column)] = w->text;
  for (size_t r = 0; r < report.table.cells.size(); ++r)
    for (int col = 0; col < report.table.cells[r].size(); ++col)
      EXPECT_EQ(at(int(r) + 5, col + 1), report.table.cells[r][col]);
  EXPECT_EQ(at(4, 1), "Kind");
  EXPECT_EQ(at(10, 1), "Total of supplier lot S24-01: 197.25 kg");
}

// Both traces read their rows through their keys in the order they return them: no scan of
// the table, no sort, no temporary table, one key look-up per lot table and for the
// correction check.
TEST_F(IngredientLots, BothTraceStatementsUseTheirIndexesAndSortNothing) {
  Connection& k = c();
  k.execute(
      "INSERT INTO batches_syrup (year, batch, date, product, size, time) "
      "SELECT '2026', seq, '2026-01-01', 'LEMON', '330', '10:00:00' FROM seq_1_to_500");
  k.execute(
      "INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, kg, "
      "recorded_by, recorded_on) SELECT 'syrup', '2026', l.seq, CONCAT('INGREDIENT ', i.seq), "
      "CONCAT('L', i.seq, '-', l.seq DIV 10), '1', 'x', '' FROM seq_1_to_500 l, seq_1_to_20 i");
  k.execute(
      "INSERT INTO reports (filling_date, syrup_lot, planned_bottles, real_bottles, "
      "planned_litres, real_litres, syrup_name, year) SELECT '0000-00-00', LPAD(seq, 3, '0'), "
      "'1000', '0', '1', '0', 'LEMON', '2026' FROM seq_1_to_500");
  k.execute("ANALYZE TABLE lot_ingredients, batches_syrup, reports");
  const struct {
    QString statement;
    Params params;
    QString key;
  } cases[] = {
      {forward_trace_statement(false), forward_trace_params({"INGREDIENT 7", "L7-12", false}),
       "forward"},
      {forward_trace_statement(true), forward_trace_params({"INGREDIENT 7", "L7-1", true}),
       "forward"},
      {backward_trace_statement(), backward_trace_params(production_lot("syrup", "2026", "42")),
       "backward"},
  };
  for (const auto& t : cases) {
    const ResultSet plan = k.select("EXPLAIN " + t.statement, t.params);
    const std::string what = t.statement.left(40).toStdString() + " " + t.key.toStdString();
    ASSERT_GE(plan.size(), 12) << what;
    EXPECT_EQ(plan.value(0, "table"), "li") << what;
    EXPECT_EQ(plan.value(0, "key"), t.key) << what;
    for (int i = 0; i < plan.size(); ++i) {
      EXPECT_NE(plan.value(i, "type"), "ALL") << what << " row " << i;
      EXPECT_NE(plan.value(i, "key"), "") << what << " row " << i;
      EXPECT_FALSE(plan.value(i, "Extra").contains("filesort")) << what;
      EXPECT_FALSE(plan.value(i, "Extra").contains("temporary")) << what;
    }
  }
  EXPECT_EQ(trace_forward(k, {"INGREDIENT 7", "L7-12", false}).rows.size(), 10u);
}

}  // namespace
