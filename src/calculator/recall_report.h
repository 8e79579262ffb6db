#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "calculator/lot_trace.h"
#include "calculator/pallet_trace.h"
#include "common/regional.h"
#include "documents/export_plan.h"

// A trace as a document: printed as the recall report and exported to a spreadsheet, both
// from the same table of cells.
struct RecallReport {
  QString question;  // what was traced, one line
  TraceTable table;
  QString made_by;  // the login name
  QDateTime made_at;
  // The traced lots' pallets, where each went ("Customers to contact") and those still here;
  // nothing when the trace did not reach pallets.
  std::optional<std::vector<PalletTraceRow>> pallets;
  // Further tables after the trace's own (the receipts and suppliers, the mass balance).
  struct Section {
    QString title;
    TraceTable table;
  };
  std::vector<Section> sections;
};

// "Customers to contact": one line per customer with the pallets' SSCCs and net weight,
// then the pallets not yet dispatched.
QStringList customer_lines(const std::vector<PalletTraceRow>& pallets);

// "Forward trace: ingredient SUGAR, supplier lot beginning with L24" / "Backward trace:
// Syrup lot 007 of 2026 (LEMON SYRUP)".
QString forward_question(const ForwardTrace& trace);
QString backward_question(const ProductionLot& lot, const QString& recipe);

// The report as HTML: title, the question, who made it and when, the table and the totals.
// Every stored or typed text is escaped.
QString recall_report_html(const RecallReport& report, const Regional& regional);

// The further sections alone, as the trace window shows them (each title and its table).
QString recall_sections_html(const std::vector<RecallReport::Section>& sections);

// The sheet: the title and question in A1 and A2, the headers in row 4 (bold), one row per
// table row from row 5, then the total lines below an empty row. Every cell is text.
ExportPlan recall_report_export_plan(const RecallReport& report, const Regional& regional);

// The print job's name, and the export's ("Mixwright - Recall report - <moment>.xlsx").
inline const QString kRecallReportJob = QStringLiteral("Recall report");
