#include "calculator/syrup_calculation.h"

#include <gtest/gtest.h>

#include <functional>

#include "calculation_examples.h"
#include "common/errors.h"

namespace {

TEST(Syrup, WorkedExampleToTheCharacter) {
  RunResults results = earlier_results();
  const CalculationOutcome out = calculate_syrup(worked_example(), results);
  ASSERT_TRUE(out.ok());

  EXPECT_EQ(out.volume_line, "Total volume needed: 330.00 litres.");
  EXPECT_EQ(out.summary_html,
            "Recipe calculated on <a href=\"kilograms\"><b>57.20</a> kg</b> (<b><a "
            "href=\"litres\">44.33</a> "
            "litres</b>) of base syrup. <br><br> This amount is enough to fill <font "
            "bgcolor=\"#bbf27c\"><b>1000"
            "</font></b> bottles/cans at <b>100% </b>efficiency <br>Which is 330 litres packed.");
  EXPECT_EQ(rendered(*out.summary_html),
            "Recipe calculated on 57.20 kg (44.33 litres) of base syrup. This amount is enough to "
            "fill 1000 "
            "bottles/cans at 100% efficiency Which is 330 litres packed.");
  EXPECT_EQ(out.rows,
            (std::vector<IngredientRow>{{"SUGAR", "35.75", "62.50"}, {"WATER", "21.45", "37.50"}}));
  EXPECT_EQ(out.mixes, 1);

  EXPECT_EQ(out.recipe_id, "42");
  EXPECT_EQ(out.bottles, "1000");
  EXPECT_EQ(out.litres, "44.33");
  EXPECT_EQ(out.real_bottles, "1000");
  EXPECT_EQ(out.real_litres, "44.33");
  EXPECT_EQ(out.filter_line, QString::fromUtf8("Use 50µm sock filter for transfer."));
  EXPECT_EQ(out.recipe_status, "");
  EXPECT_EQ(out.recipe_info, "");
  EXPECT_EQ(out.percentage_warning, "");
  EXPECT_EQ(out.infusion_html, "");
  EXPECT_EQ(out.infusion_note, "");
  EXPECT_EQ(out.quality_brix, "Syrup brix: 60 +/- 0.5");
  EXPECT_EQ(out.quality_final, "Final Brix: 10 +/- 0.3");
  EXPECT_EQ(out.quality_gravity, "Gravity: 1.2903");
  EXPECT_EQ(out.quality_ph, "Syrup Ph: 3.1 +/- 0.2");

  EXPECT_EQ(results.efficiency, 100);
  EXPECT_DOUBLE_EQ(results.total_litres, 330);
  EXPECT_EQ(results.syrup_brix, 60);
  EXPECT_EQ(results.syrup_gravity, 1.2903);
  EXPECT_EQ(results.syrup_sugar, 774.18);
  EXPECT_EQ(results.final_brix, 10);
  EXPECT_EQ(results.final_gravity, 1.04);
  EXPECT_EQ(results.final_sugar, 104);
  EXPECT_DOUBLE_EQ(results.total_sugar, 34320);
  EXPECT_DOUBLE_EQ(results.batch_litres, 34320 / 774.18);
  EXPECT_NEAR(results.batch_litres, 44.3307757885763, 1e-12);
  EXPECT_DOUBLE_EQ(results.batch_kg, 57.2);
  EXPECT_DOUBLE_EQ(results.packed_litres, 330);
  EXPECT_DOUBLE_EQ(results.fill_count, 1000);
  EXPECT_DOUBLE_EQ(results.syrup_percent, 34320 / 774.18 / 330 * 100);
  EXPECT_DOUBLE_EQ(results.water_litres, 330 - 34320 / 774.18);
  EXPECT_DOUBLE_EQ(results.water_percent, (330 - 34320 / 774.18) / 330 * 100);
  EXPECT_EQ(results.tank_capacity, 100);
  EXPECT_EQ(results.rounding_pattern, "0.00");
  EXPECT_EQ(results.approved_by, "anna");
  EXPECT_EQ(results.approved_on, "01/02/2024");
  EXPECT_EQ(results.syrup_brix_text, "60");
  EXPECT_EQ(results.syrup_gravity_text, "1.2903");
  EXPECT_EQ(results.syrup_sugar_text, "774.18");
  EXPECT_EQ(results.syrup_ph_text, "3.1");
  EXPECT_EQ(results.final_brix_text, "10");
  EXPECT_EQ(results.final_gravity_text, "1.0400");
  EXPECT_EQ(results.final_sugar_text, "104.00");
  EXPECT_EQ(results.quality_line, "Syrup brix: 60 +/- 0.5 Syrup Ph: 3.1 +/- 0.2 Gravity: 1.2903");
  // Not the syrup's fields, and no hot infusion in this recipe.
  EXPECT_EQ(results.infusion_total_kg, 777);
  EXPECT_EQ(results.base_weight, 777);
  EXPECT_EQ(results.hot_infusion_kg, 777);
  EXPECT_EQ(results.hot_infusion_water_percent, 777);
  EXPECT_EQ(results.hot_infusion_ingredient, "earlier");
}

TEST(Syrup, CommaWorkstationGivesTheSameFigures) {
  // The regional settings a German or French workstation starts with, as main() reads them.
  for (const QLocale::Language language : {QLocale::German, QLocale::French}) {
    SCOPED_TRACE(QLocale::languageToString(language).toStdString());
    SyrupInputs in = worked_example();
    in.regional = Regional::from_locale(QLocale(language));
    in.recipe.syrup_brix_var = "0,5";
    in.recipe.ingredients = {{"SUGAR", "62,5"}, {"WATER", "37,5"}};
    RunResults results;
    const CalculationOutcome out = calculate_syrup(in, results);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.volume_line, "Total volume needed: 330,00 litres.");
    EXPECT_EQ(out.rows, (std::vector<IngredientRow>{{"SUGAR", "35,75", "62,50"},
                                                    {"WATER", "21,45", "37,50"}}));
    EXPECT_EQ(out.quality_gravity, "Gravity: 1,2903");
    EXPECT_DOUBLE_EQ(results.batch_kg, 57.2);
  }
}

