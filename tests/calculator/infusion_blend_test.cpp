#include <gtest/gtest.h>

#include "calculation_examples.h"
#include "calculator/blend_calculation.h"
#include "calculator/infusion_calculation.h"
#include "common/errors.h"

namespace {

// Fruit: 100 kg, syrup Brix 0, one ingredient at 100 per cent, an infusion part at 0.15.
BlendInputs fruit_example() {
  BlendInputs in = blend_example();
  in.quantity_kg = "100";
  in.calc_mode = "fruit";
  in.recipe.syrup_brix = "0";
  in.recipe.ingredients = {{"APPLE", "100"}};
  in.recipe.infusion = "ELDERFLOWER";
  in.recipe.infusion_factor = "0.15";
  return in;
}

// What every calculation reads from base_recipe() and the "0.00" pattern, over the
// earlier results; the syrup texts follow the recipe's syrup Brix.
RunResults read_from_recipe(const char* syrup_brix, const char* syrup_gravity,
                            const char* syrup_sugar) {
  RunResults r = earlier_results();
  r.efficiency = 100;
  r.rounding_pattern = "0.00";
  r.approved_by = "anna";
  r.approved_on = "01/02/2024";
  r.syrup_brix_text = syrup_brix;
  r.syrup_gravity_text = syrup_gravity;
  r.syrup_sugar_text = syrup_sugar;
  r.syrup_ph_text = "3.1";
  r.final_brix_text = "10";
  r.final_gravity_text = "1.0400";
  r.final_sugar_text = "104.00";
  return r;
}

TEST(Infusion, WorkedExampleToTheCharacter) {
  RunResults results = earlier_results();
  const CalculationOutcome out = calculate_infusion(infusion_example(), results);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.rows, (std::vector<IngredientRow>{{"WATER", "39.00", "97.50"},
                                                  {"ACID", "1.00", "2.50"},
                                                  {"ELDERFLOWER", "10.00", "0.2"}}));
  EXPECT_EQ(out.summary_html,
            "Recipe calculated on <a href=\"kilograms\"><b> 40.00</a> kg</b> <b>(<a "
            "href=\"litres\">40.00litres</a>)</b> "
            "of infusion.");
  EXPECT_EQ(rendered(*out.summary_html),
            "Recipe calculated on 40.00 kg (40.00litres) of infusion.");
  EXPECT_EQ(out.volume_line, "Infusion weight after adding infusion ingredient: 50kg.");
  EXPECT_EQ(out.mixes, 1);
  EXPECT_EQ(out.quality_brix, "Syrup brix: 0 +/- 0.3");  // the final-Brix tolerance
  EXPECT_EQ(out.quality_final, "NONE");
  EXPECT_EQ(out.quality_gravity, "Syrup gravity: 1.0000");
  EXPECT_EQ(out.quality_ph, "Syrup Ph: 3.1 +/- 0.2");
  EXPECT_EQ(out.percentage_warning, "");
  EXPECT_EQ(out.infusion_html, "");
  EXPECT_EQ(out.infusion_note, "");
  for (const auto* untouched :
       {&out.filter_line, &out.recipe_info, &out.recipe_status, &out.recipe_id, &out.bottles,
        &out.litres, &out.real_bottles, &out.real_litres})
    EXPECT_FALSE(*untouched);

  RunResults expected = read_from_recipe("0", "1.0000", "0.00");
  expected.base_weight = 40;
  expected.batch_kg = 50;
  expected.batch_litres = 40;
  expected.syrup_gravity = 1;
  expected.syrup_sugar = 0;
  expected.tank_capacity = 100;
  expected.quality_line = "Syrup brix: 0 +/- 0.3 Syrup Ph: 3.1 +/- 0.2 Syrup gravity: 1.0000";
  EXPECT_EQ(results, expected);  // and nothing else changed
}

