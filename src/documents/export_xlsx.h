#pragma once

#include <QString>

#include "documents/export_plan.h"

// Writes the plan into a new one-sheet .xlsx workbook at path (replacing a file there):
// column widths, the sheet's font size (the default for every column), and for every
// written cell and every cell of a formatted range its font size, bold and fill. Cells
// hold text only. Throws AppError, naming the path, when the file cannot be written;
// a plan addressing a cell outside the sheet is refused before anything is written.
void write_export_xlsx(const ExportPlan& plan, const QString& path);
