#pragma once

#include <QString>
#include <vector>

// One row of the calculator's ingredient list as the list shows it.
struct ListedIngredient {
  QString name;
  QString weight_text;  // whole run, already formatted with the rounding pattern
};

// What the checklist and the spreadsheet export read from the calculator after a
// calculation: the window values and the run_results fields they need. The
// calculator window fills it; the documents never reach into the window.
struct CalculatedRun {
  QString recipe_name;      // the selected recipe_list entry; empty when none is selected
  int active_page = 0;      // pc1: 0 bottles/cans and size, 1 quantity, 2 kg of flowers
  QString lot_number_text;  // b_num as typed
  QString bottles_text;     // se1
  QString size_text;        // size1, millilitres
  QString flowers_kg_text;  // Edit1
  std::vector<ListedIngredient> ingredients;  // lv1 in list order
  bool has_hot_infusion = false;              // label_inf holds text

  // run_results fields
  QString rounding_pattern = QStringLiteral("0.00");
  QString hot_infusion_ingredient;
  double hot_infusion_kg = 0;
  double syrup_percent = 0;
  double water_percent = 0;
  double batch_litres = 0;
  double total_litres = 0;
};
