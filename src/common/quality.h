#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "common/regional.h"

// Quality control of a production lot: the readings a recipe calls for, their judgement
// against the limits of the recipe version that made the lot, and the lot's status.

// One kind of reading: where in the run it is taken and what is measured, with the codes
// stored in `lot_readings` and the caption a person reads.
struct QualityCheck {
  QString stage;    // "syrup" or "final"
  QString measure;  // "brix", "ph" or "co2"
  QString caption;  // "Syrup Brix", "Syrup pH", "Final Brix", "CO2 volumes"
  bool operator==(const QualityCheck&) const = default;
};

// The four checks, in the order they are shown.
const std::vector<QualityCheck>& quality_checks();
// The check of a stored stage and measure, or nothing for codes outside the four.
std::optional<QualityCheck> quality_check(const QString& stage, const QString& measure);

// The limits of one recipe version, every text as the recipe stores it (a target and its
// "± var"); an empty target means the recipe calls for no such reading.
struct QualityLimits {
  QString syrup_brix, syrup_brix_var, syrup_ph, syrup_ph_var, final_brix, final_brix_var,
      co2_volumes, co2_volumes_var;
  bool operator==(const QualityLimits&) const = default;
};

struct Limit {
  double target = 0;
  double tolerance = 0;
  double low() const { return target - tolerance; }
  double high() const { return target + tolerance; }
};

// What the version says for one check: not called for (empty target), a limit, or a
// stored text that cannot be read (the problem says which).
struct CheckLimit {
  bool required = false;
  std::optional<Limit> limit;
  QString problem;
};
CheckLimit check_limit(const QualityLimits& limits, const QualityCheck& check);

// A number as a recipe stores it: typed with a point or a comma (whichever workstation
// saved it), blanks around it, a tolerance perhaps written "±0.5" or "+/- 0.5". Nothing
// when it is not such a number.
std::optional<double> stored_limit_number(const QString& text);

// The judgement of one value: in limits when target - tolerance <= value <= target +
// tolerance (both edges in), else out by how far it lies past the nearer limit.
struct Judgement {
  bool in_limits = true;
  double deviation = 0;  // value - target
  double beyond = 0;     // past the limit: positive above, negative below, 0 when in
};
Judgement judge(double value, const Limit& limit);
// "in limits" or "out: 0.3 above 60.5" with the workstation's separator.
QString judgement_text(const Judgement& judgement, const Limit& limit, const Regional& regional);

// What a person types for a reading: a number with the workstation's separator, inside
// what the instrument can read (Brix 0 to 85, pH 0 to 14; carbonation from a gauge
// pressure of 0 to 10 bar at 0 to 40 °C). Throws InputError naming the field.
double typed_reading(const QString& field, const QString& text, double lowest, double highest,
                     const Regional& regional);
double typed_brix(const QString& field, const QString& text, const Regional& regional);
double typed_ph(const QString& field, const QString& text, const Regional& regional);
double typed_pressure_bar(const QString& field, const QString& text, const Regional& regional);
double typed_temperature_c(const QString& field, const QString& text, const Regional& regional);

// Dissolved CO2 in volumes (litres of gas at 0 °C and 1 atm per litre of drink) in
// equilibrium with a head space at the measured gauge pressure and temperature.
double co2_volumes(double gauge_pressure_bar, double temperature_c);

// One stored reading, every value as the server gives it (decimals with a point).
struct StoredReading {
  QString id, stage, measure, value, pressure_bar, temperature_c, instrument, measured_by,
      measured_on, replaces;
};

// One stored release.
struct StoredRelease {
  QString id, covers_reading, basis, deviation, reason, released_by, released_on;
};

inline const QString kReleaseOnReading = QStringLiteral("reading");
inline const QString kReleaseOnDeviation = QStringLiteral("deviation");

// The readings that count: those no correction replaces.
std::vector<StoredReading> current_readings(const std::vector<StoredReading>& readings);

enum class LotState { in_limits, held, released };
// "in limits", "held", "released": the codes of `lot_quality.status`.
QString lot_state_code(LotState state);

// One check of a lot: the reading that decides it (the last one recorded that no correction
// replaces), how many such readings there are, and its judgement.
struct CheckVerdict {
  QualityCheck check;
  CheckLimit limit;
  std::optional<StoredReading> reading;
  int readings = 0;
  std::optional<Judgement> judgement;
  QString text;  // "60.3 in limits (60 ± 0.5)", "no reading", ...
  bool holds() const;
};

struct LotVerdict {
  LotState state = LotState::held;
  std::vector<CheckVerdict> checks;      // the checks the version calls for, and any reading
  QString note;                          // why the lot is held, or "" when it is not
  std::optional<StoredRelease> release;  // the release that holds for the lot as it stands
  long long last_reading = 0;            // the highest reading id of the lot (0: none)
  QString status_text(const Regional& regional) const;
};

// The status of a lot: held while its version is unknown, a reading it calls for is
// missing or the deciding reading of a check is out of limits; released when held and a
// release covers its last reading; otherwise in limits.
LotVerdict evaluate_lot(const std::optional<QualityLimits>& limits,
                        const std::vector<StoredReading>& readings,
                        const std::vector<StoredRelease>& releases, const Regional& regional);

// The reason a release is refused, or nothing when it may be stored: Administrator or
// Technical only, a held lot, a reason, and a second reading of every check out of limits
// (with none missing) or a documented deviation named.
std::optional<QString> release_refusal(const QString& level_caption, const LotVerdict& verdict,
                                       const QString& reason, const QString& basis,
                                       const QString& deviation);

// A moment as the recipe history and the lot tables write it ("07/03/2024 @ 14:05:09",
// "2024-03-07" with "14:05:09"), whatever the workstation's separators were: the digits
// in their order of day, month, year or year, month, day.
std::optional<QDateTime> history_moment(const QString& saved_on);
std::optional<QDateTime> lot_moment(const QString& date, const QString& time);

// One version in the recipe history.
struct HistoryVersion {
  QString history_id, version, saved_on;
};
// The version that made a lot saved before versions were recorded with lots: the last one
// saved at or before the lot's moment; when none was saved before it, the first one saved
// after, flagged. Versions whose moment cannot be read are left out.
struct VersionForLot {
  std::optional<HistoryVersion> version;
  bool saved_before_lot = false;
};
VersionForLot version_for_lot(const std::vector<HistoryVersion>& history, const QDateTime& lot);
