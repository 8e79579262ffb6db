#pragma once

#include <QString>

// What the last calculation produced. A calculation writes only its own fields and
// leaves the rest as the previous one left them; the documents, the lot save and the
// value editor read them. Weights in kilograms, volumes in litres, sugar in grams.
struct RunResults {
  int efficiency = 0;  // percent
  double total_litres = 0;
  double syrup_brix = 0, syrup_gravity = 0, syrup_sugar = 0;
  double final_brix = 0, final_gravity = 0, final_sugar = 0;
  double total_sugar = 0;
  double batch_litres = 0;
  double batch_kg = 0;
  double infusion_total_kg = 0;
  double fill_count = 0;
  double packed_litres = 0;
  double syrup_percent = 0, water_percent = 0, water_litres = 0;
  double hot_infusion_water_percent = 0, hot_infusion_kg = 0;
  double tank_capacity = 0;
  double base_weight = 0;
  QString rounding_pattern;
  QString approved_by;
  QString approved_on;
  QString syrup_brix_text, syrup_gravity_text, syrup_sugar_text, syrup_ph_text;
  QString final_brix_text, final_gravity_text, final_sugar_text;
  QString hot_infusion_ingredient;
  QString quality_line;

  bool operator==(const RunResults&) const = default;
};
