#include "common/gs1.h"

#include <gtest/gtest.h>

namespace {

const QDate today(2027, 1, 3);
const QString gs(gs1::group_separator);

QString described(const gs1::ElementString& parsed) {
  QStringList parts;
  for (const auto& e : parsed.elements) parts << QStringLiteral("(%1)%2").arg(e.ai, e.value);
  return parts.join(u' ');
}

struct LabelCase {
  const char* what;
  QString scanned;
  const char* elements;  // as "(AI)value" separated by blanks
};

TEST(Gs1Parse, ReadsTheLabelsSuppliersAndCustomersPrint) {
  const LabelCase cases[] = {
      {"GTIN, use-by, lot last: no separator needed", "]C101095060001343521727123110ABC-123",
       "(01)09506000134352 (17)271231 (10)ABC-123"},
      {"lot ended by FNC1, then a weight and a best-before",
       "010950600013435210LOT42" + gs + "310200125015270131",
       "(01)09506000134352 (10)LOT42 (3102)001250 (15)270131"},
      {"a leading FNC1 as some scanners send it", gs + "0109506000134352" + "10L1",
       "(01)09506000134352 (10)L1"},
      {"a redundant separator after a fixed-length field", "0109506000134352" + gs + "10L1",
       "(01)09506000134352 (10)L1"},
      {"an SSCC alone", "00106141412345678908", "(00)106141412345678908"},
      {"a pallet label: SSCC, content, count, lot, dates, weight",
       "]C100376104250021234569020950600013435237120" + gs + "10B7" + gs +
           "11270103152701313102045000",
       "(00)376104250021234569 (02)09506000134352 (37)120 (10)B7 (11)270103 (15)270131 "
       "(3102)045000"},
      {"the human-readable form, with blanks", "(01) 09506000134352 (10) ABC (15) 270200",
       "(01)09506000134352 (10)ABC (15)270200"},
      {"variable-length internal field last",
       "0109506000134352"
       "91X/Y.Z",
       "(01)09506000134352 (91)X/Y.Z"},
      {"a trailing carriage return from the scanner", "10LOT9\r", "(10)LOT9"},
  };
  for (const auto& c : cases) {
    const auto result = gs1::parse(c.scanned, today);
    ASSERT_TRUE(result.ok()) << c.what << ": " << result.error->message.toStdString();
    EXPECT_EQ(described(result.parsed).toStdString(), c.elements) << c.what;
  }
}

struct RefusalCase {
  const char* what;
  QString scanned;
  int position;
  const char* message;
};

TEST(Gs1Parse, RefusesWhatDoesNotReadNamingTheIdentifierAndPosition) {
  const RefusalCase cases[] = {
      {"a wrong check digit", "0109506000134353", 16,
       "The label does not read at position 16: the check digit of (01) 09506000134353 is wrong "
       "(it should be 2)."},
      {"a month that does not exist",
       "0109506000134352"
       "17271332",
       19, "The label does not read at position 19: (17) 271332 is not a date (YYMMDD)."},
      {"the 30th of February", "15270230", 3,
       "The label does not read at position 3: (15) 270230 is not a date (YYMMDD)."},
      {"a GTIN cut short", "0109506000134", 3,
       "The label does not read at position 3: (01) takes 14 digits; the label has 11."},
      {"an unknown identifier",
       "0109506000134352"
       "23ABC",
       17,
       "The label does not read at position 17: no known application identifier starts with "
       "\"23AB\"."},
      {"garbage", "hello world", 1,
       "The label does not read at position 1: no known application identifier starts with "
       "\"hell\"."},
      {"a lot longer than 20 characters", "10ABCDEFGHIJKLMNOPQRSTU", 3,
       "The label does not read at position 3: (10) takes at most 20 characters; the label has "
       "21."},
      {"a letter in a weight", "31020012A0", 9,
       "The label does not read at position 9: (3102) takes digits only, not 'A'."},
      {"a weight with more than five decimals", "3106001250", 1,
       "The label does not read at position 1: no known application identifier starts with "
       "\"3106\"."},
      {"an empty lot between separators", "10" + gs + "0109506000134352", 3,
       "The label does not read at position 3: (10) has no value."},
      {"a symbology identifier and nothing else", "]C1", 4,
       "The label does not read at position 4: the label holds no data."},
      {"an unknown identifier in brackets", "(01)09506000134352(23)X", 19,
       "The label does not read at position 19: (23) is not a known application identifier."},
  };
  for (const auto& c : cases) {
    const auto result = gs1::parse(c.scanned, today);
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.error->position, c.position) << c.what;
    EXPECT_EQ(result.error->message.toStdString(), c.message) << c.what;
  }
}

