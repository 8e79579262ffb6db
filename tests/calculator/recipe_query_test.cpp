#include <gtest/gtest.h>

#include "calculator/calculation.h"
#include "calculator/syrup_calculation.h"
#include "common/errors.h"
#include "test_database.h"
#include "test_recipes.h"

namespace {

TEST(RecipeQuery, ReadsTheRecipeByNameInTheFolderItWasChosenIn) {
  TestDatabase db;
  RecipeRecord lemon = base_recipe();
  lemon.folder = "standard";
  lemon.ingredients = {{"SUGAR", "62.5"}, {"WATER", "37.5"}};
  // The same name in another folder, inserted first so that a look-up by name alone
  // would find it.
  RecipeRecord twin = lemon;
  twin.folder = "other";
  twin.ingredients = {{"CAUSTIC SODA", "100"}};
  insert_recipe(db.connection(), twin);
  insert_recipe(db.connection(), lemon);

  EXPECT_EQ(recipe_for_calculation(db.connection(), "LEMON", "other").ingredients,
            twin.ingredients);
  EXPECT_THROW(recipe_for_calculation(db.connection(), "LEMON", "nowhere"), AppError);
  const RecipeRecord read = recipe_for_calculation(db.connection(), "LEMON", "standard");
  EXPECT_FALSE(read.id.isEmpty());
  EXPECT_EQ(read.ingredients, lemon.ingredients);
  EXPECT_EQ(read.syrup_brix, "60");

  SyrupInputs in{"1000", "330", "001", read, 100, "0.00", point()};
  RunResults results;
  const CalculationOutcome out = calculate_syrup(in, results);
  EXPECT_EQ(out.recipe_id, read.id);
  EXPECT_EQ(out.rows.at(0).weight_text, "35.75");

  EXPECT_THROW(recipe_for_calculation(db.connection(), "lemon'; --", "standard"), AppError);
}

}  // namespace
