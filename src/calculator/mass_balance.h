#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "calculator/ingredient_lots.h"
#include "calculator/ingredient_receipts.h"
#include "calculator/recall_report.h"
#include "common/regional.h"
#include "store/connection.h"

// How much of a supplier lot came in, went into which production lots and is left; and
// for a production lot, what was recorded against what its run asked for. Every sum is
// the server's, over the latest entries and receipts only (a correction replaces).

struct SupplierLotBalance {
  QString ingredient, supplier_lot;
  std::vector<ReceiptRecord> receipts;  // oldest first
  struct Use {
    ProductionLot lot;
    QString kg;
  };
  std::vector<Use> uses;  // by kind, year and lot
  QString received_kg, used_kg, left_kg;
};

// The statements (for looking at their plans) and their parameters.
const QString& lot_receipts_statement();
const QString& lot_uses_statement();
Params supplier_lot_params(const QString& ingredient, const QString& supplier_lot);

// Two statements: the receipts, and the uses per production lot with their total.
SupplierLotBalance supplier_lot_balance(Connection& connection, const QString& ingredient,
                                        const QString& supplier_lot);

struct ProductionLotBalance {
  struct Line {
    QString ingredient;
    QString recorded_kg;
    QString calculated_kg;       // empty when the run's weight is not known
    QString difference_percent;  // (recorded - calculated) / calculated, 2 decimals; or empty
  };
  std::vector<Line> lines;    // by ingredient
  Line total;                 // over the ingredients whose calculated weight is known
  QString recorded_total_kg;  // every ingredient
};
const QString& production_lot_balance_statement();
ProductionLotBalance production_lot_balance(Connection& connection, const ProductionLot& lot);

// The two balances as tables, the same cells for the window, the report and the export.
struct BalanceTable {
  QString title;
  QStringList headers;
  std::vector<QStringList> cells;
  QStringList lines;  // the totals
};
BalanceTable supplier_lot_balance_table(const SupplierLotBalance& balance,
                                        const Regional& regional);
BalanceTable production_lot_balance_table(const ProductionLotBalance& balance,
                                          const Regional& regional);

// What a trace adds to its report and window: backward, the receipts of the lot's supplier
// lots with their suppliers, and the lot's balance; forward from one supplier lot, that
// lot's balance.
std::vector<RecallReport::Section> trace_sections(const TraceResult& result,
                                                  const ProductionLotBalance* lot_balance,
                                                  const SupplierLotBalance* supplier_lot_balance,
                                                  const Regional& regional);
