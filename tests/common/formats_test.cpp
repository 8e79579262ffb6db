#include "common/formats.h"

#include <gtest/gtest.h>

#include "common/errors.h"

namespace {

Regional point() { return Regional::c_locale(); }
Regional comma() {
  Regional r;
  r.decimal_separator = ',';
  r.thousands_separator = '.';
  r.date_separator = '.';
  return r;
}

struct FormatCase {
  const char* pattern;
  double value;
  const char* point_text;
  const char* comma_text;
};

TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheReadableDecimal) {
  const FormatCase cases[] = {
      {"0.00", 2.675, "2.68", "2,68"},
      {"0", 0.5, "1", "1"},
      {"0", -2.5, "-3", "-3"},
      {"0.00", 57.2, "57.20", "57,20"},
      {"0.00", 44.330775788576304, "44.33", "44,33"},
      {"0.0000", 1.29029, "1.2903", "1,2903"},
      {"0.00", 0.005, "0.01", "0,01"},
      {"0.00", -0.001, "0.00", "0,00"},
      {"0", 999.5, "1000", "1000"},
      {"0.000", 9.9995, "10.000", "10,000"},
      {"0", 411.6, "412", "412"},
      {"0.00", 65 * 10 * 1.3209, "858.59", "858,59"},
      {"0.00", 1e-20, "0.00", "0,00"},
      {"#,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
      {"0.##", 2.5, "2.5", "2,5"},
      {"000", 7, "007", "007"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_number(c.pattern, c.value, point()), c.point_text)
        << c.pattern << " " << c.value;
    EXPECT_EQ(format_number(c.pattern, c.value, comma()), c.comma_text)
        << c.pattern << " " << c.value;
  }
}

TEST(GeneralFormat, FifteenSignificantDigitsWithoutTrailingZeros) {
  EXPECT_EQ(general_format(330, point()), "330");
  EXPECT_EQ(general_format(44.330775788576304, point()), "44.3307757885763");
  EXPECT_EQ(general_format(44.330775788576304, comma()), "44,3307757885763");
  EXPECT_EQ(general_format(0.1 + 0.2, point()), "0.3");
  EXPECT_EQ(general_format(950, point()), "950");
  EXPECT_EQ(general_format(0.0001, point()), "0.0001");
  EXPECT_EQ(general_format(0, point()), "0");
  EXPECT_EQ(general_format(-12.5, point()), "-12.5");
  EXPECT_EQ(general_format(1.5e15, point()), "1.5E+15");
}

TEST(GeneralFormat, FifteenSignificantDigitsAcrossTheRange) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.2345678901234e-05, "0.000012345678901234"},
      {1e-5, "0.00001"},
      {9.99999999999999e-6, "9.99999999999999E-06"},
      {-1.23456789012345e-7, "-1.23456789012345E-07"},
      {123456789012345.6, "123456789012346"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.9, "1E+15"},  // rounds to 16 digits: the exponent form
      {1.234567890123456e20, "1.23456789012346E+20"},
      {0.1 + 0.2, "0.3"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(general_format(c.value, point()), c.text) << c.value;
  EXPECT_EQ(general_format(1.2345678901234e-05, comma()), "0,000012345678901234");
}

TEST(RoundingPattern, OnlyPatternsEveryPartCanReadBack) {
  for (const char* good : {"0", "0.00", "0.000", "00.0", "0.0##", "0.##"})
    EXPECT_TRUE(is_rounding_pattern(good)) << good;
  for (const char* bad : {"", "#,##0.00", "0,00", "0.", "0.00 kg", "#.##", ".00", "0.#0", "0.0.0"})
    EXPECT_FALSE(is_rounding_pattern(bad)) << bad;
}

TEST(ParseInteger, AcceptsOnlyAnOptionallySignedDecimal) {
  EXPECT_EQ(parse_integer("42"), 42);
  EXPECT_EQ(parse_integer("-7"), -7);
  EXPECT_EQ(parse_integer("+7"), 7);
  EXPECT_EQ(parse_integer("007"), 7);
  for (const char* bad : {"", "-", "1.5", " 1", "1 ", "1e3", "abc", "0x10", "99999999999999999999"})
    EXPECT_THROW(parse_integer(bad), InputError) << bad;
}

