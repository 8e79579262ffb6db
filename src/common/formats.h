#pragma once

#include <QDateTime>
#include <QString>

#include "common/regional.h"

// Writes x with a pattern of compulsory digits such as "0.00", rounding half away
// from zero on the decimal a person reads (2.675 -> "2.68"). "#" is an optional
// digit and "," in the whole part asks for thousands grouping; other characters
// are copied as they stand.
QString format_number(const QString& pattern, double x, const Regional& regional);

// A rounding pattern every part of the program can write and read back: compulsory
// digits "0", then optionally a point with at least one place, "0"s then "#"s ("0", "0.00",
// "0.0##"). Grouping or text around the number would show in the calculator but could not
// be read back by the batch sheets and the value editor; a lone "," (typed for a decimal
// comma) would drop every decimal.
bool is_rounding_pattern(const QString& pattern);

// Up to 15 significant digits, no trailing zeros or separator; exponent form only
// for magnitudes of 1e15 and above or below 1e-5.
QString general_format(double x, const Regional& regional);

// An optionally signed decimal integer; anything else throws InputError.
long long parse_integer(const QString& text);

// A decimal number written with the workstation's separator (leading and trailing
// blanks allowed); anything else throws InputError.
double parse_decimal(const QString& text, const Regional& regional);

// The same readings for a field a person is shown: the refusal starts with the field's
// caption ("Lot number: 'x' is not a valid integer value"), so it says what to correct.
long long parse_integer_field(const QString& caption, const QString& text);
double parse_decimal_field(const QString& caption, const QString& text, const Regional& regional);

// A whole number zero-padded to at least three digits: 7 -> "007", 1234 -> "1234".
QString lot_text(long long lot);

// Date and time patterns: "dd", "d", "mm" (month, or minutes right after an hour),
// "mmmm", "yyyy", "yy", "dddd", "ddd", "hh", "nn", "ss"; "/" and ":" stand for the
// regional date and time separators. Other characters are copied.
QString format_datetime(const QString& pattern, const QDateTime& moment, const Regional& regional);
