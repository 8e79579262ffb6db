#include "store/lot_quality.h"

#include <gtest/gtest.h>

#include <memory>

#include "calculator/lot_numbers.h"
#include "common/formats.h"
#include "test_database.h"
#include "test_recipes.h"

namespace {

const QDateTime kNow(QDate(2027, 1, 3), QTime(10, 0, 0));

class LotQualityStore : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>();
    RecipeRecord r = example_recipe("COLA", "Bottling", "syrup", "60", "10", {{"SUGAR", "100"}});
    r.syrup_brix_var = "0.5";
    r.syrup_ph = "3.2";
    r.syrup_ph_var = "0.2";
    r.final_brix_var = "0.3";
    r.version = "2";
    insert_recipe(c(), r);
    c().execute("UPDATE recipes SET co2_volumes = '3,5', co2_volumes_var = '0,2'");
  }
  Connection& c() { return db->connection(); }

  QualityLot save_lot(const QString& number, const QString& folder = "examples",
                      const QString& recipe = "COLA") {
    LotSave s;
    s.lot_category = "syrup";
    s.b_num = number;
    s.recipe_name = recipe;
    s.folder = folder;
    s.bottles = "1000";
    s.size = "330";
    s.recipe_id = "1";
    s.batch_litres = 100;
    s.rounding_pattern = "0.00";
    s.now = kNow;
    s.regional = point();
    EXPECT_TRUE(save_lot_number(c(), s).saved);
    return {"syrup", "2027", lot_text(number.toInt())};
  }

  QualityOutcome record(const QualityLot& lot, std::vector<ReadingInput> readings,
                        Regional regional = comma(), Connection* on = nullptr) {
    return record_readings(on ? *on : c(),
                           {lot, std::move(readings), "refractometer R2", "ann", kNow, regional});
  }

  static std::vector<ReadingInput> all_four(const QString& syrup_brix = "60,2") {
    return {{"syrup", "brix", syrup_brix, {}, {}, {}},
            {"syrup", "ph", "3,25", {}, {}, {}},
            {"final", "brix", "10,1", {}, {}, {}},
            {"final", "co2", {}, "2", "10", {}}};
  }

  int count(const QString& table) {
    return c().select("SELECT COUNT(*) AS n FROM " + table).value(0, "n").toInt();
  }

  std::unique_ptr<TestDatabase> db;
};

TEST_F(LotQualityStore, ASavedLotRecordsItsVersionAndIsHeldUntilItsReadingsAreIn) {
  const QualityLot lot = save_lot("7");
  const auto q = lot_quality(c(), lot, point());
  ASSERT_TRUE(q);
  EXPECT_EQ(q->version.version_source, kVersionSaved);
  EXPECT_EQ(q->version.recipe_version, "2");
  EXPECT_EQ(q->version.made_on, "2027-01-03 10:00:00");
  EXPECT_EQ(q->version.limits.co2_volumes, "3,5");
  EXPECT_EQ(q->verdict.state, LotState::held);
  EXPECT_EQ(
      q->verdict.note.toStdString(),
      "Syrup Brix no reading; Syrup pH no reading; Final Brix no reading; CO2 volumes no reading");
  EXPECT_EQ(lot_hold(c(), lot, point()).value_or(""), q->verdict.note);
  EXPECT_FALSE(lot_quality(c(), {"syrup", "2027", "008"}, point()));  // never saved
}

TEST_F(LotQualityStore, ReadingsInLimitsClearTheHoldAndOneOutPutsItBack) {
  const QualityLot lot = save_lot("7");
  const QualityOutcome in = record(lot, all_four());
  ASSERT_TRUE(in.saved) << in.message.line2.toStdString();
  EXPECT_EQ(in.quality->verdict.state, LotState::in_limits);
  EXPECT_FALSE(lot_hold(c(), lot, point()));
  const ResultSet co2 = c().select(
      "SELECT value, pressure_bar, temperature_c, instrument, measured_by, measured_on FROM "
      "lot_readings WHERE measure = 'co2'");
  EXPECT_EQ(co2.value(0, "value"), "3.577");
  EXPECT_EQ(co2.value(0, "pressure_bar"), "2.000");
  EXPECT_EQ(co2.value(0, "temperature_c"), "10.00");
  EXPECT_EQ(co2.value(0, "instrument"), "refractometer R2");
  EXPECT_EQ(co2.value(0, "measured_on"), "2027-01-03 10:00:00");
  EXPECT_EQ(c().select("SELECT status FROM lot_quality").value(0, "status"), "in limits");

  const QualityOutcome out = record(lot, {{"syrup", "ph", "3,45", {}, {}, {}}});
  ASSERT_TRUE(out.saved);
  EXPECT_EQ(out.quality->verdict.state, LotState::held);
  EXPECT_EQ(lot_hold(c(), lot, comma()).value_or("").toStdString(),
            "Syrup pH 3,45 out: 0,05 above 3,4 (3,2 ± 0,2)");
  ASSERT_EQ(held_lots(c()).size(), 1u);
  EXPECT_EQ(held_lots(c())[0].lot, lot);
}

