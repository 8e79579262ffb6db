#include "common/gs1.h"

#include <array>

namespace gs1 {
namespace {

enum class Content { digits, text };

struct AiSpec {
  const char* ai;
  int min_length;
  int max_length;
  Content content;
  bool check_digit = false;
  bool date = false;
  bool measure = false;  // the AI's last digit is the number of decimals
};

// The identifiers the plant's suppliers, its own labels and its customers' labels use.
// Weights and measures are listed once per family; their fourth digit (0-5) is read as the
// number of decimals.
constexpr std::array known_ais{
    AiSpec{"00", 18, 18, Content::digits, true},
    AiSpec{"01", 14, 14, Content::digits, true},
    AiSpec{"02", 14, 14, Content::digits, true},
    AiSpec{"10", 1, 20, Content::text},
    AiSpec{"11", 6, 6, Content::digits, false, true},
    AiSpec{"12", 6, 6, Content::digits, false, true},
    AiSpec{"13", 6, 6, Content::digits, false, true},
    AiSpec{"15", 6, 6, Content::digits, false, true},
    AiSpec{"16", 6, 6, Content::digits, false, true},
    AiSpec{"17", 6, 6, Content::digits, false, true},
    AiSpec{"20", 2, 2, Content::digits},
    AiSpec{"21", 1, 20, Content::text},
    AiSpec{"22", 1, 20, Content::text},
    AiSpec{"30", 1, 8, Content::digits},
    AiSpec{"37", 1, 8, Content::digits},
    AiSpec{"90", 1, 30, Content::text},
    AiSpec{"91", 1, 90, Content::text},
    AiSpec{"92", 1, 90, Content::text},
    AiSpec{"93", 1, 90, Content::text},
    AiSpec{"94", 1, 90, Content::text},
    AiSpec{"95", 1, 90, Content::text},
    AiSpec{"96", 1, 90, Content::text},
    AiSpec{"97", 1, 90, Content::text},
    AiSpec{"98", 1, 90, Content::text},
    AiSpec{"99", 1, 90, Content::text},
    AiSpec{"240", 1, 30, Content::text},
    AiSpec{"241", 1, 30, Content::text},
    AiSpec{"250", 1, 30, Content::text},
    AiSpec{"251", 1, 30, Content::text},
    AiSpec{"400", 1, 30, Content::text},
    AiSpec{"401", 1, 30, Content::text},
    AiSpec{"403", 1, 30, Content::text},
    AiSpec{"410", 13, 13, Content::digits, true},
    AiSpec{"411", 13, 13, Content::digits, true},
    AiSpec{"412", 13, 13, Content::digits, true},
    AiSpec{"413", 13, 13, Content::digits, true},
    AiSpec{"414", 13, 13, Content::digits, true},
    AiSpec{"415", 13, 13, Content::digits, true},
    AiSpec{"422", 3, 3, Content::digits},
    AiSpec{"310", 6, 6, Content::digits, false, false, true},  // net weight, kg
    AiSpec{"320", 6, 6, Content::digits, false, false, true},  // net weight, lb
    AiSpec{"330", 6, 6, Content::digits, false, false, true},  // gross weight, kg
    AiSpec{"340", 6, 6, Content::digits, false, false, true},  // gross weight, lb
};

// AIs whose first two digits give a predefined length: no FNC1 follows them.
constexpr std::array predefined_length_prefixes{"00", "01", "02", "03", "04", "11", "12", "13",
                                                "14", "15", "16", "17", "18", "19", "20", "31",
                                                "32", "33", "34", "35", "36", "41"};

bool has_predefined_length(const QString& ai) {
  for (const char* prefix : predefined_length_prefixes)
    if (ai.startsWith(QLatin1String(prefix))) return true;
  return false;
}

// The identifier at the start of `text`, with its full spelling ("3102").
struct FoundAi {
  const AiSpec* spec = nullptr;
  QString ai;
};

FoundAi find_ai(QStringView text) {
  for (const AiSpec& spec : known_ais) {
    const QLatin1String code(spec.ai);
    if (spec.measure) {
      if (text.size() >= 4 && text.startsWith(code) && text[3] >= u'0' && text[3] <= u'5')
        return {&spec, text.first(4).toString()};
    } else if (text.startsWith(code)) {
      return {&spec, code};
    }
  }
  return {};
}

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// GS1's character set 82: the invariant part of ISO 646.
bool is_gs1_text_character(QChar c) {
  if (c.unicode() > 127) return false;
  const char ch = static_cast<char>(c.unicode());
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) return true;
  return QByteArrayView("!\"%&'()*+,-./:;<=>?_").contains(ch);
}

QString ai_caption(const QString& ai) { return QStringLiteral("(%1)").arg(ai); }

ParseError error_at(int position, const QString& ai, const QString& message) {
  return {QStringLiteral("The label does not read at position %1: %2").arg(position).arg(message),
          position, ai};
}

// Checks one field's value; `position` is where the value starts (1-based).
std::optional<ParseError> check_value(const AiSpec& spec, const QString& ai, const QString& value,
                                      int position, const QDate& today) {
  const QString caption = ai_caption(ai);
  if (value.isEmpty())
    return error_at(position, ai, QStringLiteral("%1 has no value.").arg(caption));
  for (int i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    const bool allowed = spec.content == Content::digits ? is_digit(c) : is_gs1_text_character(c);
    if (!allowed)
      return error_at(position + i, ai,
                      spec.content == Content::digits
                          ? QStringLiteral("%1 takes digits only, not '%2'.").arg(caption, c)
                          : QStringLiteral("'%2' is not allowed in %1.").arg(caption, c));
  }
  if (value.size() < spec.min_length || value.size() > spec.max_length) {
    const QString expected =
        spec.min_length == spec.max_length
            ? QStringLiteral("%1 %2")
                  .arg(spec.min_length)
                  .arg(spec.content == Content::digits ? "digits" : "characters")
            : QStringLiteral("at most %1 %2")
                  .arg(spec.max_length)
                  .arg(spec.content == Content::digits ? "digits" : "characters");
    return error_at(
        position, ai,
        QStringLiteral("%1 takes %2; the label has %3.").arg(caption, expected).arg(value.size()));
  }
  if (spec.check_digit && !has_valid_check_digit(value)) {
    return error_at(position + static_cast<int>(value.size()) - 1, ai,
                    QStringLiteral("the check digit of %1 %2 is wrong (it should be %3).")
                        .arg(caption, value)
                        .arg(check_digit(value.left(value.size() - 1))));
  }
  if (spec.date && !read_date(value, today))
    return error_at(position, ai,
                    QStringLiteral("%1 %2 is not a date (YYMMDD).").arg(caption, value));
  return std::nullopt;
}

ParseResult parse_bracketed(const QString& text, int offset, const QDate& today) {
  ParseResult result;
  int i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == u' ') ++i;
    if (i >= text.size()) break;
    if (text[i] != u'(') {
      result.error =
          error_at(offset + i + 1, {}, QStringLiteral("an identifier in brackets was expected."));
      return result;
    }
    const int close = text.indexOf(u')', i);
    if (close < 0) {
      result.error = error_at(offset + i + 1, {}, QStringLiteral("the bracket is not closed."));
      return result;
    }
    const QString ai = text.mid(i + 1, close - i - 1);
    const FoundAi found = find_ai(ai);
    if (!found.spec || found.ai != ai) {
      result.error =
          error_at(offset + i + 1, ai,
                   QStringLiteral("(%1) is not a known application identifier.").arg(ai));
      return result;
    }
    int end = text.indexOf(u'(', close + 1);
    if (end < 0) end = static_cast<int>(text.size());
    int start = close + 1;
    while (start < end && text[start] == u' ') ++start;
    QString value = text.mid(start, end - start);
    while (value.endsWith(u' ')) value.chop(1);
    if (auto error = check_value(*found.spec, ai, value, offset + start + 1, today)) {
      result.error = error;
      return result;
    }
    result.parsed.elements.push_back({ai, value});
    i = end;
  }
  return result;
}

}  // namespace

