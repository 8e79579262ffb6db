#include "store/lot_quality.h"

#include <cmath>

#include "common/errors.h"
#include "common/formats.h"
#include "store/recipe_kind.h"

namespace {

const QString kLotWhere =
    QStringLiteral(" WHERE lot_category = :KIND AND year = :YEAR AND batch = :LOT");

const QString kLimitColumns = QStringLiteral(
    "syrup_brix, syrup_brix_var, syrup_ph, syrup_ph_var, final_brix, final_brix_var, "
    "co2_volumes, co2_volumes_var");

Params lot_params(const QualityLot& lot) {
  return {{QStringLiteral("KIND"), lot.lot_category},
          {QStringLiteral("YEAR"), lot.year},
          {QStringLiteral("LOT"), lot.batch}};
}

QualityLimits limits_from(const ResultSet& rows, int row) {
  QualityLimits l;
  l.syrup_brix = rows.value(row, "syrup_brix");
  l.syrup_brix_var = rows.value(row, "syrup_brix_var");
  l.syrup_ph = rows.value(row, "syrup_ph");
  l.syrup_ph_var = rows.value(row, "syrup_ph_var");
  l.final_brix = rows.value(row, "final_brix");
  l.final_brix_var = rows.value(row, "final_brix_var");
  l.co2_volumes = rows.value(row, "co2_volumes");
  l.co2_volumes_var = rows.value(row, "co2_volumes_var");
  return l;
}

Params limit_params(const QualityLimits& l) {
  return {{"syrup_brix", l.syrup_brix},   {"syrup_brix_var", l.syrup_brix_var},
          {"syrup_ph", l.syrup_ph},       {"syrup_ph_var", l.syrup_ph_var},
          {"final_brix", l.final_brix},   {"final_brix_var", l.final_brix_var},
          {"co2_volumes", l.co2_volumes}, {"co2_volumes_var", l.co2_volumes_var}};
}

QString iso(const QDateTime& moment) {
  return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void insert_version(Connection& connection, const LotVersion& v, const LotVerdict& verdict) {
  Params p = lot_params(v.lot);
  p.insert(p.end(), {{"recipe", v.recipe},
                     {"folder", v.folder},
                     {"made_on", v.made_on},
                     {"recipe_version", v.recipe_version},
                     {"version_saved_on", v.version_saved_on},
                     {"version_source", v.version_source},
                     {"status", lot_state_code(verdict.state)},
                     {"status_note", verdict.note.left(1000)}});
  const Params limits = limit_params(v.limits);
  p.insert(p.end(), limits.begin(), limits.end());
  // IGNORE: a lot whose row another workstation wrote a moment ago keeps that row.
  connection.execute(
      QStringLiteral("INSERT IGNORE INTO lot_quality (lot_category, year, batch, recipe, folder, "
                     "made_on, recipe_version, version_saved_on, version_source, ") +
          kLimitColumns +
          QStringLiteral(", status, status_note) VALUES (:KIND, :YEAR, :LOT, :recipe, :folder, "
                         ":made_on, :recipe_version, :version_saved_on, :version_source, "
                         ":syrup_brix, :syrup_brix_var, :syrup_ph, :syrup_ph_var, :final_brix, "
                         ":final_brix_var, :co2_volumes, :co2_volumes_var, :status, :status_note)"),
      p);
}

LotVersion version_from_row(const QualityLot& lot, const ResultSet& rows) {
  LotVersion v;
  v.lot = lot;
  v.recipe = rows.value(0, "recipe");
  v.folder = rows.value(0, "folder");
  v.made_on = rows.value(0, "made_on");
  v.recipe_version = rows.value(0, "recipe_version");
  v.version_saved_on = rows.value(0, "version_saved_on");
  v.version_source = rows.value(0, "version_source");
  v.limits = limits_from(rows, 0);
  return v;
}

// A lot saved before versions were kept with lots: its recipe from the lot table, the
// version from the history as it stood when the lot was made.
std::optional<LotVersion> derived_version(Connection& connection, const QualityLot& lot) {
  const ResultSet found =
      connection.select("SELECT product, date, time FROM " + lot_table_for(lot.lot_category) +
                            " WHERE year = :YEAR AND batch = :LOT",
                        {{QStringLiteral("YEAR"), lot.year}, {QStringLiteral("LOT"), lot.batch}});
  if (found.empty()) return std::nullopt;
  LotVersion v;
  v.lot = lot;
  v.recipe = found.value(0, "product");
  const std::optional<QDateTime> made = lot_moment(found.value(0, "date"), found.value(0, "time"));
  v.made_on = made ? iso(*made) : found.value(0, "date");
  v.version_source = kVersionNone;
  if (!made) return v;
  const ResultSet history = connection.select(
      QStringLiteral("SELECT history_id, folder, version, saved_on, ") + kLimitColumns +
          QStringLiteral(" FROM history WHERE name = :NAME ORDER BY history_id"),
      {{QStringLiteral("NAME"), v.recipe}});
  std::vector<HistoryVersion> versions;
  for (int i = 0; i < history.size(); ++i)
    versions.push_back({history.value(i, "history_id"), history.value(i, "version"),
                        history.value(i, "saved_on")});
  const VersionForLot pick = version_for_lot(versions, *made);
  if (!pick.version) return v;
  for (int i = 0; i < history.size(); ++i)
    if (history.value(i, "history_id") == pick.version->history_id) {
      v.folder = history.value(i, "folder");
      v.limits = limits_from(history, i);
    }
  v.recipe_version = pick.version->version;
  v.version_saved_on = pick.version->saved_on;
  v.version_source = pick.saved_before_lot ? kVersionHistory : kVersionAfter;
  return v;
}

std::vector<StoredReading> readings_of(Connection& connection, const QualityLot& lot) {
  const ResultSet rows = connection.select(lot_readings_statement(), lot_params(lot));
  std::vector<StoredReading> out;
  for (int i = 0; i < rows.size(); ++i)
    out.push_back({rows.value(i, "id"), rows.value(i, "stage"), rows.value(i, "measure"),
                   rows.value(i, "value"), rows.value(i, "pressure_bar"),
                   rows.value(i, "temperature_c"), rows.value(i, "instrument"),
                   rows.value(i, "measured_by"), rows.value(i, "measured_on"),
                   rows.value(i, "replaces")});
  return out;
}

std::vector<StoredRelease> releases_of(Connection& connection, const QualityLot& lot) {
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT id, covers_reading, basis, deviation, reason, released_by, "
                     "released_on FROM lot_releases") +
          kLotWhere + QStringLiteral(" ORDER BY id"),
      lot_params(lot));
  std::vector<StoredRelease> out;
  for (int i = 0; i < rows.size(); ++i)
    out.push_back({rows.value(i, "id"), rows.value(i, "covers_reading"), rows.value(i, "basis"),
                   rows.value(i, "deviation"), rows.value(i, "reason"),
                   rows.value(i, "released_by"), rows.value(i, "released_on")});
  return out;
}

