#include "calculator/calculation_steps.h"

#include <cmath>

#include "calculator/gravity.h"
#include "common/errors.h"
#include "common/formats.h"

namespace calculation_steps {

void read_approval_and_efficiency(const RecipeRecord& recipe, RunResults& results) {
  results.approved_by =
      recipe.signed_by.isEmpty() ? QStringLiteral("NOT APPROVED YET!") : recipe.signed_by;
  results.approved_on = recipe.signed_on;
  results.efficiency = static_cast<int>(parse_integer(recipe.efficiency));
}

void read_quality_texts(const RecipeRecord& recipe, RunResults& results, const Regional& regional) {
  const GravityAndSugar syrup = gravity_and_sugar(recipe.syrup_brix, regional);
  results.syrup_brix_text = recipe.syrup_brix;
  results.syrup_gravity_text = syrup.gravity_text;
  results.syrup_sugar_text = syrup.sugar_text;
  results.syrup_ph_text = recipe.syrup_ph;
  const GravityAndSugar final_product = gravity_and_sugar(recipe.final_brix, regional);
  results.final_brix_text = recipe.final_brix;
  results.final_gravity_text = final_product.gravity_text;
  results.final_sugar_text = final_product.sugar_text;
}

double shown_value(const QString& pattern, double x, const Regional& regional) {
  int decimals = 0;
  const qsizetype dot = pattern.indexOf('.');
  if (dot >= 0)
    for (qsizetype i = dot + 1; i < pattern.size(); ++i)
      if (pattern[i] == '0' || pattern[i] == '#') ++decimals;
  const QString plain =
      decimals > 0 ? QStringLiteral("0.") + QString(decimals, '0') : QStringLiteral("0");
  return parse_decimal(format_number(plain, x, regional), regional);
}

WeighedIngredients weigh_ingredients(const RecipeRecord& recipe, double base_kg,
                                     const QString& pattern, const Regional& regional) {
  WeighedIngredients out;
  for (const RecipeIngredient& slot : recipe.ingredients) {
    if (slot.name.isEmpty()) continue;
    const double percent = parse_decimal(slot.percentage, regional);
    if (percent == 0) continue;
    const double weight = base_kg / 100 * percent;
    if (!std::isfinite(weight))
      throw InputError(QStringLiteral("The percentage '%1' of %2 is out of range")
                           .arg(slot.percentage, slot.name));
    out.rows.push_back({slot.name, format_number(pattern, weight, regional),
                        format_number(pattern, percent, regional)});
    out.shown_total += shown_value(pattern, weight, regional);
  }
  return out;
}

bool figures_are_finite(const RunResults& r) {
  for (double x : {r.total_litres,
                   r.syrup_brix,
                   r.syrup_gravity,
                   r.syrup_sugar,
                   r.final_brix,
                   r.final_gravity,
                   r.final_sugar,
                   r.total_sugar,
                   r.batch_litres,
                   r.batch_kg,
                   r.infusion_total_kg,
                   r.fill_count,
                   r.packed_litres,
                   r.syrup_percent,
                   r.water_percent,
                   r.water_litres,
                   r.hot_infusion_water_percent,
                   r.hot_infusion_kg,
                   r.tank_capacity,
                   r.base_weight})
    if (!std::isfinite(x)) return false;
  return true;
}

CalculationOutcome refused_out_of_range() {
  CalculationOutcome out;
  out.problem = cannot_calculate(QStringLiteral("A figure of the run is out of range."),
                                 QStringLiteral("Please check the recipe and try again."));
  return out;
}

}  // namespace calculation_steps
