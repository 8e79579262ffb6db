#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "default_templates.h"
#include "documents/batch_sheet.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "sheet_pdf_tools.h"

namespace {

// A 20-ingredient syrup run in 3 mixes, as the calculator leaves it.
SheetInputs syrup_run() {
  SheetInputs in;
  in.recipe_name = "Lemon & Lime Cordial";
  in.active_page = InputPage::bottles;
  const char* names[] = {"Sugar",
                         "Water",
                         "Citric acid",
                         "Elderflower extract",
                         "Lime juice",
                         "Sodium citrate",
                         "Potassium sorbate",
                         "Sodium benzoate",
                         "Ascorbic acid",
                         "Natural lime flavour",
                         "Natural lemon flavour",
                         "Carrot concentrate",
                         "Malic acid",
                         "Pectin",
                         "Gum arabic",
                         "Stevia extract",
                         "Sea salt",
                         "Ginger extract",
                         "Hibiscus",
                         "Mint extract"};
  for (int i = 0; i < 20; ++i)
    in.rows.push_back({names[i], QString::number(1200.0 / (i + 1), 'f', 2),
                       QString::number(40.0 / (i + 1), 'f', 2)});
  in.mixes = 3;
  in.bottles_text = "24000";
  in.size_text = "500";
  in.lot_number_text = "42";
  in.tank = "Mixing tank 2 (3000 L)";
  in.texts.infusion_html =
      "Hot infusion: <a href=\"amount\">12.50</a> kg of Hibiscus in 40% of the water";
  in.texts.summary_html =
      "Recipe calculated on <a href=\"kilograms\"><b>3612.40</a> kg</b> "
      "<b>(<a href=\"litres\">2841.10 litres</a>)</b> of syrup.";
  in.texts.infusion_note = "Dissolve the sugar fully before adding the acids.";
  in.texts.filter_line = "Filter through 50 micron bag";
  in.texts.volume_line = "Syrup 1 + 4 water";
  in.texts.recipe_info = "Keep below 25 C. Made on $date.";
  in.texts.recipe_status = "TRIAL";
  in.results.batch_kg = 3612.4;
  in.results.infusion_total_kg = 3650.9;
  in.results.batch_litres = 2841.1;
  in.results.fill_count = 23990.5;
  in.results.packed_litres = 11995.25;
  in.results.efficiency = 97;
  in.results.approved_by = "J. Miller";
  in.results.approved_on = "12/01/2024";
  in.results.syrup_brix_text = "62.5";
  in.results.syrup_ph_text = "2.85";
  in.results.quality_line = "Syrup brix: 62.5 +/- 0.3 Syrup Ph: 2.85 +/- 0.1 Syrup gravity: 1.3012";
  in.program_folder = QStringLiteral(MIXWRIGHT_SOURCE_DIR) + "/assets/";
  return in;
}

IngredientLookup lookup() {
  return [](const QString& name) {
    IngredientInfo info;
    info.info1 = "L-" + name.left(3).toUpper() + "-2291";
    info.info2 = "2025-06-30";
    info.info3 = name == "Sugar" ? "Silo 1" : "";
    return info;
  };
}

const QRegularExpression kPlaceholder(
    "#(INAME|IKG|PC|IN1|IN2|IN3|TIKG|TSLI|SBRIX|SPH|MESS\\d|SPEC|ALLERGENS|INFO|FOOTER2?|P_NAME|BS|"
    "B_NUM|MT|MN|NB|TRIAL|CANS|LOGO|YIELD|RB|LV)|\\$(DATE|TIME)",
    QRegularExpression::CaseInsensitiveOption);

struct NoDialog : PrinterChooser {
  std::optional<QString> choose_printer(const QString&) override { return std::nullopt; }
};

// Prints at the scale a new user gets (1.35) with 1 cm margins.
QString print_one(const QString& html, const QString& folder, const QString& job,
                  PageOrientation orientation = PageOrientation::portrait) {
  NoDialog dialog;
  DocumentPrinter printer({folder}, dialog);
  printer.set_orientation(orientation);
  DocumentViewer viewer;
  viewer.set_picture_folder(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/"));
  viewer.load_html(html);
  viewer.set_print_margins_cm(1, 1, 1, 1);
  viewer.set_print_scale(1.35);
  const QString file = viewer.print_page_range(printer, 1, 1, job);
  const QByteArray keep = qgetenv("MIXWRIGHT_KEEP_PDF");
  if (!keep.isEmpty()) QFile::copy(file, QString::fromLocal8Bit(keep) + "/" + job + ".pdf");
  return file;
}

TEST(DefaultTemplates, EveryMakeSheetAndTheSummaryFillEveryPlaceholderAndFitOnePage) {
  QTemporaryDir folder;
  const DocumentTemplates templates = default_templates();
  for (InputPage page : {InputPage::bottles, InputPage::quantity, InputPage::flowers}) {
    SheetInputs in = syrup_run();
    in.active_page = page;
    const BatchSheets sheets =
        build_batch_sheets(templates, in, lookup(), QDateTime::currentDateTime(), {});
    const QString kind = QString::number(static_cast<int>(page));
    EXPECT_FALSE(kPlaceholder.match(sheets.make_sheet).hasMatch())
        << kPlaceholder.match(sheets.make_sheet).captured().toStdString();
    const QString file = print_one(sheets.make_sheet, folder.path(), "make-sheet-" + kind);
    EXPECT_EQ(pdf::page_count(file), 1);
    EXPECT_EQ(pdf::image_count(file), 1);  // the logo
    const QString text = pdf::text(file);
    EXPECT_TRUE(text.contains("Lemon & Lime Cordial"));
    EXPECT_TRUE(text.contains("042"));
    EXPECT_TRUE(text.contains("400.00"));        // Sugar: 1200.00 / 3 mixes
    EXPECT_TRUE(text.contains("Mint extract"));  // the last ingredient row
    EXPECT_TRUE(text.contains("Generated and printed on")) << "footer not on page 1";
    if (page == InputPage::bottles) {
      EXPECT_FALSE(kPlaceholder.match(sheets.summary_sheet).hasMatch())
          << kPlaceholder.match(sheets.summary_sheet).captured().toStdString();
      const QString summary = print_one(sheets.summary_sheet, folder.path(), "summary-sheet");
      EXPECT_EQ(pdf::page_count(summary), 1);
      const QString summary_text = pdf::text(summary);
      EXPECT_TRUE(summary_text.contains("2841.10 litres"));
      EXPECT_TRUE(summary_text.contains("23990.5"));
      EXPECT_TRUE(summary_text.contains("Generated and printed on"));
    }
  }
}

TEST(DefaultTemplates, PalletCardHoldsItsPlaceholdersAndPrintsLandscape) {
  QTemporaryDir folder;
  QString card = default_templates().pallet_card;
  // The pallet-card window's substitution, in its order.
  const std::pair<const char*, QString> values[] = {
      {"#logo", "\"" + QStringLiteral(MIXWRIGHT_SOURCE_DIR) + "/assets/lgo.jpg\""},
      {"#product", "Orange Cordial Base"},
      {"#drq", "3"},
      {"#date", "2025-03-07"},
      {"#batch", "EF-2025-042"},
      {"#pw", "630"},
      {"#pn", "41"}};
  for (const auto& [placeholder, value] : values) {
    EXPECT_TRUE(card.contains(placeholder, Qt::CaseInsensitive)) << placeholder;
    card.replace(placeholder, value, Qt::CaseInsensitive);
  }
  const QString file = print_one(card, folder.path(), "pallet-card", PageOrientation::landscape);
  EXPECT_EQ(pdf::page_count(file), 1);
  EXPECT_EQ(pdf::image_count(file), 1);
  const QString text = pdf::text(file);
  for (const char* shown : {"Orange Cordial Base", "EF-2025-042", "2025-03-07", "630 kg", "41"})
    EXPECT_TRUE(text.contains(shown)) << shown;
}

}  // namespace
