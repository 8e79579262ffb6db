#include "calculator/lot_numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "common/errors.h"
#include "test_database.h"
#include "test_recipes.h"

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

class Lots : public ::testing::Test {
 protected:
  void SetUp() override { db = std::make_unique<TestDatabase>(); }

  Connection& c() { return db->connection(); }

  LotSave syrup_lot(const QString& b_num) {
    LotSave s;
    s.lot_category = "syrup";
    s.b_num = b_num;
    s.recipe_name = "LEMON";
    s.bottles = "1000";
    s.size = "330";
    s.recipe_id = "42";
    s.batch_litres = 44.3307757885763;
    s.rounding_pattern = "0.000";
    s.now = kNow;
    s.regional = point();
    return s;
  }

  int count(const QString& table) {
    return c().select("SELECT COUNT(*) AS n FROM " + table).value(0, "n").toInt();
  }

  std::unique_ptr<TestDatabase> db;
};

TEST_F(Lots, NextNumberCountsPerYearAndCategory) {
  EXPECT_EQ(lot_year(kNow), "2026");
  EXPECT_EQ(next_lot_number(c(), "syrup", "2026"), 1);
  EXPECT_EQ(generate_lot_number(c(), "syrup", "2026"), "001");

  ASSERT_TRUE(save_lot_number(c(), syrup_lot("99")).saved);
  EXPECT_EQ(generate_lot_number(c(), "syrup", "2026"), "100");
  ASSERT_TRUE(save_lot_number(c(), syrup_lot("999")).saved);
  EXPECT_EQ(generate_lot_number(c(), "syrup", "2026"), "1000");

  EXPECT_EQ(generate_lot_number(c(), "syrup", "2027"), "001");
  EXPECT_EQ(generate_lot_number(c(), "blend", "2026"), "001");
  EXPECT_THROW(next_lot_number(c(), "syrup; DROP TABLE reports", "2026"), AppError);
}

TEST_F(Lots, OkStepFillsAnEmptyLotAndRefusesOneAboveTheNextFree) {
  const LotCheck empty = check_lot_for_ok(c(), "infusion", "2026", "");
  EXPECT_TRUE(empty.ok());
  EXPECT_EQ(empty.fill_b_num, "001");

  const LotCheck above = check_lot_for_ok(c(), "infusion", "2026", "5");
  ASSERT_FALSE(above.ok());
  EXPECT_EQ(lines(*above.refusal),
            QStringList({"Next lot number should be:", "001", "Please try again."}));
  EXPECT_TRUE(above.refusal->close_ok);
  EXPECT_FALSE(above.fill_b_num);

  EXPECT_TRUE(check_lot_for_ok(c(), "infusion", "2026", "1").ok());
  EXPECT_TRUE(check_lot_for_ok(12, "3").ok());  // an older number may be typed again
  EXPECT_FALSE(check_lot_for_ok(12, "3").fill_b_num);
  EXPECT_THROW(check_lot_for_ok(c(), "infusion", "2026", "5a"), InputError);
}

TEST_F(Lots, SyrupSaveWritesLotRowAndReportLinePadded) {
  const LotSaveOutcome out = save_lot_number(c(), syrup_lot("5"));
  ASSERT_TRUE(out.saved);
  EXPECT_EQ(lines(out.message),
            QStringList({"Lot number below has been saved to database.", "005", "Thank You."}));
  EXPECT_TRUE(out.message.continue_ok);
  EXPECT_FALSE(out.message.close_ok);

  const ResultSet lot = c().select("SELECT * FROM batches_syrup");
  ASSERT_EQ(lot.size(), 1);
  const std::pair<const char*, const char*> lot_values[] = {{"year", "2026"},
                                                            {"batch", "005"},
                                                            {"date", "2026-03-07"},
                                                            {"product", "LEMON"},
                                                            {"size", "330"},
                                                            {"time", "14:05:09"},
                                                            {"planned_bottles", "1000"},
                                                            {"real_bottles", "0"},
                                                            {"real_litres", "0"},
                                                            {"planned_litres", "44.331"},
                                                            {"recipe_id", "42"}};
  for (const auto& [column, value] : lot_values) EXPECT_EQ(lot.value(0, column), value) << column;

  const ResultSet report = c().select("SELECT * FROM reports");
  ASSERT_EQ(report.size(), 1);
  const std::pair<const char*, const char*> report_values[] = {
      {"filling_date", "0000-00-00"}, {"syrup_lot", "005"},
      {"planned_bottles", "1000"},    {"real_bottles", "0"},
      {"planned_litres", "44.33"},    {"real_litres", "0"},
      {"syrup_name", "LEMON"},        {"year", "2026"}};
  for (const auto& [column, value] : report_values)
    EXPECT_EQ(report.value(0, column), value) << column;
}

TEST_F(Lots, OtherCategoriesWriteNoneAndNoReportLine) {
  LotSave s = syrup_lot("7");
  s.lot_category = "fruit";
  ASSERT_TRUE(save_lot_number(c(), s).saved);
  const ResultSet lot = c().select("SELECT * FROM batches_fruit");
  ASSERT_EQ(lot.size(), 1);
  EXPECT_EQ(lot.value(0, "batch"), "007");
  EXPECT_EQ(lot.value(0, "size"), "None");
  EXPECT_EQ(lot.value(0, "product"), "LEMON");
  EXPECT_EQ(count("reports"), 0);
  EXPECT_EQ(count("batches_syrup"), 0);
}

