#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "calculator/lot_weight_limits.h"
#include "common/message_request.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/connection.h"
#include "store/production_lot.h"
#include "store/recipe_record.h"

// What went into a production lot: entries of `lot_ingredients`, one per ingredient and
// supplier lot. Entries are only ever added; a correction is a new entry that names the
// one it replaces.

// A lot's kind, year and lot number as typed in a window's lot fields.
struct LotName {
  QString lot_category, year, lot_number;
};
// The lot named, or the refusal naming the wrong field: "This lot cannot be <done>:", what
// is wrong, "Please correct it and press <button> again."
struct LotNameReading {
  std::optional<ProductionLot> lot;
  std::optional<MessageRequest> refusal;
};
LotNameReading read_lot_name(const LotName& typed, const QString& done, const QString& button);

// "Syrup lot 007 of 2026": a lot as every message and caption names it.
QString lot_line(const ProductionLot& lot);

// One stored entry, every value as text (`replaces` empty for a first entry).
struct LotIngredientEntry {
  QString id;
  ProductionLot lot;
  QString ingredient;
  QString supplier_lot;  // empty when not lot-controlled
  bool lot_controlled = true;
  QString kg;  // decimal with a point, as stored
  QString recorded_by;
  QString recorded_on;    // "yyyy-mm-dd hh:mm:ss"
  QString replaces;       // the id of the entry this one corrects, or empty
  QString calculated_kg;  // what the run's calculation asked for, or empty
  QStringList confirmed;  // what was confirmed about its supplier lot when recorded
};

// One row of the recording window as the user fills it.
struct LotRecordingRow {
  QString ingredient;
  QString calculated_kg;  // the weight worked out for the whole run, as shown; may be empty
  QString used_kg;        // the weight used, typed with the workstation's separator
  QString supplier_lot;   // as scanned or typed
  bool not_lot_controlled = false;
  QString replaces;  // a correction: the id of the entry it replaces
  // Answered YES: the weight used far from the calculated one is meant; the supplier lot
  // the lot holds already is used a second time.
  bool weight_confirmed = false;
  bool second_use = false;
  // What the person confirmed about the supplier lot when asked (kUnreceived, ...).
  QStringList confirmed;
  bool operator==(const LotRecordingRow&) const = default;
};

// What a recording asks about a supplier lot before it is recorded, as stored in the
// entry's `confirmed` once the person said yes.
inline const QString kUnreceived = QStringLiteral("unreceived");  // never received
inline const QString kExpired = QStringLiteral("expired");  // past best-before on the lot's day
inline const QString kExceeds = QStringLiteral("exceeds");  // more used than was received
// The shared dialog's code of that question: YES records the rows as they are.
inline const QString kSupplierLotQuestion = QStringLiteral("SLOT1");

// The run's rows to record after a saved lot: every row of the ingredient list (the
// infusion rows included) and the hot/cold infusion ingredient when the run has one, each
// with its weight for the whole run as calculated, which is also the weight used until the
// user changes it.
std::vector<LotRecordingRow> recording_rows(const CalculatedRun& run, const Regional& regional);

// A saved lot and the rows of the run it was saved for, as the calculator offers them.
struct SavedLotRun {
  ProductionLot lot;
  QString recipe_name;
  std::vector<LotRecordingRow> rows;
};

struct LotRecording {
  ProductionLot lot;
  std::vector<LotRecordingRow> rows;
  QString recorded_by;  // the login name
  QDateTime now;
  Regional regional;
  LotWeightLimits limits;
};

// The questions YES answers for one row of the recording window: its weight far from the
// calculated one is meant; its supplier lot, recorded for the lot already, is used again.
inline const QString kLotWeightQuestion = QStringLiteral("LOTKG1");
inline const QString kLotSecondUseQuestion = QStringLiteral("LOTSECOND1");
// YES closes the recording window and drops the rows typed and not saved.
inline const QString kLotDiscardQuestion = QStringLiteral("LOTDISCARD1");

// The field of a row a refusal or a question is about, where the focus goes after it.
enum class RowField { none, used_kg, supplier_lot };

// A message about one row of the recording (row -1: about none).
struct RowMessage {
  MessageRequest message;
  int row = -1;
  RowField field = RowField::none;
};

// The weight used as stored: a plain decimal in the workstation's form (digits, at most one
// separator and three decimals, no sign, exponent or grouping) from 0 to `max_kg`; nothing
// when it is not one.
std::optional<double> plain_weight(const QString& text, const Regional& regional, double max_kg);