TEST(Syrup, RoundingPatternTheSheetsCannotReadIsRefusedBeforeAnything) {
  for (const char* pattern : {"#,##0.00", "0.00 kg", ""}) {
    SCOPED_TRACE(pattern);
    SyrupInputs in = worked_example();
    in.rounding_pattern = pattern;
    RunResults results;
    results.batch_kg = 777;
    const CalculationOutcome out = calculate_syrup(in, results);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.problem->line1, "The calculation cannot be made:");
    EXPECT_EQ(out.problem->line2,
              QStringLiteral("The rounding pattern \"%1\" cannot be used.").arg(pattern));
    EXPECT_TRUE(out.rows.empty());
    EXPECT_EQ(results.batch_kg, 777);
  }
}

TEST(Syrup, EfficiencyNinetyFive) {
  SyrupInputs in = worked_example();
  in.recipe.efficiency = "95";
  RunResults results;
  const CalculationOutcome out = calculate_syrup(in, results);
  ASSERT_TRUE(out.ok());
  EXPECT_DOUBLE_EQ(results.total_litres, 313.5);
  EXPECT_EQ(out.volume_line, "Total volume needed: 313.50 litres.");
  EXPECT_NEAR(results.fill_count, 950, 1e-9);
  EXPECT_EQ(out.real_bottles, "950");
  EXPECT_TRUE(out.summary_html->contains(
      "<b>950</font></b> bottles/cans at <b>95% </b>efficiency <br>Which is 313.5 litres packed."))
      << out.summary_html->toStdString();
}

