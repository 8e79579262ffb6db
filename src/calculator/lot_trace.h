#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "calculator/ingredient_lots.h"
#include "common/message_request.h"
#include "common/regional.h"
#include "store/connection.h"

// The two questions of a recall, each answered by one statement over `lot_ingredients` and
// the lot tables. Only the latest entry of a corrected chain counts.

// Forward: which production lots used this supplier lot (or any supplier lot beginning so)
// of this ingredient.
struct ForwardTrace {
  QString ingredient;
  QString supplier_lot;
  bool prefix = false;  // the supplier lot is the beginning of the ones wanted
};

enum class TraceDirection { forward, backward, from_supplier };

// Forward from a supplier: every lot it delivered in a range of days (inclusive).
struct SupplierTrace {
  QString supplier;
  QDate from, to;
};

// One latest entry with its production lot as the lot table and the production report
// tell it.
struct TraceRow {
  QString entry_id;
  ProductionLot lot;
  QString kind;             // the kind's caption ("Syrup")
  QString recipe;           // the lot table's product
  QString saved_on;         // the lot table's date
  QString size;             // the lot table's size ("None" for other kinds than syrup)
  QString planned_bottles;  // syrup lots: the bottles planned
  QString filled_bottles;   // syrup lots: the production report's real bottles
  QString ingredient;
  QString supplier_lot;
  bool lot_controlled = true;
  QString kg;              // as stored, with a point
  bool corrected = false;  // this entry replaces an earlier one
  // The ingredient's earlier name the entry was recorded under, empty when it is the name
  // traced (forward) or its own (backward).
  QString recorded_as;
  QString recorded_by, recorded_on;
  QString quality;  // the lot's status: "in limits", "on hold", "released"
};

// The kilograms of one supplier lot (forward) or one ingredient (backward).
struct TraceTotal {
  QString key;
  double kg = 0;
  bool operator==(const TraceTotal&) const = default;
};

// A receipt of a supplier lot that a backward trace reached: who supplied it and when.
struct TraceReceipt {
  QString ingredient, supplier_lot, supplier, contact, received_on, delivery_ref, best_before, kg;
};

struct TraceResult {
  TraceDirection direction = TraceDirection::forward;
  std::vector<TraceRow> rows;
  std::vector<TraceTotal> totals;      // in the order of the rows
  std::vector<TraceReceipt> receipts;  // backward: the receipts of the lot's supplier lots
};

// The refusal of a trace that names too little: no ingredient or no supplier lot.
std::optional<MessageRequest> forward_trace_refusal(const ForwardTrace& trace);

// The statements and their parameters (for the trace and for looking at their plans).
const QString& forward_trace_statement(bool prefix);
Params forward_trace_params(const ForwardTrace& trace);
const QString& backward_trace_statement();
Params backward_trace_params(const ProductionLot& lot);

const QString& backward_receipts_statement();
const QString& supplier_trace_statement();
Params supplier_trace_params(const SupplierTrace& trace);
std::optional<MessageRequest> supplier_trace_refusal(const SupplierTrace& trace);

// Rows by supplier lot, kind, year and lot; totals per supplier lot. Entries recorded under
// an earlier name of the ingredient (the rename log's) count too, marked.
TraceResult trace_forward(Connection& connection, const ForwardTrace& trace);
// Rows by ingredient and supplier lot; totals per ingredient; with the receipts of its
// supplier lots (a second statement).
TraceResult trace_backward(Connection& connection, const ProductionLot& lot);
// Rows by ingredient, supplier lot, kind, year and lot; totals per ingredient and supplier
// lot.
TraceResult trace_from_supplier(Connection& connection, const SupplierTrace& trace);

// A trace as a table, the same cells for the window, the recall report and the export.
struct TraceTable {
  QStringList headers;
  std::vector<QStringList> cells;
  QStringList total_lines;  // "Total of supplier lot X: 12.5 kg"
};
// The receipts a backward trace reached, as a table: per ingredient and supplier lot, who
// supplied it, when, under which delivery and its best-before.
TraceTable trace_receipts_table(const TraceResult& result, const Regional& regional);
// The mark in the last column of an entry that replaces an earlier one.
inline const QString kCorrectedMark = QStringLiteral("corrected");
// The mark of an entry recorded under an earlier name of the ingredient.
inline const QString kRecordedAsMark = QStringLiteral("recorded as %1");
TraceTable trace_table(const TraceResult& result, const Regional& regional);
