#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <future>
#include <thread>

#include "recipes/recipe_compare.h"
#include "recipes/recipe_history.h"
#include "recipes/recipe_save.h"
#include "store/recipe_kind.h"
#include "test_database.h"

namespace {

const QDateTime kNow(QDate(2024, 3, 7), QTime(14, 5, 9));

int count(Connection& c, const QString& sql, const Params& params = {}) {
  return c.select(sql, params).size();
}

RecipeRecord stored(Connection& c, const QString& folder, const QString& name) {
  const ResultSet rows = c.select("SELECT * FROM recipes WHERE folder = :F AND name = :N",
                                  {{"F", folder}, {"N", name}});
  EXPECT_EQ(rows.size(), 1) << name.toStdString();
  return rows.empty() ? RecipeRecord{} : RecipeRecord::from_row(rows, 0);
}

class RecipeSaving : public ::testing::Test {
 protected:
  RecipeForm new_form(const QString& name, const QString& folder = "standard") {
    RecipeForm f = RecipeForm::blank();
    f.name = name;
    f.folder = folder;
    f.rows = {{"SUGAR", "60"}, {"WATER", "40"}};
    return f;
  }
  SaveResult save(Connection& c, const RecipeForm& f, const QDateTime& now = kNow) {
    return run_recipe_save(c, plan_recipe_save(f, "john.smith", now, Regional::c_locale()));
  }
  // A stored recipe at a version, opened as the editor opens it.
  RecipeForm opened(Connection& c, const QString& folder, const QString& name) {
    return RecipeForm::from_record(stored(c, folder, name));
  }
  void store_version(const QString& folder, const QString& name, const QString& version) {
    RecipeRecord r;
    r.folder = folder;
    r.name = name;
    r.type = "Bottling";
    r.lot_category = "syrup";
    r.ingredients = {{"SUGAR", "100"}};
    r.hot_inf = "0";
    r.hot_inf_ingr_perc = r.hot_inf_water_perc = "0";
    r.version = version;
    insert_recipe(db.connection(), r);
  }

