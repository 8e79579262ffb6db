#pragma once

#include "documents/print_plan.h"

class DocumentPrinter;
class DocumentViewer;

// Carries out PRINT of the print preview: the printer choice (the dialog, or the default
// printer), portrait, the margins and scale on both viewers, then the make sheet once per
// copy and the summary sheet, one job each. Returns false when the printer dialog was
// cancelled: nothing was printed and the checklist must not be printed either.
bool print_batch_sheets(const PrintPlan& plan, DocumentViewer& make_sheet,
                        DocumentViewer& summary_sheet, DocumentPrinter& printer);