TEST(Infusion, PatternZeroSumsTheShownWeights) {
  InfusionInputs in = infusion_example();
  in.rounding_pattern = "0";
  in.recipe.ingredients = {{"WATER", "98.5"}, {"ACID", "1"}};  // 39.4 kg and 0.4 kg
  RunResults results;
  const CalculationOutcome out = calculate_infusion(in, results);
  EXPECT_EQ(out.rows,
            (std::vector<IngredientRow>{
                {"WATER", "39", "99"}, {"ACID", "0", "1"}, {"ELDERFLOWER", "10", "0.2"}}));
  EXPECT_EQ(rendered(*out.summary_html), "Recipe calculated on 39 kg (39litres) of infusion.");
  EXPECT_EQ(out.volume_line, "Infusion weight after adding infusion ingredient: 49kg.");
  EXPECT_EQ(results.batch_kg, 49);
}

TEST(Infusion, EdgeCases) {
  {  // without a flowers name only the ingredients are listed; the flowers still count
    InfusionInputs in = infusion_example();
    in.recipe.infusion = "";
    RunResults results;
    const CalculationOutcome out = calculate_infusion(in, results);
    EXPECT_EQ(out.rows.size(), 2u);
    EXPECT_EQ(out.volume_line, "Infusion weight after adding infusion ingredient: 50kg.");
  }
  {  // factor 1: nothing but flowers
    InfusionInputs in = infusion_example();
    in.recipe.infusion_factor = "1";
    RunResults results;
    const CalculationOutcome out = calculate_infusion(in, results);
    EXPECT_EQ(results.base_weight, 0);
    EXPECT_EQ(out.rows[0].weight_text, "0.00");
    EXPECT_EQ(rendered(*out.summary_html),
              "Recipe calculated on 0.00 kg (0.00litres) of infusion.");
  }
  {  // a large run in a small tank, and the percentages warning
    InfusionInputs in = infusion_example();
    in.tank_capacity = 1;
    in.recipe.percentage = "wrong";
    RunResults results;
    const CalculationOutcome out = calculate_infusion(in, results);
    EXPECT_EQ(out.mixes, 25);
    EXPECT_EQ(out.percentage_warning,
              "The percentages of ingredients do not add up to 100%. Contact NPD please.");
  }
}

TEST(Blend, WorkedExampleToTheCharacter) {
  RunResults results = earlier_results();
  const CalculationOutcome out = calculate_blend(blend_example(), results);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.rows, (std::vector<IngredientRow>{{"CORDIAL", "900.00", "90.00"},
                                                  {"WATER", "100.00", "10.00"}}));
  EXPECT_EQ(out.summary_html,
            "Recipe calculated on <a href=\"kilograms\"><b>1000.00</a> kg</b> <b>(<a "
            "href=\"litres\">957.67 litres</a>)</b> "
            "of elderflower blend.");
  EXPECT_EQ(rendered(*out.summary_html),
            "Recipe calculated on 1000.00 kg (957.67 litres) of elderflower blend.");
  EXPECT_EQ(out.volume_line, "");
  EXPECT_EQ(out.mixes, 2);
  EXPECT_EQ(out.filter_line, "Please check brix before adding water!!!");
  EXPECT_EQ(out.quality_brix, "Syrup brix: 11 +/- 0.5");
  EXPECT_EQ(out.quality_final, "");
  EXPECT_EQ(out.quality_gravity, "Syrup gravity: 1.0442");
  EXPECT_EQ(out.quality_ph, "Syrup Ph: 3.1 +/- 0.2");
  EXPECT_EQ(out.infusion_note, "");  // no info
  EXPECT_EQ(out.infusion_html, "");
  for (const auto* untouched : {&out.recipe_info, &out.recipe_status, &out.recipe_id, &out.bottles,
                                &out.litres, &out.real_bottles, &out.real_litres})
    EXPECT_FALSE(*untouched);

  RunResults expected = read_from_recipe("11", "1.0442", "114.86");
  expected.syrup_brix = 11;
  expected.syrup_gravity = 1.0442;
  expected.syrup_sugar = 114.86;
  expected.batch_kg = 1000;
  expected.batch_litres = 1000 / 1.0442;
  expected.infusion_total_kg = 1000;
  expected.tank_capacity = 600;
  expected.quality_line = "Syrup brix: 11 +/- 0.5 Syrup Ph: 3.1 +/- 0.2 Syrup gravity: 1.0442";
  EXPECT_EQ(results, expected);
  EXPECT_NEAR(results.batch_litres, 957.67, 0.005);

  BlendInputs with_info = blend_example();
  with_info.recipe.info = "Stir well";
  EXPECT_EQ(calculate_blend(with_info, results).infusion_note, "Stir well");
}