std::optional<QString> ElementString::value(const QString& ai) const {
  for (const Element& e : elements)
    if (e.ai == ai) return e.value;
  return std::nullopt;
}

const Element* ElementString::first_with_prefix(const QString& prefix) const {
  for (const Element& e : elements)
    if (e.ai.startsWith(prefix)) return &e;
  return nullptr;
}

bool looks_like_gs1(const QString& scanned) {
  const QString text = scanned.trimmed();
  if (text.startsWith(u']') || text.contains(group_separator)) return true;
  // "(01)…": an identifier of two to four digits in brackets.
  const auto close = text.indexOf(u')');
  if (!text.startsWith(u'(') || close < 3 || close > 5) return false;
  for (int i = 1; i < close; ++i)
    if (!is_digit(text[i])) return false;
  return true;
}

ParseResult parse(const QString& scanned, const QDate& today) {
  ParseResult result;
  QString text = scanned;
  int offset = 0;  // characters skipped before `text`, for positions in the scanned string
  while (!text.isEmpty() && (text.endsWith(u'\r') || text.endsWith(u'\n'))) text.chop(1);
  if (text.startsWith(u']')) {
    if (text.size() < 3) {
      result.error = error_at(1, {}, QStringLiteral("the symbology identifier is cut short."));
      return result;
    }
    text = text.mid(3);
    offset = 3;
  }
  if (text.startsWith(group_separator)) {
    text = text.mid(1);
    ++offset;
  }
  if (text.isEmpty()) {
    result.error = error_at(offset + 1, {}, QStringLiteral("the label holds no data."));
    return result;
  }
  if (text.startsWith(u'(')) return parse_bracketed(text, offset, today);

  int i = 0;
  while (i < text.size()) {
    const FoundAi found = find_ai(QStringView(text).mid(i));
    if (!found.spec) {
      result.error = error_at(offset + i + 1, {},
                              QStringLiteral("no known application identifier starts with \"%1\".")
                                  .arg(text.mid(i, 4)));
      return result;
    }
    const QString& ai = found.ai;
    const int value_start = i + static_cast<int>(ai.size());
    const AiSpec& spec = *found.spec;
    int value_end;
    if (has_predefined_length(ai)) {
      value_end = std::min<int>(value_start + spec.max_length, static_cast<int>(text.size()));
      const int separator = text.indexOf(group_separator, value_start);
      if (separator >= 0 && separator < value_end) value_end = separator;
    } else {
      value_end = text.indexOf(group_separator, value_start);
      if (value_end < 0) value_end = static_cast<int>(text.size());
    }
    const QString value = text.mid(value_start, value_end - value_start);
    if (auto error = check_value(spec, ai, value, offset + value_start + 1, today)) {
      result.error = error;
      return result;
    }
    result.parsed.elements.push_back({ai, value});
    i = value_end;
    // A separator after a fixed-length field is redundant but harmless.
    if (i < text.size() && text[i] == group_separator) {
      ++i;
      if (i == text.size()) break;
    }
  }
  return result;
}

