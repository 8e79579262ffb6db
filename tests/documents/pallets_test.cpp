#include <gtest/gtest.h>

#include "common/errors.h"
#include "documents/pallet_cards.h"
#include "documents/pallets.h"
#include "test_database.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const Gs1Settings kPlant{"0614141", "3"};
const QString kGtin = "09506000134352";
const ProductionLot kLot{"syrup", "2027", "007"};

class Pallets : public ::testing::Test {
 protected:
  void SetUp() override {
    c().execute("INSERT INTO batches_syrup (year, batch, date, product, recipe_id) VALUES "
                "('2027', 7, '2027-01-03', 'LEMON SYRUP', '1')");
    c().execute("INSERT INTO pallet_cards (product, batch_format, last_numb) VALUES "
                "('LEMON SYRUP 4x25kg', 'LS/yyyy', '1')");
  }
  Connection& c() { return db.connection(); }
  PalletToPrint pallet() const {
    return {kLot, "LEMON SYRUP 4x25kg", "LS/2027", "1", 4, 840, QDate(2027, 1, 3), "anna",
            QDateTime(QDate(2027, 1, 3), QTime(10, 0))};
  }
  TestDatabase db;
};

TEST_F(Pallets, SettingsAndGtinsAreCheckedBeforeTheyAreStored) {
  struct Case {
    Gs1Settings settings;
    bool refused;
  };
  for (const Case& k : std::vector<Case>{{{"0614141", "3"}, false},
                                         {{"614141", "0"}, false},
                                         {{"123456789012", "9"}, false},
                                         {{"61414", "0"}, true},       // too short
                                         {{"1234567890123", "0"}, true},
                                         {{"06141A1", "0"}, true},
                                         {{"0614141", ""}, true},
                                         {{"0614141", "10"}, true}})
    EXPECT_EQ(gs1_settings_refusal(k.settings).has_value(), k.refused)
        << k.settings.company_prefix.toStdString() << " / "
        << k.settings.extension_digit.toStdString();
  EXPECT_EQ(load_gs1_settings(c()), Gs1Settings{});
  store_gs1_settings(c(), {" 0614141 ", "3"});
  store_gs1_settings(c(), kPlant);  // the one row is replaced
  EXPECT_EQ(load_gs1_settings(c()), kPlant);
  EXPECT_THROW(store_gs1_settings(c(), {"12", "3"}), InputError);
  EXPECT_EQ(load_gs1_settings(c()), kPlant);

  // Published GTINs of each length, and the same with a wrong check digit or a letter.
  for (const QString& good : {"96385074", "036000291452", "4006381333931", "09506000134352", ""})
    EXPECT_FALSE(gtin_refusal(good)) << good.toStdString();
  for (const QString& bad : {"96385075", "036000291453", "4006381333932", "09506000134353",
                             "0950600013435X", "106141412345678908", "12345"})
    EXPECT_TRUE(gtin_refusal(bad)) << bad.toStdString();
  store_pallet_gtin(c(), "LEMON SYRUP 4x25kg", kGtin);
  EXPECT_EQ(load_pallet_gtin(c(), "LEMON SYRUP 4x25kg"), kGtin);
  EXPECT_THROW(store_pallet_gtin(c(), "LEMON SYRUP 4x25kg", "09506000134353"), InputError);
  EXPECT_EQ(load_pallet_gtin(c(), "LEMON SYRUP 4x25kg"), kGtin);
}

TEST_F(Pallets, EachCardTakesTheNextSsccAndIsRecordedWithItsLot) {
  const PalletRecord first = record_printed_pallet(c(), kPlant, kGtin, pallet(), QDate(2027, 7, 2));
  const PalletRecord second = record_printed_pallet(c(), kPlant, kGtin, pallet(), std::nullopt);
  EXPECT_EQ(first.sscc, gs1::make_sscc(3, "0614141", 1));
  EXPECT_EQ(second.sscc, gs1::make_sscc(3, "0614141", 2));
  EXPECT_TRUE(gs1::is_valid_sscc(first.sscc));
  EXPECT_EQ(first.element_string,
            "[00]" + first.sscc + "[02]09506000134352[37]4[10]SYRUP-2027-007[11]270103[15]270702"
                                  "[3100]000840");
  EXPECT_EQ(gs1::human_readable(label_elements(label_of(second))),
            "(00) " + second.sscc +
                " (02) 09506000134352 (37) 4 (10) SYRUP-2027-007 (11) 270103 (3100) 000840");

  const std::optional<PalletRecord> stored = find_pallet(c(), first.sscc);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lot, kLot);
  EXPECT_EQ(stored->product, "LEMON SYRUP 4x25kg");
  EXPECT_EQ(stored->net_kg, "840");
  EXPECT_EQ(stored->printed_by, "anna");
  EXPECT_EQ(stored->printed_on, "2027-01-03 10:00:00");
  EXPECT_EQ(stored->element_string, first.element_string);  // a reprint shows the same label
  EXPECT_EQ(stored->best_before, "2027-07-02");
  EXPECT_FALSE(stored->is_void);

  // Another prefix has serials of its own.
  const PalletRecord other = record_printed_pallet(c(), {"0614141", "4"}, kGtin, pallet(), {});
  EXPECT_EQ(other.sscc, gs1::make_sscc(4, "0614141", 1));
}