// The refusal of a recording before anything is written: no rows; a row without a supplier
// lot that is not ticked "not lot-controlled" (the ingredient named); a weight used that is
// not a plain decimal up to the maximum (the ingredient, the row and the field named); a
// supplier lot longer than the column.
std::optional<RowMessage> recording_refusal(const LotRecording& recording);

// The question before anything is written: the first row not yet confirmed whose weight
// used is further from its calculated weight than the limits' share, named with both
// weights (code kLotWeightQuestion).
std::optional<RowMessage> weight_question(const LotRecording& recording);

struct RecordingOutcome {
  bool saved = false;
  int stored = 0;  // entries written
  MessageRequest message;
  int row = -1;  // the row the message is about, or -1
  RowField field = RowField::none;
  // Nothing written yet: the message is the question about these rows' supplier lots
  // (one list of codes per row of the recording, empty for a row without a problem).
  bool asks = false;
  std::vector<QStringList> problems;
};

// Checks the recording and writes every row in one transaction (run again after a cluster
// commit conflict), or nothing. A correction of an entry that another workstation corrected
// first is refused whole, naming the ingredient. A row whose ingredient and supplier lot the
// lot holds already (recorded before, by another workstation meanwhile, or twice in these
// rows) is not counted twice: nothing is stored and the question kLotSecondUseQuestion
// names the entry there (who, when) unless the row is marked a second use. Two recordings
// of one lot at once queue on the lot's guard row, so the later one sees the earlier.
// Of an ingredient with receipts on record, a supplier lot that was never received, is
// past its best-before on the lot's day, or would be used beyond what was received is
// recorded only when its row confirms that problem; otherwise nothing is written and the
// outcome asks (the window asks the person, puts the answer into the rows and saves again).
RecordingOutcome record_ingredient_lots(Connection& connection, const LotRecording& recording);

// The lot's name and save date from its lot table, or nothing when the lot was never saved.
struct LotHeader {
  QString product;
  QString date;
};
// `lock`: inside a recording's transaction, the lot's row is held until it ends.
std::optional<LotHeader> find_production_lot(Connection& connection, const ProductionLot& lot,
                                             bool lock = false);

// Every entry recorded for the lot, corrected ones included, by ingredient, supplier lot
// and order of recording.
std::vector<LotIngredientEntry> recorded_entries(Connection& connection, const ProductionLot& lot);

// The entries that count: those no other entry replaces.
std::vector<LotIngredientEntry> latest_entries(const std::vector<LotIngredientEntry>& entries);
// The entries `entry` replaced, the most recent first (its correction history).
std::vector<LotIngredientEntry> replaced_chain(const std::vector<LotIngredientEntry>& entries,
                                               const LotIngredientEntry& entry);

// The rows whose ingredient no latest entry names yet (each ingredient once).
std::vector<LotRecordingRow> unrecorded_rows(const std::vector<LotRecordingRow>& candidates,
                                             const std::vector<LotIngredientEntry>& latest);
// The recipe's ingredients (slots, infusion ingredients, the hot/cold infusion ingredient)
// as rows to fill for an earlier lot, without a calculated weight.
std::vector<LotRecordingRow> recipe_rows(const RecipeRecord& recipe);
// For an earlier lot: the recipe's rows, each with its calculated weight (also the weight
// used until changed) worked out again from what the lot table holds of the run (a syrup
// lot's planned bottles and size); rows without a weight when it holds none, as for the
// other kinds, or when the recipe no longer calculates.
std::vector<LotRecordingRow> earlier_lot_rows(Connection& connection, const ProductionLot& lot,
                                              const RecipeRecord& recipe, const Regional& regional);
// The recipe a lot was made of: the syrup lot's recipe id, else the first recipe of its
// name; nothing when neither is found any more.
std::optional<RecipeRecord> recipe_of_lot(Connection& connection, const ProductionLot& lot,
                                          const QString& product);

// The weight as stored ("12.5000" by the database) shown with the workstation's separator
// and at least two decimals ("12,50"); every other decimal stored stays ("0,125").
QString shown_kg(const QString& stored_kg, const Regional& regional);
// A stored date ("2027-01-03") or time ("2027-01-03 15:19:14") in the workstation's form
// ("03/01/2027", "03/01/2027 15:19:14"); any other text as it is.
QString shown_date(const QString& stored, const Regional& regional);

// The message a refused recording shows for an unknown kind, year or lot.
MessageRequest lot_not_found(const ProductionLot& lot);
