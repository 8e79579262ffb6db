#include "calculator/blend_calculation.h"

#include "calculator/calculation_steps.h"
#include "common/formats.h"

using namespace calculation_steps;

CalculationOutcome calculate_blend(const BlendInputs& in, RunResults& results) {
  CalculationOutcome out;
  out.problem = missing_run_input(in.quantity_kg, QStringLiteral("Quantity needed"), in.lot_number);
  if (!out.problem) out.problem = rounding_refusal(in.rounding_pattern);
  if (!out.problem) {
    std::vector<Figure> stored = recipe_figures(in.recipe);
    if (in.calc_mode == QLatin1String("fruit")) {
      const std::pair<const QString*, const QString*> parts[] = {
          {&in.recipe.infusion, &in.recipe.infusion_factor},
          {&in.recipe.infusion2, &in.recipe.infusion_factor2},
          {&in.recipe.infusion3, &in.recipe.infusion_factor3}};
      for (const auto& [name, factor] : parts)
        if (!name->isEmpty()) stored.push_back({"infusion factor of " + *name, *factor, 0, 100});
    }
    out.problem = refuse_figures(
        stored, in.recipe.name,
        {{QStringLiteral("Quantity needed"), in.quantity_kg, 0, kMaxQuantityKg}}, in.regional);
  }
  if (out.problem) return out;

  RunResults r = results;
  const Regional& regional = in.regional;
  const QString& R = in.rounding_pattern;
  auto fmt = [&](const QString& pattern, double x) { return format_number(pattern, x, regional); };
  const RecipeRecord& recipe = in.recipe;
  const bool fruit = in.calc_mode == QLatin1String("fruit");

  const double quantity = parse_decimal(in.quantity_kg, regional);
  r.tank_capacity = 0;
  r.batch_kg = 0;
  r.infusion_total_kg = 0;
  r.batch_litres = 0;
  if (fruit) r.base_weight = quantity;
  r.rounding_pattern = R;
  read_approval_and_efficiency(recipe, r);

  read_quality_texts(recipe, r, regional);
  if (!fruit) r.syrup_brix = parse_decimal(r.syrup_brix_text, regional);
  r.syrup_gravity = parse_decimal(r.syrup_gravity_text, regional);
  r.syrup_sugar = parse_decimal(r.syrup_sugar_text, regional);
  if (r.syrup_gravity == 0) {
    out.problem = cannot_calculate(QStringLiteral("The syrup's gravity is 0."),
                                   QStringLiteral("Please check the recipe and try again."));
    return out;
  }

  WeighedIngredients weighed = weigh_ingredients(recipe, quantity, R, regional);
  out.rows = std::move(weighed.rows);
  r.batch_kg = weighed.shown_total;
  r.infusion_total_kg = r.batch_kg;

  if (fruit) {
    const std::pair<const QString*, const QString*> parts[] = {
        {&recipe.infusion, &recipe.infusion_factor},
        {&recipe.infusion2, &recipe.infusion_factor2},
        {&recipe.infusion3, &recipe.infusion_factor3}};
    for (const auto& [name, factor] : parts) {
      if (name->isEmpty()) continue;
      const double amount = quantity * parse_decimal(*factor, regional);
      r.infusion_total_kg += amount;
      out.rows.push_back({*name, fmt(R, amount), *factor});
    }
  }

  r.batch_litres = r.batch_kg / r.syrup_gravity;
  r.tank_capacity = in.tank_capacity;
  out.mixes = mixes_for(r.batch_kg, r.tank_capacity);

  if (fruit) {
    out.summary_html = "Recipe calculated on <a href=\"kilograms\"><b> " + fmt(R, r.batch_kg) +
                "</a> kg</b> <b>(<a href=\"litres\">" + fmt(R, r.batch_litres) +
                "litres</a>)</b> of infusion.";
    out.volume_line = "Infusion weight after adding infusion ingredients: " +
                general_format(r.infusion_total_kg, regional) + "kg.";
    out.quality_brix = "Syrup brix: " + recipe.syrup_brix + " +/- " + recipe.final_brix_var;
    out.quality_final = QStringLiteral("NONE");
    out.infusion_note = QString();
  } else {
    out.volume_line = QString();
    out.summary_html = "Recipe calculated on <a href=\"kilograms\"><b>" + fmt(R, r.batch_kg) +
                "</a> kg</b> <b>(<a href=\"litres\">" + fmt(R, r.batch_litres) +
                " litres</a>)</b> of " + in.calc_mode + ".";
    out.filter_line = QStringLiteral("Please check brix before adding water!!!");
    out.quality_brix = "Syrup brix: " + recipe.syrup_brix + " +/- " + recipe.syrup_brix_var;
    out.quality_final = QString();
    out.infusion_note = recipe.info;
  }
  out.quality_gravity = "Syrup gravity: " + fmt(QStringLiteral("0.0000"), r.syrup_gravity);
  out.quality_ph = "Syrup Ph: " + recipe.syrup_ph + " +/- " + recipe.syrup_ph_var;
  r.quality_line = *out.quality_brix + " " + *out.quality_ph + " " + *out.quality_gravity;
  out.percentage_warning = percentages_warning(recipe.percentage);
  out.infusion_html = QString();

  if (!figures_are_finite(r)) return refused_out_of_range();
  if (auto refusal = refuse_weights(out.rows, recipe.name, regional)) return refused(*refusal);
  results = r;
  return out;
}
