#pragma once

// Steps the three calculations share. Internal to the calculator's logic.

#include <QString>
#include <vector>

#include "calculator/calculation.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/recipe_record.h"

namespace calculation_steps {

// approved_by (or "NOT APPROVED YET!"), approved_on and the efficiency as an integer.
void read_approval_and_efficiency(const RecipeRecord& recipe, RunResults& results);

// The seven Brix, gravity, sugar and pH texts of the syrup and the finished product.
void read_quality_texts(const RecipeRecord& recipe, RunResults& results, const Regional& regional);

// The value a person reads when x is shown with the pattern, as a number, so that sums of
// shown weights add up to what is on the sheet whatever grouping the pattern asks for.
double shown_value(const QString& pattern, double x, const Regional& regional);

struct WeighedIngredients {
  std::vector<IngredientRow> rows;
  double shown_total = 0;  // sum of the weights as shown
};

// Every slot with a name and a percentage other than 0: weight = base_kg / 100 * p.
WeighedIngredients weigh_ingredients(const RecipeRecord& recipe, double base_kg,
                                     const QString& pattern, const Regional& regional);

// False when a figure of the run overflowed (absurd recipe values): such a run is refused
// rather than shown as "inf".
bool figures_are_finite(const RunResults& results);
CalculationOutcome refused_out_of_range();

}  // namespace calculation_steps
