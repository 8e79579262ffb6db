#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <algorithm>

#include <QStringList>

#include "common/errors.h"
#include "masterdata/ingredient_list_model.h"
#include "masterdata/ingredients.h"
#include "test_database.h"

namespace {

using Step = IngredientSaveDecision::Step;

TEST(IngredientSaveDecision, FollowsNameOldNameAndTheDuplicateCheck) {
  struct Case {
    const char *name, *old_name;
    bool taken;
    Step step;
    const char *line1, *line2, *line3, *code;
    bool asks_table;
  };
  const char* ask = "Do you want to save changes in this ingredient?";
  const char* taken_text =
      "The ingredient name cannot be used because the same name already exists in the "
      "database. Please enter a different name and try again.";
  const char* empty_text =
      "The ingredient name cannot be empty. Please enter a name and try again.";
  const Case cases[] = {
      {"SODA", "", false, Step::Insert, "", "", "", nullptr, true},
      {"WATER", "", true, Step::Refuse, taken_text, "WATER", "Thank You", nullptr, true},
      {"SUGAR", "SUGAR", true, Step::AskUpdate, ask, "SUGAR", "", "INGREDIENT1", false},
      {"CANE SUGAR", "SUGAR", false, Step::AskRename, ask, "CANE SUGAR",
       "This will update all recipes.", "INGREDIENT2", true},
      {"WATER", "SUGAR", true, Step::Refuse, taken_text, "WATER", "Thank You", nullptr, true},
      {"", "", false, Step::Refuse, empty_text, "Ingredient name:", "Thank You", nullptr, false},
      {"", "SUGAR", false, Step::Refuse, empty_text, "Ingredient name:", "Thank You", nullptr,
       false},
      {"   ", "SUGAR", false, Step::Refuse, empty_text, "Ingredient name:", "Thank You", nullptr,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(c.name, c.old_name).toStdString());
    QStringList asked;
    const IngredientSaveDecision d =
        decide_ingredient_save(c.name, c.old_name, [&](const QString& n) {
          asked << n;
          return c.taken;
        });
    EXPECT_EQ(d.step, c.step);
    EXPECT_EQ(asked, c.asks_table ? QStringList{c.name} : QStringList{});
    EXPECT_EQ(d.message.line1, c.line1);
    EXPECT_EQ(d.message.line2, c.line2);
    EXPECT_EQ(d.message.line3, c.line3);
    if (c.code) {
      EXPECT_EQ(d.message.action_code, QString(c.code));
      EXPECT_TRUE(d.message.yes && d.message.no && !d.message.continue_ok && !d.message.close_ok);
    } else {
      EXPECT_FALSE(d.message.action_code.has_value());
    }
  }
}

// The rows every test compares, as one text: nothing outside them may change.
QString snapshot(Connection& db) {
  QString out;
  for (const char* statement :
       {"SELECT * FROM recipes ORDER BY id", "SELECT * FROM history ORDER BY name",
        "SELECT * FROM ingredients ORDER BY name, mr_code",
        "SELECT * FROM hot_infusion ORDER BY name"}) {
    const ResultSet rows = db.select(statement);
    for (int r = 0; r < rows.size(); ++r) {
      QStringList cells;
      for (int c = 0; c < static_cast<int>(rows.columns().size()); ++c) cells << rows.value(r, c);
      out += cells.join('|') + '\n';
    }
    out += "--\n";
  }
  return out;
}

QString cell(Connection& db, const QString& recipe, const QString& column) {
  return db.select("SELECT * FROM recipes WHERE name = :N", {{"N", recipe}}).value(0, column);
}

class IngredientStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection& c = db.connection();
    for (const char* n : {"SUGAR", "WATER", "GINGER"})
      insert_ingredient(c, {n, QStringLiteral("SKU-%1").arg(n), "0", "LOT", "BBE", "NOTE"});
    // SUGAR in every one of the 24 columns.
    RecipeRecord everywhere = example_recipe("EVERYWHERE", "EInfusion", "infusion", "60", "11", {});
    for (int i = 1; i <= 20; ++i) everywhere.ingredients.push_back({"SUGAR", QString::number(i)});
    everywhere.infusion = everywhere.infusion2 = everywhere.infusion3 = "SUGAR";
    everywhere.hot_inf = "1";
    everywhere.hot_inf_ingr = "SUGAR";
    insert_recipe(c, everywhere);
    RecipeRecord some = example_recipe("SOME", "Bottling", "syrup", "60", "11",
                                       {{"WATER", "50"}, {"GINGER", "10"}, {"SUGAR", "40"}});
    some.infusion3 = "SUGAR";
    some.status = "TRIAL";
    insert_recipe(c, some);
    insert_recipe(c, example_recipe("NONE", "Bottling", "syrup", "60", "11",
                                    {{"WATER", "90"}, {"GINGER", "10"}}));
    RecipeRecord old_version = everywhere;
    old_version.version = "1";
    Params history = old_version.to_params();
    QStringList columns, values;
    for (const QString& n : RecipeRecord::column_names()) {
      columns << n;
      values << ":" + n;
    }
    c.execute("INSERT INTO history (" + columns.join(", ") + ") VALUES (" + values.join(", ") + ")",
              history);
    c.execute("INSERT INTO hot_infusion (name) VALUES ('SUGAR'), ('GINGER')");
  }
  TestDatabase db;
};

