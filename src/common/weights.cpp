#include "common/weights.h"

#include "common/errors.h"

namespace {

// Digits, then optionally `point` and at most the kept decimals; nothing else.
std::optional<qint64> read_units(const QString& text, QChar point, bool sign_allowed,
                                 bool* too_many_decimals = nullptr) {
  qsizetype i = 0;
  bool negative = false;
  if (sign_allowed && text.startsWith('-')) {
    negative = true;
    ++i;
  }
  qint64 whole = 0;
  int whole_digits = 0;
  for (; i < text.size() && text[i].unicode() < 128 && text[i].isDigit(); ++i) {
    if (++whole_digits > 12) return std::nullopt;
    whole = whole * 10 + text[i].digitValue();
  }
  qint64 fraction = 0;
  int decimals = 0;
  if (i < text.size() && text[i] == point) {
    ++i;
    for (; i < text.size() && text[i].unicode() < 128 && text[i].isDigit(); ++i) {
      if (decimals == kWeightDecimals) {
        if (text[i] != '0' && too_many_decimals) *too_many_decimals = true;
        if (text[i] != '0') return std::nullopt;
        continue;
      }
      fraction = fraction * 10 + text[i].digitValue();
      ++decimals;
    }
    if (decimals == 0) return std::nullopt;
  }
  if (i != text.size() || whole_digits == 0) return std::nullopt;
  for (int d = decimals; d < kWeightDecimals; ++d) fraction *= 10;
  const qint64 units = whole * kWeightUnitsPerKg + fraction;
  return negative ? -units : units;
}

}  // namespace

std::optional<qint64> weight_units(const QString& decimal_text) {
  return read_units(decimal_text.trimmed(), '.', true);
}

QString weight_decimal(qint64 units) {
  const bool negative = units < 0;
  const qint64 magnitude = negative ? -units : units;
  QString text = QString::number(magnitude / kWeightUnitsPerKg);
  qint64 fraction = magnitude % kWeightUnitsPerKg;
  if (fraction != 0) {
    QString digits = QString::number(fraction).rightJustified(kWeightDecimals, '0');
    while (digits.endsWith('0')) digits.chop(1);
    text += '.' + digits;
  }
  return negative ? '-' + text : text;
}

QString shown_weight(const QString& stored, const Regional& regional) {
  const std::optional<qint64> units = weight_units(stored);
  if (!units) return stored;
  QString text = weight_decimal(*units);
  return text.replace('.', regional.decimal_separator);
}

qint64 parse_weight_field(const QString& caption, const QString& text, const Regional& regional,
                          qint64 max_kg, bool zero_allowed) {
  const QString typed = text.trimmed();
  bool too_many_decimals = false;
  const std::optional<qint64> units =
      read_units(typed, regional.decimal_separator, false, &too_many_decimals);
  const QString example = QStringLiteral("12%15").arg(regional.decimal_separator);
  if (!units) {
    if (too_many_decimals)
      throw InputError(QStringLiteral("%1: '%2' has more than %3 decimals")
                           .arg(caption, text)
                           .arg(kWeightDecimals));
    throw InputError(
        QStringLiteral("%1: '%2' is not a weight in kilograms (digits, with %3 for decimals, "
                       "for example %4)")
            .arg(caption, text, QString(regional.decimal_separator), example));
  }
  if (*units == 0 && !zero_allowed)
    throw InputError(QStringLiteral("%1: the weight cannot be 0 kg").arg(caption));
  if (*units > max_kg * kWeightUnitsPerKg)
    throw InputError(QStringLiteral("%1: %2 kg is more than the largest weight taken, %3 kg")
                         .arg(caption, text.trimmed())
                         .arg(max_kg));
  return *units;
}
