#include "common/quality.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include <QStringList>
#include "common/errors.h"
#include "common/formats.h"

namespace {

// Readings are stored with three decimals; an edge compared on the double would let
// 60.5 - 60 fall a hair past a tolerance of 0.5.
constexpr double kEdge = 1e-9;

QString shown(double x, const Regional& regional) { return general_format(x, regional); }

const QString& target_text(const QualityLimits& l, const QualityCheck& c) {
  if (c.stage == QLatin1String("syrup"))
    return c.measure == QLatin1String("brix") ? l.syrup_brix : l.syrup_ph;
  return c.measure == QLatin1String("brix") ? l.final_brix : l.co2_volumes;
}

const QString& tolerance_text(const QualityLimits& l, const QualityCheck& c) {
  if (c.stage == QLatin1String("syrup"))
    return c.measure == QLatin1String("brix") ? l.syrup_brix_var : l.syrup_ph_var;
  return c.measure == QLatin1String("brix") ? l.final_brix_var : l.co2_volumes_var;
}

double value_of(const StoredReading& r) { return r.value.toDouble(); }

QString limit_text(const Limit& limit, const Regional& regional) {
  return shown(limit.target, regional) + QStringLiteral(" ± ") + shown(limit.tolerance, regional);
}

}  // namespace

const std::vector<QualityCheck>& quality_checks() {
  static const std::vector<QualityCheck> checks = {
      {"syrup", "brix", "Syrup Brix"},
      {"syrup", "ph", "Syrup pH"},
      {"final", "brix", "Final Brix"},
      {"final", "co2", "CO2 volumes"},
  };
  return checks;
}

std::optional<QualityCheck> quality_check(const QString& stage, const QString& measure) {
  for (const QualityCheck& c : quality_checks())
    if (c.stage == stage && c.measure == measure) return c;
  return std::nullopt;
}

