#include "documents/print_plan.h"

#include <algorithm>

QString printed_pages_text(int pages, const QString& destination) {
  return QStringLiteral("%1 %2 sent to %3.")
      .arg(pages)
      .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"), destination);
}

PrintPlan plan_batch_sheet_print(const BatchPrintRequest& request, const Regional& regional) {
  PrintPlan plan;
  plan.ask_for_printer = request.settings.select_printer_every_time;
  plan.orientation = PageOrientation::portrait;
  if (request.make_sheet_tab_visible || request.summary_tab_visible)
    plan.format = read_print_format(request.settings, regional);
  plan.make_sheet_copies = request.make_sheet_tab_visible ? std::max(request.mixes, 0) : 0;
  plan.summary_sheet_copies = request.summary_tab_visible ? 1 : 0;
  plan.print_checklist = request.checklist_checked;
  return plan;
}
