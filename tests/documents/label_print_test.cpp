#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "barcode_reader.h"
#include "common/errors.h"
#include "default_templates.h"
#include "documents/barcode_image.h"
#include "documents/barcode_url.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "documents/pallet_cards.h"
#include "sheet_pdf_tools.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

struct NoDialog : PrinterChooser {
  std::optional<QString> choose_printer(const QString&) override { return std::nullopt; }
};

class Printed : public ::testing::Test {
 protected:
  QString print(const QString& html, PageOrientation orientation) {
    printer.set_orientation(orientation);
    viewer.set_picture_folder(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/"));
    viewer.load_html(html);
    viewer.set_print_margins_cm(1, 1, 1, 1);
    viewer.set_print_scale(1.35);  // a new user's scale
    const QString file = viewer.print_page_range(printer, 1, 1, "test");
    const QByteArray keep = qgetenv("MIXWRIGHT_KEEP_PDF");
    if (!keep.isEmpty())
      QFile::copy(file, QString::fromLocal8Bit(keep) + "/" + QFileInfo(file).fileName());
    return file;
  }
  QTemporaryDir folder;
  NoDialog dialog;
  DocumentPrinter printer{{folder.path()}, dialog};
  DocumentViewer viewer;
};

TEST(BarcodeUrl, CarriesTheKindAndTheTextThroughTheDocument) {
  const QString gs1 = "[00]376104250021234569[10]A/B %1";
  const auto read = barcode_request(QUrl(barcode_url(BarcodeKind::gs1_128, gs1)));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->kind, BarcodeKind::gs1_128);
  EXPECT_EQ(read->text, gs1);
  EXPECT_EQ(barcode_request(QUrl(barcode_url(BarcodeKind::code128, "SYRUP-2027-007")))->text,
            "SYRUP-2027-007");
  EXPECT_FALSE(barcode_request(QUrl("lgo.jpg")));
  EXPECT_THROW(barcode_image(BarcodeKind::gs1_128, "00376104250021234569"), AppError);  // no AIs
}

// The default card with its label, printed as the card window prints it, reads back as the
// scanner at the customer's warehouse reads it.
TEST_F(Printed, ThePalletLabelDecodesToItsElementString) {
  PalletRecord pallet;
  pallet.sscc = "306141410000000013";
  pallet.gtin = "09506000134352";
  pallet.item_count = "4";
  pallet.lot = {"foinfusion", "2027", "1234"};  // the longest lot code there is
  pallet.production_date = "2027-01-03";
  pallet.best_before = "2027-07-02";
  pallet.net_kg = "840";
  pallet.card_number = "7";
  const QString card = card_with_label(
      pallet_card_for_number(fill_pallet_card(template_file("pallet_card"),
                                              {"LEMON", "2027-01-03", "LS/2027", {4, 840}}),
                             7),
      pallet);
  const QString file = print(card, PageOrientation::landscape);
  EXPECT_EQ(pdf::page_count(file), 1);
  const QString text = pdf::text(file);
  EXPECT_TRUE(
      text.contains("(00) 306141410000000013 (02) 09506000134352 (37) 4 (10) "
                    "FOINFUSION-2027-1234"))
      << text.toStdString();
  const QStringList codes = barcodes::on_first_page(file);
  ASSERT_EQ(codes.size(), 1) << codes.join(" | ").toStdString();
  EXPECT_EQ(codes[0], gs1::scanner_text(label_elements(label_of(pallet))));
  const gs1::ParseResult read = gs1::parse(codes[0], QDate(2027, 1, 3));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.parsed.value("00"), pallet.sscc);
  EXPECT_EQ(read.parsed.value("3100"), "000840");
}

TEST_F(Printed, TheBatchSheetsLotBarcodeDecodesToTheLot) {
  SheetInputs in;
  in.recipe_name = "LEMON SYRUP";
  in.active_page = InputPage::bottles;
  in.rows.push_back({"Sugar", "100.00", "50.00"});
  in.mixes = 1;
  in.lot_number_text = "7";
  in.lot_code = "SYRUP-2027-007";
  in.tank = "T1";
  in.results.rounding_pattern = "0.00";
  in.program_folder = QStringLiteral(MIXWRIGHT_SOURCE_DIR) + "/assets/";
  const BatchSheets sheets =
      build_batch_sheets(default_templates(), in, [](const QString&) { return IngredientInfo{}; },
                         QDateTime(QDate(2027, 1, 3), QTime(9, 0)), {});
  for (const QString& sheet : {sheets.make_sheet, sheets.summary_sheet}) {
    const QString file = print(sheet, PageOrientation::portrait);
    EXPECT_EQ(pdf::page_count(file), 1);
    EXPECT_EQ(barcodes::on_first_page(file), QStringList{"SYRUP-2027-007"});
    const std::optional<ProductionLot> lot = parse_lot_code(barcodes::on_first_page(file).value(0));
    ASSERT_TRUE(lot);
    EXPECT_EQ(*lot, (ProductionLot{"syrup", "2027", "007"}));
  }
  // Without a lot code (no lot number yet) the sheet has no bar code and no stray mark.
  in.lot_code.clear();
  const BatchSheets plain =
      build_batch_sheets(default_templates(), in, [](const QString&) { return IngredientInfo{}; },
                         QDateTime(QDate(2027, 1, 3), QTime(9, 0)), {});
  EXPECT_FALSE(plain.make_sheet.contains("barcode:"));
  EXPECT_FALSE(plain.make_sheet.contains("#LOTBARCODE", Qt::CaseInsensitive));
}

}  // namespace
