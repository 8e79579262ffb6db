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

// What a plant could make in one run; larger typed amounts are refused.
constexpr double kMaxBottles = 10'000'000;
constexpr double kMaxSizeMl = 100'000;
constexpr double kMaxQuantityKg = 1'000'000;
constexpr double kMaxFlowersKg = 100'000;

// An outcome that only refuses.
inline CalculationOutcome refused(MessageRequest refusal) {
  CalculationOutcome out;
  out.problem = std::move(refusal);
  return out;
}

// A figure the calculation reads: a stored recipe value, or a typed run input.
struct Figure {
  QString caption;  // named in a refusal: "syrup Brix", "percentage of SUGAR", ...
  QString text;     // as stored or typed
  double min = 0;   // the sensible range, both ends included
  double max = 0;
  bool integer = false;
};

// The used ingredient slots' percentages (0 to 100) and the recipe's yield and Brix
// values, which every calculation reads.
std::vector<Figure> recipe_figures(const RecipeRecord& recipe);

// The refusal for the first figure that this workstation cannot read, or that lies
// outside its range, naming the recipe (for stored figures), the field and the value.
// A stored text such as "62.5" on a comma workstation is not guessed at: "1,000" would
// otherwise mean different amounts on different workstations.
std::optional<MessageRequest> refuse_figures(const std::vector<Figure>& stored,
                                             const QString& recipe_name,
                                             const std::vector<Figure>& typed,
                                             const Regional& regional);

// The rows must show no negative or non-finite weight: the refusal names the first one.
std::optional<MessageRequest> refuse_weights(const std::vector<IngredientRow>& rows,
                                             const QString& recipe_name, const Regional& regional);

// False when a figure of the run overflowed (absurd recipe values): such a run is refused
// rather than shown as "inf".
bool figures_are_finite(const RunResults& results);
CalculationOutcome refused_out_of_range();

}  // namespace calculation_steps
