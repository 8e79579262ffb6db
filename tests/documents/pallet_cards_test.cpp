#include <gtest/gtest.h>

#include <ostream>

#include "common/errors.h"
#include "documents/pallet_cards.h"
#include "test_database.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class PalletCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db = new TestDatabase(); }
  static void TearDownTestSuite() { delete db; }
  void SetUp() override {
    Connection& c = db->connection();
    c.execute("DELETE FROM pallet_cards");
    for (const auto& [product, format, last] : std::vector<std::tuple<QString, QString, QString>>{
             {"Elderflower cordial", "EF/yyyy/A", "41"}, {"Apple infusion", "AI-YYYY", "50"}})
      c.execute("INSERT INTO pallet_cards (product, batch_format, last_numb) VALUES (:P, :F, :L)",
                {{"P", product}, {"F", format}, {"L", last}});
  }
  static QString stored(const QString& product) {
    const ResultSet r = db->connection().select(
        "SELECT last_numb FROM pallet_cards WHERE product = :P", {{"P", product}});
    return r.empty() ? QString() : r.value(0, "last_numb");
  }
  static TestDatabase* db;
};
TestDatabase* PalletCards::db = nullptr;

// Stands in for the printer dialog and the viewer's print.
class RecordingPrinter : public PalletCardPrinter {
 public:
  explicit RecordingPrinter(bool dialog_answer = true) : dialog_answer_(dialog_answer) {}
  bool choose_printer() override {
    ++dialogs_shown;
    return dialog_answer_;
  }
  void print_card(const QString& card_html) override { cards.push_back(card_html); }
  int dialogs_shown = 0;
  std::vector<QString> cards;

 private:
  bool dialog_answer_;
};

const QString filled_card = "<p>Pallet #pn of #PN</p>";

TEST_F(PalletCards, ProductListAndChoice) {
  QStringList products = load_pallet_products(db->connection());
  products.sort();  // the order is the server's
  EXPECT_EQ(products, (QStringList{"Apple infusion", "Elderflower cordial"}));
  const PalletProductChoice choice =
      choose_pallet_product(db->connection(), "Elderflower cordial", QDate(2025, 6, 1));
  EXPECT_EQ(choice.batch_number, "EF/2025/A");
  EXPECT_EQ(choice.from_text, "41");
  EXPECT_EQ(choice.to_text, "42");
  // A product typed with blanks around is the same product.
  EXPECT_EQ(choose_pallet_product(db->connection(), "  Elderflower cordial ", QDate(2025, 6, 1))
                .from_text,
            "41");
}

TEST_F(PalletCards, ChoosingAnUnknownProductOrAnUnreadableCounterIsRefused) {
  EXPECT_THROW(choose_pallet_product(db->connection(), "Nothing", QDate(2025, 6, 1)), AppError);
  db->connection().execute(
      "UPDATE pallet_cards SET last_numb = 'x1' WHERE product = 'Apple infusion'");
  EXPECT_THROW(choose_pallet_product(db->connection(), "Apple infusion", QDate(2025, 6, 1)),
               InputError);
}

TEST_F(PalletCards, OfferedRangePrintsTwoCardsAndLeavesOneCardOffered) {
  const PalletProductChoice choice =
      choose_pallet_product(db->connection(), "Elderflower cordial", QDate(2025, 6, 1));
  RecordingPrinter printer;
  const PalletPrintOutcome outcome =
      print_pallet_cards(db->connection(), "Elderflower cordial", choice.from_text, choice.to_text,
                         filled_card, PalletPrinterChoice::default_printer, printer);
  EXPECT_EQ(printer.dialogs_shown, 0);
  EXPECT_EQ(printer.cards,
            (std::vector<QString>{"<p>Pallet 41 of 41</p>", "<p>Pallet 42 of 42</p>"}));
  EXPECT_EQ(outcome.cards_printed, 2);
  EXPECT_EQ(outcome.last_card_printed, "<p>Pallet 42 of 42</p>");
  EXPECT_TRUE(outcome.plan.landscape);
  EXPECT_EQ(stored("Elderflower cordial"), "43");
  EXPECT_EQ(stored("Apple infusion"), "50");
  EXPECT_EQ(outcome.plan.next_from_text, "43");
  EXPECT_EQ(outcome.plan.next_to_text, "43");

  const PalletProductChoice again =
      choose_pallet_product(db->connection(), "Elderflower cordial", QDate(2025, 6, 1));
  EXPECT_EQ(again.from_text, "43");
}

