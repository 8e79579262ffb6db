#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "common/regional.h"

class Connection;

// The one row of templates_recipe: whole HTML documents with placeholders.
struct DocumentTemplates {
  QString syrup;     // make sheet, bottles/cans page
  QString blend;     // make sheet, quantity page
  QString infusion;  // make sheet, kg-of-flowers page
  QString summary;   // summary sheet, bottles/cans page only
  QString pallet_card;
};

// "SELECT * FROM templates_recipe", first row. Throws AppError when the table is empty.
DocumentTemplates read_document_templates(Connection& connection);

// The calculator's input pages (pc1).
enum class InputPage { bottles = 0, quantity = 1, flowers = 2 };

// One row of the calculator's ingredient list (lv1), as shown.
struct SheetIngredientRow {
  QString name;             // the row caption
  QString weight_text;      // weight of the whole run, written with the rounding pattern
  QString percentage_text;  // the hidden "%" column
};

// The fields of run_results the sheets print.
struct SheetResults {
  double batch_kg = 0;
  double infusion_total_kg = 0;  // blend family: including the infusion parts
  double batch_litres = 0;
  double fill_count = 0;
  double packed_litres = 0;
  int efficiency = 0;  // percent
  QString rounding_pattern = "0.00";
  QString approved_by;  // "NOT APPROVED YET!" for a recipe never approved
  QString approved_on;
  QString syrup_brix_text;
  QString syrup_ph_text;
  QString quality_line;
};

// Everything the sheets take from the calculator window when the generation starts.
struct SheetInputs {
  QString recipe_name;  // selected entry of recipe_list; empty when none is selected
  InputPage active_page = InputPage::bottles;
  std::vector<SheetIngredientRow> ingredient_rows;  // lv1, in list order
  int mixes = 1;                                    // mixes1
  QString bottles_text;                             // se1, as typed
  QString size_text;                                // size1
  QString lot_number_text;                          // b_num
  QString tank;                                     // selected tanks1 entry; empty when none
  QString label_inf;                                // HTML text (may hold the "amount" anchor)
  QString desc2;                                    // HTML text (its anchors stay)
  QString desc4;                                    // caption
  QString filter_label;                             // caption
  QString desc1;                                    // caption
  QString alerg;                                    // caption
  QString Label14;                                  // caption
  QString Label15;                                  // caption (recipe status)
  SheetResults results;
  QString program_folder;  // with a trailing separator; the logo is program_folder + "lgo.jpg"
};

// The printed information of one ingredient (a row of `ingredients`); all empty when
// the ingredient has no row.
struct IngredientInfo {
  QString mr_code;
  QString allergen;
  QString info1;  // lot-number line
  QString info2;  // best-before line
  QString info3;  // comment
};

using IngredientLookup = std::function<IngredientInfo(const QString& ingredient_name)>;

// "SELECT * FROM ingredients WHERE name = :ingr", one statement per call. The connection
// must outlive the returned look-up.
IngredientLookup database_ingredient_lookup(Connection& connection);

struct BatchSheets {
  QString make_sheet;
  QString summary_sheet;     // empty unless the bottles/cans page is active
  bool has_summary = false;  // the "SUMMARY SHEET" tab is shown
};

// Checks what would otherwise stop the generation half way: a lot number that is not
// a whole number, no recipe or tank selected, a weight that is not a number, mixes
// outside 1..25. Throws InputError (or AppError) with the message for the user.
void check_sheet_inputs(const SheetInputs& inputs, const Regional& regional);

// Builds the make sheet (and, on the bottles/cans page, the summary sheet) by plain
// text substitution. Calls `lookup` once per ingredient row, in list order. A make-sheet
// template without its "<!-- TABLE -->" or "<!-- FOOTER -->" line is refused (AppError).
BatchSheets build_batch_sheets(const DocumentTemplates& templates, const SheetInputs& inputs,
                               const IngredientLookup& lookup, const QDateTime& now,
                               const Regional& regional);

// The same, reading the templates and the ingredient information from the database:
// one templates statement, then one statement per ingredient row.
BatchSheets build_batch_sheets(Connection& connection, const SheetInputs& inputs,
                               const QDateTime& now, const Regional& regional);