  TestDatabase db;
  Connection& c = db.connection();
};

TEST_F(RecipeSaving, NewRecipeStoresVersionOneWithOneHistoryAndOneSyrupsRow) {
  ASSERT_EQ(save(c, new_form("LEMON SYRUP")), SaveResult::Saved);
  const RecipeRecord r = stored(c, "standard", "LEMON SYRUP");
  EXPECT_EQ(r.version, "1");
  EXPECT_EQ(r.ingredients, (std::vector<RecipeIngredient>{{"SUGAR", "60"}, {"WATER", "40"}}));
  const ResultSet slot_columns = c.select("SELECT ingr3, ingr20_per FROM recipes");
  EXPECT_EQ(slot_columns.value(0, "ingr3"), "");
  const ResultSet history = c.select("SELECT * FROM history");
  ASSERT_EQ(history.size(), 1);
  RecipeRecord copy = RecipeRecord::from_row(history, 0);
  copy.id = r.id;
  EXPECT_EQ(copy.to_params(), r.to_params());
  EXPECT_EQ(count(c, "SELECT * FROM syrups WHERE name = 'LEMON SYRUP'"), 1);
}

// The shelf life the pallet labels' best-before comes from: stored with the recipe and in
// its history, shown when the two versions differ, and refused when it is no whole number.
TEST_F(RecipeSaving, TheShelfLifeIsStoredAndComparedAndAWrongOneIsRefused) {
  RecipeForm f = new_form("LEMON SYRUP");
  f.shelf_life_days = " 180 ";
  ASSERT_EQ(save(c, f), SaveResult::Saved);
  RecipeForm again = opened(c, "standard", "LEMON SYRUP");
  EXPECT_EQ(again.shelf_life_days, "180");
  again.shelf_life_days = "365";
  ASSERT_EQ(save(c, again), SaveResult::Saved);
  EXPECT_EQ(first_column(c, "SELECT shelf_life_days FROM history ORDER BY history_id"),
            (QStringList{"180", "365"}));
  const ResultSet versions = c.select("SELECT * FROM history ORDER BY history_id");
  const RecipeComparison comparison =
      compare_recipe_versions(RecipeRecord::from_row(versions, 0),
                              RecipeRecord::from_row(versions, 1), Regional::c_locale());
  bool shown = false;
  for (const ComparisonLine& line : comparison.lines)
    if (line.caption == "Shelf life (days):")
      shown = line.left == "180" && line.right == "365" && line.change != LineChange::unchanged;
  EXPECT_TRUE(shown);
  for (const QString& wrong : {"six months", "-1", "1.5", "40000"}) {
    RecipeForm bad = new_form("BAD " + wrong);
    bad.shelf_life_days = wrong;
    EXPECT_THROW(plan_recipe_save(bad, "john.smith", kNow, Regional::c_locale()), InputError)
        << wrong.toStdString();
  }
}

// The carbonation target and tolerance the readings are judged by: stored as typed with the
// recipe and its history, shown when two versions differ, refused when not a number.
TEST_F(RecipeSaving, TheCarbonationTargetIsStoredAndComparedAndAWrongOneIsRefused) {
  RecipeForm f = new_form("COLA SYRUP");
  f.co2_volumes = "3,5";
  f.co2_volumes_var = "0,2";
  ASSERT_EQ(save(c, f), SaveResult::Saved);
  RecipeForm again = opened(c, "standard", "COLA SYRUP");
  EXPECT_EQ(again.co2_volumes, "3,5");
  EXPECT_EQ(again.co2_volumes_var, "0,2");
  again.co2_volumes = "3,8";
  ASSERT_EQ(save(c, again), SaveResult::Saved);
  EXPECT_EQ(first_column(c, "SELECT co2_volumes FROM history ORDER BY history_id"),
            (QStringList{"3,5", "3,8"}));
  const ResultSet versions = c.select("SELECT * FROM history ORDER BY history_id");
  const RecipeComparison comparison =
      compare_recipe_versions(RecipeRecord::from_row(versions, 0),
                              RecipeRecord::from_row(versions, 1), Regional::c_locale());
  bool shown = false;
  for (const ComparisonLine& line : comparison.lines)
    if (line.caption == "CO2 volumes:")
      shown = line.left == "3,5" && line.right == "3,8" && line.change != LineChange::unchanged;
  EXPECT_TRUE(shown);
  const std::pair<QString, QString> wrong[] = {
      {"fizzy", ""}, {"-1", ""}, {"12", ""}, {"", "0.2"}, {"3.5", "a bit"}};
  for (const auto& [target, tolerance] : wrong) {
    RecipeForm bad = new_form("BAD " + target);
    bad.co2_volumes = target;
    bad.co2_volumes_var = tolerance;
    EXPECT_THROW(plan_recipe_save(bad, "john.smith", kNow, Regional::c_locale()), InputError)
        << target.toStdString() << " " << tolerance.toStdString();
  }
}

TEST_F(RecipeSaving, DuplicateNameInTheFolderIsRefusedAndWritesNothing) {
  ASSERT_EQ(save(c, new_form("LEMON SYRUP")), SaveResult::Saved);
  EXPECT_EQ(save(c, new_form("LEMON SYRUP")), SaveResult::Duplicate);
  EXPECT_EQ(count(c, "SELECT * FROM recipes"), 1);
  EXPECT_EQ(count(c, "SELECT * FROM history"), 1);
  EXPECT_EQ(count(c, "SELECT * FROM syrups"), 1);
  // The same name in another folder is another recipe.
  EXPECT_EQ(save(c, new_form("LEMON SYRUP", "development")), SaveResult::Saved);
  EXPECT_EQ(count(c, "SELECT * FROM recipes"), 2);

  const MessageRequest m = duplicate_name_message("LEMON SYRUP");
  EXPECT_EQ(m.line1,
            "The recipe name cannot be used because the same name already exists in the database.");
  EXPECT_EQ(m.line2, "LEMON SYRUP");
  EXPECT_EQ(m.line3, "Please try again.");
}

TEST_F(RecipeSaving, VersionFourRenamedBecomesVersionFiveUnderTheNewName) {
  store_version("standard", "OLD NAME", "4");
  RecipeForm f = opened(c, "standard", "OLD NAME");
  f.name = "NEW NAME";
  ASSERT_EQ(save(c, f), SaveResult::Saved);
  EXPECT_EQ(count(c, "SELECT * FROM recipes WHERE name = 'OLD NAME'"), 0);
  EXPECT_EQ(stored(c, "standard", "NEW NAME").version, "5");
  const ResultSet h = c.select("SELECT name, version FROM history");
  ASSERT_EQ(h.size(), 1);
  EXPECT_EQ(h.value(0, "name"), "NEW NAME");
  EXPECT_EQ(h.value(0, "version"), "5");
  EXPECT_EQ(count(c, "SELECT * FROM syrups"), 0);  // only a new recipe adds a syrups row
}

TEST_F(RecipeSaving, RenameOrMoveOntoAnExistingNameIsADuplicate) {
  store_version("standard", "FIRST", "1");
  store_version("standard", "SECOND", "1");
  store_version("development", "FIRST", "1");
  RecipeForm rename = opened(c, "standard", "SECOND");
  rename.name = "FIRST";
  EXPECT_EQ(save(c, rename), SaveResult::Duplicate);
  RecipeForm move = opened(c, "standard", "FIRST");
  move.folder = "development";
  EXPECT_EQ(save(c, move), SaveResult::Duplicate);
  EXPECT_EQ(stored(c, "standard", "SECOND").version, "1");
  EXPECT_EQ(stored(c, "standard", "FIRST").version, "1");
  EXPECT_EQ(count(c, "SELECT * FROM history"), 0);
  // Moving to a folder without the name succeeds.
  move.folder = "seasonal";
  EXPECT_EQ(save(c, move), SaveResult::Saved);
  EXPECT_EQ(stored(c, "seasonal", "FIRST").version, "2");
}

TEST_F(RecipeSaving, SecondOfTwoWorkstationsThatOpenedVersionTwoIsStaleAndWritesNothing) {
  store_version("standard", "SHARED", "2");
  auto other = db.open_another();
  RecipeForm mine = opened(c, "standard", "SHARED");
  RecipeForm theirs = opened(*other, "standard", "SHARED");
  mine.rows[0].percentage = "99";
  theirs.rows[0].percentage = "98";
  ASSERT_EQ(save(c, mine), SaveResult::Saved);
  EXPECT_EQ(save(*other, theirs), SaveResult::Stale);
  const RecipeRecord now = stored(c, "standard", "SHARED");
  EXPECT_EQ(now.version, "3");
  EXPECT_EQ(now.ingredients[0].percentage, "99");
  EXPECT_EQ(count(c, "SELECT * FROM history"), 1);

  // Renamed or deleted elsewhere is stale too.
  RecipeForm late = opened(c, "standard", "SHARED");
  other->execute("UPDATE recipes SET name = 'ELSEWHERE'");
  EXPECT_EQ(save(c, late), SaveResult::Stale);
  other->execute("DELETE FROM recipes");
  EXPECT_EQ(save(c, late), SaveResult::Stale);
  EXPECT_EQ(count(c, "SELECT * FROM history"), 1);

  const MessageRequest m = stale_save_message("SHARED");
  EXPECT_EQ(m.line2, "SHARED");
  EXPECT_TRUE(m.line1.startsWith("Nothing was saved"));
}

TEST_F(RecipeSaving, NamesakeAtTheSameVersionInAnotherFolderIsUntouched) {
  store_version("standard", "TWIN", "3");
  store_version("development", "TWIN", "3");
  RecipeForm f = opened(c, "development", "TWIN");
  f.rows[0].percentage = "50";
  f.name = "TWIN RENAMED";
  ASSERT_EQ(save(c, f), SaveResult::Saved);
  const RecipeRecord other = stored(c, "standard", "TWIN");
  EXPECT_EQ(other.version, "3");
  EXPECT_EQ(other.ingredients[0].percentage, "100");
  EXPECT_EQ(stored(c, "development", "TWIN RENAMED").version, "4");
}

TEST_F(RecipeSaving, AFailingHistoryInsertLeavesEverythingAsItWas) {
  store_version("standard", "GUARDED", "1");
  c.execute(
      "CREATE TRIGGER refuse_history BEFORE INSERT ON history FOR EACH ROW "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'history is refused'");
  RecipeForm change = opened(c, "standard", "GUARDED");
  change.name = "GUARDED RENAMED";
  EXPECT_THROW(save(c, change), DatabaseError);
  EXPECT_EQ(stored(c, "standard", "GUARDED").version, "1");
  EXPECT_EQ(count(c, "SELECT * FROM recipes WHERE name = 'GUARDED RENAMED'"), 0);

  EXPECT_THROW(save(c, new_form("FRESH")), DatabaseError);
  EXPECT_EQ(count(c, "SELECT * FROM recipes WHERE name = 'FRESH'"), 0);
  EXPECT_EQ(count(c, "SELECT * FROM syrups"), 0);
}

TEST_F(RecipeSaving, TwoWorkstationsCreatingOneNameLeaveOneRow) {
  // The first holds its new row uncommitted; the second passes the name check (it cannot
  // see that row), then waits on the unique key and is refused once the first commits.
  auto first = db.open_another();
  auto second = db.open_another();
  first->begin();
  first->execute(
      insert_recipe_statement(),
      plan_recipe_save(new_form("RACE"), "a", kNow, Regional::c_locale()).record.to_params());
  std::future<SaveResult> racing =
      std::async(std::launch::async, [&] { return save(*second, new_form("RACE")); });
  QElapsedTimer waited;
  waited.start();
  while (c.select("SELECT * FROM information_schema.PROCESSLIST "
                  "WHERE INFO LIKE 'INSERT INTO recipes%'")
             .empty()) {
    ASSERT_LT(waited.elapsed(), 20000) << "the second save never waited on the key";
    std::this_thread::yield();
  }
  first->commit();
  EXPECT_EQ(racing.get(), SaveResult::Duplicate);
  EXPECT_EQ(count(c, "SELECT * FROM recipes WHERE name = 'RACE'"), 1);
  EXPECT_EQ(count(c, "SELECT * FROM history"), 0);
  EXPECT_EQ(count(c, "SELECT * FROM syrups"), 0);
}

TEST_F(RecipeSaving, TwoSavesInOneSecondKeepTheirOwnHistoryRows) {
  RecipeForm a = new_form("ALPHA");
  RecipeForm b = new_form("BETA");
  b.rows = {{"HONEY", "100"}};
  ASSERT_EQ(save(c, a), SaveResult::Saved);
  ASSERT_EQ(save(c, b), SaveResult::Saved);
  const std::vector<HistoryEntry> list = read_history_list(c);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].saved_on, list[1].saved_on);
  EXPECT_EQ(list[0].name, "ALPHA");
  EXPECT_EQ(read_history_version(c, list[0].key)->ingredients[0].name, "SUGAR");
  EXPECT_EQ(read_history_version(c, list[1].key)->ingredients[0].name, "HONEY");
  EXPECT_FALSE(read_history_version(c, "999999"));
}

