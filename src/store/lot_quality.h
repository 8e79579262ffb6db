#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/quality.h"
#include "common/regional.h"
#include "store/connection.h"

// The readings, holds and releases of production lots (`lot_quality`, `lot_readings`,
// `lot_releases`). Readings and releases are only ever added; a lot's status row is
// rewritten in the same transaction as each of them.

// A production lot as stored: category code, year, lot number text ("007").
struct QualityLot {
  QString lot_category, year, batch;
  bool operator==(const QualityLot&) const = default;
  QString caption() const;  // "syrup 2027/007"
};

// Where the limits of a lot come from.
inline const QString kVersionSaved = QStringLiteral("saved");  // recorded at the lot save
inline const QString kVersionHistory =
    QStringLiteral("history");  // the history's version before the lot
inline const QString kVersionAfter = QStringLiteral("after");  // none before: the first one after
inline const QString kVersionNone = QStringLiteral("none");    // no version found

// The version that made a lot, with its limits.
struct LotVersion {
  QualityLot lot;
  QString recipe, folder;
  QString made_on;  // "yyyy-mm-dd hh:mm:ss", from the lot table
  QString recipe_version, version_saved_on, version_source;
  QualityLimits limits;
  bool known() const { return version_source != kVersionNone; }
  // What the window says about where the limits come from.
  QString source_text() const;
};

// Inside the lot save's transaction: records the current version of the recipe (by folder
// and name; by name alone when no folder is given) and its limits with the new lot, which is
// then on hold until its readings are in.
void record_lot_version(Connection& connection, const QualityLot& lot, const QString& folder,
                        const QString& recipe, const QString& made_on, const Regional& regional);

// The lot, its version, readings, releases and status; nothing when the lot was never saved.
struct LotQuality {
  LotVersion version;
  std::vector<StoredReading> readings;  // every reading, corrected ones too, in recording order
  std::vector<StoredRelease> releases;
  LotVerdict verdict;
};
std::optional<LotQuality> lot_quality(Connection& connection, const QualityLot& lot,
                                      const Regional& regional);

// For the dispatch and the documents: why a lot is on hold ("Syrup pH 3.5 out: ..."), or
// nothing when it may go (in limits or released). A lot never saved is not this rule's
// business (nothing is returned).
std::optional<QString> lot_hold(Connection& connection, const QualityLot& lot,
                                const Regional& regional);

// One reading as typed. For carbonation the pressure and temperature are typed and `value`
// stays empty; the volumes are worked out from them.
struct ReadingInput {
  QString stage, measure;
  QString value, pressure_bar, temperature_c;
  QString replaces;  // a correction: the id of the reading it replaces
};

struct ReadingsRecording {
  QualityLot lot;
  std::vector<ReadingInput> readings;
  QString instrument;  // instrument or note, for each reading of this recording
  QString measured_by;
  QDateTime now;
  Regional regional;
};

struct QualityOutcome {
  bool saved = false;
  MessageRequest message;
  std::optional<LotQuality> quality;  // as it stands after the change
};

// Checks every reading (the field is named in a refusal) and stores them in one transaction
// with the lot's new status, or nothing.
QualityOutcome record_readings(Connection& connection, const ReadingsRecording& recording);

struct ReleaseInput {
  QualityLot lot;
  QString level_caption;  // the current level, checked here
  QString reason;
  QString basis;      // kReleaseOnReading or kReleaseOnDeviation
  QString deviation;  // the documented deviation's reference
  QString released_by;
  QDateTime now;
  Regional regional;
};
// Releases a held lot, or refuses naming why; two workstations releasing the same hold meet
// at the key and the second is told.
QualityOutcome release_lot(Connection& connection, const ReleaseInput& release);

// The lots on hold, latest made first (at most `limit`).
struct HeldLot {
  QualityLot lot;
  QString recipe, made_on, note;
};
std::vector<HeldLot> held_lots(Connection& connection, int limit = 1000);

// A recipe's last `lots` lots (by the moment they were made) with their limits and the
// readings that count, oldest first, read in one statement.
struct ChartLot {
  QualityLot lot;
  QString made_on, recipe_version;
  QualityLimits limits;
  std::vector<StoredReading> readings;
};
std::vector<ChartLot> chart_lots(Connection& connection, const QString& recipe, int lots = 500);

// The statements above, for the benchmark and EXPLAIN.
const QString& held_lots_statement();
const QString& chart_lots_statement();
const QString& lot_readings_statement();
