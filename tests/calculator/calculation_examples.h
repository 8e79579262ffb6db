#pragma once
// The worked examples of the three calculations, as the tests start from them.

#include "calculator/blend_calculation.h"
#include "calculator/infusion_calculation.h"
#include "calculator/syrup_calculation.h"
#include "test_recipes.h"

// The worked example: 1000 bottles of 330 ml, syrup Brix 60, final Brix 10, tank 100.
inline SyrupInputs worked_example() {
  SyrupInputs in;
  in.bottles = "1000";
  in.size = "330";
  in.lot_number = "007";
  in.recipe = base_recipe();
  in.recipe.ingredients = {{"SUGAR", "62.5"}, {"WATER", "37.5"}};
  in.tank_capacity = 100;
  in.rounding_pattern = "0.00";
  in.regional = point();
  return in;
}

// 10 kg of flowers at factor 0.2, ingredients at 97.5 and 2.5 per cent, syrup Brix 0.
inline InfusionInputs infusion_example() {
  InfusionInputs in;
  in.flowers_kg = "10";
  in.lot_number = "003";
  in.recipe = base_recipe();
  in.recipe.syrup_brix = "0";
  in.recipe.infusion = "ELDERFLOWER";
  in.recipe.infusion_factor = "0.2";
  in.recipe.ingredients = {{"WATER", "97.5"}, {"ACID", "2.5"}};
  in.tank_capacity = 100;
  in.rounding_pattern = "0.00";
  in.regional = point();
  return in;
}

// Blend: 1000 kg, syrup Brix 11, ingredients at 90 and 10 per cent, tank 600.
inline BlendInputs blend_example() {
  BlendInputs in;
  in.quantity_kg = "1000";
  in.lot_number = "012";
  in.calc_mode = "elderflower blend";
  in.recipe = base_recipe();
  in.recipe.syrup_brix = "11";
  in.recipe.ingredients = {{"CORDIAL", "90"}, {"WATER", "10"}};
  in.tank_capacity = 600;
  in.rounding_pattern = "0.00";
  in.regional = point();
  return in;
}
