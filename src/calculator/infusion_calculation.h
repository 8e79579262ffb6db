#pragma once

#include <QString>

#include "calculator/calculation.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/recipe_record.h"

// An infusion run from kilograms of flowers (recipe type "EInfusion", input page 2).
struct InfusionInputs {
  QString flowers_kg;  // `Edit1` of the calculator
  QString lot_number;  // `b_num`: only tested for being non-empty
  RecipeRecord recipe;
  double tank_capacity = 0;
  QString rounding_pattern;
  Regional regional;
};

// Works out the infusion run. On success writes efficiency, base_weight, batch_kg (the
// shown ingredient weights plus the flowers), batch_litres, syrup_gravity, syrup_sugar,
// tank_capacity, rounding_pattern, approved_by/on, the seven quality texts and
// quality_line; returns rows (ingredients, then the flowers when the recipe names them),
// mixes and the volume line, the summary, the infusion line and note (emptied), the
// percentage warning and the quality strip. The filter line, the recipe's info and status,
// the recipe id, bottles and litres are left alone.
// A missing input or a zero factor or gravity returns `problem` and leaves `results`
// untouched; a text that must be a number and is not throws InputError.
CalculationOutcome calculate_infusion(const InfusionInputs& inputs, RunResults& results);