TEST(Gs1Parse, TellsAScanMeantAsGs1FromAPlainSupplierLot) {
  EXPECT_TRUE(gs1::looks_like_gs1("]C10109506000134352"));
  EXPECT_TRUE(gs1::looks_like_gs1("10ABC" + gs + "15270131"));
  EXPECT_TRUE(gs1::looks_like_gs1("(10)ABC"));
  EXPECT_FALSE(gs1::looks_like_gs1("SUG-2026-1190"));
  EXPECT_FALSE(gs1::looks_like_gs1("4471"));
  EXPECT_FALSE(gs1::looks_like_gs1("(sack 2)"));
}

TEST(Gs1CheckDigit, MatchesPublishedNumbers) {
  const char* valid[] = {"09506000134352",    "4006381333931", "5901234123457",
                         "036000291452",      "96385074",      "106141412345678908",
                         "376104250021234569"};
  for (const char* digits : valid) EXPECT_TRUE(gs1::has_valid_check_digit(digits)) << digits;
  EXPECT_FALSE(gs1::has_valid_check_digit("09506000134353"));
  EXPECT_FALSE(gs1::has_valid_check_digit("0950600013435X"));
  EXPECT_TRUE(gs1::is_valid_gtin("96385074"));
  EXPECT_FALSE(gs1::is_valid_gtin("106141412345678908"));  // 18 digits: an SSCC, not a GTIN
  EXPECT_TRUE(gs1::is_valid_sscc("106141412345678908"));
  EXPECT_FALSE(gs1::is_valid_sscc("09506000134352"));
  EXPECT_EQ(gs1::gtin14("5901234123457"), "05901234123457");
  EXPECT_TRUE(gs1::is_valid_gtin(gs1::gtin14("036000291452")));
}

TEST(Gs1Sscc, IsExtensionPrefixSerialAndCheckDigit) {
  EXPECT_EQ(gs1::make_sscc(1, "0614141", 234567890), "106141412345678908");
  EXPECT_EQ(gs1::make_sscc(3, "761042500", 2123456), "376104250021234569");
  EXPECT_EQ(gs1::make_sscc(0, "0614141", 1), "006141410000000012");
  EXPECT_TRUE(gs1::is_valid_sscc(gs1::make_sscc(9, "40123456789", 99999)));
  EXPECT_EQ(gs1::make_sscc(0, "0614141", 1'000'000'000), "");  // serial does not fit
  EXPECT_EQ(gs1::make_sscc(10, "0614141", 1), "");
  EXPECT_EQ(gs1::make_sscc(0, "06141A1", 1), "");
}

TEST(Gs1Dates, ReadYymmddWithTheSlidingCenturyAndDayZero) {
  EXPECT_EQ(gs1::read_date("270131", today), QDate(2027, 1, 31));
  EXPECT_EQ(gs1::read_date("280200", today), QDate(2028, 2, 29));  // day 00: the month's last
  EXPECT_EQ(gs1::read_date("770101", today), QDate(2077, 1, 1));   // 50 years ahead
  EXPECT_EQ(gs1::read_date("780101", today), QDate(1978, 1, 1));   // 51 ahead: last century
  EXPECT_FALSE(gs1::read_date("270229", today));
  EXPECT_FALSE(gs1::read_date("271301", today));
  EXPECT_FALSE(gs1::read_date("27011", today));
  EXPECT_EQ(gs1::write_date(QDate(2027, 3, 9)), "270309");
}

TEST(Gs1Measures, TakeTheirDecimalsFromTheIdentifier) {
  EXPECT_EQ(gs1::measure_text({"3102", "001250"}), "12.50");
  EXPECT_EQ(gs1::measure_text({"3100", "000025"}), "25");
  EXPECT_EQ(gs1::measure_text({"3105", "123456"}), "1.23456");
  EXPECT_EQ(gs1::measure_text({"3101", "000005"}), "0.5");
  EXPECT_FALSE(gs1::measure_text({"10", "001250"}));
}

TEST(Gs1Writing, SpellsTheElementsForScannerZintAndPeople) {
  const std::vector<gs1::Element> label{{"00", "376104250021234569"},
                                        {"02", "09506000134352"},
                                        {"37", "120"},
                                        {"10", "B7"},
                                        {"15", "270131"}};
  const QString scanned = gs1::scanner_text(label);
  EXPECT_EQ(scanned, "00376104250021234569020950600013435237120" + gs + "10B7" + gs + "15270131");
  const auto back = gs1::parse(scanned, today);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.parsed.elements.size(), label.size());
  EXPECT_EQ(back.parsed.value("10"), "B7");
  EXPECT_EQ(gs1::bracketed(label),
            "[00]376104250021234569[02]09506000134352[37]120[10]B7[15]270131");
  EXPECT_EQ(gs1::human_readable(label),
            "(00) 376104250021234569 (02) 09506000134352 (37) 120 (10) B7 (15) 270131");
}

}  // namespace