TEST_F(IngredientStore, RenameReachesAll24ColumnsAndTheInfusionListButNotHistory) {
  Connection& c = db.connection();
  const QString none_before = snapshot(c).section("\n", 2, 2);
  const IngredientRecord renamed{"CANE SUGAR", "SKU-CS", "1", "L1", "B1", "C1"};
  rename_ingredient(c, "SUGAR", renamed);

  for (const QString& column : ingredient_name_columns())
    EXPECT_EQ(cell(c, "EVERYWHERE", column), "CANE SUGAR") << column.toStdString();
  for (int i = 1; i <= 20; ++i)  // percentages stay with their slots
    EXPECT_EQ(cell(c, "EVERYWHERE", QStringLiteral("ingr%1_per").arg(i)), QString::number(i));
  EXPECT_EQ(cell(c, "SOME", "ingr1"), "WATER");
  EXPECT_EQ(cell(c, "SOME", "ingr2"), "GINGER");
  EXPECT_EQ(cell(c, "SOME", "ingr3"), "CANE SUGAR");
  EXPECT_EQ(cell(c, "SOME", "infusion3"), "CANE SUGAR");
  EXPECT_EQ(cell(c, "SOME", "infusion"), "");
  EXPECT_EQ(snapshot(c).section("\n", 2, 2), none_before);  // a recipe without SUGAR is as it was

  const ResultSet history = c.select("SELECT * FROM history");
  ASSERT_EQ(history.size(), 1);
  for (const QString& column : ingredient_name_columns())
    EXPECT_EQ(history.value(0, column), "SUGAR");

  EXPECT_EQ(first_column(c, "SELECT name FROM hot_infusion ORDER BY name"),
            (QStringList{"CANE SUGAR", "GINGER"}));

  EXPECT_FALSE(find_ingredient(c, "SUGAR"));
  EXPECT_EQ(find_ingredient(c, "CANE SUGAR"), renamed);
  EXPECT_EQ(c.select("SELECT * FROM ingredients").size(), 3);
}

TEST_F(IngredientStore, AFaultAnywhereInARenameLeavesEverythingAsBefore) {
  Connection& c = db.connection();
  struct Fault {
    const char* where;
    const char* trigger;
  };
  // Each trigger refuses one statement of the rename: a slot in the middle of the recipe
  // update, the infusion list after the recipes were rewritten, the final insert.
  const Fault faults[] = {
      {"slot 12",
       "CREATE TRIGGER fault BEFORE UPDATE ON recipes FOR EACH ROW "
       "IF NEW.ingr12 <> OLD.ingr12 THEN SIGNAL SQLSTATE '45000' "
       "SET MESSAGE_TEXT = 'slot 12 refused'; END IF"},
      {"infusion list",
       "CREATE TRIGGER fault BEFORE UPDATE ON hot_infusion FOR EACH ROW "
       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'infusion list refused'"},
      {"insert",
       "CREATE TRIGGER fault BEFORE INSERT ON ingredients FOR EACH ROW "
       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'insert refused'"},
  };
  const QString before = snapshot(c);
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.where);
    c.execute(f.trigger);
    EXPECT_THROW(rename_ingredient(c, "SUGAR", {"CANE SUGAR", "", "0", "", "", ""}), AppError);
    c.execute("DROP TRIGGER fault");
    EXPECT_EQ(snapshot(c), before);
  }
  // The connection is fit for the next rename.
  rename_ingredient(c, "SUGAR", {"CANE SUGAR", "", "0", "", "", ""});
  EXPECT_EQ(cell(c, "EVERYWHERE", "ingr12"), "CANE SUGAR");
}

TEST_F(IngredientStore, EmptyNamesAreNeverWritten) {
  Connection& c = db.connection();
  const QString before = snapshot(c);
  EXPECT_THROW(rename_ingredient(c, "SUGAR", {"", "", "0", "", "", ""}), AppError);
  EXPECT_THROW(rename_ingredient(c, "SUGAR", {"  ", "", "0", "", "", ""}), AppError);
  EXPECT_THROW(rename_ingredient(c, "", {"SUGAR", "", "0", "", "", ""}), AppError);
  EXPECT_THROW(insert_ingredient(c, {"", "", "0", "", "", ""}), AppError);
  EXPECT_THROW(update_ingredient(c, {"", "", "0", "", "", ""}), AppError);
  EXPECT_EQ(snapshot(c), before);
}

