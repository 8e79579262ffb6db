#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"
#include "store/connection.h"

// Ingredients as they arrive: one receipt per sack or pallet, with its supplier, the
// supplier's lot, the weight and the best-before. Receipts are only ever added; a
// correction is a new receipt naming the one it replaces.

// The largest weight one receipt line may hold: a road tanker of liquid sugar carries
// about 25 t, so more than this is a typing or scanning slip.
inline constexpr qint64 kMaxReceiptKg = 30000;

// One line of the receiving window: what a scan or the person gave.
struct ReceiptLine {
  QString supplier_lot;
  QString best_before;  // as typed (yyyy-mm-dd or the workstation's day/month/year) or empty
  QString kg;           // with the workstation's separator
  QString gtin;         // the label's (01), for the record
  QString replaces;     // a correction: the id of the receipt it replaces
  bool operator==(const ReceiptLine&) const = default;
};

// What a scan gave: a line, or why it was refused. A GS1-128 label gives its (10) batch
// or lot, its (17) use-by or else (15) best-before, its (310n) net weight and its (01)
// GTIN; any other text is the supplier lot. `complete` when the label gave the weight too.
struct ScanReading {
  std::optional<ReceiptLine> line;
  std::optional<MessageRequest> refusal;
  bool complete = false;
};
ScanReading read_receipt_scan(const QString& scanned, const QDate& today, const Regional& regional);

// A typed best-before: yyyy-mm-dd, or day, month and year with the workstation's date
// separator; an empty text is none. Throws InputError naming the field for a date that
// does not exist or cannot be read.
// A scan into the run's supplier-lot field: a GS1-128 label gives its (10) batch or lot,
// any other text is the lot itself; a label that does not read is refused, naming why.
struct LotScan {
  QString supplier_lot;
  std::optional<MessageRequest> refusal;
};
LotScan read_lot_scan(const QString& scanned, const QDate& today);

std::optional<QDate> parse_best_before(const QString& text, const Regional& regional);

struct Receiving {
  QString ingredient, supplier, delivery_ref;
  QDate received_on;
  std::vector<ReceiptLine> lines;
  QString received_by;  // the login name
  QDateTime now;
  Regional regional;
};

// The refusal of one line, naming the field: no supplier lot, one too long, a best-before
// that does not exist, a weight that is not one, 0 kg or more than kMaxReceiptKg.
std::optional<MessageRequest> receipt_line_refusal(const ReceiptLine& line,
                                                   const Regional& regional);
// The refusal of a whole receiving before anything is written: no ingredient, no supplier,
// no line, a delivery reference too long, or the first line refused.
std::optional<MessageRequest> receiving_refusal(const Receiving& receiving);

struct ReceivingOutcome {
  bool saved = false;
  int stored = 0;
  MessageRequest message;
};
// Checks and writes every line as one receipt in one transaction, or nothing: the
// ingredient and the supplier must be listed, a corrected receipt must be the latest of
// its chain and of the same ingredient.
ReceivingOutcome record_receipts(Connection& connection, const Receiving& receiving);

// A supplier lot of an ingredient as the run's pick list offers it: the lot's latest
// receipts merged, newest first.
struct ReceivedLot {
  QString supplier_lot;
  QString supplier;
  QString received_on;  // the newest receipt's, yyyy-mm-dd
  QString best_before;  // the earliest of its receipts, yyyy-mm-dd, or empty
  QString kg;           // received in the receipts listed, as the server summed it
  int receipts = 0;
};
// The statement of the pick list (for looking at its plan): the newest receipts of the
// ingredient that no correction replaced (the newest 40), read backwards along its key.
const QString& pick_list_statement();
Params pick_list_params(const QString& ingredient);
std::vector<ReceivedLot> received_lots(Connection& connection, const QString& ingredient);

// One latest receipt, as the trace and the mass balance show it.
struct ReceiptRecord {
  QString id, ingredient, supplier, supplier_lot, received_on, kg, best_before, delivery_ref, gtin,
      received_by, recorded_on, replaces, contact;
};

// The receipts of an ingredient a correction may replace (the latest of each chain), newest
// first (the newest 40), read backwards along its key.
const QString& recent_receipts_statement();
std::vector<ReceiptRecord> recent_receipts(Connection& connection, const QString& ingredient);
