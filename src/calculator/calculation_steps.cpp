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

std::vector<Figure> recipe_figures(const RecipeRecord& recipe) {
  std::vector<Figure> figures = {
      {QStringLiteral("yield (efficiency)"), recipe.efficiency, 0, 100, true},
      {QStringLiteral("syrup Brix"), recipe.syrup_brix, 0, 100},
      {QStringLiteral("final Brix"), recipe.final_brix, 0, 100},
  };
  for (const RecipeIngredient& slot : recipe.ingredients)
    if (!slot.name.isEmpty())
      figures.push_back({"percentage of " + slot.name, slot.percentage, 0, 100});
  return figures;
}

std::optional<MessageRequest> refuse_figures(const std::vector<Figure>& stored,
                                             const QString& recipe_name,
                                             const std::vector<Figure>& typed,
                                             const Regional& regional) {
  const auto number = [](double x) { return QString::number(x, 'g', 15); };
  for (const Figure& f : stored) {
    double value = 0;
    try {
      value =
          f.integer ? static_cast<double>(parse_integer(f.text)) : parse_decimal(f.text, regional);
    } catch (const InputError&) {
      return MessageRequest::plain(
          QStringLiteral("A stored figure of the recipe cannot be read:"),
          QStringLiteral("%1, %2: \"%3\"").arg(recipe_name, f.caption, f.text),
          f.integer ? QStringLiteral("It must be a whole number. Please ask NPD to correct the "
                                     "recipe.")
                    : QStringLiteral("This workstation reads numbers with \"%1\" as the decimal "
                                     "separator. Please ask NPD to correct the recipe.")
                          .arg(regional.decimal_separator));
    }
    if (!(value >= f.min && value <= f.max))
      return MessageRequest::plain(
          QStringLiteral("A stored figure of the recipe is out of range:"),
          QStringLiteral("%1, %2: %3").arg(recipe_name, f.caption, f.text),
          QStringLiteral("It must be from %1 to %2. Please ask NPD to correct the recipe.")
              .arg(number(f.min), number(f.max)));
  }
  for (const Figure& f : typed) {
    double value = 0;
    try {
      value =
          f.integer ? static_cast<double>(parse_integer(f.text)) : parse_decimal(f.text, regional);
    } catch (const InputError&) {
      return MessageRequest::plain(QStringLiteral("This field does not hold a number:"),
                                   QStringLiteral("%1: \"%2\"").arg(f.caption, f.text),
                                   QStringLiteral("Please correct it and try again."));
    }
    if (!(value >= f.min && value <= f.max))
      return MessageRequest::plain(
          QStringLiteral("This field is out of range:"),
          QStringLiteral("%1: %2").arg(f.caption, f.text),
          QStringLiteral("It must be from %1 to %2. Please correct it and try again.")
              .arg(number(f.min), number(f.max)));
  }
  return std::nullopt;
}

std::optional<MessageRequest> refuse_weights(const std::vector<IngredientRow>& rows,
                                             const QString& recipe_name, const Regional& regional) {
  for (const IngredientRow& row : rows) {
    double weight = 0;
    try {
      weight = parse_decimal(row.weight_text, regional);
    } catch (const InputError&) {
      weight = -1;
    }
    if (!(weight >= 0) || !std::isfinite(weight))
      return MessageRequest::plain(
          QStringLiteral("The calculation cannot be made:"),
          QStringLiteral("%1, weight of %2: %3 kg").arg(recipe_name, row.caption, row.weight_text),
          QStringLiteral("No weight can be below 0. Please check the recipe and try again."));
  }
  return std::nullopt;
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