// A recipe as a workstation writes it, of one kind, with or without each infusion.
RecipeRecord as_written(const RecipeKind& kind, bool hot_cold, bool infusions, QChar point) {
  const QString p = point;
  RecipeRecord r;
  r.folder = "roundtrip";
  r.name = QStringLiteral("%1 %2%3").arg(kind.caption.toUpper()).arg(hot_cold).arg(infusions);
  r.type = kind.type;
  r.lot_category = kind.lot_category;
  r.status = hot_cold ? "TRIAL" : "";
  r.ingredients = {{"SUGAR", "62" + p + "5"}, {"WATER", "37" + p + "5"}};
  r.hot_inf = hot_cold ? "1" : "0";
  r.hot_inf_ingr = hot_cold ? "HIBISCUS" : "";
  r.hot_inf_ingr_perc = hot_cold ? "2" + p + "5" : "0";
  r.hot_inf_water = hot_cold ? "SOFT" : "";
  r.hot_inf_water_perc = hot_cold ? "10" : "0";
  if (infusions) {
    r.infusion = "GINGER ROOT";
    r.infusion_factor = "0" + p + "04";
    r.infusion2 = "";
    r.infusion_factor2 = "0";
    r.infusion3 = "CLOVE";
    r.infusion_factor3 = "0" + p + "01";
  }
  r.syrup_brix = "60" + p + "5";
  r.syrup_brix_var = "0" + p + "5";
  r.syrup_ph = "3" + p + "1";
  r.syrup_ph_var = "0" + p + "2";
  r.co2_volumes = "3" + p + "5";
  r.co2_volumes_var = "0" + p + "2";
  r.final_brix = "10";
  r.final_brix_var = "0" + p + "3";
  r.filter_size = "50";
  r.saved_by = "anna.lee";
  r.saved_on = "01/02/2024 @ 10:00:00";
  r.signed_by = "boss";
  r.signed_on = "02/02/2024";
  r.percentage = "good";
  r.efficiency = "97";
  r.version = "7";
  r.info = "Keep cool; \"shake\" well";
  return r;
}

