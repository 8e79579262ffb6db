#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"
#include "documents/calculated_run.h"

// The ingredient checklist printed before mixing: ingredient names with their total
// weights and two empty columns ("BBE", "Avaliable") filled in by hand.

struct ChecklistColumn {
  QString caption;
  int width_px;  // relative widths; the printed table is fitted to the page width
  bool right_aligned;
};

// "Ingredient" 300 left, "Needed" 150 right, "BBE" 200 left, "Avaliable" 150 left.
const std::vector<ChecklistColumn>& checklist_columns();

struct ChecklistRow {
  QString ingredient;
  QString needed;  // weight text + " kg"; the hand-filled columns are always empty
  bool operator==(const ChecklistRow&) const = default;
};

struct Checklist {
  QString title;  // "Ingrediens for: NAME, B: RUN"
  QString job_name = QStringLiteral("Mixwright - checklist");
  std::vector<ChecklistRow> rows;
};

// A blank row holds a single blank in "Ingredient" and "Needed".
ChecklistRow checklist_blank_row();

// Rows: every listed ingredient, then (with a hot/cold infusion) a blank row and the
// infusion ingredient, then three blank rows and "Checked by:".
// Throws AppError when no recipe is selected.
Checklist build_checklist(const CalculatedRun& run, const Regional& regional);

// The confirmation after printing: a notice whose OK continues, naming where it went.
// Where a print job went, as the user reads it: the PDF folder when jobs become files, else
// the printer chosen, else the default printer (by its name when the system gives one).
QString print_destination(const QString& pdf_folder, const QString& chosen_printer,
                          const QString& default_printer);
MessageRequest checklist_printed_message(const QString& destination);
