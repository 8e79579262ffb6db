#pragma once

#include <QString>
#include <optional>

// A production lot: the kind's lot category code, the year and the lot number text.
struct ProductionLot {
  QString lot_category;  // "syrup", "blend", ... (one of the ten)
  QString year;          // "2026"
  QString batch;         // "007"
  bool operator==(const ProductionLot&) const = default;
};

// A lot as the user names it (kind, year and lot number as typed), checked and written as
// stored: a known kind, a four-digit year, a lot number from 1 ("7" becomes "007").
// Throws InputError naming the field that is wrong.
ProductionLot production_lot(const QString& lot_category, const QString& year,
                             const QString& lot_number);

// The lot as one short code for a barcode and a label's (10) field: the category in
// capitals, the year and the lot, "SYRUP-2026-007". At most 20 characters for the ten
// kinds up to lot 9999; longer codes are refused where a label needs them.
QString lot_code(const ProductionLot& lot);
// A scanned lot code read back (any letter case, blanks around it ignored); nothing when
// the text is not one.
std::optional<ProductionLot> parse_lot_code(const QString& scanned);
