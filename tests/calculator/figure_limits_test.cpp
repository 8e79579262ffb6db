#include <gtest/gtest.h>

#include <functional>

#include "calculation_examples.h"
#include "calculator/blend_calculation.h"
#include "calculator/infusion_calculation.h"
#include "calculator/lot_numbers.h"
#include "calculator/syrup_calculation.h"

namespace {

// Figures that would give a negative, endless or impossible run: each is refused before
// anything is shown, and the refusal names the field (and the recipe for a stored one).
struct Absurd {
  const char* what;
  std::function<CalculationOutcome(RunResults&)> run;
  const char* named;  // the refusal's second line
};

class AbsurdFigure : public ::testing::TestWithParam<Absurd> {};

TEST_P(AbsurdFigure, IsRefusedNamingTheFieldAndLeavesTheResults) {
  RunResults results = earlier_results();
  const CalculationOutcome out = GetParam().run(results);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.problem->line2, GetParam().named) << out.problem->line1.toStdString();
  EXPECT_TRUE(out.rows.empty());
  EXPECT_EQ(results, earlier_results());
}

INSTANTIATE_TEST_SUITE_P(Figures, AbsurdFigure,
                         ::testing::Values(Absurd{"infusion_factor_above_1",
                                                  [](RunResults& r) {
                                                    InfusionInputs in = infusion_example();
                                                    in.recipe.infusion_factor =
                                                        "1.5";  // WATER would weigh -325 kg
                                                    return calculate_infusion(in, r);
                                                  },
                                                  "LEMON, infusion factor: 1.5"},
                                           Absurd{"negative_percentage",
                                                  [](RunResults& r) {
                                                    SyrupInputs in = worked_example();
                                                    in.recipe.ingredients[0].percentage = "-5";
                                                    return calculate_syrup(in, r);
                                                  },
                                                  "LEMON, percentage of SUGAR: -5"},
                                           Absurd{"negative_brix",
                                                  [](RunResults& r) {
                                                    BlendInputs in = blend_example();
                                                    in.recipe.syrup_brix = "-5";
                                                    return calculate_blend(in, r);
                                                  },
                                                  "LEMON, syrup Brix: -5"},
                                           Absurd{"negative_efficiency",
                                                  [](RunResults& r) {
                                                    SyrupInputs in = worked_example();
                                                    in.recipe.efficiency = "-5";
                                                    return calculate_syrup(in, r);
                                                  },
                                                  "LEMON, yield (efficiency): -5"},
                                           Absurd{"negative_size",
                                                  [](RunResults& r) {
                                                    SyrupInputs in = worked_example();
                                                    in.size = "-5";
                                                    return calculate_syrup(in, r);
                                                  },
                                                  "Size (ml): -5"},
                                           Absurd{"negative_bottles_from_the_value_editor",
                                                  [](RunResults& r) {
                                                    SyrupInputs in = worked_example();
                                                    in.bottles = "-140";
                                                    return calculate_syrup(in, r);
                                                  },
                                                  "Number of Bottles/Cans: -140"},
                                           Absurd{"quantity_beyond_any_plant",
                                                  [](RunResults& r) {
                                                    BlendInputs in = blend_example();
                                                    in.quantity_kg = "99999999999999999999";
                                                    return calculate_blend(in, r);
                                                  },
                                                  "Quantity needed: 99999999999999999999"},
                                           Absurd{"point_number_on_a_comma_workstation",
                                                  [](RunResults& r) {
                                                    SyrupInputs in = worked_example();
                                                    in.regional = comma();
                                                    in.recipe.ingredients[0].percentage = "62.5";
                                                    in.recipe.ingredients[1].percentage = "37,5";
                                                    return calculate_syrup(in, r);
                                                  },
                                                  "LEMON, percentage of SUGAR: \"62.5\""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FigureLimits, AStoredNumberThisWorkstationCannotReadNamesTheSeparatorItExpects) {
  SyrupInputs in = worked_example();
  in.regional = comma();
  in.recipe.syrup_brix = "60.5";
  RunResults results;
  const CalculationOutcome out = calculate_syrup(in, results);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(
      lines(*out.problem),
      QStringList({"A stored figure of the recipe cannot be read:", "LEMON, syrup Brix: \"60.5\"",
                   "This workstation reads numbers with \",\" as the decimal separator. "
                   "Please ask NPD to correct the recipe."}));
}

TEST(FigureLimits, LotNumbersStartAtOne) {
  const LotCheck zero = check_lot_for_ok(5, "0");
  ASSERT_FALSE(zero.ok());
  EXPECT_EQ(lines(*zero.refusal), QStringList({"This field is out of range:", "Lot number: 0",
                                               "Lot numbers start at 1. Please try again."}));
  EXPECT_TRUE(check_lot_for_ok(5, "1").ok());
}

}  // namespace
