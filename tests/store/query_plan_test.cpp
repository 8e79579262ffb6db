#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>

#include "recipes/recipe_history.h"
#include "recipes/recipe_list.h"
#include "store/connection.h"
#include "test_database.h"

namespace {

std::map<QString, long long> session_counters(Connection& c) {
  std::map<QString, long long> values;
  const ResultSet r = c.select("SHOW SESSION STATUS");
  for (int i = 0; i < r.size(); ++i) values[r.value(i, 0)] = r.value(i, 1).toLongLong();
  return values;
}

// The session counters' change over one step, less what reading them costs.
std::map<QString, long long> server_work(Connection& c, const std::function<void()>& step) {
  const auto a = session_counters(c);
  const auto b = session_counters(c);
  step();
  const auto after = session_counters(c);
  std::map<QString, long long> work;
  for (const auto& [name, value] : after)
    work[name] = value - b.at(name) - (b.at(name) - a.at(name));
  return work;
}

// The server's plan for every statement that lists or looks up, on tables large enough
// for the optimizer to prefer an index where one serves: each is read through an index,
// and the lists the program runs all day sort nothing and need no temporary table.
class QueryPlans : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db = new TestDatabase(true);
    Connection& c = db->connection();
    Transaction t(c);
    RecipeRecord r;
    r.type = "Bottling";
    r.lot_category = "syrup";
    for (int i = 0; i < 3000; ++i) {
      r.folder = QString("folder %1").arg(i % 30);
      r.name = QString("RECIPE %1").arg(i, 4, 10, QChar('0'));
      r.saved_on = QString("01/02/2024 @ 08:%1:%2").arg(i / 60 % 60).arg(i % 60);
      r.version = "1";
      insert_recipe(c, r);
      if (i % 3 == 0)
        c.execute("INSERT INTO history (folder, name, version, saved_on) VALUES (:F, :N, '1', :S)",
                  {{"F", r.folder}, {"N", r.name}, {"S", r.saved_on}});
      if (i % 10 == 0)
        c.execute(
            "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
            "VALUES (:N, '', '', '', '', '')",
            {{"N", QString("INGREDIENT %1").arg(i)}});
    }
    t.commit();
    for (const char* table : {"recipes", "history", "ingredients"})
      c.execute(QString("ANALYZE TABLE ") + table);
  }
  static void TearDownTestSuite() { delete db; }
  static TestDatabase* db;
};
TestDatabase* QueryPlans::db = nullptr;

TEST_F(QueryPlans, ListingsAndLookUpsUseAnIndexAndTheCommonOnesSortNothing) {
  const struct {
    QString statement;
    Params params;
    bool sorts_nothing;  // no filesort, no temporary table
  } cases[] = {
      {kRecipeListStatement, {{"FOLDER", "folder 7"}}, true},
      {"SELECT * FROM recipes WHERE name = :REC", {{"REC", "RECIPE 0042"}}, true},
      {"SELECT * FROM recipes WHERE name = :REC AND folder = :FOL",
       {{"REC", "RECIPE 0042"}, {"FOL", "folder 12"}},
       true},
      {"DELETE FROM recipes WHERE name = :NAM and folder = :FOL",
       {{"NAM", "RECIPE 0042"}, {"FOL", "folder 12"}},
       true},
      {"SELECT history_id, name, version, saved_on FROM history ORDER BY name, history_id",
       {},
       true},
      {"SELECT * FROM history WHERE saved_on = :SAV", {{"SAV", "01/02/2024 @ 08:0:3"}}, true},
      {"SELECT * FROM history WHERE name = :NAME", {{"NAME", "RECIPE 0042"}}, true},
      {"SELECT * FROM ingredients WHERE name = :ingr", {{"ingr", "INGREDIENT 40"}}, true},
      {"SELECT * FROM users_recipe WHERE name = :USER", {{"USER", "npd.lead"}}, true},
      {"SELECT * FROM pallet_cards WHERE product = :PRO", {{"PRO", "VARNO COLA"}}, false},
      {"SELECT name FROM bottle_sizes ORDER BY name", {}, true},
      {"SELECT name FROM ingredients ORDER BY name", {}, true},
      {"SELECT name FROM hot_infusion ORDER BY name", {}, true},
      {"SELECT name FROM water_types ORDER BY name", {}, true},
  };
  Connection& c = db->connection();
  for (const auto& k : cases) {
    const ResultSet plan = c.select("EXPLAIN " + k.statement, k.params);
    ASSERT_GE(plan.size(), 1) << k.statement.toStdString();
    for (int i = 0; i < plan.size(); ++i) {
      const QString extra = plan.value(i, "Extra");
      EXPECT_NE(plan.value(i, "key").toStdString(), "") << k.statement.toStdString();
      EXPECT_NE(plan.value(i, "type").toStdString(), "ALL") << k.statement.toStdString();
      if (k.sorts_nothing) {
        EXPECT_FALSE(extra.contains("filesort")) << k.statement.toStdString();
        EXPECT_FALSE(extra.contains("temporary")) << k.statement.toStdString();
      }
    }
  }
}

TEST_F(QueryPlans, AFolderIsReadInKeyOrderWithNoLookUpPerRow) {
  const ResultSet plan =
      db->connection().select(QString("EXPLAIN ") + kRecipeListStatement, {{"FOLDER", "folder 7"}});
  ASSERT_EQ(plan.size(), 1);
  EXPECT_EQ(plan.value(0, "key").toStdString(), "PRIMARY");
  EXPECT_EQ(plan.value(0, "type").toStdString(), "ref");
}