std::optional<QualityLimits> limits_if_known(const LotVersion& v) {
  if (!v.known()) return std::nullopt;
  return v.limits;
}

// The lot's version row, written first for an older lot; locked for the change that follows.
std::optional<LotVersion> locked_version(Connection& connection, const QualityLot& lot,
                                         const Regional& regional) {
  const QString select = QStringLiteral("SELECT * FROM lot_quality") + kLotWhere;
  ResultSet rows = connection.select(select + QStringLiteral(" FOR UPDATE"), lot_params(lot));
  if (rows.empty()) {
    const std::optional<LotVersion> derived = derived_version(connection, lot);
    if (!derived) return std::nullopt;
    insert_version(connection, *derived, evaluate_lot(limits_if_known(*derived), {}, {}, regional));
    rows = connection.select(select + QStringLiteral(" FOR UPDATE"), lot_params(lot));
    if (rows.empty()) return std::nullopt;
  }
  return version_from_row(lot, rows);
}

void store_status(Connection& connection, const QualityLot& lot, const LotVerdict& verdict) {
  Params p = lot_params(lot);
  p.push_back({"STATUS", lot_state_code(verdict.state)});
  p.push_back({"NOTE", verdict.note.left(1000)});
  connection.execute(
      QStringLiteral("UPDATE lot_quality SET status = :STATUS, status_note = :NOTE") + kLotWhere,
      p);
}

