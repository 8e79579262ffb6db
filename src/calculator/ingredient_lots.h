#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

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
  QString recorded_on;  // "yyyy-mm-dd hh:mm:ss"
  QString replaces;     // the id of the entry this one corrects, or empty
};

// One row of the recording window as the user fills it.
struct LotRecordingRow {
  QString ingredient;
  QString calculated_kg;  // the weight worked out for the whole run, as shown; may be empty
  QString used_kg;        // the weight used, typed with the workstation's separator
  QString supplier_lot;   // as scanned or typed
  bool not_lot_controlled = false;
  QString replaces;  // a correction: the id of the entry it replaces
  bool operator==(const LotRecordingRow&) const = default;
};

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
};

// The refusal of a recording before anything is written: no rows; a row without a supplier
// lot that is not ticked "not lot-controlled" (the ingredient named); a weight used that is
// not a number of 0 or more (the ingredient named); a supplier lot longer than the column.
std::optional<MessageRequest> recording_refusal(const LotRecording& recording);

struct RecordingOutcome {
  bool saved = false;
  int stored = 0;  // entries written
  MessageRequest message;
};

// Checks the recording and writes every row in one transaction (run again after a cluster
// commit conflict), or nothing. A correction of an entry that another workstation corrected
// first is refused whole, naming the ingredient.
RecordingOutcome record_ingredient_lots(Connection& connection, const LotRecording& recording);

// The lot's name and save date from its lot table, or nothing when the lot was never saved.
struct LotHeader {
  QString product;
  QString date;
};
std::optional<LotHeader> find_production_lot(Connection& connection, const ProductionLot& lot);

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
// The recipe a lot was made of: the syrup lot's recipe id, else the first recipe of its
// name; nothing when neither is found any more.
std::optional<RecipeRecord> recipe_of_lot(Connection& connection, const ProductionLot& lot,
                                          const QString& product);

// The weight as stored ("12.5") shown with the workstation's separator ("12,5").
QString shown_kg(const QString& stored_kg, const Regional& regional);

// The message a refused recording shows for an unknown kind, year or lot.
MessageRequest lot_not_found(const ProductionLot& lot);
