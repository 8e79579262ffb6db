#include "calculator/calculator_documents.h"

#include "common/errors.h"

SheetInputs sheet_inputs_for(const CalculatorValues& values, const RunResults& results,
                             const QString& program_folder) {
  if (values.active_page < 0 || values.active_page > 2)
    throw AppError(QStringLiteral("The calculator's input page %1 has no batch sheet.")
                       .arg(values.active_page));
  SheetInputs in;
  in.recipe_name = values.recipe_name;
  in.active_page = static_cast<InputPage>(values.active_page);
  for (const CalculatorValues::Row& row : values.rows)
    in.ingredient_rows.push_back({row.name, row.weight_text, row.percent_text});
  in.mixes = values.mixes;
  in.bottles_text = values.bottles_text;
  in.size_text = values.size_text;
  in.lot_number_text = values.lot_number_text;
  in.tank = values.tank;
  in.label_inf = values.label_inf;
  in.desc2 = values.desc2;
  in.desc4 = values.desc4;
  in.filter_label = values.filter_label;
  in.desc1 = values.desc1;
  in.alerg = values.alerg;
  in.Label14 = values.Label14;
  in.Label15 = values.Label15;
  SheetResults& r = in.results;
  r.batch_kg = results.batch_kg;
  r.infusion_total_kg = results.infusion_total_kg;
  r.batch_litres = results.batch_litres;
  r.fill_count = results.fill_count;
  r.packed_litres = results.packed_litres;
  r.efficiency = results.efficiency;
  r.rounding_pattern = results.rounding_pattern;
  r.approved_by = results.approved_by;
  r.approved_on = results.approved_on;
  r.syrup_brix_text = results.syrup_brix_text;
  r.syrup_ph_text = results.syrup_ph_text;
  r.quality_line = results.quality_line;
  in.program_folder = program_folder;
  return in;
}

CalculatedRun calculated_run_for(const CalculatorValues& values, const RunResults& results) {
  CalculatedRun run;
  run.recipe_name = values.recipe_name;
  run.active_page = values.active_page;
  run.lot_number_text = values.lot_number_text;
  run.bottles_text = values.bottles_text;
  run.size_text = values.size_text;
  run.flowers_kg_text = values.flowers_kg_text;
  for (const CalculatorValues::Row& row : values.rows)
    run.ingredients.push_back({row.name, row.weight_text});
  run.has_hot_infusion = !values.label_inf.isEmpty();
  run.rounding_pattern = results.rounding_pattern;
  run.hot_infusion_ingredient = results.hot_infusion_ingredient;
  run.hot_infusion_kg = results.hot_infusion_kg;
  run.syrup_percent = results.syrup_percent;
  run.water_percent = results.water_percent;
  run.batch_litres = results.batch_litres;
  run.total_litres = results.total_litres;
  return run;
}