TEST(Blend, FruitWorkedExampleToTheCharacter) {
  RunResults results = earlier_results();
  const CalculationOutcome out = calculate_blend(fruit_example(), results);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.rows, (std::vector<IngredientRow>{{"APPLE", "100.00", "100.00"},
                                                  {"ELDERFLOWER", "15.00", "0.15"}}));
  EXPECT_EQ(out.volume_line, "Infusion weight after adding infusion ingredients: 115kg.");
  EXPECT_EQ(rendered(*out.summary_html),
            "Recipe calculated on 100.00 kg (100.00litres) of infusion.");
  EXPECT_EQ(out.summary_html,
            "Recipe calculated on <a href=\"kilograms\"><b> 100.00</a> kg</b> <b>(<a "
            "href=\"litres\">100.00litres</a>)</b> "
            "of infusion.");
  EXPECT_EQ(out.mixes, 1);
  EXPECT_EQ(out.quality_brix, "Syrup brix: 0 +/- 0.3");
  EXPECT_EQ(out.quality_final, "NONE");
  EXPECT_FALSE(out.filter_line);
  EXPECT_EQ(out.infusion_note, "");

  RunResults expected = read_from_recipe("0", "1.0000", "0.00");
  expected.base_weight = 100;
  expected.syrup_gravity = 1;
  expected.syrup_sugar = 0;
  expected.batch_kg = 100;
  expected.batch_litres = 100;
  expected.infusion_total_kg = 115;
  expected.tank_capacity = 600;
  expected.quality_line = "Syrup brix: 0 +/- 0.3 Syrup Ph: 3.1 +/- 0.2 Syrup gravity: 1.0000";
  EXPECT_EQ(results, expected);  // syrup_brix stays: the fruit branch does not write it
}

TEST(Blend, FruitInfusionParts) {
  BlendInputs in = fruit_example();
  in.recipe.infusion2 = "";
  in.recipe.infusion_factor2 = "not parsed";
  in.recipe.infusion3 = "MINT";
  in.recipe.infusion_factor3 = "0";
  in.tank_capacity = 50;
  RunResults results;
  const CalculationOutcome out = calculate_blend(in, results);
  EXPECT_EQ(out.rows, (std::vector<IngredientRow>{{"APPLE", "100.00", "100.00"},
                                                  {"ELDERFLOWER", "15.00", "0.15"},
                                                  {"MINT", "0.00", "0"}}));
  EXPECT_EQ(out.mixes, 2);  // 100 kg in 50 kg mixes; the parts do not count
  EXPECT_EQ(out.volume_line, "Infusion weight after adding infusion ingredients: 115kg.");
}

TEST(Blend, DoubleZeroQuantityGivesZeroWeightsAndOneMix) {
  BlendInputs in = blend_example();
  in.quantity_kg = "00";
  RunResults results;
  const CalculationOutcome out = calculate_blend(in, results);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.rows,
            (std::vector<IngredientRow>{{"CORDIAL", "0.00", "90.00"}, {"WATER", "0.00", "10.00"}}));
  EXPECT_EQ(out.mixes, 1);
  EXPECT_EQ(results.batch_kg, 0);
}