TEST(ParseDecimal, UsesTheRegionalSeparator) {
  EXPECT_DOUBLE_EQ(parse_decimal("12.5", point()), 12.5);
  EXPECT_DOUBLE_EQ(parse_decimal("12,5", comma()), 12.5);
  EXPECT_DOUBLE_EQ(parse_decimal(" 60 ", point()), 60);
  EXPECT_THROW(parse_decimal("12,5", point()), InputError);
  EXPECT_THROW(parse_decimal("", point()), InputError);
  EXPECT_THROW(parse_decimal("12.5kg", point()), InputError);
}

TEST(LotText, PadsToThreeDigits) {
  EXPECT_EQ(lot_text(1), "001");
  EXPECT_EQ(lot_text(7), "007");
  EXPECT_EQ(lot_text(100), "100");
  EXPECT_EQ(lot_text(1234), "1234");
}

TEST(FormatDateTime, FixedPatterns) {
  const QDateTime moment(QDate(2024, 3, 7), QTime(14, 5, 9));
  EXPECT_EQ(format_datetime("dd/mm/yyyy @ hh:nn:ss", moment, point()), "07/03/2024 @ 14:05:09");
  EXPECT_EQ(format_datetime("dd/mm/yyyy @ hh:nn:ss", moment, comma()), "07.03.2024 @ 14:05:09");
  EXPECT_EQ(format_datetime("yyyy-mm-dd", moment, point()), "2024-03-07");
  EXPECT_EQ(format_datetime("hh:mm:ss", moment, point()), "14:05:09");
  EXPECT_EQ(format_datetime("yyyy", moment, point()), "2024");
  EXPECT_EQ(
      format_datetime("dddd, dd mmmm yyyy", QDateTime(QDate(2024, 3, 4), QTime(9, 0)), point()),
      "Monday, 04 March 2024");
}

struct LocaleSeparators {
  const char* locale;
  QChar decimal, thousands, date;
};

TEST(RegionalFromLocale, SeparatorsOfTheWorkstationLocale) {
  const LocaleSeparators cases[] = {
      {"C", '.', ',', '/'},     {"en_US", '.', ',', '/'},           {"en_GB", '.', ',', '/'},
      {"de_DE", ',', '.', '.'}, {"fr_FR", ',', QChar(0x202F), '/'},  // a narrow no-break space
                                                                     // groups the thousands
      {"nl_NL", ',', '.', '-'},
  };
  for (const LocaleSeparators& c : cases) {
    SCOPED_TRACE(c.locale);
    const Regional regional = Regional::from_locale(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(regional.decimal_separator, c.decimal);
    EXPECT_EQ(regional.thousands_separator, c.thousands);
    EXPECT_EQ(regional.date_separator, c.date);
    EXPECT_EQ(regional.time_separator, ':');
  }
}

TEST(RegionalFromLocale, NumbersWrittenAndReadWithTheLocalesOwnSeparators) {
  const struct {
    QLocale::Language language;
    QString grouped;
  } cases[] = {
      {QLocale::German, "1.234.567,89"},
      {QLocale::French, QString("1") + QChar(0x202F) + "234" + QChar(0x202F) + "567,89"},
  };
  for (const auto& c : cases) {
    const Regional regional = Regional::from_locale(QLocale(c.language));
    EXPECT_EQ(format_number("#,##0.00", 1234567.891, regional), c.grouped);
    EXPECT_EQ(format_number("0.00", 2.675, regional), "2,68");
    EXPECT_DOUBLE_EQ(parse_decimal(format_number("0.000", 12.3456, regional), regional), 12.346);
    EXPECT_EQ(general_format(44.330775788576304, regional), "44,3307757885763");
  }
}

TEST(RegionalFromLocale, CLocaleDatesKeepTheSlash) {
  const QDateTime moment(QDate(2026, 12, 24), QTime(9, 30, 0));
  EXPECT_EQ(format_datetime("dd/mm/yyyy", moment, Regional::from_locale(QLocale::c())),
            "24/12/2026");
}

}  // namespace
