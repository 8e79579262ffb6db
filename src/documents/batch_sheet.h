#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "common/regional.h"
#include "documents/calculated_run.h"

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

// Everything the sheets take: the calculated run (the sheets print results.batch_kg,
// infusion_total_kg, batch_litres, fill_count, packed_litres, efficiency, rounding_pattern,
// approved_by, approved_on, syrup_brix_text, syrup_ph_text, quality_line) and the folder
// of the logo.
struct SheetInputs : CalculatedRun {
  QString program_folder;  // with a trailing separator; the logo is program_folder + "lgo.jpg"
  // The lot as a scanner reads it back ("SYRUP-2027-007"), for "#LOTBARCODE"; empty while
  // the run has no lot number.
  QString lot_code;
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
  QString picture_folder;    // the program folder: the only place the sheets' pictures lie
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