MessageRequest not_saved(const QualityLot& lot) {
  return MessageRequest::plain(
      QStringLiteral("This lot was never saved:"), lot.caption(),
      QStringLiteral("Please check the kind, the year and the lot number."));
}

MessageRequest refused(const QString& why, const QualityLot& lot) {
  return MessageRequest::plain(why, lot.caption(), QStringLiteral("Nothing was saved."));
}

// A refusal decided inside the transaction: nothing of it is kept.
struct Refused {
  MessageRequest message;
};

}  // namespace

QString QualityLot::caption() const {
  return QStringLiteral("%1 %2/%3").arg(lot_category, year, batch);
}

QString LotVersion::source_text() const {
  if (version_source == kVersionSaved)
    return QStringLiteral("Limits of version %1 of %2, the version the lot was saved with.")
        .arg(recipe_version, recipe);
  if (version_source == kVersionHistory)
    return QStringLiteral(
               "Limits of version %1 of %2 (saved %3), taken from the recipe history: the version "
               "saved before this lot, which was made before versions were recorded with lots.")
        .arg(recipe_version, recipe, version_saved_on);
  if (version_source == kVersionAfter)
    return QStringLiteral(
               "Limits of version %1 of %2 (saved %3), taken from the recipe history: no version "
               "was saved before this lot, so the first one saved after it is used.")
        .arg(recipe_version, recipe, version_saved_on);
  return QStringLiteral("No version of %1 was found for this lot: it stays on hold.").arg(recipe);
}

const QString& lot_readings_statement() {
  static const QString text =
      QStringLiteral(
          "SELECT id, stage, measure, value, pressure_bar, temperature_c, instrument, "
          "measured_by, measured_on, replaces FROM lot_readings") +
      kLotWhere + QStringLiteral(" ORDER BY id");
  return text;
}

void record_lot_version(Connection& connection, const QualityLot& lot, const QString& folder,
                        const QString& recipe, const QString& made_on, const Regional& regional) {
  const QString columns = QStringLiteral("SELECT folder, version, saved_on, ") + kLimitColumns;
  const ResultSet rows =
      folder.isEmpty()
          ? connection.select(columns + QStringLiteral(" FROM recipes WHERE name = :NAME ORDER BY "
                                                       "folder LIMIT 1"),
                              {{QStringLiteral("NAME"), recipe}})
          : connection.select(
                columns + QStringLiteral(" FROM recipes WHERE folder = :FOLDER AND "
                                         "name = :NAME"),
                {{QStringLiteral("FOLDER"), folder}, {QStringLiteral("NAME"), recipe}});
  LotVersion v;
  v.lot = lot;
  v.recipe = recipe;
  v.folder = folder;
  v.made_on = made_on;
  v.version_source = kVersionNone;
  if (!rows.empty()) {
    v.folder = rows.value(0, "folder");
    v.recipe_version = rows.value(0, "version");
    v.version_saved_on = rows.value(0, "saved_on");
    v.version_source = kVersionSaved;
    v.limits = limits_from(rows, 0);
  }
  insert_version(connection, v, evaluate_lot(limits_if_known(v), {}, {}, regional));
}

std::optional<LotQuality> lot_quality(Connection& connection, const QualityLot& lot,
                                      const Regional& regional) {
  const ResultSet rows =
      connection.select(QStringLiteral("SELECT * FROM lot_quality") + kLotWhere, lot_params(lot));
  LotQuality q;
  if (!rows.empty()) {
    q.version = version_from_row(lot, rows);
  } else {
    const std::optional<LotVersion> derived = derived_version(connection, lot);
    if (!derived) return std::nullopt;
    q.version = *derived;
  }
  q.readings = readings_of(connection, lot);
  q.releases = releases_of(connection, lot);
  q.verdict = evaluate_lot(limits_if_known(q.version), q.readings, q.releases, regional);
  return q;
}

