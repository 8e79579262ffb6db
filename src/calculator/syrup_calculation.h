#pragma once

#include <QString>

#include "calculator/calculation.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/recipe_record.h"

// A base-syrup run (recipe type "Bottling", input page 0).
struct SyrupInputs {
  QString bottles;     // `se1`: number of bottles or cans, an integer
  QString size;        // `size1`: millilitres per bottle or can
  QString lot_number;  // `b_num`: only tested for being non-empty
  RecipeRecord recipe;
  double tank_capacity = 0;  // from tank_capacity_for()
  QString rounding_pattern;  // the user's "Rounding:" setting, e.g. "0.00"
  Regional regional;
};

// Works out the syrup run. On success writes the syrup's fields of `results` (every field
// but infusion_total_kg and base_weight; the three hot-infusion fields only when the
// recipe has a hot infusion) and returns rows, mixes, every text of the outcome and the
// recipe id, bottles and litres.
// A missing input or a division by zero returns `problem` and leaves `results` untouched.
// Throws InputError for a text that must be a number and is not; `results` is then
// untouched too.
CalculationOutcome calculate_syrup(const SyrupInputs& inputs, RunResults& results);