int check_digit(const QString& digits_without_check) {
  int sum = 0;
  bool triple = true;  // the rightmost digit weighs 3
  for (int i = static_cast<int>(digits_without_check.size()) - 1; i >= 0; --i) {
    const int d = digits_without_check[i].unicode() - u'0';
    sum += triple ? 3 * d : d;
    triple = !triple;
  }
  return (10 - sum % 10) % 10;
}

bool has_valid_check_digit(const QString& digits) {
  if (digits.size() < 2) return false;
  for (QChar c : digits)
    if (!is_digit(c)) return false;
  return check_digit(digits.left(digits.size() - 1)) == digits.back().unicode() - u'0';
}

bool is_valid_gtin(const QString& digits) {
  const auto n = digits.size();
  return (n == 8 || n == 12 || n == 13 || n == 14) && has_valid_check_digit(digits);
}

bool is_valid_sscc(const QString& digits) {
  return digits.size() == 18 && has_valid_check_digit(digits);
}

QString gtin14(const QString& gtin) { return gtin.rightJustified(14, u'0'); }

QString make_sscc(int extension_digit, const QString& company_prefix, long long serial) {
  if (extension_digit < 0 || extension_digit > 9 || serial < 0) return {};
  for (QChar c : company_prefix)
    if (!is_digit(c)) return {};
  const int serial_digits = 16 - static_cast<int>(company_prefix.size());
  if (company_prefix.isEmpty() || serial_digits < 1) return {};
  const QString serial_text = QString::number(serial).rightJustified(serial_digits, u'0');
  if (serial_text.size() > serial_digits) return {};
  const QString body = QString::number(extension_digit) + company_prefix + serial_text;
  return body + QString::number(check_digit(body));
}

std::optional<QDate> read_date(const QString& yymmdd, const QDate& today) {
  if (yymmdd.size() != 6) return std::nullopt;
  for (QChar c : yymmdd)
    if (!is_digit(c)) return std::nullopt;
  const int yy = yymmdd.left(2).toInt();
  const int mm = yymmdd.mid(2, 2).toInt();
  const int dd = yymmdd.mid(4, 2).toInt();
  if (mm < 1 || mm > 12) return std::nullopt;
  const int this_year = today.year();
  const int century = this_year - this_year % 100;
  const int difference = yy - this_year % 100;
  int year = century + yy;
  if (difference >= 51)
    year -= 100;
  else if (difference <= -50)
    year += 100;
  const int day = dd == 0 ? QDate(year, mm, 1).daysInMonth() : dd;
  const QDate date(year, mm, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

QString write_date(const QDate& date) { return date.toString(QStringLiteral("yyMMdd")); }

std::optional<QString> measure_text(const Element& element) {
  const FoundAi found = find_ai(element.ai);
  if (!found.spec || !found.spec->measure || found.ai != element.ai) return std::nullopt;
  const int decimals = element.ai.back().unicode() - u'0';
  QString digits = element.value;
  const int whole_digits = static_cast<int>(digits.size()) - decimals;
  QString whole = digits.left(whole_digits);
  while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
  if (decimals == 0) return whole;
  return whole + u'.' + digits.mid(whole_digits);
}

QString scanner_text(const std::vector<Element>& elements) {
  QString text;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    text += elements[i].ai + elements[i].value;
    if (i + 1 < elements.size() && !has_predefined_length(elements[i].ai)) text += group_separator;
  }
  return text;
}

QString bracketed(const std::vector<Element>& elements) {
  QString text;
  for (const Element& e : elements) text += u'[' + e.ai + u']' + e.value;
  return text;
}

QString human_readable(const std::vector<Element>& elements) {
  QStringList parts;
  for (const Element& e : elements) parts << QStringLiteral("(%1) %2").arg(e.ai, e.value);
  return parts.join(u' ');
}

}  // namespace gs1