std::optional<QString> lot_hold(Connection& connection, const QualityLot& lot,
                                const Regional& regional) {
  const std::optional<LotQuality> q = lot_quality(connection, lot, regional);
  if (!q || q->verdict.state != LotState::held) return std::nullopt;
  return q->verdict.note;
}

QualityOutcome record_readings(Connection& connection, const ReadingsRecording& recording) {
  const Regional& regional = recording.regional;
  if (recording.readings.empty())
    return {false, refused(QStringLiteral("There is no reading to save."), recording.lot), {}};
  // What is typed is read first, so that a refusal names the field and writes nothing.
  struct Typed {
    QualityCheck check;
    QString value, pressure, temperature, replaces;
  };
  std::vector<Typed> typed;
  try {
    for (const ReadingInput& in : recording.readings) {
      const std::optional<QualityCheck> check = quality_check(in.stage, in.measure);
      if (!check)
        throw InputError(QStringLiteral("'%1 %2' is not a reading this program knows")
                             .arg(in.stage, in.measure));
      Typed t{*check, {}, {}, {}, in.replaces};
      const auto decimal = [](double x, int places) { return QString::number(x, 'f', places); };
      if (check->measure == QLatin1String("co2")) {
        const double bar = typed_pressure_bar(check->caption + QStringLiteral(" pressure (bar)"),
                                              in.pressure_bar, regional);
        const double celsius = typed_temperature_c(
            check->caption + QStringLiteral(" temperature (°C)"), in.temperature_c, regional);
        // The volumes are worked out from the values as stored.
        t.pressure = decimal(bar, 3);
        t.temperature = decimal(celsius, 2);
        t.value = decimal(co2_volumes(t.pressure.toDouble(), t.temperature.toDouble()), 3);
      } else if (check->measure == QLatin1String("ph")) {
        t.value = decimal(typed_ph(check->caption, in.value, regional), 3);
      } else {
        t.value = decimal(typed_brix(check->caption, in.value, regional), 3);
      }
      typed.push_back(t);
    }
    if (recording.instrument.size() > 191)
      throw InputError(QStringLiteral("Instrument or note: at most 191 characters"));
  } catch (const InputError& e) {
    return {false,
            MessageRequest::plain(QStringLiteral("This reading cannot be saved:"), e.message(),
                                  QStringLiteral("Please correct it and try again.")),
            {}};
  }
  try {
    return in_transaction(connection, [&](Connection& connection) -> QualityOutcome {
      const std::optional<LotVersion> version = locked_version(connection, recording.lot, regional);
      if (!version) throw Refused{not_saved(recording.lot)};
      std::vector<StoredReading> readings = readings_of(connection, recording.lot);
      const QString on = iso(recording.now);
      for (const Typed& t : typed) {
        if (version->known() && !check_limit(version->limits, t.check).required)
          throw Refused{refused(QStringLiteral("The recipe version that made this lot has no %1 "
                                               "target:")
                                    .arg(t.check.caption),
                                recording.lot)};
        if (!t.replaces.isEmpty()) {
          bool found = false;
          for (const StoredReading& r : readings)
            found = found || (r.id == t.replaces && r.stage == t.check.stage &&
                              r.measure == t.check.measure);
          if (!found)
            throw Refused{refused(QStringLiteral("%1: the reading to correct is not one of this "
                                                 "lot's %1 readings:")
                                      .arg(t.check.caption),
                                  recording.lot)};
        }
        Params p = lot_params(recording.lot);
        p.insert(p.end(), {{"STAGE", t.check.stage},
                           {"MEASURE", t.check.measure},
                           {"VALUE", t.value},
                           {"PRESSURE", t.pressure},
                           {"TEMPERATURE", t.temperature},
                           {"INSTRUMENT", recording.instrument.trimmed()},
                           {"BY", recording.measured_by},
                           {"ON", on},
                           {"REPLACES", t.replaces}});
        // An empty text stays NULL where NULL means "none" (the key on `replaces` holds
        // one correction per reading; the pressure of a Brix reading is not a number).
        try {
          connection.execute(
              QStringLiteral("INSERT INTO lot_readings (lot_category, year, batch, stage, measure, "
                             "value, pressure_bar, temperature_c, instrument, measured_by, "
                             "measured_on, replaces) VALUES (:KIND, :YEAR, :LOT, :STAGE, :MEASURE, "
                             ":VALUE, NULLIF(:PRESSURE, ''), NULLIF(:TEMPERATURE, ''), "
                             ":INSTRUMENT, :BY, :ON, NULLIF(:REPLACES, ''))"),
              p);
        } catch (const DatabaseError& e) {
          if (e.code() != DatabaseError::kDuplicateKey) throw;
          throw Refused{refused(QStringLiteral("%1: that reading was corrected a moment ago by "
                                               "another workstation:")
                                    .arg(t.check.caption),
                                recording.lot)};
        }
        readings.push_back({QString::number(connection.last_insert_id()), t.check.stage,
                            t.check.measure, t.value, t.pressure, t.temperature,
                            recording.instrument.trimmed(), recording.measured_by, on, t.replaces});
      }
      LotQuality q;
      q.version = *version;
      q.readings = readings;
      q.releases = releases_of(connection, recording.lot);
      q.verdict = evaluate_lot(limits_if_known(q.version), q.readings, q.releases, regional);
      store_status(connection, recording.lot, q.verdict);
      const QString count =
          typed.size() == 1
              ? QStringLiteral("One reading was saved for lot %1.")
              : QStringLiteral("%1 readings were saved for lot %2.").arg(typed.size());
      MessageRequest m =
          MessageRequest::plain(typed.size() == 1 ? count.arg(recording.lot.caption())
                                                  : count.arg(recording.lot.caption()),
                                q.verdict.status_text(regional), QStringLiteral("Thank You."));
      return {true, m, q};
    });
  } catch (const Refused& r) {
    return {false, r.message, {}};
  }
}

