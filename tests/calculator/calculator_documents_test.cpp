#include <gtest/gtest.h>

#include "common/errors.h"
#include "calculator/calculator_documents.h"

namespace {

CalculatorValues shown_syrup() {
  CalculatorValues v;
  v.recipe_name = "COLA CLASSIC";
  v.active_page = 0;
  v.rows = {{"SUGAR", "12.40", "62.50"}, {"CARAMEL", "7.44", "37.50"}};
  v.mixes = 2;
  v.bottles_text = "5000";
  v.size_text = "330";
  v.flowers_kg_text = "0";
  v.lot_number_text = "12";
  v.tank = "TANK 1";
  v.label_inf = R"(<a href="amount">2.50</a> kg of HIBISCUS)";
  v.desc2 = "Recipe calculated on ...";
  v.Label14 = "info";
  v.Label15 = "TRIAL";
  return v;
}

RunResults syrup_results() {
  RunResults r;
  r.batch_kg = 19.84;
  r.batch_litres = 15.4;
  r.fill_count = 5000;
  r.packed_litres = 1650;
  r.efficiency = 98;
  r.rounding_pattern = "0.000";
  r.approved_by = "NOT APPROVED YET!";
  r.syrup_brix_text = "60";
  r.quality_line = "Syrup brix: 60";
  r.hot_infusion_ingredient = "HIBISCUS";
  r.hot_infusion_kg = 2.5;
  r.syrup_percent = 12.5;
  r.water_percent = 87.5;
  r.total_litres = 1650;
  return r;
}

TEST(CalculatorDocuments, SheetInputsCarryTheShownRowsAndTheRunResults) {
  const SheetInputs in = sheet_inputs_for(shown_syrup(), syrup_results(), "/opt/mixwright/");
  EXPECT_EQ(in.active_page, InputPage::bottles);
  ASSERT_EQ(in.ingredient_rows.size(), 2u);
  EXPECT_EQ(in.ingredient_rows[1].name, "CARAMEL");
  EXPECT_EQ(in.ingredient_rows[1].weight_text, "7.44");
  EXPECT_EQ(in.ingredient_rows[1].percentage_text, "37.50");
  EXPECT_EQ(in.mixes, 2);
  EXPECT_EQ(in.label_inf, shown_syrup().label_inf);  // the sheet decides what to strip
  EXPECT_EQ(in.Label15, "TRIAL");
  EXPECT_EQ(in.results.rounding_pattern, "0.000");
  EXPECT_EQ(in.results.efficiency, 98);
  EXPECT_DOUBLE_EQ(in.results.batch_litres, 15.4);
  EXPECT_EQ(in.results.approved_by, "NOT APPROVED YET!");
  EXPECT_EQ(in.program_folder, "/opt/mixwright/");
}

TEST(CalculatorDocuments, EveryInputPageMapsAndAnUnknownOneIsRefused) {
  for (const auto& [page, expected] :
       {std::pair{0, InputPage::bottles}, {1, InputPage::quantity}, {2, InputPage::flowers}}) {
    CalculatorValues v = shown_syrup();
    v.active_page = page;
    EXPECT_EQ(sheet_inputs_for(v, syrup_results(), {}).active_page, expected);
  }
  CalculatorValues v = shown_syrup();
  v.active_page = 3;
  EXPECT_THROW(sheet_inputs_for(v, syrup_results(), {}), AppError);
}

TEST(CalculatorDocuments, CalculatedRunKnowsTheInfusionFromTheShownLine) {
  const CalculatedRun run = calculated_run_for(shown_syrup(), syrup_results());
  EXPECT_TRUE(run.has_hot_infusion);
  EXPECT_EQ(run.hot_infusion_ingredient, "HIBISCUS");
  ASSERT_EQ(run.ingredients.size(), 2u);
  EXPECT_EQ(run.ingredients[0].weight_text, "12.40");
  EXPECT_EQ(run.lot_number_text, "12");  // as typed, not padded
  EXPECT_DOUBLE_EQ(run.syrup_percent, 12.5);

  CalculatorValues blend = shown_syrup();
  blend.label_inf.clear();
  blend.active_page = 1;
  EXPECT_FALSE(calculated_run_for(blend, syrup_results()).has_hot_infusion);
}

}  // namespace