TEST_F(Lots, ADuplicateIsRefusedAndNothingWritten) {
  ASSERT_TRUE(save_lot_number(c(), syrup_lot("5")).saved);
  for (const char* again : {"5", "005", "0005"}) {
    const LotSaveOutcome out = save_lot_number(c(), syrup_lot(again));
    EXPECT_FALSE(out.saved) << again;
    EXPECT_EQ(
        lines(out.message),
        QStringList({"The specified Lot number is already in the database.", "005",
                     "Lot numbers cannot be overwritten. Please enter a different Lot number."}));
    EXPECT_TRUE(out.message.close_ok);
    EXPECT_FALSE(out.message.continue_ok);
    EXPECT_EQ(out.message.action_code, QString());
  }
  EXPECT_EQ(count("batches_syrup"), 1);
  EXPECT_EQ(count("reports"), 1);

  LotSave next_year = syrup_lot("5");
  next_year.now = kNow.addYears(1);
  EXPECT_TRUE(save_lot_number(c(), next_year).saved);
  LotSave other_category = syrup_lot("5");
  other_category.lot_category = "blend";
  EXPECT_TRUE(save_lot_number(c(), other_category).saved);
}

TEST_F(Lots, ALotNumberThatIsNoNumberWritesNothing) {
  for (const char* bad : {"", "abc", "5.0", "-3"})
    EXPECT_THROW(save_lot_number(c(), syrup_lot(bad)), InputError) << bad;
  EXPECT_EQ(count("batches_syrup"), 0);
  EXPECT_EQ(count("reports"), 0);
}

TEST_F(Lots, TwoWorkstationsSavingTheSameLotLeaveOneRow) {
  std::unique_ptr<Connection> other = db->open_another();
  const LotSave mine = syrup_lot("1");
  LotSave theirs = syrup_lot("1");
  theirs.recipe_name = "ORANGE";

  // Both pass the check before either has written.
  EXPECT_FALSE(duplicate_lot(c(), mine));
  EXPECT_FALSE(duplicate_lot(*other, theirs));
  ASSERT_TRUE(insert_lot(c(), mine).saved);
  const LotSaveOutcome late = insert_lot(*other, theirs);

  EXPECT_FALSE(late.saved);
  EXPECT_EQ(late.message.line1, "The specified Lot number is already in the database.");
  EXPECT_EQ(late.message.line2, "001");
  EXPECT_TRUE(late.message.line3.contains("Another workstation"));
  EXPECT_TRUE(late.message.close_ok);
  const ResultSet lots = c().select("SELECT * FROM batches_syrup");
  ASSERT_EQ(lots.size(), 1);
  EXPECT_EQ(lots.value(0, "product"), "LEMON");
  // The loser's report line went back with its lot row.
  const ResultSet reports = c().select("SELECT * FROM reports");
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports.value(0, "syrup_name"), "LEMON");

  // The losing workstation's link is still usable.
  EXPECT_TRUE(save_lot_number(*other, syrup_lot("2")).saved);
}

TEST_F(Lots, AFailedLotRowTakesTheReportLineWithIt) {
  LotSave s = syrup_lot("3");
  s.recipe_id = QString(400, '9');  // too long for its column: the second insert fails
  EXPECT_THROW(save_lot_number(c(), s), AppError);
  EXPECT_EQ(count("reports"), 0);
  EXPECT_EQ(count("batches_syrup"), 0);
  EXPECT_TRUE(save_lot_number(c(), syrup_lot("3")).saved);
}

// Another session holds what the save needs: the lot table locked for writing, or its own
// uncommitted row of the same lot. The save gives up within the lock wait, says the
// database is busy, and writes nothing.
struct HeldLock {
  const char* name;
  std::function<void(Connection& holder, const LotSave& lot)> hold;
};

class LotsWaitingOnALock : public Lots, public ::testing::WithParamInterface<HeldLock> {};

TEST_P(LotsWaitingOnALock, GiveUpBusyAndWriteNothing) {
  ConnectionSettings quick = db->settings();
  quick.lock_wait_timeout_s = 1;
  Connection mine(quick);
  auto holder = db->open_another();
  const LotSave lot = syrup_lot("5");
  GetParam().hold(*holder, lot);
  const auto start = std::chrono::steady_clock::now();
  try {
    save_lot_number(mine, lot);
    FAIL() << "no error";
  } catch (const DatabaseBusy& e) {
    EXPECT_TRUE(e.message().startsWith("The database is busy")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("try again"));
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
  holder.reset();  // its lock and its uncommitted row go with it
  EXPECT_EQ(count("batches_syrup"), 0);
  EXPECT_EQ(count("reports"), 0);
  EXPECT_TRUE(save_lot_number(mine, lot).saved);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LotsWaitingOnALock,
    ::testing::Values(
        HeldLock{
            "lot_table_locked_for_writing",
            [](Connection& h, const LotSave&) { h.execute("LOCK TABLES batches_syrup WRITE"); }},
        HeldLock{"same_lot_inserted_uncommitted",
                 [](Connection& h, const LotSave& lot) {
                   h.begin();
                   h.execute(
                       "INSERT INTO batches_syrup (year, batch, date, product, size, time, "
                       "planned_bottles, real_bottles, real_litres, planned_litres, recipe_id) "
                       "VALUES (:Y, :B, '', 'THEIRS', '', '', '', '', '', '', '')",
                       {{"Y", lot_year(lot.now)}, {"B", lot.b_num}});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
