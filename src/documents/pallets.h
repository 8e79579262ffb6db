#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "common/gs1.h"
#include "common/message_request.h"
#include "store/production_lot.h"

class Connection;

// Pallets with a GS1 label: each printed card takes the next SSCC of the plant and is
// recorded with the production lot it holds, so that a dispatch and a recall find it.

// The plant's GS1 identity, set by an Administrator.
struct Gs1Settings {
  QString company_prefix;   // 6 to 12 digits, as GS1 assigned it
  QString extension_digit;  // one digit, 0 to 9
  bool operator==(const Gs1Settings&) const = default;
};

// Empty texts when none is stored yet.
Gs1Settings load_gs1_settings(Connection& connection);
// The refusal of settings that cannot begin an SSCC, naming the field; nothing when fine.
std::optional<MessageRequest> gs1_settings_refusal(const Gs1Settings& settings);
// Stores them (after the check above; InputError when they are refused).
void store_gs1_settings(Connection& connection, const Gs1Settings& settings);

// A product's GTIN as stored (empty when none).
QString load_pallet_gtin(Connection& connection, const QString& product);
// The refusal of a typed GTIN: not 8, 12, 13 or 14 digits, or a wrong check digit. An
// empty GTIN is allowed (the product gets no label until it has one).
std::optional<MessageRequest> gtin_refusal(const QString& gtin);
// Stores the GTIN for every row of the product (InputError when refused).
void store_pallet_gtin(Connection& connection, const QString& product, const QString& gtin);

// What one pallet's label says.
struct PalletLabel {
  QString sscc;  // 18 digits
  QString gtin;  // the content's GTIN, 14 digits
  int item_count = 0;
  ProductionLot lot;
  QDate production_date;
  std::optional<QDate> best_before;
  long long net_kg = 0;
};

// (00) SSCC, (02) GTIN, (37) count, (10) lot code, (11) production date, (15) best-before
// when known, (3100) net weight in whole kilograms.
std::vector<gs1::Element> label_elements(const PalletLabel& label);

// The best-before: production date plus the recipe's shelf life in whole days; nothing
// when no shelf life is set. InputError for a shelf life that is not a whole number of 0
// or more.
std::optional<QDate> best_before(const QDate& production_date, const QString& shelf_life_days);

// The recipe's shelf life for a lot (the syrup lot's recipe, else the recipe of the lot's
// product name); empty when none is known.
QString shelf_life_of_lot(Connection& connection, const ProductionLot& lot);

// One printed card as recorded.
struct PalletRecord {
  QString sscc;
  ProductionLot lot;
  QString product, gtin, card_number, batch_number;
  QString item_count;
  QString net_kg;           // whole kilograms
  QString production_date;  // yyyy-mm-dd
  QString best_before;      // yyyy-mm-dd or empty
  QString element_string;   // zint's bracketed form of the label
  QString printed_by, printed_on;
  bool is_void = false;
  QString void_reason, voided_by, voided_on;
  QString dispatch_id;  // empty while the pallet is here
};

// What the card window knows when a card is about to print.
struct PalletToPrint {
  ProductionLot lot;
  QString product;
  QString batch_number;  // the card's batch number text
  QString card_number;   // the plant's own pallet number
  int item_count = 0;
  long long net_kg = 0;
  QDate production_date;
  QString printed_by;
  QDateTime now;
};

// Why no card may be printed with a label yet: no company prefix set, the product has no
// GTIN, the lot was never saved, or the lot code does not fit a label. Nothing when ready.
std::optional<MessageRequest> label_refusal(Connection& connection, const Gs1Settings& settings,
                                            const QString& gtin, const ProductionLot& lot);

// Takes the next SSCC of the plant and records the pallet with its label, in one
// transaction: the serial is the greatest one taken plus one, and the serial table's key
// refuses a serial another workstation took at the same moment (on a cluster at commit),
// after which the next one is taken. Throws AppError when the prefix's serials are used up.
PalletRecord record_printed_pallet(Connection& connection, const Gs1Settings& settings,
                                   const QString& gtin, const PalletToPrint& pallet,
                                   const std::optional<QDate>& best_before);

// The SSCC a scan names: the (00) of a GS1 element string, or a plain 18-digit SSCC whose
// check digit holds. The refusal says what was wrong with the scan.
struct ScannedSscc {
  QString sscc;
  std::optional<MessageRequest> refusal;
};
// A label whose later fields do not read (a scanner that dropped a separator) still names
// its pallet when it begins with a whole (00).
ScannedSscc read_scanned_sscc(const QString& scanned, const QDate& today);

// The pallet of an SSCC, or nothing.
std::optional<PalletRecord> find_pallet(Connection& connection, const QString& sscc);

// Marks a printed card void (a card printed by mistake): the reason is required. Refused
// (the message) for an unknown SSCC, a card void already or a pallet dispatched.
std::optional<MessageRequest> void_pallet(Connection& connection, const QString& sscc,
                                          const QString& reason, const QString& voided_by,
                                          const QDateTime& now);

// The label of a recorded pallet, as printed the first time (a reprint shows the same SSCC).
PalletLabel label_of(const PalletRecord& pallet);
