#include "calculator/recall_report.h"

#include "common/formats.h"
#include "store/recipe_kind.h"

QString forward_question(const ForwardTrace& trace) {
  return QStringLiteral("Forward trace: ingredient %1, supplier lot %2%3")
      .arg(trace.ingredient.trimmed(), trace.prefix ? QStringLiteral("beginning with ") : QString(),
           trace.supplier_lot.trimmed());
}

QString backward_question(const ProductionLot& lot, const QString& recipe) {
  QString q = QStringLiteral("Backward trace: ") + lot_line(lot);
  if (!recipe.isEmpty()) q += QStringLiteral(" (%1)").arg(recipe);
  return q;
}

QString recall_sections_html(const std::vector<RecallReport::Section>& sections) {
  QString html;
  for (const RecallReport::Section& section : sections) {
    html += "<h3>" + section.title.toHtmlEscaped() + "</h3>";
    const TraceTable& st = section.table;
    if (!st.cells.empty()) {
      html += QStringLiteral(
          "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>");
      for (const QString& h : st.headers)
        html += "<th align=\"left\">" + h.toHtmlEscaped() + "</th>";
      html += QStringLiteral("</tr></thead><tbody>");
      for (const QStringList& row : st.cells) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) html += "<td>" + cell.toHtmlEscaped() + "</td>";
        html += QStringLiteral("</tr>");
      }
      html += QStringLiteral("</tbody></table>");
    }
    for (const QString& line : st.total_lines) html += "<p>" + line.toHtmlEscaped() + "</p>";
  }
  return html;
}

QStringList customer_lines(const std::vector<PalletTraceRow>& pallets) {
  QStringList lines;
  for (const CustomerToContact& c : customers_to_contact(pallets))
    lines << QStringLiteral("%1: %2 pallets, %3 kg: %4")
                 .arg(c.customer)
                 .arg(c.ssccs.size())
                 .arg(c.net_kg)
                 .arg(c.ssccs.join(", "));
  const std::vector<PalletTraceRow> here = pallets_still_here(pallets);
  if (!here.empty()) {
    QStringList ssccs;
    long long kg = 0;
    for (const PalletTraceRow& r : here) {
      ssccs << r.sscc;
      kg += r.net_kg.toLongLong();
    }
    lines << QStringLiteral("Not yet dispatched: %1 pallets, %2 kg: %3")
                 .arg(here.size())
                 .arg(kg)
                 .arg(ssccs.join(", "));
  }
  return lines;
}

QString recall_report_html(const RecallReport& report, const Regional& regional) {
  const TraceTable& t = report.table;
  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: sans-serif;\">"
      "<h2>Recall report</h2>");
  html += "<p><b>" + report.question.toHtmlEscaped() + "</b></p>";
  html += "<p>Made by " + report.made_by.toHtmlEscaped() + " on " +
          format_datetime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), report.made_at, regional)
              .toHtmlEscaped() +
          ". Only the latest entry of a corrected one counts; \"" + kCorrectedMark +
          "\" marks an entry that replaced an earlier one.</p>";
  if (t.cells.empty()) {
    html += QStringLiteral("<p>No recorded entry matches.</p>");
  } else {
    // Columns as wide as their content; codes, figures and dates are never broken, only the
    // names and the marks wrap when the page is too narrow.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr>");
    std::vector<bool> wraps;
    for (const QString& h : t.headers) {
      wraps.push_back(h == QLatin1String("Recipe") || h == QLatin1String("Ingredient") ||
                      h == QLatin1String("Entry"));
      html += "<th align=\"left\"" + QString(wraps.back() ? "" : " style=\"white-space: nowrap\"") +
              ">" + h.toHtmlEscaped() + "</th>";
    }
    html += QStringLiteral("</tr></thead><tbody>");
    for (const QStringList& row : t.cells) {
      html += QStringLiteral("<tr>");
      for (int c = 0; c < row.size(); ++c)
        html += QString(c < static_cast<int>(wraps.size()) && wraps[c]
                            ? "<td>"
                            : "<td style=\"white-space: nowrap\">") +
                row[c].toHtmlEscaped() + "</td>";
      html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");
  }
  for (const QString& line : t.total_lines) html += "<p><b>" + line.toHtmlEscaped() + "</b></p>";
  html += recall_sections_html(report.sections);
  if (report.pallets) {
    html += QStringLiteral("<h3>Customers to contact</h3>");
    const QStringList lines = customer_lines(*report.pallets);
    if (lines.isEmpty()) html += QStringLiteral("<p>No pallet of these lots was printed.</p>");
    for (const QString& line : lines) html += "<p>" + line.toHtmlEscaped() + "</p>";
  }
  html += QStringLiteral("</body></html>");
  return html;
}

ExportPlan recall_report_export_plan(const RecallReport& report, const Regional& regional) {
  const TraceTable& t = report.table;
  const int columns = static_cast<int>(t.headers.size());
  ExportPlan plan;
  for (int c = 1; c <= columns; ++c) plan.push_back(SetColumnWidth{c, c == 1 ? 24.0 : 16.0});
  plan.push_back(SetFontSize{std::nullopt, 11});
  plan.push_back(SetFontSize{CellRange{1, 1, 1, columns}, 14});
  plan.push_back(SetBold{CellRange{1, 1, 1, columns}});
  plan.push_back(WriteText{1, 1, QStringLiteral("Recall report")});
  plan.push_back(
      WriteText{2, 1,
                report.question +
                    QStringLiteral(" - made by %1 on %2")
                        .arg(report.made_by, format_datetime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                                             report.made_at, regional))});
  plan.push_back(SetBold{CellRange{4, 1, 4, columns}});
  for (int c = 0; c < columns; ++c) plan.push_back(WriteText{4, c + 1, t.headers[c]});
  int row = 5;
  for (const QStringList& cells : t.cells) {
    for (int c = 0; c < cells.size(); ++c) plan.push_back(WriteText{row, c + 1, cells[c]});
    ++row;
  }
  ++row;
  for (const QString& line : t.total_lines) plan.push_back(WriteText{row++, 1, line});
  for (const RecallReport::Section& section : report.sections) {
    ++row;
    plan.push_back(SetBold{CellRange{row, 1, row, 1}});
    plan.push_back(WriteText{row++, 1, section.title});
    const int width = static_cast<int>(section.table.headers.size());
    if (width > 0) plan.push_back(SetBold{CellRange{row, 1, row, width}});
    for (int c = 0; c < width; ++c) plan.push_back(WriteText{row, c + 1, section.table.headers[c]});
    ++row;
    for (const QStringList& cells : section.table.cells) {
      for (int c = 0; c < cells.size(); ++c) plan.push_back(WriteText{row, c + 1, cells[c]});
      ++row;
    }
    for (const QString& line : section.table.total_lines) plan.push_back(WriteText{row++, 1, line});
  }
  if (report.pallets) {
    ++row;
    plan.push_back(SetBold{CellRange{row, 1, row, 1}});
    plan.push_back(WriteText{row++, 1, QStringLiteral("Customers to contact")});
    for (const QString& line : customer_lines(*report.pallets))
      plan.push_back(WriteText{row++, 1, line});
  }
  return plan;
}
