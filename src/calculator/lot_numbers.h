#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "common/message_request.h"
#include "common/regional.h"
#include "store/connection.h"

// Lot numbers run per calendar year and per lot category; the category's table comes
// from lot_table_for(). Lot number texts are zero-padded to three digits ("007").

// The action code of "Do you want to save lot number?": YES saves, NO goes on to the sheet.
inline const QString kLotQuestionAction = QStringLiteral("LOT1");

// The year a lot belongs to: the moment's year as "yyyy".
QString lot_year(const QDateTime& now);

// MAX(batch) + 1 for the year in the category's table, or 1 when the year has no lot.
// Throws AppError for an unknown category or a database failure.
long long next_lot_number(Connection& connection, const QString& lot_category, const QString& year);

// "Generate lot number": the next lot number as text, for `b_num`.
QString generate_lot_number(Connection& connection, const QString& lot_category,
                            const QString& year);

// The OK button's lot step, before any calculation.
struct LotCheck {
  std::optional<QString> fill_b_num;      // `b_num` was empty: show this next lot number
  std::optional<MessageRequest> refusal;  // "Next lot number should be:"; stop, calculate nothing
  bool ok() const { return !refusal.has_value(); }
};

// Pure rule: an empty `b_num` receives `next`; a typed number above `next` is refused;
// a lower one (repeating an older lot) is accepted. Throws InputError when `b_num` is
// neither empty nor an integer.
LotCheck check_lot_for_ok(long long next, const QString& b_num);
// The same with the next lot number read from the database.
LotCheck check_lot_for_ok(Connection& connection, const QString& lot_category, const QString& year,
                          const QString& b_num);

// What saving a lot records; every text as the calculator shows it.
struct LotSave {
  QString lot_category;      // the recipe's category, e.g. "syrup"
  QString b_num;             // the lot number as typed; stored padded ("5" -> "005")
  QString recipe_name;       // the selected recipe
  QString folder;            // the recipe's folder: its version is recorded with the lot
  QString bottles;           // `se1` (syrup only)
  QString size;              // `size1` (syrup only; other categories store "None")
  QString recipe_id;         // the run's recipe id (syrup only)
  double batch_litres = 0;   // run_results.batch_litres (syrup only)
  QString rounding_pattern;  // run_results.rounding_pattern (syrup only)
  QDateTime now;             // gives the year, the date and the time stored
  Regional regional;
};

struct LotSaveOutcome {
  bool saved = false;
  // saved: "Lot number below has been saved to database." with the plain OK (continue_ok,
  // going on to the batch sheet). Refused: the duplicate notice with the closing OK only
  // (close_ok, empty action code, the dialog's progress indicator hidden).
  MessageRequest message;
};

// "Save lot number": the duplicate check, then for "syrup" the report line and the lot
// row in one transaction (never one without the other), for any other category the lot
// row with size "None". A lot saved by another workstation between the check and the
// insert is refused by the table's unique key with a clear notice and nothing written; on
// a cluster the same race meets at commit (a conflict), and the save runs again to that end.
// Throws InputError for a `b_num` that is not a non-negative integer and AppError for
// other database failures (nothing is then written either).
LotSaveOutcome save_lot_number(Connection& connection, const LotSave& save);

// The two halves of save_lot_number(), for callers that must interleave them.
// duplicate_lot(): the refusal notice when the year already has this lot, else nothing.
std::optional<MessageRequest> duplicate_lot(Connection& connection, const LotSave& save);
// insert_lot(): the inserts and the confirmation, without the check.
LotSaveOutcome insert_lot(Connection& connection, const LotSave& save);