TEST_F(IngredientStore, UpdateRewritesTheOneRowAndARenameOfAnUnusedNameStillMovesTheRow) {
  Connection& c = db.connection();
  c.execute(
      "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
      "VALUES ('SUGAR', 'OLD COPY', '0', '', '', '')");
  const IngredientRecord changed{"SUGAR", "SKU-NEW", "1", "LOT NEW", "BBE NEW", "NOTE NEW"};
  update_ingredient(c, changed);
  const ResultSet rows = c.select("SELECT * FROM ingredients WHERE name = 'SUGAR'");
  ASSERT_EQ(rows.size(), 1);  // both old rows went, one came back
  EXPECT_EQ(IngredientRecord::from_row(rows, 0), changed);

  const QString recipes_before = snapshot(c).section("--\n", 0, 1);
  rename_ingredient(c, "WATER", {"SPRING WATER", "", "0", "", "", ""});
  EXPECT_FALSE(find_ingredient(c, "WATER"));
  EXPECT_TRUE(find_ingredient(c, "SPRING WATER"));
  rename_ingredient(c, "SPRING WATER", {"WATER", "", "0", "", "", ""});
  EXPECT_EQ(snapshot(c).section("--\n", 0, 1), recipes_before);
}

TEST_F(IngredientStore, FinderSearchesAll24ColumnsAndListsARecipeOnce) {
  Connection& c = db.connection();
  RecipeRecord third =
      example_recipe("THIRD ONLY", "EInfusion", "finfusion", "60", "11", {{"WATER", "100"}});
  third.infusion3 = "HIBISCUS";
  third.folder = "teas";
  insert_recipe(c, third);
  const std::vector<FoundRecipe> hibiscus = find_recipes_using(c, "HIBISCUS");
  ASSERT_EQ(hibiscus.size(), 1u);
  EXPECT_EQ(hibiscus[0], (FoundRecipe{"THIRD ONLY", "finfusion", "", "teas"}));

  QStringList sugar;
  for (const FoundRecipe& f : find_recipes_using(c, "SUGAR")) sugar << f.name;
  EXPECT_EQ(sugar, (QStringList{"EVERYWHERE", "SOME"}));  // 24 and 2 columns: once each
  std::vector<FoundRecipe> ginger = find_recipes_using(c, "GINGER");
  ASSERT_EQ(ginger.size(), 2u);
  // The rows come in the server's order; by name here, SOME second.
  std::sort(ginger.begin(), ginger.end(),
            [](const FoundRecipe& a, const FoundRecipe& b) { return a.name < b.name; });
  EXPECT_FALSE(ginger[0].trial());  // NONE
  EXPECT_TRUE(ginger[1].trial());   // SOME is a trial recipe
  EXPECT_TRUE(find_recipes_using(c, "SALT").empty());
  // Every column the finder searches is one the rename rewrites.
  for (const QString& column : ingredient_name_columns()) {
    EXPECT_TRUE(find_recipes_statement().contains(column + " = :REC"));
    EXPECT_TRUE(recipe_rename_statement().contains(column + " = :OLD"));
  }
}

TEST(IngredientList, KeepsSortedOrderAndFiltersByContainedTextInAnyCase) {
  IngredientListModel model;
  QAbstractItemModelTester model_tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.set_names({"WATER", "SUGAR", "CANE SUGAR", "GINGER"});
  EXPECT_EQ(model.names(), (QStringList{"CANE SUGAR", "GINGER", "SUGAR", "WATER"}));
  EXPECT_EQ(model.add("SODA"), 2);
  EXPECT_EQ(model.add("ACID"), 0);
  EXPECT_TRUE(model.remove("GINGER"));
  EXPECT_FALSE(model.remove("GINGER"));
  EXPECT_EQ(model.names(), (QStringList{"ACID", "CANE SUGAR", "SODA", "SUGAR", "WATER"}));
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Ingredient name");

  IngredientFilter filter;
  filter.setSourceModel(&model);
  QAbstractItemModelTester filter_tester(&filter,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto shown = [&] {
    QStringList names;
    for (int r = 0; r < filter.rowCount(); ++r) names << filter.index(r, 0).data().toString();
    return names;
  };
  filter.set_search("sug");
  EXPECT_EQ(shown(), (QStringList{"CANE SUGAR", "SUGAR"}));
  model.add("ICING SUGAR");  // a change while filtered shows when it matches
  EXPECT_EQ(shown(), (QStringList{"CANE SUGAR", "ICING SUGAR", "SUGAR"}));
  filter.set_search("");
  EXPECT_EQ(shown().size(), 6);
}

}  // namespace
