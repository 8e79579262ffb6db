#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// GS1 element strings: what a scanner sends for a GS1-128 label and what a pallet label
// encodes. Application identifiers (AIs) of a predefined length follow one another
// directly; a variable-length field ends with FNC1, which a scanner sends as the group
// separator character (ASCII 29), unless it is the last field.
namespace gs1 {

inline constexpr QChar group_separator{0x1D};

struct Element {
  QString ai;     // "00", "10", "3103"
  QString value;  // the field's characters as scanned, without the AI
};

struct ParseError {
  QString message;   // for the user: which identifier, at which position
  int position = 0;  // 1-based character position in the scanned text
  QString ai;        // the identifier being read, where one was
};

struct ElementString {
  std::vector<Element> elements;

  // The value of the first element with this AI.
  std::optional<QString> value(const QString& ai) const;
  // The first element whose AI starts with the prefix ("310" finds "3103").
  const Element* first_with_prefix(const QString& prefix) const;
};

struct ParseResult {
  ElementString parsed;
  std::optional<ParseError> error;
  bool ok() const { return !error.has_value(); }
};

// Reads a scanned element string. Accepted: an optional symbology identifier ("]C1",
// "]e0", "]d2", "]Q3"), an optional leading group separator, then AI and value pairs; or
// the human-readable form "(01)09506000134352(10)ABC" with or without blanks between
// fields. Every AI must be known, values must have the AI's length and characters, check
// digits (00, 01, 02) must hold and dates (11, 13, 15, 16, 17) must exist.
// Two-digit years are read around `today`.
ParseResult parse(const QString& scanned, const QDate& today = QDate::currentDate());

// True when a scan is meant as GS1 rather than as a plain text: a symbology identifier,
// a group separator, or the bracketed form.
bool looks_like_gs1(const QString& scanned);

// The GS1 mod-10 check digit of the digits given (the number without its check digit).
int check_digit(const QString& digits_without_check);
// A GTIN-8/12/13/14 or an SSCC (18 digits) whose last digit is its check digit.
bool has_valid_check_digit(const QString& digits);
bool is_valid_gtin(const QString& digits);  // 8, 12, 13 or 14 digits, check digit valid
bool is_valid_sscc(const QString& digits);  // 18 digits, check digit valid
// A GTIN of 8, 12 or 13 digits written as the 14 digits a GS1 element string carries.
QString gtin14(const QString& gtin);

// The SSCC of an extension digit, a company prefix and a serial reference: 17 digits
// (the serial zero-padded to fill them) and the check digit. Empty when the parts do not
// fit in 17 digits.
QString make_sscc(int extension_digit, const QString& company_prefix, long long serial);

// A YYMMDD field as a date: the century by GS1's sliding window around `today` (up to 49
// years back, 50 ahead); day "00" means the month's last day. Nothing when it does not
// exist.
std::optional<QDate> read_date(const QString& yymmdd, const QDate& today);
// YYMMDD of a date.
QString write_date(const QDate& date);

// The decimal value of a 310n/320n/330n-style measure: "001250" with AI "3102" is 12.50.
// The text keeps the AI's number of decimals; nothing when the AI is not a measure.
std::optional<QString> measure_text(const Element& element);

// The element string in three spellings: as a scanner sends it (group separators after
// variable-length fields that are not last), as zint's GS1 input ("[00]…[02]…"), and the
// human-readable line printed under a label ("(00) 3… (02) 0…").
QString scanner_text(const std::vector<Element>& elements);
QString bracketed(const std::vector<Element>& elements);
QString human_readable(const std::vector<Element>& elements);

}  // namespace gs1