QualityOutcome release_lot(Connection& connection, const ReleaseInput& release) {
  const Regional& regional = release.regional;
  if (release.reason.size() > 1000)
    return {false, refused(QStringLiteral("Reason: at most 1000 characters."), release.lot), {}};
  if (release.deviation.size() > 191)
    return {false, refused(QStringLiteral("Deviation: at most 191 characters."), release.lot), {}};
  try {
    return in_transaction(connection, [&](Connection& connection) -> QualityOutcome {
      const std::optional<LotVersion> version = locked_version(connection, release.lot, regional);
      if (!version) throw Refused{not_saved(release.lot)};
      LotQuality q;
      q.version = *version;
      q.readings = readings_of(connection, release.lot);
      q.releases = releases_of(connection, release.lot);
      q.verdict = evaluate_lot(limits_if_known(q.version), q.readings, q.releases, regional);
      if (const auto why = release_refusal(release.level_caption, q.verdict, release.reason,
                                           release.basis, release.deviation))
        throw Refused{MessageRequest::plain(QStringLiteral("The lot cannot be released:"), *why,
                                            QStringLiteral("Nothing was saved."))};
      Params p = lot_params(release.lot);
      p.insert(p.end(),
               {{"COVERS", QString::number(q.verdict.last_reading)},
                {"BASIS", release.basis},
                {"DEVIATION",
                 release.basis == kReleaseOnDeviation ? release.deviation.trimmed() : QString()},
                {"REASON", release.reason.trimmed()},
                {"BY", release.released_by},
                {"ON", iso(release.now)}});
      try {
        connection.execute(
            QStringLiteral("INSERT INTO lot_releases (lot_category, year, batch, covers_reading, "
                           "basis, deviation, reason, released_by, released_on) VALUES (:KIND, "
                           ":YEAR, :LOT, :COVERS, :BASIS, :DEVIATION, :REASON, :BY, :ON)"),
            p);
      } catch (const DatabaseError& e) {
        if (e.code() != DatabaseError::kDuplicateKey) throw;
        throw Refused{refused(QStringLiteral("Another workstation released this lot a moment ago."),
                              release.lot)};
      }
      q.releases.push_back({QString::number(connection.last_insert_id()),
                            QString::number(q.verdict.last_reading), release.basis,
                            release.deviation.trimmed(), release.reason.trimmed(),
                            release.released_by, iso(release.now)});
      q.verdict = evaluate_lot(limits_if_known(q.version), q.readings, q.releases, regional);
      store_status(connection, release.lot, q.verdict);
      return {true,
              MessageRequest::plain(
                  QStringLiteral("Lot %1 has been released.").arg(release.lot.caption()),
                  q.verdict.status_text(regional), QStringLiteral("Thank You.")),
              q};
    });
  } catch (const Refused& r) {
    return {false, r.message, {}};
  }
}