TEST_F(LotQualityStore, ARefusedReadingNamesItsFieldAndWritesNothing) {
  const QualityLot lot = save_lot("7");
  struct Case {
    std::vector<ReadingInput> readings;
    const char* line2;
  };
  const Case cases[] = {
      {all_four("60.2"), "Syrup Brix: '60.2' is not a number"},
      {all_four("90"), "Syrup Brix: 90 is outside what the instrument can read (0 to 85)"},
      {{{"syrup", "ph", "15", {}, {}, {}}},
       "Syrup pH: 15 is outside what the instrument can read (0 to 14)"},
      {{{"final", "co2", {}, "2", "", {}}}, "CO2 volumes temperature (°C): a value is required"},
  };
  for (const Case& k : cases) {
    const QualityOutcome o = record(lot, k.readings);
    EXPECT_FALSE(o.saved);
    EXPECT_EQ(o.message.line2.toStdString(), k.line2);
  }
  EXPECT_EQ(count("lot_readings"), 0);
}

TEST_F(LotQualityStore, ACorrectionReplacesItsReadingOnceAndIsKeptBesideIt) {
  const QualityLot lot = save_lot("7");
  ASSERT_TRUE(record(lot, all_four("61")).saved);  // a typo: out of limits
  const QString typo = c().select(
                              "SELECT id FROM lot_readings WHERE stage = 'syrup' AND "
                              "measure = 'brix'")
                           .value(0, "id");
  const QualityOutcome fixed = record(lot, {{"syrup", "brix", "60,1", {}, {}, typo}});
  ASSERT_TRUE(fixed.saved);
  EXPECT_EQ(fixed.quality->verdict.state, LotState::in_limits);
  EXPECT_EQ(count("lot_readings"), 5);
  // The same reading corrected again from another workstation meets the key.
  std::unique_ptr<Connection> other = db->open_another();
  const QualityOutcome twice =
      record(lot, {{"syrup", "brix", "60,3", {}, {}, typo}}, comma(), other.get());
  EXPECT_FALSE(twice.saved);
  EXPECT_EQ(twice.message.line1.toStdString(),
            "Syrup Brix: that reading was corrected a moment ago by another workstation:");
  // A correction must be of the same lot's reading of the same measure.
  EXPECT_FALSE(record(lot, {{"syrup", "ph", "3,2", {}, {}, typo}}).saved);
  EXPECT_EQ(count("lot_readings"), 5);
}

TEST_F(LotQualityStore, AnOlderLotIsJudgedByTheVersionSavedBeforeIt) {
  // Version 1 (syrup Brix 58 ± 0.5) in the history before the lot; version 2 (60) after it.
  RecipeRecord v1 = example_recipe("COLA", "Bottling", "syrup", "58", "10", {{"SUGAR", "100"}});
  v1.syrup_brix_var = "0.5";
  v1.version = "1";
  v1.saved_on = "01/06/2026 @ 09:00:00";
  RecipeRecord v2 = v1;
  v2.syrup_brix = "60";
  v2.version = "2";
  v2.saved_on = "01/09/2026 @ 09:00:00";
  for (const RecipeRecord& r : {v1, v2}) {
    Params p = r.to_params();
    QStringList names, values;
    for (const auto& [name, value] : p) names << name, values << ":" + name;
    c().execute("INSERT INTO history (" + names.join(",") + ") VALUES (" + values.join(",") + ")",
                p);
  }
  c().execute(
      "INSERT INTO batches_syrup (year, batch, date, product, size, time) VALUES "
      "('2026', 5, '2026-07-15', 'COLA', '330', '08:00:00')");
  const QualityLot lot{"syrup", "2026", "005"};
  const auto before = lot_quality(c(), lot, point());
  ASSERT_TRUE(before);
  EXPECT_EQ(before->version.version_source, kVersionHistory);
  EXPECT_EQ(before->version.recipe_version, "1");
  EXPECT_TRUE(before->version.source_text().contains("taken from the recipe history"));
  EXPECT_EQ(count("lot_quality"), 0);  // looking writes nothing

  const QualityOutcome o =
      record(lot, {{"syrup", "brix", "58,2", {}, {}, {}}, {"final", "brix", "10", {}, {}, {}}});
  ASSERT_TRUE(o.saved) << o.message.line1.toStdString();
  EXPECT_EQ(o.quality->verdict.state, LotState::in_limits);  // 58.2 is out for version 2
  EXPECT_EQ(c().select("SELECT recipe_version, version_source, syrup_brix FROM lot_quality")
                .value(0, "syrup_brix"),
            "58");
}

