#pragma once

#include "common/regional.h"
#include "documents/print_format.h"

// What PRINT in the print preview is asked to do.
struct BatchPrintRequest {
  PrintSettingsTexts settings;
  bool make_sheet_tab_visible = true;
  bool summary_tab_visible = false;  // shown after a syrup run only
  int mixes = 1;                     // mixes1
  bool checklist_checked = false;    // "Print ingredient checklist"
};

// The jobs of one PRINT: the printer choice first, then portrait, then the copies.
struct PrintPlan {
  bool ask_for_printer = true;  // a cancelled choice prints nothing, checklist included
  PageOrientation orientation = PageOrientation::portrait;
  PrintFormat format;         // for both sheets
  int make_sheet_copies = 0;  // one job each
  int summary_sheet_copies = 0;
  bool print_checklist = false;  // afterwards, with its own printer choice
};

// Throws InputError when a print setting is not a number (nothing is printed then).
PrintPlan plan_batch_sheet_print(const BatchPrintRequest& request, const Regional& regional);

// What PRINT did, for the window's status line: "4 pages sent to Office printer."
QString printed_pages_text(int pages, const QString& destination);
