#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "common/regional.h"
#include "documents/pallets.h"

class Connection;

// Pallet cards: one printed card per pallet, numbered from a per-product counter
// (pallet_cards.last_numb, the next number to print) kept in the database.

// The card template: pallet_card of the first templates_recipe row with "#logo"
// (any letter case) replaced by the logo path in double quotes. Throws AppError
// when the templates row is missing.
QString load_pallet_card_template(Connection& connection, const QString& logo_path);

// Products of the list, in the order the database returns them.
QStringList load_pallet_products(Connection& connection);

// What choosing a product puts into the window.
struct PalletProductChoice {
  QString batch_number;  // batch_format with every "yyyy" (any case) replaced by the year
  QString from_text;     // last_numb as stored
  QString to_text;       // last_numb + 1: two cards are offered
};

// Every "yyyy", in any letter case, becomes the four-digit year.
QString batch_number_for(const QString& batch_format, int year);

// A typed product counts without leading and trailing blanks (here, in the card and in
// the stored counter). Throws AppError when the product has no row, InputError when its
// last_numb is not a whole number.
PalletProductChoice choose_pallet_product(Connection& connection, const QString& product,
                                          const QDate& today);

struct DrumSummary {
  int drum_count = 0;      // drum weights greater than 0
  long long total_kg = 0;  // sum of the four weights
  bool operator==(const DrumSummary&) const = default;
};

// Each weight must be a whole number (InputError otherwise, nothing else changes).
DrumSummary summarise_drums(const std::array<QString, 4>& drum_weights);

struct PalletCardFields {
  QString product;
  QString production_date;
  QString batch_number;
  DrumSummary drums;
};

// Replaces "#product", "#drq", "#date", "#batch", "#pw" (any case, every occurrence,
// in that order). The result still holds "#pn".
QString fill_pallet_card(const QString& card_template, const PalletCardFields& fields);

// The card for one pallet: "#pn" (any case) replaced by the number.
QString pallet_card_for_number(const QString& filled_card, long long pallet_number);

// More cards than this in one PRINT are asked about first, with their count; YES prints.
inline constexpr long long kPalletCardsAskedAbove = 10;
inline const QString kPalletRangeQuestion = QStringLiteral("PALLET1");

// The range read from "From:" and "To:" and what PRINT does with it.
struct PalletPrintPlan {
  long long first_card = 0;          // "From:"
  long long last_card = 0;           // "To:"; cards first..last ascending, none when last < first
  long long stored_next_number = 0;  // To + 1, written whatever gets printed
  QString next_from_text;            // To + 1
  QString next_to_text;              // the same: the next range is one card
  bool landscape = true;
};

// Throws InputError, naming the field, when "From:" or "To:" is empty, not a whole
// number or below 1 (pallet numbers start at 1), or the range holds more than
// kMaxPalletCardsPerPrint cards.
PalletPrintPlan plan_pallet_print(const QString& from_text, const QString& to_text);

// The printer side of PRINT, supplied by the window (viewer plus printer dialog).
class PalletCardPrinter {
 public:
  virtual ~PalletCardPrinter() = default;
  // The printer dialog of print_pallet_cards; false when the user cancels it. A window
  // asks through its printer's step before it makes a PalletPrintRun.
  virtual bool choose_printer() { return false; }
  // Prints page 1 of the card as one job, in landscape, on the current printer.
  virtual void print_card(const QString& card_html) = 0;
  // Between cards: shows how far a long range has come; false when the user cancels.
  virtual bool keep_going(long long printed, long long total) {
    (void)printed;
    (void)total;
    return true;
  }
};

// What a labelled card needs besides its number: the plant's GS1 settings, the product's
// GTIN and the pallet as the window describes it (its card number is set per card).
struct PalletLabelling {
  Gs1Settings settings;
  QString gtin;
  PalletToPrint pallet;
  std::optional<QDate> best_before;
};

// The most cards one PRINT makes: a range is a day's pallets, not a counter's worth.
constexpr long long kMaxPalletCardsPerPrint = 1000;

enum class PalletPrinterChoice { default_printer, select_every_time };

struct PalletPrintOutcome {
  PalletPrintPlan plan;
  std::vector<QString> printed_ssccs;  // in print order, when the cards carry labels
  long long cards_printed = 0;
  QString last_card_printed;  // empty when none was printed
  bool cancelled = false;     // the rest of the range was not printed
};

// PRINT after the print settings are applied: reads the range (InputError: nothing
// printed, nothing stored), asks for a printer when the choice says so, prints one
// card per number, then stores To + 1 as the product's next number, also when the
// dialog was cancelled or the range was empty. A product without a row prints
// normally and the store changes nothing.
PalletPrintOutcome print_pallet_cards(Connection& connection, const QString& product,
                                      const QString& from_text, const QString& to_text,
                                      const QString& filled_card, PalletPrinterChoice choice,
                                      PalletCardPrinter& printer,
                                      std::optional<PalletLabelling> labelling = std::nullopt);

// The card's label: the GS1-128 bar code of the pallet's element string and the
// human-readable line under it, put where the template says "#gs1label" (any case), else at
// the end of the card's body.
QString label_picture_url(const PalletRecord& pallet);
QString card_with_label(const QString& card_html, const PalletRecord& pallet);
// A printed card again, as it was (the same SSCC and label), from its record and the
// card template.
QString reprinted_card(const QString& card_template, const PalletRecord& pallet,
                       const Regional& regional);

// PRINT one card at a time, for a window that lets its event loop turn between cards:
// made once the printer is asked for (`printer_ready` false: the dialog was cancelled, no
// card prints but the number is stored as print_pallet_cards does) and the range read, then
// print_next() until done(), and finish() to store the next number. cancel() leaves the
// cards not printed to be offered again.
class PalletPrintRun {
 public:
  PalletPrintRun(Connection& connection, QString product, const QString& from_text,
                 const QString& to_text, QString filled_card, bool printer_ready,
                 PalletCardPrinter& printer,
                 std::optional<PalletLabelling> labelling = std::nullopt);
  bool done() const { return next_ > outcome_.plan.last_card || cancelled_or_idle_; }
  long long total() const;
  long long printed() const { return outcome_.cards_printed; }
  void print_next();
  void cancel();
  // Stores the next number (once) and says what was printed.
  PalletPrintOutcome finish();

 private:
  Connection& connection_;
  QString product_, filled_card_;
  PalletCardPrinter& printer_;
  std::optional<PalletLabelling> labelling_;
  PalletPrintOutcome outcome_;
  long long next_ = 0;
  bool cancelled_or_idle_ = false;  // cancelled, or the printer dialog was cancelled
  bool stored_ = false;
};

// What PRINT did, for the window's status line (every card is one page): "2 pages sent to
// Office printer.", after a cancel also which cards were not printed, and "No card
// printed." when none was.
QString pallet_print_status(const PalletPrintOutcome& outcome, const QString& destination);

// Writes the product's next pallet number.
void store_next_pallet_number(Connection& connection, const QString& product,
                              long long next_number);