// What a fill of one folder costs the server does not grow with the rest of the table:
// it reads the folder's rows through the key, one read per row returned, and sorts nothing.
TEST_F(QueryPlans, AFillExaminesTheRowsItReturnsAndNoOthers) {
  Connection& c = db->connection();
  int listed = 0;
  auto work = server_work(c, [&] { listed = FillRecipeList(c, "folder 7").list.count(); });
  ASSERT_EQ(listed, 100);
  EXPECT_EQ(work["Handler_read_key"], 1);
  EXPECT_EQ(work["Handler_read_next"], 100);
  EXPECT_EQ(work["Handler_read_rnd"], 0);
  EXPECT_EQ(work["Handler_read_rnd_next"], 0);
  EXPECT_EQ(work["Sort_rows"], 0);
  EXPECT_EQ(work["Created_tmp_tables"], 0);
}

// Right after a bulk load, before the statistics are renewed, the folder list still reads
// one key entry per folder: "SELECT DISTINCT folder" read the whole key then.
TEST(FolderList, ReadsOneKeyEntryPerFolderBeforeAnyStatistics) {
  TestDatabase fresh;
  Connection& c = fresh.connection();
  const QStringList folders = {"", "Alpha", "beta", "standard", "zeta"};
  {
    Transaction t(c);
    RecipeRecord r;
    for (int i = 0; i < 5000; ++i) {
      r.folder = folders[i % folders.size()];
      r.name = QString("RECIPE %1").arg(i, 4, 10, QChar('0'));
      insert_recipe(c, r);
    }
    t.commit();
  }
  QStringList read;
  const auto work = server_work(c, [&] { read = read_recipe_folders(c); });
  EXPECT_EQ(read, folders);
  EXPECT_EQ(
      work.at("Handler_read_key") + work.at("Handler_read_first") + work.at("Handler_read_last"),
      folders.size() + 1);
  EXPECT_EQ(work.at("Handler_read_next") + work.at("Handler_read_prev"), 0);
  EXPECT_EQ(work.at("Handler_read_rnd_next"), 0);
  EXPECT_EQ(work.at("Created_tmp_tables"), 0);

  c.execute("DELETE FROM recipes");
  EXPECT_EQ(read_recipe_folders(c), QStringList{});
}

// The rows the server read for a statement, as ANALYZE reports them per table.
std::vector<std::pair<QString, QString>> analyzed(Connection& c, const QString& statement,
                                                  const Params& params = {}) {
  std::vector<std::pair<QString, QString>> out;
  const ResultSet r = c.select("ANALYZE " + statement, params);
  for (int i = 0; i < r.size(); ++i) out.emplace_back(r.value(i, "key"), r.value(i, "r_rows"));
  return out;
}

// The folder list is one statement that reads one key entry per folder, a loose scan of
// the primary key, however many folders there are; it needs no sort and no temporary table.
TEST_F(QueryPlans, TheFolderListIsOneStatementReadingOneEntryPerFolder) {
  Connection& c = db->connection();
  const ResultSet plan = c.select(QString("EXPLAIN ") + kFolderListStatement);
  ASSERT_EQ(plan.size(), 1);
  EXPECT_EQ(plan.value(0, "key").toStdString(), "PRIMARY");
  EXPECT_TRUE(plan.value(0, "Extra").contains("Using index for group-by"))
      << plan.value(0, "Extra").toStdString();
  EXPECT_FALSE(plan.value(0, "Extra").contains("filesort"));
  EXPECT_FALSE(plan.value(0, "Extra").contains("temporary"));
  const auto before = c.statements_sent();
  const QStringList folders = read_recipe_folders(c);
  EXPECT_EQ(c.statements_sent() - before, 1u);
  EXPECT_EQ(folders.size(), 30 + 2);  // 30 seeded, "standard" and "development" of the demo
  const auto read = analyzed(c, kFolderListStatement);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].second.toDouble(), folders.size());
}

// "Compare with previous" reads the two versions it compares, not every version of the
// recipe: they come from the (name, version) key.
TEST(CompareWithPrevious, ReadsTheTwoRowsWhateverTheNumberOfVersions) {
  TestDatabase fresh;
  Connection& c = fresh.connection();
  c.execute(
      "INSERT INTO history (folder, name, version, saved_on) SELECT 'standard', 'GINGER SYRUP', "
      "seq, 'x' FROM seq_1_to_5000");
  c.execute(
      "INSERT INTO history (folder, name, version, saved_on) SELECT 'standard', "
      "CONCAT('RECIPE ', seq), '1', 'x' FROM seq_1_to_200");
  c.execute("ANALYZE TABLE history");
  const Params params = {{"NAME", "GINGER SYRUP"}, {"VERSION", "4000"}, {"PREVIOUS", "3999"}};
  const auto read = analyzed(c, kVersionAndPreviousStatement, params);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].first.toStdString(), "name_version");
  EXPECT_EQ(read[0].second.toDouble(), 2);
  const auto work = server_work(c, [&] {
    EXPECT_EQ(read_version_and_previous(c, "standard", "GINGER SYRUP", "4000").size(), 2u);
  });
  EXPECT_EQ(work.at("Handler_read_key") + work.at("Handler_read_next"), 4);
  EXPECT_EQ(work.at("Handler_read_rnd_next"), 0);
}

}  // namespace