TEST(Syrup, MixesFollowTheTank) {
  struct Case {
    double capacity;
    int mixes;
  } cases[] = {{100, 1}, {20, 3}, {2, 25}, {0.5, 25}, {0, 1}};
  for (const Case& c : cases) {
    SyrupInputs in = worked_example();
    in.tank_capacity = c.capacity;
    RunResults results;
    EXPECT_EQ(calculate_syrup(in, results).mixes, c.mixes) << c.capacity;
    EXPECT_EQ(results.tank_capacity, c.capacity);
  }
}

TEST(Syrup, IngredientSlotsWithoutNameOrPercentageGiveNoRow) {
  SyrupInputs in = worked_example();
  in.recipe.ingredients = {
      {"SUGAR", "62.5"}, {"ACID", "0"}, {"", "10"}, {"WATER", "37.5"}, {"SALT", "0.00"}};
  RunResults results;
  const CalculationOutcome out = calculate_syrup(in, results);
  EXPECT_EQ(out.rows,
            (std::vector<IngredientRow>{{"SUGAR", "35.75", "62.50"}, {"WATER", "21.45", "37.50"}}));
}

TEST(Syrup, HotInfusionOnlyForExactlyOne) {
  SyrupInputs in = worked_example();
  in.recipe.hot_inf_water_perc = "10";
  in.recipe.hot_inf_ingr_perc = "2.5";
  in.recipe.hot_inf_ingr = "HIBISCUS";
  in.recipe.hot_inf_water = "SOFT WATER";
  for (const char* flag : {"0", "", "yes", "YES", " 1"}) {
    in.recipe.hot_inf = flag;
    RunResults results = earlier_results();
    const CalculationOutcome out = calculate_syrup(in, results);
    EXPECT_EQ(out.infusion_html, "") << flag;
    EXPECT_EQ(out.infusion_note, "") << flag;
    EXPECT_EQ(results.hot_infusion_kg, 777) << flag;
    EXPECT_EQ(results.hot_infusion_ingredient, "earlier") << flag;
  }
  in.recipe.hot_inf = "1";
  RunResults results = earlier_results();
  const CalculationOutcome out = calculate_syrup(in, results);
  EXPECT_EQ(out.infusion_html,
            "INFUSION: <a href=\"amount\">0.14</a> kg of HIBISCUS to be used for WHOLE BATCH (ALL "
            "MIXES) OF SYRUP.");
  EXPECT_EQ(out.infusion_note, "Please use SOFT WATER for infusion");
  EXPECT_DOUBLE_EQ(results.hot_infusion_kg, 2.5 * (57.2 / 100 * 10 / 100));
  EXPECT_EQ(results.hot_infusion_water_percent, 10);
  EXPECT_EQ(results.hot_infusion_ingredient, "HIBISCUS");
}

TEST(Syrup, PercentagesWarningOnlyForWrong) {
  for (const char* flag : {"wrong", "good", "", "WRONG"}) {
    SyrupInputs in = worked_example();
    in.recipe.percentage = flag;
    in.recipe.status = "TRIAL";
    in.recipe.info = "Keep cold";
    RunResults results;
    const CalculationOutcome out = calculate_syrup(in, results);
    EXPECT_EQ(out.percentage_warning,
              QString(flag) == "wrong"
                  ? "The percentages of ingredients do not add up to 100%. Contact NPD please."
                  : "")
        << flag;
    EXPECT_EQ(out.recipe_status, "TRIAL");
    EXPECT_EQ(out.recipe_info, "Keep cold");
  }
}

TEST(Syrup, UnapprovedRecipe) {
  SyrupInputs in = worked_example();
  in.recipe.signed_by = "";
  in.recipe.signed_on = "";
  RunResults results = earlier_results();
  calculate_syrup(in, results);
  EXPECT_EQ(results.approved_by, "NOT APPROVED YET!");
  EXPECT_EQ(results.approved_on, "");
}

