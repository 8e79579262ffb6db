#include <gtest/gtest.h>

#include "common/errors.h"
#include "store/recipe_kind.h"
#include "store/recipe_record.h"
#include "test_database.h"

namespace {

TEST(RecipeRecord, WritesSlotsPackedFromOneAndReadsEveryFilledSlot) {
  TestDatabase db;
  RecipeRecord r;
  r.folder = "standard";
  r.name = "THREE";
  r.ingredients = {{"SUGAR", "60"}, {"WATER", "39.5"}, {"CITRIC ACID", "0.5"}};
  insert_recipe(db.connection(), r);
  const ResultSet row =
      db.connection().select("SELECT * FROM recipes WHERE name = :REC", {{"REC", "THREE"}});
  ASSERT_EQ(row.size(), 1);
  EXPECT_EQ(row.value(0, "ingr3"), "CITRIC ACID");
  for (int i = 4; i <= 20; ++i) {
    EXPECT_EQ(row.value(0, QStringLiteral("ingr%1").arg(i)), "");
    EXPECT_EQ(row.value(0, QStringLiteral("ingr%1_per").arg(i)), "");
  }
  const RecipeRecord back = RecipeRecord::from_row(row, 0);
  EXPECT_EQ(back.ingredients, r.ingredients);
  EXPECT_FALSE(back.id.isEmpty());

  // A row with a gap, as another tool might write it, reads as its filled slots in order.
  db.connection().execute(
      "UPDATE recipes SET ingr2 = '', ingr2_per = '5', ingr7 = 'SALT', ingr7_per = '1' WHERE name "
      "= :REC",
      {{"REC", "THREE"}});
  const RecipeRecord gap = RecipeRecord::from_row(
      db.connection().select("SELECT * FROM recipes WHERE name = :REC", {{"REC", "THREE"}}), 0);
  const std::vector<RecipeIngredient> expected = {
      {"SUGAR", "60"}, {"CITRIC ACID", "0.5"}, {"SALT", "1"}};
  EXPECT_EQ(gap.ingredients, expected);
  // Saved again, it is packed.
  const Params packed = gap.to_params();
  auto param = [&](const QString& n) {
    for (const auto& [k, v] : packed)
      if (k == n) return v;
    return QStringLiteral("<missing>");
  };
  EXPECT_EQ(param("ingr2"), "CITRIC ACID");
  EXPECT_EQ(param("ingr3"), "SALT");
  EXPECT_EQ(param("ingr7"), "");
  EXPECT_EQ(param("ingr7_per"), "");
}

TEST(RecipeRecord, MoreThanTwentyIngredientsIsRefused) {
  RecipeRecord r;
  for (int i = 0; i < 21; ++i) r.ingredients.push_back({QStringLiteral("I%1").arg(i), "1"});
  EXPECT_THROW(r.to_params(), InputError);
}

TEST(RecipeKind, LotTablesComeOnlyFromTheFixedList) {
  EXPECT_EQ(lot_table_for("syrup"), "batches_syrup");
  EXPECT_EQ(lot_table_for("foinfusion"), "batches_foinfusion");
  EXPECT_THROW(lot_table_for("syrup WHERE 1=1; DROP TABLE recipes"), AppError);
  EXPECT_THROW(lot_table_for("Syrup"), AppError);
  EXPECT_EQ(recipe_kind_for_category("extract")->type, "Einfusion");
  EXPECT_EQ(recipe_kinds().size(), 10u);
}

}  // namespace
