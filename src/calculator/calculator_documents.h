#pragma once

#include <QString>
#include <vector>

#include "calculator/run_results.h"
#include "documents/batch_sheet.h"
#include "documents/calculated_run.h"

// The calculator window's values that the documents read, gathered as they are shown
// when a document is asked for.
struct CalculatorValues {
  struct Row {
    QString name;
    QString weight_text;
    QString percent_text;
  };
  QString recipe_name;    // empty when no recipe is selected
  int active_page = 0;    // pc1
  std::vector<Row> rows;  // lv1 in list order
  int mixes = 1;
  QString bottles_text, size_text, flowers_kg_text, lot_number_text;
  QString tank;                                                 // empty when no tank is selected
  QString label_inf, desc2;                                     // HTML texts
  QString desc4, filter_label, desc1, alerg, Label14, Label15;  // captions
};

// The batch sheets' inputs: the window's values with the run_results fields they print.
// Throws AppError for an input page the sheets do not know.
SheetInputs sheet_inputs_for(const CalculatorValues& values, const RunResults& results,
                             const QString& program_folder);

// What the checklist and the spreadsheet export read.
CalculatedRun calculated_run_for(const CalculatorValues& values, const RunResults& results);
