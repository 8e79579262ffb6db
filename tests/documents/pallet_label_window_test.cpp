#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "barcode_reader.h"
#include "documents/TPallet_cards.h"
#include "documents/document_printer.h"
#include "documents/pallets.h"
#include "sheet_pdf_tools.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QString kProduct = "LEMON SYRUP 4x25kg";
const QString kGtin = "09506000134352";

// The card window of a plant with its GS1 prefix set, printing labelled cards of syrup lot 7
// (a recipe with a shelf life of 180 days) into a PDF folder.
class LabelledCards : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection& c = db.connection();
    c.execute(
        "INSERT INTO pallet_cards (product, batch_format, last_numb, gtin) VALUES (:P, "
        "'LS/yyyy', '1', :G)",
        {{"P", kProduct}, {"G", kGtin}});
    RecipeRecord recipe;
    recipe.folder = "standard";
    recipe.name = "LEMON SYRUP";
    recipe.lot_category = "syrup";
    recipe.shelf_life_days = "180";
    const QString id = insert_recipe(c, recipe);
    c.execute(
        "INSERT INTO batches_syrup (year, batch, product, recipe_id) VALUES ('2027', 7, "
        "'LEMON SYRUP', :ID)",
        {{"ID", id}});
    store_gs1_settings(c, {"0614141", "3"});
    QFile::copy(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/lgo.jpg"),
                program.path() + "/lgo.jpg");
    win.open();
    choose(control<QComboBox>(win, "ComboBox1"), kProduct);
    choose(control<QComboBox>(win, "lot_kind1"), "Syrup");
    type_into(control<QLineEdit>(win, "lot_number1"), "7");
    QTest::keyClick(control<QLineEdit>(win, "lot_number1"), Qt::Key_Return);
  }
  void print_range(const QString& from, const QString& to) {
    for (auto [name, text] : {std::pair{"Edit5", from}, std::pair{"Edit6", to}}) {
      QLineEdit* field = control<QLineEdit>(win, name);
      field->setFocus();
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Delete);
      QTest::keyClicks(field, text);
    }
    QTest::mouseClick(control<QPushButton>(win, "button2"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !win.printing(); }, 60000));
  }
  QStringList pdfs() {
    QStringList files;
    for (const QString& f : pdf::files_in(folder.path())) files << folder.filePath(f);
    return files;
  }
  QStringList printed_ssccs() {
    return first_column(db.connection(), "SELECT sscc FROM pallets ORDER BY sscc");
  }
  QString expected_label(const QString& sscc) {
    return gs1::scanner_text(label_elements(label_of(*find_pallet(db.connection(), sscc))));
  }

  TestDatabase db;
  QTemporaryDir folder, program;
  RecordedMessages mess;
  CancelledPrinterDialog no_dialog;
  DocumentPrinter printer{PrintTarget{folder.path()}, no_dialog};
  FixedSettings settings;
  FixedClock clock{QDateTime(QDate(2027, 1, 3), QTime(9, 30))};
  Regional regional = Regional::c_locale();
  TestUser user;
  TPallet_cards win{{
      .db = db.connection(),
      .mess = mess,
      .printer = printer,
      .settings = settings,
      .clock = clock,
      .regional = regional,
      .user = user,
      .program_folder = program.path() + "/",
  }};
};

TEST_F(LabelledCards, OneCardsLabelDecodesToItsSsccLotDatesAndWeight) {
  EXPECT_EQ(control<QLabel>(win, "gtin1")->text(), kGtin);
  EXPECT_EQ(control<QLabel>(win, "best_before1")->text(), "2027-07-02");
  print_range("1", "1");
  ASSERT_TRUE(mess.shown.empty()) << mess.shown.back().line1.toStdString();
  ASSERT_EQ(pdfs().size(), 1);
  const QString sscc = gs1::make_sscc(3, "0614141", 1);
  EXPECT_EQ(printed_ssccs(), QStringList{sscc});
  const QStringList codes = barcodes::on_first_page(pdfs()[0]);
  ASSERT_EQ(codes.size(), 1);
  EXPECT_EQ(codes[0], "00" + sscc + "02" + kGtin + "374" + gs1::group_separator +
                          "10SYRUP-2027-007" + gs1::group_separator + "112701031527070231000" +
                          "00840");
  EXPECT_TRUE(pdf::text(pdfs()[0]).contains("(00) " + sscc + " (02) " + kGtin));
  const PalletRecord stored = *find_pallet(db.connection(), sscc);
  EXPECT_EQ(stored.printed_by, "floor.operator");
  EXPECT_EQ(stored.card_number, "1");
  EXPECT_TRUE(control<QLabel>(win, "print_status")->text().contains("SSCC " + sscc));
}

TEST_F(LabelledCards, FortyCardsCarryFortySsccsEachDecodingToItsOwn) {
  print_range("1", "40");
  ASSERT_EQ(mess.shown.size(), 1u);
  ASSERT_EQ(mess.shown.back().line1, "Do you want to print 40 pallet cards?");
  mess.shown.clear();
  win.confirm_print();  // YES
  ASSERT_TRUE(QTest::qWaitFor([&] { return !win.printing(); }, 60000));
  ASSERT_TRUE(mess.shown.empty()) << mess.shown.back().line1.toStdString();
  const QStringList files = pdfs();
  ASSERT_EQ(files.size(), 40);
  const QStringList ssccs = printed_ssccs();
  ASSERT_EQ(ssccs.size(), 40);
  QStringList decoded, expected;
  for (const QString& file : files) decoded << barcodes::on_first_page(file).value(0);
  for (const QString& sscc : ssccs) expected << expected_label(sscc);
  decoded.sort();
  expected.sort();
  EXPECT_EQ(decoded, expected);
}

TEST_F(LabelledCards, AReprintShowsTheSameSsccAndAVoidCardIsNotPrinted) {
  print_range("1", "1");
  const QString sscc = printed_ssccs().value(0);
  type_into(control<QLineEdit>(win, "sscc1"), sscc);
  QTest::mouseClick(control<QPushButton>(win, "reprint1"), Qt::LeftButton);
  ASSERT_EQ(pdfs().size(), 2);
  EXPECT_EQ(barcodes::on_first_page(pdfs()[1]), QStringList{expected_label(sscc)});
  EXPECT_EQ(printed_ssccs().size(), 1);  // no new SSCC

  QTest::mouseClick(control<QPushButton>(win, "void1"), Qt::LeftButton);  // no reason
  EXPECT_EQ(mess.last().value(1), "Reason");
  type_into(control<QLineEdit>(win, "void_reason1"), "label torn");
  QTest::mouseClick(control<QPushButton>(win, "void1"), Qt::LeftButton);
  EXPECT_TRUE(find_pallet(db.connection(), sscc)->is_void);
  QTest::mouseClick(control<QPushButton>(win, "reprint1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().value(0), "This card is void:");
  EXPECT_EQ(pdfs().size(), 2);
}

TEST_F(LabelledCards, ALotNeverSavedOrAProductWithoutGtinPrintsNothing) {
  QLineEdit* lot = control<QLineEdit>(win, "lot_number1");
  lot->selectAll();
  QTest::keyClicks(lot, "8");
  print_range("1", "1");
  EXPECT_EQ(mess.last().value(0), "This production lot has not been saved:");
  db.connection().execute("UPDATE pallet_cards SET gtin = ''");
  lot->selectAll();
  QTest::keyClicks(lot, "7");
  print_range("1", "1");
  EXPECT_EQ(mess.last().value(0), "This product has no GTIN:");
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_TRUE(printed_ssccs().isEmpty());
}

}  // namespace
