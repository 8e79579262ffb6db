#pragma once

#include <QString>
#include <vector>

// The calculated run: the ingredient rows and results a calculation produces, and the
// calculator's values it was worked from. The calculator fills one; the batch sheets,
// the checklist and the spreadsheet export read it, and never reach into the window.

// The calculator's input pages.
enum class InputPage { bottles = 0, quantity = 1, flowers = 2 };

// One row of the ingredient list, as shown.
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

// The texts of the result area, each by what it says. Two are HTML with anchors that
// re-enter a figure; every other text is shown and printed as typed.
struct RunTexts {
  QString recipe_status;       // "TRIAL", large above the rest; empty for an approved recipe
  QString volume_line;         // "Total volume needed: ... litres." and the like
  QString summary_html;        // "Recipe calculated on ...", the "litres"/"kilograms" anchors
  QString percentage_warning;  // shown only when not empty
  QString allergens;
  QString recipe_info;      // the recipe's info text
  QString filter_line;      // "Use 50µm sock filter for transfer."
  QString infusion_html;    // "INFUSION: ..." with the "amount" anchor; empty without one
  QString infusion_note;    // the infusion's water, or a blend's info text
  QString quality_brix;     // the quality strip: syrup Brix,
  QString quality_final;    // final Brix (or "NONE"),
  QString quality_gravity;  // gravity
  QString quality_ph;       // and pH
  bool operator==(const RunTexts&) const = default;
};

// A calculated run: what OK worked from (as read when it was pressed), the rows and
// figures the calculation made, and the texts the calculator shows for it.
struct CalculatedRun {
  QString recipe_name;   // the recipe chosen; empty when none is selected
  QString lot_category;  // the recipe's lot series ("syrup", ...); empty when unlisted
  QString recipe_id;     // the recipe row's id of the last syrup calculation
  InputPage active_page = InputPage::bottles;
  std::vector<IngredientRow> rows;  // the ingredient list, in list order
  int mixes = 1;
  QString bottles_text;     // bottles or cans, as typed
  QString size_text;        // millilitres
  QString flowers_kg_text;  // kg of flowers, as typed
  QString lot_number_text;  // as typed
  QString tank;             // the mixing tank chosen; empty when none
  RunTexts texts;
  RunResults results;

  // The hot/cold infusion line is shown.
  bool has_hot_infusion() const { return !texts.infusion_html.isEmpty(); }
};
