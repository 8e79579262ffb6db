#include "documents/checklist.h"

#include "common/errors.h"
#include "common/formats.h"

const std::vector<ChecklistColumn>& checklist_columns() {
  static const std::vector<ChecklistColumn> columns = {
      {QStringLiteral("Ingredient"), 300, false},
      {QStringLiteral("Needed"), 150, true},
      {QStringLiteral("BBE"), 200, false},
      {QStringLiteral("Avaliable"), 150, false},
  };
  return columns;
}

ChecklistRow checklist_blank_row() { return {QStringLiteral(" "), QStringLiteral(" ")}; }

namespace {

QString run_text(const CalculatedRun& run) {
  if (run.active_page == InputPage::bottles)
    return run.lot_number_text + ' ' + run.bottles_text + ' ' + run.size_text +
           QStringLiteral("ml");
  return run.lot_number_text;
}

}  // namespace

Checklist build_checklist(const CalculatedRun& run, const Regional& regional) {
  if (run.recipe_name.isEmpty())
    throw AppError(QStringLiteral("Please select a recipe before printing the checklist."));

  Checklist checklist;
  for (const IngredientRow& ingredient : run.rows)
    checklist.rows.push_back({ingredient.caption, ingredient.weight_text + QStringLiteral(" kg")});
  if (run.has_hot_infusion()) {
    const RunResults& r = run.results;
    checklist.rows.push_back(checklist_blank_row());
    checklist.rows.push_back(
        {r.hot_infusion_ingredient,
         format_number(r.rounding_pattern, r.hot_infusion_kg, regional) + QStringLiteral(" kg")});
  }
  for (int i = 0; i < 3; ++i) checklist.rows.push_back(checklist_blank_row());
  checklist.rows.push_back({QStringLiteral("Checked by:"), QStringLiteral(" ")});
  checklist.title = QStringLiteral("Ingrediens for: ") + run.recipe_name + QStringLiteral(", B: ") +
                    run_text(run);
  return checklist;
}

QString print_destination(const QString& pdf_folder, const QString& chosen_printer,
                          const QString& default_printer) {
  if (!pdf_folder.isEmpty()) return QStringLiteral("the PDF folder ") + pdf_folder;
  if (!chosen_printer.isEmpty()) return chosen_printer;
  if (!default_printer.isEmpty()) return default_printer + QStringLiteral(" (default printer)");
  return QStringLiteral("Default printer");
}

MessageRequest checklist_printed_message(const QString& destination) {
  return MessageRequest::notice(QStringLiteral("Checklist has been printed on:"), destination,
                                QStringLiteral("Thank You."));
}
