#pragma once

#include <QString>

#include "calculator/calculation.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/recipe_record.h"

// A run from the quantity of product (input page 1): a blend, or with `calc_mode`
// exactly "fruit" a fruit infusion.
struct BlendInputs {
  QString quantity_kg;  // `qty1`
  QString lot_number;   // `b_num`: only tested for being non-empty
  QString calc_mode;    // "fruit" or e.g. "elderflower blend" (named in the summary)
  RecipeRecord recipe;
  double tank_capacity = 0;
  QString rounding_pattern;
  Regional regional;
};

// Works out the run. On success both branches write efficiency, syrup_gravity,
// syrup_sugar, batch_kg (sum of the shown ingredient weights), batch_litres,
// infusion_total_kg, tank_capacity, rounding_pattern, approved_by/on, the seven quality
// texts and quality_line; the fruit branch also base_weight, the blend branch also
// syrup_brix. Texts: both write the volume line, the summary, the infusion line and note,
// the percentage warning and the quality strip; the blend branch also the filter line. The
// recipe's info and status, the recipe id, bottles and litres are left alone.
// The fruit branch adds a row for each named infusion part (weight Q x factor, the factor
// as stored in the "%" column); those parts count in infusion_total_kg but not in the
// mixes. A missing input or a zero gravity returns `problem` and leaves `results`
// untouched; a text that must be a number and is not throws InputError.
CalculationOutcome calculate_blend(const BlendInputs& inputs, RunResults& results);