TEST(MissingInput, InfusionAndBlendMessages) {
  struct Case {
    const char *amount, *lot, *field;
    bool infusion;
  } cases[] = {{"0", "1", "KG of Flowers", true},  {"", "1", "KG of Flowers", true},
               {"5", "", "Lot number", true},      {"0", "1", "Quantity needed", false},
               {"", "", "Quantity needed", false}, {"5", "", "Lot number", false}};
  for (const Case& c : cases) {
    RunResults results = earlier_results();
    CalculationOutcome out;
    if (c.infusion) {
      InfusionInputs in = infusion_example();
      in.flowers_kg = c.amount;
      in.lot_number = c.lot;
      out = calculate_infusion(in, results);
    } else {
      BlendInputs in = blend_example();
      in.quantity_kg = c.amount;
      in.lot_number = c.lot;
      out = calculate_blend(in, results);
    }
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(lines(*out.problem), QStringList({"You need to fill field below:", c.field,
                                                "Please fill required field and try again."}));
    EXPECT_EQ(results, earlier_results());
  }
}

TEST(DivisionByZero, InfusionAndBlendAreRefusedWithoutResult) {
  RunResults results = earlier_results();
  InfusionInputs factor_zero = infusion_example();
  factor_zero.recipe.infusion_factor = "0";
  InfusionInputs gravity_zero = infusion_example();
  gravity_zero.recipe.syrup_brix = "-239.687";  // gravity text 0.0000
  BlendInputs blend_gravity_zero = blend_example();
  blend_gravity_zero.recipe.syrup_brix = "-239.687";
  BlendInputs fruit_gravity_zero = fruit_example();
  fruit_gravity_zero.recipe.syrup_brix = "-239.687";

  const CalculationOutcome outcomes[] = {
      calculate_infusion(factor_zero, results), calculate_infusion(gravity_zero, results),
      calculate_blend(blend_gravity_zero, results), calculate_blend(fruit_gravity_zero, results)};
  ASSERT_FALSE(outcomes[0].ok());
  EXPECT_EQ(lines(*outcomes[0].problem),
            QStringList({"The calculation cannot be made:", "The infusion factor is 0.",
                         "Please check the recipe and try again."}));
  // A Brix that would give a gravity of 0 is below 0: refused as out of range first.
  for (int i = 1; i < 4; ++i) {
    ASSERT_FALSE(outcomes[i].ok()) << i;
    EXPECT_EQ(outcomes[i].problem->line1, "A stored figure of the recipe is out of range:");
    EXPECT_TRUE(outcomes[i].problem->line2.contains("syrup Brix: -239.687"));
  }
  for (const CalculationOutcome& out : outcomes) EXPECT_TRUE(out.rows.empty());
  EXPECT_EQ(results, earlier_results());
}

TEST(NotANumber, InfusionAndBlendAreRefusedNamingTheFieldAndLeaveTheResults) {
  RunResults results = earlier_results();
  InfusionInputs bad_factor = infusion_example();
  bad_factor.recipe.infusion_factor = "";
  const CalculationOutcome factor = calculate_infusion(bad_factor, results);
  ASSERT_FALSE(factor.ok());
  EXPECT_TRUE(factor.problem->line2.endsWith("infusion factor: \"\""));
  BlendInputs bad_part = fruit_example();
  bad_part.recipe.infusion_factor = "x";
  const CalculationOutcome part = calculate_blend(bad_part, results);
  ASSERT_FALSE(part.ok());
  EXPECT_TRUE(part.problem->line2.contains("infusion factor of"))
      << part.problem->line2.toStdString();
  BlendInputs bad_quantity = blend_example();
  bad_quantity.quantity_kg = "1O0";
  const CalculationOutcome quantity = calculate_blend(bad_quantity, results);
  ASSERT_FALSE(quantity.ok());
  EXPECT_EQ(quantity.problem->line2, "Quantity needed: \"1O0\"");
  EXPECT_EQ(results, earlier_results());
}

}  // namespace
