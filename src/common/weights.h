#pragma once

#include <QString>
#include <optional>

#include "common/regional.h"

// Weights kept exactly, as the database's DECIMAL(13,4) columns hold them: a whole number
// of ten-thousandths of a kilogram (0.1 g), so that totals and comparisons never drift the
// way binary fractions do.
inline constexpr int kWeightDecimals = 4;
inline constexpr qint64 kWeightUnitsPerKg = 10000;

// A weight as the database writes it ("12.5000", "12.5", "-3") in units; nothing when the
// text is no plain decimal with a point or has more decimals than are kept.
std::optional<qint64> weight_units(const QString& decimal_text);
// Units as the database takes them: "12.5", "13", "0.0005".
QString weight_decimal(qint64 units);
// A stored weight shown with the workstation's separator, without trailing zeros
// ("12.5000" -> "12,5"); a text that is no weight is shown as it is.
QString shown_weight(const QString& stored, const Regional& regional);

// A weight typed by a person: digits with at most one decimal separator (the
// workstation's) and at most four decimals, blanks around it allowed; no sign, exponent or
// thousands separator. `max_kg` is the largest accepted; zero only when `zero_allowed`.
// Throws InputError starting with `caption`, saying what is wrong.
qint64 parse_weight_field(const QString& caption, const QString& text, const Regional& regional,
                          qint64 max_kg, bool zero_allowed);
