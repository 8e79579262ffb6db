#include <gtest/gtest.h>

#include <QDateTime>

#include "masterdata/ingredients.h"
#include "masterdata/simple_lists.h"
#include "recipes/recipe_form.h"
#include "recipes/recipe_save.h"
#include "settings/syrups.h"
#include "test_database.h"

namespace {

// A newcomer who opens any demo row and saves it unchanged must change nothing and meet no
// refusal: every demo row passes the rules the windows apply when saving.
TEST(DemoData, EveryRowPassesTheRulesTheWindowsApplyWhenSaving) {
  TestDatabase db(true);
  Connection& c = db.connection();

  for (const SyrupRow& row : load_syrups(c)) {
    SCOPED_TRACE(row.name.toStdString());
    EXPECT_FALSE(syrup_refusal(split_syrup(row)));
    const SyrupSave save = syrup_to_store(row, split_syrup(row));
    EXPECT_FALSE(save.refusal);
    EXPECT_EQ(save.row.name, row.name);
  }

  const ResultSet ingredients = c.select("SELECT * FROM ingredients");
  ASSERT_FALSE(ingredients.empty());
  for (int r = 0; r < ingredients.size(); ++r) {
    const IngredientRecord i = IngredientRecord::from_row(ingredients, r);
    SCOPED_TRACE(i.name.toStdString());
    EXPECT_EQ(i.name, i.name.trimmed().toUpper());
    EXPECT_FALSE(ingredient_field_refusal(i));
    EXPECT_EQ(decide_ingredient_save(i.name, i.name, [](const QString&) { return true; }).step,
              IngredientSaveDecision::Step::AskUpdate);
  }

  for (SimpleListKind kind : {SimpleListKind::Tanks, SimpleListKind::Bottles,
                              SimpleListKind::Infusions, SimpleListKind::WaterTypes}) {
    const SimpleListMember& member = simple_list_member(kind);
    const ResultSet rows = c.select("SELECT * FROM " + member.table);  // a fixed table name
    ASSERT_FALSE(rows.empty()) << member.table.toStdString();
    for (int r = 0; r < rows.size(); ++r) {
      const SimpleListEntry entry{rows.value(r, "name"),
                                  member.has_capacity() ? rows.value(r, "capacity") : QString()};
      SCOPED_TRACE(entry.name.toStdString());
      EXPECT_EQ(entry_to_store(entry).name, entry.name);
      EXPECT_EQ(entry.name, entry.name.toUpper());
      EXPECT_FALSE(refuse_simple_list_entry(member, entry, {}));
    }
  }

  const ResultSet recipes = c.select("SELECT * FROM recipes");
  ASSERT_FALSE(recipes.empty());
  for (int r = 0; r < recipes.size(); ++r) {
    const RecipeRecord stored = RecipeRecord::from_row(recipes, r);
    SCOPED_TRACE(stored.name.toStdString());
    const RecipeForm form = RecipeForm::from_record(stored);
    EXPECT_EQ(save_step(form), SaveStep::AskUpdate);
    const RecipeRecord saved =
        record_to_store(form, "npd.lead", QDateTime::currentDateTime(), Regional::c_locale());
    EXPECT_EQ(saved.name, stored.name);
    EXPECT_EQ(saved.ingredients, stored.ingredients);
  }
}

}  // namespace