const QString& held_lots_statement() {
  static const QString text = QStringLiteral(
      "SELECT lot_category, year, batch, recipe, made_on, status_note FROM lot_quality WHERE "
      "status = 'held' ORDER BY made_on DESC LIMIT %1");
  return text;
}

std::vector<HeldLot> held_lots(Connection& connection, int limit) {
  std::vector<HeldLot> out;
  connection.select_each(
      held_lots_statement().arg(std::max(1, limit)), {}, [&](const RowView& row) {
        out.push_back(
            {{row.text(0), row.text(1), row.text(2)}, row.text(3), row.text(4), row.text(5)});
      });
  return out;
}

const QString& chart_lots_statement() {
  // The recipe's last lots from its key, then each lot's readings from theirs; a reading a
  // correction replaced is left out through the key on `replaces`.
  static const QString text = QStringLiteral(
      "SELECT q.lot_category, q.year, q.batch, q.made_on, q.recipe_version, q.syrup_brix, "
      "q.syrup_brix_var, q.syrup_ph, q.syrup_ph_var, q.final_brix, q.final_brix_var, "
      "q.co2_volumes, q.co2_volumes_var, r.id, r.stage, r.measure, r.value, r.measured_on "
      "FROM (SELECT * FROM lot_quality WHERE recipe = :RECIPE ORDER BY made_on DESC, "
      "lot_category DESC, year DESC, batch DESC LIMIT %1) q "
      "LEFT JOIN lot_readings r ON r.lot_category = q.lot_category AND r.year = q.year AND "
      "r.batch = q.batch "
      "LEFT JOIN lot_readings c ON c.replaces = r.id "
      "WHERE c.id IS NULL "
      "ORDER BY q.made_on, q.lot_category, q.year, q.batch, r.id");
  return text;
}

std::vector<ChartLot> chart_lots(Connection& connection, const QString& recipe, int lots) {
  std::vector<ChartLot> out;
  connection.select_each(chart_lots_statement().arg(std::max(1, lots)),
                         {{QStringLiteral("RECIPE"), recipe}}, [&](const RowView& row) {
                           const QualityLot lot{row.text(0), row.text(1), row.text(2)};
                           if (out.empty() || !(out.back().lot == lot)) {
                             ChartLot c;
                             c.lot = lot;
                             c.made_on = row.text(3);
                             c.recipe_version = row.text(4);
                             c.limits = {row.text(5), row.text(6),  row.text(7),  row.text(8),
                                         row.text(9), row.text(10), row.text(11), row.text(12)};
                             out.push_back(std::move(c));
                           }
                           if (!row.bytes(13).isEmpty())
                             out.back().readings.push_back({row.text(13),
                                                            row.text(14),
                                                            row.text(15),
                                                            row.text(16),
                                                            {},
                                                            {},
                                                            {},
                                                            {},
                                                            row.text(17),
                                                            {}});
                         });
  return out;
}