TEST(Syrup, MissingInputIsReportedAndChangesNothing) {
  struct Case {
    const char *bottles, *lot, *field;
  } cases[] = {{"0", "007", "Number of Bottles/Cans"},
               {"", "007", "Number of Bottles/Cans"},
               {"", "", "Number of Bottles/Cans"},
               {"1000", "", "Lot number"}};
  for (const Case& c : cases) {
    SyrupInputs in = worked_example();
    in.bottles = c.bottles;
    in.lot_number = c.lot;
    RunResults results = earlier_results();
    const CalculationOutcome out = calculate_syrup(in, results);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(lines(*out.problem), QStringList({"You need to fill field below:", c.field,
                                                "Please fill required field and try again."}));
    EXPECT_TRUE(out.problem->close_ok);
    EXPECT_EQ(results, earlier_results());
    EXPECT_FALSE(out.volume_line);
  }
}

TEST(Syrup, DivisionByZeroIsRefusedWithoutResult) {
  struct Case {
    const char *bottles, *size, *syrup_brix, *final_brix, *efficiency, *what;
  } cases[] = {
      {"1000", "330", "0", "10", "100", "The syrup's sugar content is 0 g/L."},
      {"1000", "330", "60", "0", "100", "The final product's sugar content is 0 g/L."},
      {"1000", "0", "60", "10", "100", "The bottle/can size is 0 ml."},
      {"00", "330", "60", "10", "100",
       "The total volume needed is 0 litres."},  // "00" passes the input check
      {"1000", "330", "60", "10", "0", "The total volume needed is 0 litres."},
  };
  for (const Case& c : cases) {
    SyrupInputs in = worked_example();
    in.bottles = c.bottles;
    in.size = c.size;
    in.recipe.syrup_brix = c.syrup_brix;
    in.recipe.final_brix = c.final_brix;
    in.recipe.efficiency = c.efficiency;
    RunResults results = earlier_results();
    const CalculationOutcome out = calculate_syrup(in, results);
    ASSERT_FALSE(out.ok()) << c.what;
    EXPECT_EQ(out.problem->line1, "The calculation cannot be made:");
    EXPECT_EQ(out.problem->line2, c.what);
    EXPECT_FALSE(out.problem->line3.isEmpty());
    EXPECT_TRUE(out.rows.empty());
    EXPECT_EQ(results, earlier_results());
  }
}

TEST(Syrup, TextThatIsNoNumberIsRefusedNamingTheFieldAndLeavesTheResults) {
  const std::pair<std::function<void(SyrupInputs&)>, const char*> breakers[] = {
      {[](SyrupInputs& in) { in.bottles = "12a"; }, "Number of Bottles/Cans: \"12a\""},
      {[](SyrupInputs& in) { in.size = "big"; }, "Size (ml): \"big\""},
      {[](SyrupInputs& in) { in.recipe.efficiency = "95.5"; },
       "LEMON, yield (efficiency): \"95.5\""},
      {[](SyrupInputs& in) { in.recipe.syrup_brix = "sixty"; }, "LEMON, syrup Brix: \"sixty\""},
      {[](SyrupInputs& in) { in.recipe.ingredients[1].percentage = ""; },
       "LEMON, percentage of WATER: \"\""},
      {[](SyrupInputs& in) {
         in.recipe.hot_inf = "1";
         in.recipe.hot_inf_water_perc = "x";
       },
       "LEMON, hot infusion water percentage: \"x\""},
  };
  for (const auto& [breaker, named] : breakers) {
    SyrupInputs in = worked_example();
    breaker(in);
    RunResults results = earlier_results();
    const CalculationOutcome out = calculate_syrup(in, results);
    ASSERT_FALSE(out.ok()) << named;
    EXPECT_EQ(out.problem->line2, named);
    EXPECT_EQ(results, earlier_results());
  }
}

}  // namespace
