#pragma once

#include <QDateTime>
#include <optional>

#include "common/regional.h"
#include "documents/checklist.h"

class QPrinter;

// Prints the checklist as a paginated table on the printer passed in (the default
// printer, the one chosen in the printer dialog, or a PDF file in tests): the title
// on top of the first page, the column headers again on every page, a border around
// every cell, the table fitted to the page width, and a footer on every page with the
// time (bottom left), the date "dd/mm/yyyy" (bottom right) and page "/" count (centre).
// The printer's orientation is left as it is; the job is named after the checklist.
// Returns the number of pages printed. Throws AppError when the printer cannot be used.
int print_checklist(const Checklist& checklist, QPrinter& printer, const QDateTime& printed_at,
                    const Regional& regional);
