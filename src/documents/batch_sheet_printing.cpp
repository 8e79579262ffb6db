#include "documents/batch_sheet_printing.h"

#include "documents/document_printer.h"
#include "documents/document_viewer.h"

void print_batch_sheets(const PrintPlan& plan, DocumentViewer& make_sheet,
                        DocumentViewer& summary_sheet, DocumentPrinter& printer) {
  printer.set_orientation(plan.orientation);
  make_sheet.set_print_format(plan.format);
  for (int copy = 0; copy < plan.make_sheet_copies; ++copy)
    make_sheet.print_page_range(printer, 1, 1, QStringLiteral("Mixwright - make sheet"));
  if (plan.summary_sheet_copies > 0) {
    summary_sheet.set_print_format(plan.format);
    for (int copy = 0; copy < plan.summary_sheet_copies; ++copy)
      summary_sheet.print_page_range(printer, 1, 1, QStringLiteral("Mixwright - summary sheet"));
  }
}
