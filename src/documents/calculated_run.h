#pragma once

#include <QString>
#include <vector>

// The calculated run: the ingredient rows and results a calculation produces, and the
// calculator's values it was worked from. The calculator fills one; the batch sheets,
// the checklist and the spreadsheet export read it, and never reach into the window.

// The calculator's input pages (pc1).
enum class InputPage { bottles = 0, quantity = 1, flowers = 2 };

// One row of the ingredient list `lv1`, as shown.
struct IngredientRow {
  QString caption;       // the ingredient's name, or a line such as "HOT INFUSION"
  QString weight_text;   // weight of the whole run, written with the rounding pattern
  QString percent_text;  // the hidden "%" column
  bool operator==(const IngredientRow&) const = default;
};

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
  QString rounding_pattern = QStringLiteral("0.00");
  QString approved_by;
  QString approved_on;
  QString syrup_brix_text, syrup_gravity_text, syrup_sugar_text, syrup_ph_text;
  QString final_brix_text, final_gravity_text, final_sugar_text;
  QString hot_infusion_ingredient;
  QString quality_line;

  bool operator==(const RunResults&) const = default;
};

// What the documents read after a calculation: the window's values as shown and the
// results of the run.
struct CalculatedRun {
  QString recipe_name;  // selected entry of recipe_list; empty when none is selected
  InputPage active_page = InputPage::bottles;
  std::vector<IngredientRow> rows;  // lv1, in list order
  int mixes = 1;                    // mixes1
  QString bottles_text;             // se1, as typed
  QString size_text;                // size1, millilitres
  QString flowers_kg_text;          // Edit1
  QString lot_number_text;          // b_num, as typed
  QString tank;                     // selected tanks1 entry; empty when none
  QString label_inf;                // HTML text (may hold the "amount" anchor)
  QString desc2;                    // HTML text (its anchors stay)
  QString desc4, filter_label, desc1, alerg, Label14, Label15;  // captions
  RunResults results;

  // The hot/cold infusion line is shown.
  bool has_hot_infusion() const { return !label_inf.isEmpty(); }
};
