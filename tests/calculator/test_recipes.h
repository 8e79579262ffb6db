#pragma once

#include <QRegularExpression>
#include <QString>

#include "common/message_request.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/recipe_record.h"

inline Regional point() { return Regional::c_locale(); }
inline Regional comma() {
  Regional r;
  r.decimal_separator = ',';
  return r;
}

// What a label showing the HTML text reads: tags dropped, blanks collapsed.
inline QString rendered(const QString& html) {
  QString text = html;
  text.remove(QRegularExpression("<[^>]*>"));
  return text.simplified();
}

inline QStringList lines(const MessageRequest& m) { return {m.line1, m.line2, m.line3}; }

// Figures a calculation must not touch are set to values no calculation produces.
inline RunResults earlier_results() {
  RunResults r;
  r.efficiency = -1;
  for (double* x : {&r.total_litres,
                    &r.syrup_brix,
                    &r.syrup_gravity,
                    &r.syrup_sugar,
                    &r.final_brix,
                    &r.final_gravity,
                    &r.final_sugar,
                    &r.total_sugar,
                    &r.batch_litres,
                    &r.batch_kg,
                    &r.infusion_total_kg,
                    &r.fill_count,
                    &r.packed_litres,
                    &r.syrup_percent,
                    &r.water_percent,
                    &r.water_litres,
                    &r.hot_infusion_water_percent,
                    &r.hot_infusion_kg,
                    &r.tank_capacity,
                    &r.base_weight})
    *x = 777;
  r.rounding_pattern = r.approved_by = r.approved_on = "earlier";
  r.syrup_brix_text = r.syrup_gravity_text = r.syrup_sugar_text = r.syrup_ph_text = "earlier";
  r.final_brix_text = r.final_gravity_text = r.final_sugar_text = "earlier";
  r.hot_infusion_ingredient = r.quality_line = "earlier";
  return r;
}

inline RecipeRecord base_recipe() {
  RecipeRecord r;
  r.id = "42";
  r.name = "LEMON";
  r.efficiency = "100";
  r.signed_by = "anna";
  r.signed_on = "01/02/2024";
  r.syrup_brix = "60";
  r.syrup_brix_var = "0.5";
  r.syrup_ph = "3.1";
  r.syrup_ph_var = "0.2";
  r.final_brix = "10";
  r.final_brix_var = "0.3";
  r.filter_size = "50";
  r.percentage = "good";
  r.hot_inf = "0";
  return r;
}