TEST_F(PalletCards, CounterIsStoredAfterEveryPrintThatReadTheRange) {
  struct Case {
    const char* what;
    QString from, to;
    PalletPrinterChoice choice;
    bool dialog_answer;
    std::vector<QString> cards;
    QString stored;
  };
  using enum PalletPrinterChoice;
  const std::vector<Case> cases = {
      {"range on the selected printer",
       "7",
       "9",
       select_every_time,
       true,
       {"<p>Pallet 7 of 7</p>", "<p>Pallet 8 of 8</p>", "<p>Pallet 9 of 9</p>"},
       "10"},
      {"cancelled dialog prints nothing", "41", "42", select_every_time, false, {}, "43"},
      {"To lower than From prints nothing", "50", "45", default_printer, true, {}, "46"},
      {"one card", "43", "43", default_printer, true, {"<p>Pallet 43 of 43</p>"}, "44"},
      {"leading zeros read as whole numbers",
       "009",
       "010",
       default_printer,
       true,
       {"<p>Pallet 9 of 9</p>", "<p>Pallet 10 of 10</p>"},
       "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    RecordingPrinter printer(c.dialog_answer);
    const PalletPrintOutcome outcome = print_pallet_cards(
        db->connection(), "Elderflower cordial", c.from, c.to, filled_card, c.choice, printer);
    EXPECT_EQ(printer.dialogs_shown, c.choice == select_every_time ? 1 : 0);
    EXPECT_EQ(printer.cards, c.cards);
    EXPECT_EQ(outcome.cards_printed, static_cast<long long>(c.cards.size()));
    EXPECT_EQ(stored("Elderflower cordial"), c.stored);
    EXPECT_EQ(outcome.plan.next_from_text, c.stored);
    EXPECT_EQ(outcome.plan.next_to_text, c.stored);
  }
}

TEST_F(PalletCards, UnreadableRangePrintsNothingAndKeepsTheCounter) {
  for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{
           {"", "42"},
           {"41", ""},
           {"4 1", "42"},
           {"41", "4x"},
           {"41", "9223372036854775807"},
           {"-5", "2"},  // pallet numbers start at 1
           {"0", "0"},
           {"1", "100000000"}}) {  // more cards than a day's pallets
    SCOPED_TRACE(from.toStdString() + " to " + to.toStdString());
    RecordingPrinter printer;
    EXPECT_THROW(print_pallet_cards(db->connection(), "Elderflower cordial", from, to, filled_card,
                                    PalletPrinterChoice::select_every_time, printer),
                 InputError);
    EXPECT_EQ(printer.dialogs_shown, 0);
    EXPECT_TRUE(printer.cards.empty());
    EXPECT_EQ(stored("Elderflower cordial"), "41");
  }
}

TEST_F(PalletCards, ALongRangeCanBeCancelledAndOffersTheRestNextTime) {
  struct Cancelling : RecordingPrinter {
    bool keep_going(long long printed, long long total) override {
      progress.push_back({printed, total});
      return printed < 3;
    }
    std::vector<std::pair<long long, long long>> progress;
  } printer;
  const PalletPrintOutcome out =
      print_pallet_cards(db->connection(), "Apple infusion", "1", "1000", filled_card,
                         PalletPrinterChoice::default_printer, printer);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(printer.cards.size(), 3u);
  EXPECT_EQ(printer.progress.back(), (std::pair<long long, long long>{3, 1000}));
  EXPECT_EQ(stored("Apple infusion"), "4");
  EXPECT_EQ(out.plan.next_from_text, "4");
  EXPECT_EQ(out.plan.next_to_text, "1000");
  db->connection().execute(
      "UPDATE pallet_cards SET last_numb = '50' WHERE product = 'Apple infusion'");
}

TEST_F(PalletCards, ProductTypedByHandPrintsAndStoresNothing) {
  RecordingPrinter printer;
  print_pallet_cards(db->connection(), "Pear cider", "1", "2", filled_card,
                     PalletPrinterChoice::default_printer, printer);
  EXPECT_EQ(printer.cards.size(), 2u);
  EXPECT_EQ(stored("Pear cider"), "");
  EXPECT_EQ(stored("Elderflower cordial"), "41");
  EXPECT_EQ(stored("Apple infusion"), "50");
}

