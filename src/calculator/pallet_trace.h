#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "calculator/lot_trace.h"
#include "documents/pallets.h"
#include "store/connection.h"

// The trace reaches the customer: the pallets of the traced production lots, where each
// went (or that it is still here), and back from a pallet's SSCC to what went into it.
// Void cards are left out: no pallet stands behind them.

struct PalletTraceRow {
  QString sscc;
  ProductionLot lot;
  QString product;
  QString net_kg;
  QString customer;  // empty while the pallet is not dispatched
  QString dispatch_date, reference;
  bool dispatched() const { return !customer.isEmpty(); }
};

// One statement each: from a supplier lot (or its beginning) through the lots that used it
// to their pallets; from one production lot to its pallets. Rows by customer (those not
// dispatched last), dispatch date and SSCC.
const QString& pallets_forward_statement(bool prefix);
const QString& pallets_of_lot_statement();
std::vector<PalletTraceRow> pallets_of_supplier_lot(Connection& connection,
                                                    const ForwardTrace& trace);
std::vector<PalletTraceRow> pallets_of_lot(Connection& connection, const ProductionLot& lot);

// Back from a pallet: the pallet with its dispatch, and the backward trace of its lot.
struct SsccTrace {
  PalletRecord pallet;
  QString customer, dispatch_date, reference;
  TraceResult ingredients;
};
const QString& pallet_statement();
// The scan read as an SSCC (a GS1 label or 18 digits); the refusal when it is none or no
// pallet has it.
struct SsccTraceOutcome {
  std::optional<SsccTrace> trace;
  std::optional<MessageRequest> refusal;
};
SsccTraceOutcome trace_from_sscc(Connection& connection, const QString& scanned,
                                 const QDate& today);

// For the recall report: each customer who received pallets, with their SSCCs and net
// weight, in the rows' order.
struct CustomerToContact {
  QString customer;
  QStringList ssccs;
  long long net_kg = 0;
  bool operator==(const CustomerToContact&) const = default;
};
std::vector<CustomerToContact> customers_to_contact(const std::vector<PalletTraceRow>& rows);
// The pallets not dispatched yet: "Pallets not yet dispatched" in the report.
std::vector<PalletTraceRow> pallets_still_here(const std::vector<PalletTraceRow>& rows);

// The pallets as a table (window, report, export): SSCC, lot, product, kg, customer, date,
// reference ("not dispatched" for those still here).
TraceTable pallet_table(const std::vector<PalletTraceRow>& rows);
