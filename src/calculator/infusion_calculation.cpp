#include "calculator/infusion_calculation.h"

#include "calculator/calculation_steps.h"
#include "common/formats.h"

using namespace calculation_steps;

CalculationOutcome calculate_infusion(const InfusionInputs& in, RunResults& results) {
  CalculationOutcome out;
  out.problem = missing_run_input(in.flowers_kg, QStringLiteral("KG of Flowers"), in.lot_number);
  if (!out.problem) out.problem = rounding_refusal(in.rounding_pattern);
  if (!out.problem) {
    std::vector<Figure> stored = recipe_figures(in.recipe);
    // The flowers are a fraction of the whole: above 1 the rest would weigh less than 0.
    stored.push_back({QStringLiteral("infusion factor"), in.recipe.infusion_factor, 0, 1});
    out.problem = refuse_figures(
        stored, in.recipe.name,
        {{QStringLiteral("KG of Flowers"), in.flowers_kg, 0, kMaxFlowersKg}}, in.regional);
  }
  if (out.problem) return out;

  RunResults r = results;
  const Regional& regional = in.regional;
  const QString& R = in.rounding_pattern;
  auto fmt = [&](const QString& pattern, double x) { return format_number(pattern, x, regional); };
  const RecipeRecord& recipe = in.recipe;
  const QString check_recipe = QStringLiteral("Please check the recipe and try again.");

  const double flowers = parse_decimal(in.flowers_kg, regional);
  r.tank_capacity = 0;
  r.batch_kg = 0;
  r.batch_litres = 0;
  r.base_weight = 0;
  r.rounding_pattern = R;
  read_approval_and_efficiency(recipe, r);

  const double factor = parse_decimal(recipe.infusion_factor, regional);
  if (factor == 0) {
    out.problem = cannot_calculate(QStringLiteral("The infusion factor is 0."), check_recipe);
    return out;
  }
  // The flowers are the fraction `factor` of the whole; the rest is the infusion liquid.
  r.base_weight = flowers / factor - flowers;

  read_quality_texts(recipe, r, regional);
  r.syrup_gravity = parse_decimal(r.syrup_gravity_text, regional);
  r.syrup_sugar = parse_decimal(r.syrup_sugar_text, regional);
  if (r.syrup_gravity == 0) {
    out.problem = cannot_calculate(QStringLiteral("The syrup's gravity is 0."), check_recipe);
    return out;
  }

  WeighedIngredients weighed = weigh_ingredients(recipe, r.base_weight, R, regional);
  out.rows = std::move(weighed.rows);
  r.batch_kg = weighed.shown_total;
  if (!recipe.infusion.isEmpty())
    out.rows.push_back({recipe.infusion, fmt(R, flowers), recipe.infusion_factor});

  r.batch_litres = r.batch_kg / r.syrup_gravity;
  r.tank_capacity = in.tank_capacity;
  out.mixes = mixes_for(r.batch_kg, r.tank_capacity);

  out.summary_html = "Recipe calculated on <a href=\"kilograms\"><b> " + fmt(R, r.batch_kg) +
              "</a> kg</b> <b>(<a href=\"litres\">" + fmt(R, r.batch_litres) +
              "litres</a>)</b> of infusion.";

  r.batch_kg = r.batch_kg + flowers;
  out.volume_line =
      "Infusion weight after adding infusion ingredient: " + general_format(r.batch_kg, regional) +
      "kg.";

  out.quality_brix = "Syrup brix: " + recipe.syrup_brix + " +/- " + recipe.final_brix_var;
  out.quality_gravity = "Syrup gravity: " + fmt(QStringLiteral("0.0000"), r.syrup_gravity);
  out.quality_ph = "Syrup Ph: " + recipe.syrup_ph + " +/- " + recipe.syrup_ph_var;
  r.quality_line = *out.quality_brix + " " + *out.quality_ph + " " + *out.quality_gravity;
  out.quality_final = QStringLiteral("NONE");

  out.percentage_warning = percentages_warning(recipe.percentage);
  out.infusion_html = QString();
  out.infusion_note = QString();

  if (!figures_are_finite(r)) return refused_out_of_range();
  if (auto refusal = refuse_weights(out.rows, recipe.name, regional)) return refused(*refusal);
  results = r;
  return out;
}