TEST_F(RecipeSaving, OpenedAndSavedUnchangedReadsBackColumnForColumn) {
  for (const QChar point : {QChar('.'), QChar(',')}) {
    Regional regional;
    regional.decimal_separator = point;
    for (const RecipeKind& kind : recipe_kinds())
      for (const bool hot_cold : {false, true})
        for (const bool infusions : {false, true}) {
          c.execute("DELETE FROM recipes");
          const RecipeRecord before = as_written(kind, hot_cold, infusions, point);
          insert_recipe(c, before);
          RecipeForm f = RecipeForm::from_record(stored(c, before.folder, before.name));
          f.sum_text = percentage_sum(f.rows, regional);
          ASSERT_EQ(run_recipe_save(c, plan_recipe_save(f, "john.smith", kNow, regional)),
                    SaveResult::Saved);
          RecipeRecord after = stored(c, before.folder, before.name);
          EXPECT_EQ(after.version, "8");
          EXPECT_EQ(after.saved_by, "john.smith");
          after.id.clear();
          after.version = before.version;
          after.saved_by = before.saved_by;
          after.saved_on = before.saved_on;
          EXPECT_EQ(after.to_params(), before.to_params())
              << before.name.toStdString() << " with " << QString(point).toStdString();
        }
  }
}

}  // namespace