std::optional<double> stored_limit_number(const QString& text) {
  QString t = text.trimmed();
  for (const QString& sign : {QStringLiteral("+/-"), QStringLiteral("+-"), QStringLiteral("±")})
    if (t.startsWith(sign)) {
      t = t.mid(sign.size()).trimmed();
      break;
    }
  // One separator at most, a point or a comma: the limits are plain numbers, never grouped.
  static const QRegularExpression number(
      QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$|^[+-]?[.,][0-9]+$"));
  if (!number.match(t).hasMatch()) return std::nullopt;
  t.replace(',', '.');
  std::string s = t.toStdString();
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  double value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

CheckLimit check_limit(const QualityLimits& limits, const QualityCheck& check) {
  CheckLimit out;
  const QString& target = target_text(limits, check);
  if (target.trimmed().isEmpty()) return out;
  out.required = true;
  const std::optional<double> t = stored_limit_number(target);
  const QString& var = tolerance_text(limits, check);
  // A target without a tolerance is met exactly.
  const std::optional<double> v =
      var.trimmed().isEmpty() ? std::optional<double>(0) : stored_limit_number(var);
  if (!t)
    out.problem =
        QStringLiteral("the recipe's %1 target '%2' is not a number").arg(check.caption, target);
  else if (!v || *v < 0)
    out.problem = QStringLiteral("the recipe's %1 tolerance '%2' is not a number of 0 or more")
                      .arg(check.caption, var);
  else
    out.limit = Limit{*t, *v};
  return out;
}

Judgement judge(double value, const Limit& limit) {
  Judgement j;
  j.deviation = value - limit.target;
  const double slack = kEdge * std::max({1.0, std::fabs(limit.target), std::fabs(value)});
  if (value > limit.high() + slack)
    j.beyond = value - limit.high();
  else if (value < limit.low() - slack)
    j.beyond = value - limit.low();
  j.in_limits = j.beyond == 0;
  return j;
}

QString judgement_text(const Judgement& judgement, const Limit& limit, const Regional& regional) {
  if (judgement.in_limits) return QStringLiteral("in limits");
  // The distance past the limit, as the reading's three decimals allow.
  const double past = std::round(std::fabs(judgement.beyond) * 1000) / 1000;
  return judgement.beyond > 0 ? QStringLiteral("out: %1 above %2")
                                    .arg(shown(past, regional), shown(limit.high(), regional))
                              : QStringLiteral("out: %1 below %2")
                                    .arg(shown(past, regional), shown(limit.low(), regional));
}

double typed_reading(const QString& field, const QString& text, double lowest, double highest,
                     const Regional& regional) {
  if (text.trimmed().isEmpty())
    throw InputError(QStringLiteral("%1: a value is required").arg(field));
  double value = 0;
  try {
    value = parse_decimal(text, regional);
  } catch (const InputError&) {
    throw InputError(QStringLiteral("%1: '%2' is not a number").arg(field, text.trimmed()));
  }
  if (!std::isfinite(value) || value < lowest || value > highest)
    throw InputError(
        QStringLiteral("%1: %2 is outside what the instrument can read (%3 to %4)")
            .arg(field, text.trimmed(), shown(lowest, regional), shown(highest, regional)));
  return value;
}

double typed_brix(const QString& field, const QString& text, const Regional& regional) {
  return typed_reading(field, text, 0, 85, regional);
}
double typed_ph(const QString& field, const QString& text, const Regional& regional) {
  return typed_reading(field, text, 0, 14, regional);
}
double typed_pressure_bar(const QString& field, const QString& text, const Regional& regional) {
  return typed_reading(field, text, 0, 10, regional);
}
double typed_temperature_c(const QString& field, const QString& text, const Regional& regional) {
  return typed_reading(field, text, 0, 40, regional);
}

double co2_volumes(double gauge_pressure_bar, double temperature_c) {
  // Henry's law with the solubility of CO2 in water after R. F. Weiss (1974), "Carbon dioxide
  // in water and seawater: the solubility of a non-ideal gas", Marine Chemistry 2, 203-215:
  // ln K0 = A1 + A2 (100/T) + A3 ln(T/100), K0 in mol/(L atm), fresh water (salinity 0),
  // A1 = -58.0931, A2 = 90.5069, A3 = 22.2940. The head space is taken as CO2 at the gauge
  // pressure plus a standard atmosphere; a volume is 22.414 L of gas at 0 °C and 1 atm.
  const double kelvin = temperature_c + 273.15;
  const double k0 =
      std::exp(-58.0931 + 90.5069 * (100.0 / kelvin) + 22.2940 * std::log(kelvin / 100.0));
  const double atm = (gauge_pressure_bar + 1.01325) / 1.01325;
  return k0 * atm * 22.414;
}

std::vector<StoredReading> current_readings(const std::vector<StoredReading>& readings) {
  std::vector<QString> replaced;
  for (const StoredReading& r : readings)
    if (!r.replaces.isEmpty()) replaced.push_back(r.replaces);
  std::vector<StoredReading> out;
  for (const StoredReading& r : readings)
    if (std::find(replaced.begin(), replaced.end(), r.id) == replaced.end()) out.push_back(r);
  return out;
}

QString lot_state_code(LotState state) {
  switch (state) {
    case LotState::in_limits:
      return QStringLiteral("in limits");
    case LotState::released:
      return QStringLiteral("released");
    case LotState::held:
      break;
  }
  return QStringLiteral("held");
}

bool CheckVerdict::holds() const {
  if (!limit.required) return false;
  if (!limit.limit || !reading || !judgement) return true;
  return !judgement->in_limits;
}

QString LotVerdict::status_text(const Regional&) const {
  switch (state) {
    case LotState::in_limits:
      return QStringLiteral("In limits");
    case LotState::released:
      return QStringLiteral("Released by %1 on %2: %3")
          .arg(release->released_by, release->released_on, release->reason);
    case LotState::held:
      break;
  }
  return QStringLiteral("On hold: ") + note;
}

LotVerdict evaluate_lot(const std::optional<QualityLimits>& limits,
                        const std::vector<StoredReading>& readings,
                        const std::vector<StoredRelease>& releases, const Regional& regional) {
  LotVerdict v;
  for (const StoredReading& r : readings)
    v.last_reading = std::max(v.last_reading, r.id.toLongLong());
  const std::vector<StoredReading> current = current_readings(readings);
  QStringList reasons;
  if (!limits) reasons << QStringLiteral("no version of its recipe was found");
  for (const QualityCheck& check : quality_checks()) {
    CheckVerdict cv;
    cv.check = check;
    if (limits) cv.limit = check_limit(*limits, check);
    for (const StoredReading& r : current)
      if (r.stage == check.stage && r.measure == check.measure) {
        ++cv.readings;
        // The reading recorded last decides; ids grow with each recording.
        if (!cv.reading || r.id.toLongLong() > cv.reading->id.toLongLong()) cv.reading = r;
      }
    if (!cv.limit.required && !cv.reading) continue;
    if (cv.reading && cv.limit.limit) {
      cv.judgement = judge(value_of(*cv.reading), *cv.limit.limit);
      cv.text = QStringLiteral("%1 %2 (%3)")
                    .arg(shown(value_of(*cv.reading), regional),
                         judgement_text(*cv.judgement, *cv.limit.limit, regional),
                         limit_text(*cv.limit.limit, regional));
    } else if (cv.reading) {
      cv.text = shown(value_of(*cv.reading), regional) +
                (cv.limit.problem.isEmpty() ? QStringLiteral(" (no limit in the recipe)")
                                            : QStringLiteral(" (%1)").arg(cv.limit.problem));
    } else {
      cv.text = QStringLiteral("no reading");
    }
    if (cv.holds()) {
      if (!cv.limit.problem.isEmpty())
        reasons << cv.limit.problem;
      else
        reasons << check.caption + QStringLiteral(" ") + cv.text;
    }
    v.checks.push_back(cv);
  }
  if (reasons.isEmpty()) {
    v.state = LotState::in_limits;
    return v;
  }
  v.note = reasons.join(QStringLiteral("; "));
  v.state = LotState::held;
  for (const StoredRelease& r : releases)
    if (r.covers_reading.toLongLong() == v.last_reading &&
        (!v.release || r.id.toLongLong() > v.release->id.toLongLong()))
      v.release = r;
  if (v.release) v.state = LotState::released;
  return v;
}

std::optional<QString> release_refusal(const QString& level_caption, const LotVerdict& verdict,
                                       const QString& reason, const QString& basis,
                                       const QString& deviation) {
  if (level_caption != QLatin1String("Administrator") &&
      level_caption != QLatin1String("Technical"))
    return QStringLiteral("Releasing a held lot needs the Administrator or Technical level.");
  if (verdict.state != LotState::held) return QStringLiteral("This lot is not on hold.");
  if (reason.trimmed().isEmpty())
    return QStringLiteral("Reason: a reason for the release is required.");
  if (basis == kReleaseOnDeviation) {
    if (deviation.trimmed().isEmpty())
      return QStringLiteral("Deviation: name the documented deviation the release rests on.");
    return std::nullopt;
  }
  if (basis != kReleaseOnReading)
    return QStringLiteral("Choose a second reading or a documented deviation.");
  for (const CheckVerdict& c : verdict.checks) {
    if (!c.holds()) continue;
    if (!c.reading || !c.limit.limit)
      return QStringLiteral("%1: %2; only a documented deviation can release the lot.")
          .arg(c.check.caption, c.limit.problem.isEmpty() ? c.text : c.limit.problem);
    if (c.readings < 2)
      return QStringLiteral(
                 "%1: record a second reading first, or release on a documented deviation.")
          .arg(c.check.caption);
  }
  if (verdict.note.contains(QStringLiteral("no version")))
    return QStringLiteral(
        "No version of the recipe was found; only a documented deviation can release the lot.");
  return std::nullopt;
}

namespace {

std::vector<int> digit_groups(const QString& text) {
  std::vector<int> out;
  static const QRegularExpression groups(QStringLiteral("[0-9]+"));
  auto it = groups.globalMatch(text);
  while (it.hasNext()) out.push_back(it.next().captured(0).toInt());
  return out;
}

std::optional<QDateTime> moment_of(int year, int month, int day, const std::vector<int>& g,
                                   size_t first_time) {
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0, 0);
  if (g.size() >= first_time + 2) {
    time =
        QTime(g[first_time], g[first_time + 1], g.size() > first_time + 2 ? g[first_time + 2] : 0);
    if (!time.isValid()) return std::nullopt;
  }
  return QDateTime(date, time);
}

}  // namespace

std::optional<QDateTime> history_moment(const QString& saved_on) {
  const std::vector<int> g = digit_groups(saved_on);
  if (g.size() < 3) return std::nullopt;
  return moment_of(g[2], g[1], g[0], g, 3);
}

std::optional<QDateTime> lot_moment(const QString& date, const QString& time) {
  const std::vector<int> g = digit_groups(date + QStringLiteral(" ") + time);
  if (g.size() < 3) return std::nullopt;
  return moment_of(g[0], g[1], g[2], g, 3);
}

VersionForLot version_for_lot(const std::vector<HistoryVersion>& history, const QDateTime& lot) {
  VersionForLot out;
  std::optional<QDateTime> before_at, after_at;
  std::optional<HistoryVersion> before, after;
  for (const HistoryVersion& h : history) {
    const std::optional<QDateTime> at = history_moment(h.saved_on);
    if (!at) continue;
    // Of two versions saved in the same second, the later row counts.
    const auto later = [&](const std::optional<QDateTime>& than,
                           const std::optional<HistoryVersion>& row) {
      return !than || *at > *than ||
             (*at == *than && h.history_id.toLongLong() > row->history_id.toLongLong());
    };
    if (*at <= lot) {
      if (later(before_at, before)) before_at = at, before = h;
    } else if (!after_at || *at < *after_at) {
      after_at = at, after = h;
    }
  }
  if (before) {
    out.version = before;
    out.saved_before_lot = true;
  } else {
    out.version = after;
  }
  return out;
}