TEST_F(Pallets, APrefixWhoseSerialsAreUsedUpPrintsNothing) {
  const Gs1Settings full{"123456789012", "0"};  // four serial digits
  c().execute("INSERT INTO sscc_serials VALUES ('0', '123456789012', 9999)");
  EXPECT_THROW(record_printed_pallet(c(), full, kGtin, pallet(), {}), AppError);
  EXPECT_EQ(first_column(c(), "SELECT COUNT(*) FROM pallets"), QStringList{"0"});
}

TEST_F(Pallets, AVoidCardKeepsItsRowWithTheReason) {
  const QString sscc = record_printed_pallet(c(), kPlant, kGtin, pallet(), {}).sscc;
  const QDateTime now(QDate(2027, 1, 3), QTime(11, 0));
  EXPECT_TRUE(void_pallet(c(), sscc, "  ", "anna", now));  // a reason is needed
  EXPECT_FALSE(find_pallet(c(), sscc)->is_void);
  EXPECT_FALSE(void_pallet(c(), sscc, "printed twice", "anna", now));
  const PalletRecord voided = *find_pallet(c(), sscc);
  EXPECT_TRUE(voided.is_void);
  EXPECT_EQ(voided.void_reason, "printed twice");
  EXPECT_EQ(voided.voided_on, "2027-01-03 11:00:00");
  EXPECT_EQ(void_pallet(c(), sscc, "again", "anna", now)->line1, "This card is void already:");
  EXPECT_EQ(void_pallet(c(), "376104250021234569", "x", "anna", now)->line1,
            "No pallet has this SSCC:");
  // A void card's SSCC is never taken again.
  EXPECT_EQ(record_printed_pallet(c(), kPlant, kGtin, pallet(), {}).sscc,
            gs1::make_sscc(3, "0614141", 2));
}

TEST_F(Pallets, ALabelNeedsThePrefixTheGtinAndASavedLot) {
  EXPECT_TRUE(label_refusal(c(), {}, kGtin, kLot));
  EXPECT_TRUE(label_refusal(c(), kPlant, "", kLot));
  EXPECT_EQ(label_refusal(c(), kPlant, kGtin, {"syrup", "2027", "008"})->line1,
            "This production lot has not been saved:");
  EXPECT_FALSE(label_refusal(c(), kPlant, kGtin, kLot));
}

TEST(PalletLabel, BestBeforeIsTheShelfLifeAfterProduction) {
  EXPECT_EQ(best_before(QDate(2027, 1, 3), "180"), QDate(2027, 7, 2));
  EXPECT_EQ(best_before(QDate(2028, 2, 1), "29"), QDate(2028, 3, 1));
  EXPECT_EQ(best_before(QDate(2027, 1, 3), " "), std::nullopt);
  EXPECT_THROW(best_before(QDate(2027, 1, 3), "-1"), InputError);
  EXPECT_THROW(best_before(QDate(2027, 1, 3), "six months"), InputError);
}

TEST(PalletLabel, GoesWhereTheTemplateSaysElseAtTheEndOfTheBody) {
  PalletRecord p;
  p.sscc = "376104250021234569";
  p.gtin = kGtin;
  p.item_count = "4";
  p.lot = kLot;
  p.production_date = "2027-01-03";
  p.net_kg = "840";
  const QString at_mark = card_with_label("<body><p>A</p>#GS1LABEL<p>B</p></body>", p);
  EXPECT_LT(at_mark.indexOf(label_picture_url(p)), at_mark.indexOf("<p>B</p>"));
  const QString at_end = card_with_label("<html><body><p>A</p></body></html>", p);
  EXPECT_LT(at_end.indexOf("<p>A</p>"), at_end.indexOf(label_picture_url(p)));
  EXPECT_LT(at_end.indexOf("(00) 376104250021234569 (02) 09506000134352"), at_end.indexOf("</body>"));
}

}  // namespace
