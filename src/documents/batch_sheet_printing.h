#pragma once

#include "documents/print_plan.h"

class DocumentPrinter;
class DocumentViewer;

// Carries out PRINT of the print preview once the printer is chosen (the plan's
// ask_for_printer, through the printer's step): the plan's orientation, the margins and scale
// on both viewers, then the make sheet once per copy and the summary sheet, one job each.
void print_batch_sheets(const PrintPlan& plan, DocumentViewer& make_sheet,
                        DocumentViewer& summary_sheet, DocumentPrinter& printer);
