#include "common/formats.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/errors.h"

Regional Regional::from_locale(const QLocale& locale) {
  Regional r;
  r.decimal_separator = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().at(0);
  r.thousands_separator =
      locale.groupSeparator().isEmpty() ? QChar(',') : locale.groupSeparator().at(0);
  // A locale whose short date has no separator (the C locale's "d MMM yyyy") keeps "/".
  const QString date = locale.dateFormat(QLocale::ShortFormat);
  for (QChar c : date)
    if (!c.isLetter() && !c.isSpace()) {
      r.date_separator = c;
      break;
    }
  const QString time = locale.timeFormat(QLocale::ShortFormat);
  for (QChar c : time)
    if (!c.isLetter() && c != ' ') {
      r.time_separator = c;
      break;
    }
  r.names = locale;
  return r;
}

Regional Regional::system() { return from_locale(QLocale::system()); }

namespace {

struct Decimal {
  bool negative = false;
  std::string digits;  // without leading zeros, may be empty for zero
  int point = 0;       // value = 0.digits * 10^point
};

// x to 15 significant digits, the decimal a person reads, as digits and a point position
// (858.5849999999999 reads as 858.585).
Decimal to_decimal(double x) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
  std::string text(buffer, end);
  Decimal d;
  std::size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  const std::size_t e = text.find('e');
  for (std::size_t k = i; k < e; ++k)
    if (text[k] != '.') d.digits += text[k];
  const int exponent = std::stoi(text.substr(e + 1));
  d.point = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.negative = false;
  return d;
}

// Rounds half away from zero to `decimals` places; returns whole and fraction digits.
void round_decimal(const Decimal& d, int decimals, std::string& whole, std::string& fraction) {
  // Lay the digits on a fixed grid: whole part then `decimals` places.
  std::string grid;
  const int whole_len = std::max(d.point, 0);
  for (int pos = 0; pos < whole_len + decimals; ++pos) {
    const int index = pos - (whole_len - d.point);  // index into d.digits
    grid += (index >= 0 && index < static_cast<int>(d.digits.size())) ? d.digits[index] : '0';
  }
  const int next_index = whole_len + decimals - (whole_len - d.point);
  const bool round_up = next_index >= 0 && next_index < static_cast<int>(d.digits.size()) &&
                        d.digits[next_index] >= '5';
  if (round_up) {
    int k = static_cast<int>(grid.size()) - 1;
    while (k >= 0 && grid[k] == '9') grid[k--] = '0';
    if (k >= 0)
      ++grid[k];
    else
      grid.insert(grid.begin(), '1');
  }
  const int split = static_cast<int>(grid.size()) - decimals;
  whole = grid.substr(0, split);
  fraction = grid.substr(split);
  const auto first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? std::string() : whole.substr(first);
}

}  // namespace

QString format_number(const QString& pattern, double x, const Regional& regional) {
  if (!std::isfinite(x)) return QString::number(x);
  const qsizetype dot = pattern.indexOf('.');
  const QString whole_pattern = dot < 0 ? pattern : pattern.left(dot);
  const QString fraction_pattern = dot < 0 ? QString() : pattern.mid(dot + 1);

  int min_whole = 0;
  bool grouping = false;
  for (QChar c : whole_pattern) {
    if (c == '0') ++min_whole;
    if (c == ',') grouping = true;
  }
  int max_fraction = 0, min_fraction = 0;
  for (QChar c : fraction_pattern) {
    if (c == '0' || c == '#') ++max_fraction;
    if (c == '0') min_fraction = max_fraction;
  }

  std::string whole, fraction;
  const Decimal d = to_decimal(x);
  round_decimal(d, max_fraction, whole, fraction);
  while (static_cast<int>(fraction.size()) > min_fraction && !fraction.empty() &&
         fraction.back() == '0')
    fraction.pop_back();
  while (static_cast<int>(whole.size()) < min_whole) whole.insert(whole.begin(), '0');
  const bool is_zero = whole.find_first_not_of('0') == std::string::npos &&
                       fraction.find_first_not_of('0') == std::string::npos;

  QString out = QString::fromStdString(whole);
  if (grouping)
    for (int k = static_cast<int>(out.size()) - 3; k > 0; k -= 3)
      out.insert(k, regional.thousands_separator);
  if (!fraction.empty()) out += regional.decimal_separator + QString::fromStdString(fraction);
  if (d.negative && !is_zero) out.prepend('-');

  // Characters of the pattern other than digits and separators are kept around the number.
  QString prefix, suffix;
  qsizetype first_digit = -1, last_digit = -1;
  for (qsizetype i = 0; i < pattern.size(); ++i)
    if (pattern[i] == '0' || pattern[i] == '#' || pattern[i] == '.' || pattern[i] == ',') {
      if (first_digit < 0) first_digit = i;
      last_digit = i;
    }
  if (first_digit < 0) return pattern + out;
  prefix = pattern.left(first_digit);
  suffix = pattern.mid(last_digit + 1);
  return prefix + out + suffix;
}

