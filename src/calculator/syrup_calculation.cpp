#include "calculator/syrup_calculation.h"

#include <cmath>

#include "calculator/calculation_steps.h"
#include "common/formats.h"

using namespace calculation_steps;

CalculationOutcome calculate_syrup(const SyrupInputs& in, RunResults& results) {
  CalculationOutcome out;
  out.problem =
      missing_run_input(in.bottles, QStringLiteral("Number of Bottles/Cans"), in.lot_number);
  if (!out.problem) out.problem = rounding_refusal(in.rounding_pattern);
  if (!out.problem) {
    std::vector<Figure> stored = recipe_figures(in.recipe);
    if (in.recipe.hot_inf == QLatin1String("1")) {
      stored.push_back(
          {QStringLiteral("hot infusion water percentage"), in.recipe.hot_inf_water_perc, 0, 100});
      stored.push_back({QStringLiteral("hot infusion ingredient percentage"),
                        in.recipe.hot_inf_ingr_perc, 0, 100});
    }
    out.problem = refuse_figures(
        stored, in.recipe.name,
        {{QStringLiteral("Number of Bottles/Cans"), in.bottles, 0, kMaxBottles, true},
         {QStringLiteral("Size (ml)"), in.size, 0, kMaxSizeMl}},
        in.regional);
  }
  if (out.problem) return out;

  // Worked on a copy so that a refused run leaves the previous results whole.
  RunResults r = results;
  const Regional& regional = in.regional;
  const QString& R = in.rounding_pattern;
  auto fmt = [&](const QString& pattern, double x) { return format_number(pattern, x, regional); };
  const RecipeRecord& recipe = in.recipe;

  const double bottles = static_cast<double>(parse_integer(in.bottles));
  const double size_ml = parse_decimal(in.size, regional);
  r.tank_capacity = 0;
  r.rounding_pattern = R;
  read_approval_and_efficiency(recipe, r);
  r.total_litres = size_ml / 1000 * bottles / 100 * r.efficiency;

  read_quality_texts(recipe, r, regional);
  r.syrup_brix = parse_decimal(r.syrup_brix_text, regional);
  r.syrup_gravity = parse_decimal(r.syrup_gravity_text, regional);
  r.syrup_sugar = parse_decimal(r.syrup_sugar_text, regional);
  r.final_brix = parse_decimal(r.final_brix_text, regional);
  r.final_gravity = parse_decimal(r.final_gravity_text, regional);
  r.final_sugar = parse_decimal(r.final_sugar_text, regional);

  const QString check_recipe = QStringLiteral("Please check the recipe and try again.");
  if (r.syrup_sugar == 0) {
    out.problem =
        cannot_calculate(QStringLiteral("The syrup's sugar content is 0 g/L."), check_recipe);
    return out;
  }
  if (r.final_sugar == 0) {
    out.problem = cannot_calculate(QStringLiteral("The final product's sugar content is 0 g/L."),
                                   check_recipe);
    return out;
  }
  if (size_ml == 0) {
    out.problem = cannot_calculate(QStringLiteral("The bottle/can size is 0 ml."),
                                   QStringLiteral("Please choose a size and try again."));
    return out;
  }
  if (r.total_litres == 0) {
    out.problem = cannot_calculate(
        QStringLiteral("The total volume needed is 0 litres."),
        QStringLiteral("Please check the number of bottles/cans and the recipe's yield."));
    return out;
  }

  r.total_sugar = r.total_litres * r.final_sugar;
  r.batch_litres = r.total_sugar / r.syrup_sugar;
  r.batch_kg = r.batch_litres * r.syrup_gravity;
  r.packed_litres = r.batch_litres * r.syrup_sugar / r.final_sugar;
  r.fill_count = r.packed_litres * 100 / (size_ml / 10);

  out.volume_line = "Total volume needed: " + fmt(R, r.total_litres) + " litres.";

  r.tank_capacity = in.tank_capacity;
  out.mixes = mixes_for(r.batch_kg, r.tank_capacity);

  r.syrup_percent = r.batch_litres / r.total_litres * 100;
  r.water_litres = r.total_litres - r.batch_litres;
  r.water_percent = r.water_litres / r.total_litres * 100;

  out.summary_html = "Recipe calculated on <a href=\"kilograms\"><b>" + fmt(R, r.batch_kg) +
              "</a> kg</b> (<b><a href=\"litres\">" + fmt(R, r.batch_litres) +
              "</a> litres</b>) of base syrup. <br><br> This amount is enough to fill <font "
              "bgcolor=\"#bbf27c\"><b>" +
              fmt(QStringLiteral("0"), r.fill_count) + "</font></b> bottles/cans at <b>" +
              general_format(r.efficiency, regional) + "% </b>efficiency <br>Which is " +
              general_format(r.packed_litres, regional) + " litres packed.";

  out.recipe_id = recipe.id;
  out.bottles = in.bottles;
  out.litres = fmt(R, r.batch_litres);
  out.real_bottles = general_format(r.fill_count, regional);
  out.real_litres = fmt(R, r.batch_litres);
  out.filter_line = "Use " + recipe.filter_size + QStringLiteral("µm sock filter for transfer.");
  out.recipe_status = recipe.status;

  WeighedIngredients weighed = weigh_ingredients(recipe, r.batch_kg, R, regional);
  out.rows = std::move(weighed.rows);

  if (recipe.hot_inf == QLatin1String("1")) {
    r.hot_infusion_water_percent = parse_decimal(recipe.hot_inf_water_perc, regional);
    r.hot_infusion_kg = parse_decimal(recipe.hot_inf_ingr_perc, regional) *
                        (r.batch_kg / 100 * r.hot_infusion_water_percent / 100);
    r.hot_infusion_ingredient = recipe.hot_inf_ingr;
    out.infusion_html = "INFUSION: <a href=\"amount\">" + fmt(R, r.hot_infusion_kg) + "</a> kg of " +
                    recipe.hot_inf_ingr.toHtmlEscaped() +
                    " to be used for WHOLE BATCH (ALL MIXES) OF SYRUP.";
    out.infusion_note = "Please use " + recipe.hot_inf_water + " for infusion";
  } else {
    out.infusion_html = QString();
    out.infusion_note = QString();
  }

  out.recipe_info = recipe.info;
  out.percentage_warning = percentages_warning(recipe.percentage);

  out.quality_brix = "Syrup brix: " + recipe.syrup_brix + " +/- " + recipe.syrup_brix_var;
  out.quality_final = "Final Brix: " + recipe.final_brix + " +/- " + recipe.final_brix_var;
  out.quality_gravity = "Gravity: " + fmt(QStringLiteral("0.0000"), r.syrup_gravity);
  out.quality_ph = "Syrup Ph: " + recipe.syrup_ph + " +/- " + recipe.syrup_ph_var;
  r.quality_line = *out.quality_brix + " " + *out.quality_ph + " " + *out.quality_gravity;

  if (!figures_are_finite(r)) return refused_out_of_range();
  if (auto refusal = refuse_weights(out.rows, recipe.name, regional)) return refused(*refusal);
  results = r;
  return out;
}