TEST_F(PalletCards, TemplateFromTheDatabaseWithTheLogoInQuotes) {
  db->connection().execute("UPDATE templates_recipe SET pallet_card = :T",
                           {{"T", "<img src=#LOGO><img src=#logo><p>#product #pn</p>"}});
  EXPECT_EQ(load_pallet_card_template(db->connection(), "/opt/mixwright/lgo.jpg"),
            "<img src=\"/opt/mixwright/lgo.jpg\"><img src=\"/opt/mixwright/lgo.jpg\"><p>#product "
            "#pn</p>");
}

TEST(PalletCardRules, StatusSaysWhatWentWhereAndWhatACancelLeftOut) {
  struct Case {
    long long printed;
    bool cancelled;
    const char *next_from, *next_to;
    const char* status;
  } cases[] = {
      {2, false, "43", "43", "2 pages sent to Office."},
      {0, false, "43", "43", "No card printed."},
      {3, true, "44", "45", "3 pages sent to Office. Cancelled: cards 44 to 45 were not printed."},
      {1, true, "45", "45", "1 page sent to Office. Cancelled: card 45 was not printed."},
      {0, true, "41", "45", "No card printed. Cancelled: cards 41 to 45 were not printed."},
  };
  for (const Case& c : cases) {
    PalletPrintOutcome outcome;
    outcome.cards_printed = c.printed;
    outcome.cancelled = c.cancelled;
    outcome.plan.next_from_text = c.next_from;
    outcome.plan.next_to_text = c.next_to;
    EXPECT_EQ(pallet_print_status(outcome, "Office").toStdString(), c.status);
  }
}

TEST(PalletCardRules, BatchNumberTakesTheYearInEveryLetterCase) {
  const std::vector<std::tuple<QString, int, QString>> cases = {
      {"EF/yyyy/A", 2025, "EF/2025/A"},
      {"YYYY-yyyy-YyYy-yYyY", 2025, "2025-2025-2025-2025"},
      {"no year", 2025, "no year"},
      {"yyy-yyyyy", 2026, "yyy-2026y"},
      {"", 2025, ""},
  };
  for (const auto& [format, year, expected] : cases)
    EXPECT_EQ(batch_number_for(format, year), expected);
}

TEST(PalletCardRules, DrumsCountedAndSummed) {
  const std::vector<std::tuple<std::array<QString, 4>, int, long long>> cases = {
      {{"210", "210", "0", "210"}, 3, 630},
      {{"210", "210", "210", "210"}, 4, 840},
      {{"0", "0", "0", "0"}, 0, 0},
      {{"195", "0", "0", "205"}, 2, 400},
  };
  for (const auto& [weights, count, total] : cases)
    EXPECT_EQ(summarise_drums(weights), (DrumSummary{count, total}));
  for (const char* bad : {"", "21.5", "abc", "9223372036854775807"})  // the last overflows the sum
    EXPECT_THROW(summarise_drums({"210", bad, "210", "210"}), InputError) << bad;
}

TEST(PalletCardRules, CardFilledInEveryCaseAndEveryOccurrenceKeepingThePalletNumber) {
  const QString card_template =
      "<h1>#PRODUCT</h1><p>#product</p><p>Drums: #Drq</p><p>Date: #date</p><p>Batch: #BATCH "
      "#batch</p>"
      "<p>Weight: #pw kg</p><p>Pallet: #pn</p>";
  const QString filled =
      fill_pallet_card(card_template, {"Elderflower cordial", "2025-06-01", "EF/2025/A",
                                       summarise_drums({"210", "210", "0", "210"})});
  EXPECT_EQ(
      filled,
      "<h1>Elderflower cordial</h1><p>Elderflower cordial</p><p>Drums: 3</p><p>Date: 2025-06-01</p>"
      "<p>Batch: EF/2025/A EF/2025/A</p><p>Weight: 630 kg</p><p>Pallet: #pn</p>");
  EXPECT_TRUE(pallet_card_for_number(filled, 41).endsWith("<p>Pallet: 41</p>"));
}

}  // namespace