bool is_rounding_pattern(const QString& pattern) {
  qsizetype i = 0;
  while (i < pattern.size() && pattern[i] == '0') ++i;
  if (i == 0) return false;
  if (i == pattern.size()) return true;
  if (pattern[i++] != '.') return false;
  const qsizetype places = i;
  while (i < pattern.size() && pattern[i] == '0') ++i;
  while (i < pattern.size() && pattern[i] == '#') ++i;
  return i == pattern.size() && i > places;
}

QString general_format(double x, const Regional& regional) {
  if (!std::isfinite(x)) return QString::number(x);
  // The 15 significant digits a person reads; the form depends on that rounded value.
  const Decimal d = to_decimal(x);
  if (d.digits.empty()) return QStringLiteral("0");
  const int exponent = d.point - 1;  // of the first digit
  const QString digits = QString::fromStdString(d.digits);
  QString text;
  if (exponent >= 15 || exponent < -5) {
    text = digits.left(1);
    if (digits.size() > 1) text += regional.decimal_separator + digits.mid(1);
    text += QStringLiteral("E%1%2")
                .arg(exponent < 0 ? '-' : '+')
                .arg(std::abs(exponent), 2, 10, QChar('0'));
  } else if (d.point <= 0) {
    text = QStringLiteral("0") + regional.decimal_separator + QString(-d.point, '0') + digits;
  } else if (d.point >= digits.size()) {
    text = digits + QString(d.point - digits.size(), '0');
  } else {
    text = digits.left(d.point) + regional.decimal_separator + digits.mid(d.point);
  }
  if (d.negative) text.prepend('-');
  return text;
}

long long parse_integer(const QString& text) {
  const std::string s = text.toStdString();
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size())
    throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9')
      throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  long long value = 0;
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size())
    throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

double parse_decimal(const QString& text, const Regional& regional) {
  const QString trimmed = text.trimmed();
  std::string s;
  s.reserve(trimmed.size());
  bool ok = !trimmed.isEmpty();
  for (QChar c : trimmed) {
    if (c == regional.decimal_separator)
      s += '.';
    else if (c.unicode() < 128 && (c.isDigit() || c == '+' || c == '-' || c == 'e' || c == 'E'))
      s += static_cast<char>(c.unicode());
    else
      ok = false;
  }
  double value = 0;
  if (ok) {
    const char* begin = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), value);
    ok = ec == std::errc() && ptr == s.data() + s.size();
  }
  if (!ok) throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return value;
}

long long parse_integer_field(const QString& caption, const QString& text) {
  try {
    return parse_integer(text);
  } catch (const InputError& e) {
    throw InputError(caption + QStringLiteral(": ") + e.message());
  }
}

double parse_decimal_field(const QString& caption, const QString& text, const Regional& regional) {
  try {
    return parse_decimal(text, regional);
  } catch (const InputError& e) {
    throw InputError(caption + QStringLiteral(": ") + e.message());
  }
}

QString lot_text(long long lot) {
  QString digits = QString::number(lot < 0 ? -lot : lot).rightJustified(3, '0');
  return lot < 0 ? "-" + digits : digits;
}

QString format_datetime(const QString& pattern, const QDateTime& moment, const Regional& regional) {
  const QDate date = moment.date();
  const QTime time = moment.time();
  QString out;
  bool after_hour = false;
  qsizetype i = 0;
  auto run_of = [&](QChar c) {
    qsizetype n = 0;
    while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
    return n;
  };
  auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
  while (i < pattern.size()) {
    const QChar c = pattern[i].toLower();
    if (c == 'd') {
      const qsizetype n = run_of('d');
      if (n >= 4)
        out += regional.names.dayName(date.dayOfWeek(), QLocale::LongFormat);
      else if (n == 3)
        out += regional.names.dayName(date.dayOfWeek(), QLocale::ShortFormat);
      else
        out += n == 2 ? two(date.day()) : QString::number(date.day());
      i += n;
      after_hour = false;
    } else if (c == 'm') {
      const qsizetype n = run_of('m');
      if (after_hour && n <= 2)
        out += n == 2 ? two(time.minute()) : QString::number(time.minute());
      else if (n >= 4)
        out += regional.names.monthName(date.month(), QLocale::LongFormat);
      else if (n == 3)
        out += regional.names.monthName(date.month(), QLocale::ShortFormat);
      else
        out += n == 2 ? two(date.month()) : QString::number(date.month());
      i += n;
      after_hour = false;
    } else if (c == 'y') {
      const qsizetype n = run_of('y');
      out += n <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, '0');
      i += n;
      after_hour = false;
    } else if (c == 'h') {
      const qsizetype n = run_of('h');
      out += n >= 2 ? two(time.hour()) : QString::number(time.hour());
      i += n;
      after_hour = true;
    } else if (c == 'n') {
      const qsizetype n = run_of('n');
      out += n >= 2 ? two(time.minute()) : QString::number(time.minute());
      i += n;
      after_hour = false;
    } else if (c == 's') {
      const qsizetype n = run_of('s');
      out += n >= 2 ? two(time.second()) : QString::number(time.second());
      i += n;
      after_hour = false;
    } else {
      if (pattern[i] == '/')
        out += regional.date_separator;
      else if (pattern[i] == ':')
        out += regional.time_separator;
      else
        out += pattern[i];
      if (pattern[i] != ':' && pattern[i] != ' ') after_hour = false;
      ++i;
    }
  }
  return out;
}
