#pragma once

#include <QString>

#include "documents/export_plan.h"

// Writes the plan into a new one-sheet .xlsx workbook at path (replacing a file there):
// column widths, the sheet's font size (the default for every column), and for every
// written cell and every cell of a formatted range its font size, bold and fill. Cells
// hold text only. Throws AppError, naming the path, when the file cannot be written;
// a plan addressing a cell outside the sheet is refused before anything is written.
void write_export_xlsx(const ExportPlan& plan, const QString& path);

// Writes `plan` as a new workbook into `folder` (made when missing), named after `name` and
// the moment as export_file_name gives. Returns the path written. Throws AppError when the
// folder cannot be made or the file written.
QString write_export_to_folder(const ExportPlan& plan, const QString& folder, const QString& name,
                               const QDateTime& moment);

// The export of a calculated run: builds its plan and writes it as a new workbook into
// `folder` (made when missing), named after the recipe and the moment. Returns the path
// written. Throws AppError when the folder cannot be made or the file written.
QString export_run_to_folder(const CalculatedRun& run, const QString& folder,
                             const QDateTime& moment, const Regional& regional);