TEST_F(LotQualityStore, AReleaseIsRefusedToNpdAndStoredForTechnicalWithItsReason) {
  const QualityLot lot = save_lot("7");
  ASSERT_TRUE(record(lot, all_four("61")).saved);
  ReleaseInput r{lot,  "NPD",  "sold as seconds", kReleaseOnDeviation, "DEV-2027-3", "nina",
                 kNow, point()};
  const QualityOutcome npd = release_lot(c(), r);
  EXPECT_FALSE(npd.saved);
  EXPECT_EQ(npd.message.line2, "Releasing a held lot needs the Administrator or Technical level.");
  EXPECT_EQ(count("lot_releases"), 0);

  r.level_caption = "Technical";
  r.released_by = "tess";
  const QualityOutcome tech = release_lot(c(), r);
  ASSERT_TRUE(tech.saved) << tech.message.line2.toStdString();
  EXPECT_EQ(tech.quality->verdict.state, LotState::released);
  const ResultSet stored = c().select("SELECT * FROM lot_releases");
  EXPECT_EQ(stored.value(0, "reason"), "sold as seconds");
  EXPECT_EQ(stored.value(0, "deviation"), "DEV-2027-3");
  EXPECT_EQ(stored.value(0, "released_by"), "tess");
  EXPECT_EQ(stored.value(0, "covers_reading"), "4");
  EXPECT_FALSE(lot_hold(c(), lot, point()));
  EXPECT_TRUE(held_lots(c()).empty());
  // Released already: a second release of the same state is refused, nothing overwritten.
  EXPECT_FALSE(release_lot(c(), r).saved);
  EXPECT_EQ(count("lot_releases"), 1);
}

TEST_F(LotQualityStore, TheChartReadsTheLastLotsOldestFirstWithoutReplacedReadings) {
  for (const char* n : {"1", "2", "3"}) save_lot(n);
  c().execute("UPDATE lot_quality SET made_on = CONCAT('2027-01-0', batch + 0, ' 10:00:00')");
  ASSERT_TRUE(record({"syrup", "2027", "001"}, {{"syrup", "brix", "61", {}, {}, {}}}).saved);
  const QString typo = c().select("SELECT MAX(id) AS id FROM lot_readings").value(0, "id");
  ASSERT_TRUE(record({"syrup", "2027", "001"}, {{"syrup", "brix", "60", {}, {}, typo}}).saved);
  ASSERT_TRUE(record({"syrup", "2027", "003"}, {{"syrup", "brix", "59,8", {}, {}, {}}}).saved);
  const std::vector<ChartLot> last_two = chart_lots(c(), "COLA", 2);
  ASSERT_EQ(last_two.size(), 2u);
  EXPECT_EQ(last_two[0].lot.batch, "002");
  EXPECT_TRUE(last_two[0].readings.empty());
  EXPECT_EQ(last_two[1].readings.at(0).value, "59.800");
  const std::vector<ChartLot> all = chart_lots(c(), "COLA");
  ASSERT_EQ(all.size(), 3u);
  ASSERT_EQ(all[0].readings.size(), 1u);  // the typo is left out
  EXPECT_EQ(all[0].readings[0].value, "60.000");
  EXPECT_EQ(all[0].limits.syrup_brix, "60");
}

TEST_F(LotQualityStore, TheStatusChartAndHeldListStatementsReadKeys) {
  // Enough lots that the plan is the one a plant gets (an empty table is read whole).
  c().execute(
      "INSERT INTO lot_quality (lot_category, year, batch, recipe, made_on, status) "
      "SELECT 'syrup', '2026', seq, IF(seq % 10 = 0, 'COLA', CONCAT('R', seq % 50)), "
      "CONCAT('2026-01-01 ', seq), IF(seq % 97 = 0, 'held', 'in limits') FROM seq_1_to_3000");
  c().execute(
      "INSERT INTO lot_readings (lot_category, year, batch, stage, measure, value) "
      "SELECT 'syrup', '2026', seq DIV 3 + 1, 'syrup', 'brix', 60 FROM seq_0_to_8999");
  c().execute("ANALYZE TABLE lot_quality, lot_readings");
  const std::pair<QString, Params> statements[] = {
      {lot_readings_statement(), {{"KIND", "syrup"}, {"YEAR", "2027"}, {"LOT", "001"}}},
      {held_lots_statement().arg(1000), {}},
      {chart_lots_statement().arg(500), {{"RECIPE", "COLA"}}},
  };
  for (const auto& [statement, params] : statements) {
    const ResultSet plan = c().select("EXPLAIN " + statement, params);
    for (int i = 0; i < plan.size(); ++i) {
      const QString table = plan.value(i, "table");
      if (table.startsWith("<derived")) continue;
      EXPECT_NE(plan.value(i, "type"), "ALL")
          << statement.toStdString() << " on " << table.toStdString();
      EXPECT_FALSE(plan.value(i, "key").isEmpty())
          << statement.toStdString() << " on " << table.toStdString();
    }
  }
}

TEST_F(LotQualityStore, ALotIsStillSavedOnADatabaseWithoutTheQualityTables) {
  c().execute("DROP TABLE lot_quality");
  save_lot("9");
  EXPECT_EQ(count("batches_syrup"), 1);
}

}  // namespace
