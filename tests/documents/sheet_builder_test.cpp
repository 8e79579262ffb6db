#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <ostream>

#include "common/errors.h"
#include "documents/batch_sheet.h"

// Readable failures for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QDateTime kNow(QDate(2024, 3, 7), QTime(14, 5, 9));

// A make sheet in three parts; the row block shows every ingredient placeholder.
const QString kMakeSheet = QStringLiteral(
    "<html><body><h1>#P_NAME</h1>\n"
    "<table>\n"
    "<!-- TABLE --><tr><td>#INAME</td><td>#IKG</td><td>#PC</td><td>#IN1|#IN2|#IN3</td></tr>\n"
    "<!-- FOOTER --></table>\n"
    "<p>TIKG=#TIKG TSLI=#TSLI</p>\n"
    "</body></html>\n");

DocumentTemplates templates_with(const QString& make_sheet, const QString& summary = {}) {
  DocumentTemplates t;
  t.syrup = make_sheet;
  t.blend = make_sheet;
  t.infusion = make_sheet;
  t.summary = summary;
  return t;
}

SheetInputs syrup_run() {
  SheetInputs in;
  in.recipe_name = "Lemon Cordial";
  in.active_page = InputPage::bottles;
  in.rows = {{"Sugar", "12.40", "55.5"}, {"Citric acid", "3.00", "1.2"}};
  in.mixes = 2;
  in.bottles_text = "1200";
  in.size_text = "330";
  in.lot_number_text = "7";
  in.tank = "Tank 3";
  in.results.batch_kg = 500;
  in.results.infusion_total_kg = 650;
  in.results.batch_litres = 100;
  in.results.fill_count = 1234.5;
  in.results.packed_litres = 407.385;
  in.results.efficiency = 93;
  in.results.rounding_pattern = "0.00";
  in.results.approved_by = "Jane Miller";
  in.results.approved_on = "01/02/2024";
  in.program_folder = "/opt/mixwright/";
  return in;
}

// Records the names asked for; knows only "Sugar".
struct LookupSpy {
  QStringList asked;
  IngredientLookup lookup() {
    return [this](const QString& name) {
      asked << name;
      IngredientInfo info;
      if (name == "Sugar") {
        info.info1 = "LOT S-1";
        info.info2 = "BBE 2025";
        info.info3 = "dry";
      }
      return info;
    };
  }
};

BatchSheets build(const DocumentTemplates& t, const SheetInputs& in,
                  const Regional& regional = Regional::c_locale()) {
  LookupSpy spy;
  return build_batch_sheets(t, in, spy.lookup(), kNow, regional);
}

QString make_sheet_of(const QString& make_sheet, const SheetInputs& in) {
  return build(templates_with(make_sheet), in).make_sheet;
}

TEST(SheetBuilder, SplitsAtMarkersRepeatsRowBlockAndEndsEveryLineWithCrLf) {
  LookupSpy spy;
  const BatchSheets sheets =
      build_batch_sheets(templates_with(kMakeSheet), syrup_run(), spy.lookup(), kNow, {});
  EXPECT_EQ(sheets.make_sheet,
            "<html><body><h1>Lemon Cordial</h1>\r\n"
            "<table>\r\n"
            "<!-- TABLE --><tr><td>Sugar</td><td>6.20</td><td>(55.5%)</td>"
            "<td>LOT S-1|BBE 2025|dry</td></tr>\r\n"
            "<!-- TABLE --><tr><td>Citric acid</td><td>1.50</td><td>(1.2%)</td><td>||</td></tr>\r\n"
            "<!-- FOOTER --></table>\r\n"
            "<p>TIKG=250.00 TSLI=50.00</p>\r\n"
            "</body></html>\r\n");
  EXPECT_EQ(spy.asked, QStringList({"Sugar", "Citric acid"}));
}

TEST(SheetBuilder, EmptyIngredientListGivesHeadThenFoot) {
  SheetInputs in = syrup_run();
  in.rows.clear();
  EXPECT_EQ(make_sheet_of("head\r\n<!-- TABLE -->row #INAME\rmore row\n<!-- FOOTER -->foot", in),
            "head\r\n<!-- FOOTER -->foot\r\n");
}

TEST(SheetBuilder, LastMarkerLineCountsAndMarkersStayAsComments) {
  SheetInputs in = syrup_run();
  in.rows = {{"Sugar", "1", "1"}};
  EXPECT_EQ(
      make_sheet_of("a <!-- TABLE -->\nb <!-- TABLE --> #INAME\n<!-- FOOTER --> c\n"
                    "d <!-- FOOTER -->\n",
                    in),
      "a <!-- TABLE -->\r\nb <!-- TABLE --> Sugar\r\n<!-- FOOTER --> c\r\nd <!-- FOOTER -->\r\n");
}

TEST(SheetBuilder, TwoMixesHalveTheMakeSheetButNotTheSummary) {
  const DocumentTemplates t = templates_with(kMakeSheet, "run #TSLI litres");
  const BatchSheets sheets = build(t, syrup_run());
  EXPECT_TRUE(sheets.make_sheet.contains("<td>Sugar</td><td>6.20</td>"));
  EXPECT_TRUE(sheets.make_sheet.contains("TSLI=50.00"));
  EXPECT_TRUE(sheets.has_summary);
  EXPECT_EQ(sheets.summary_sheet, "run 100.00 litres");
}

TEST(SheetBuilder, TotalKilogramsIncludeInfusionPartsOnTheQuantityPageOnly) {
  struct Case {
    InputPage page;
    const char* total;
  };
  for (const Case c :
       {Case{InputPage::bottles, "TIKG=250.00"}, Case{InputPage::quantity, "TIKG=325.00"},
        Case{InputPage::flowers, "TIKG=250.00"}}) {
    SheetInputs in = syrup_run();
    in.active_page = c.page;
    const BatchSheets sheets = build(templates_with(kMakeSheet, "summary"), in);
    EXPECT_TRUE(sheets.make_sheet.contains(c.total)) << static_cast<int>(c.page);
    EXPECT_EQ(sheets.has_summary, c.page == InputPage::bottles);
    EXPECT_EQ(sheets.summary_sheet.isEmpty(), c.page != InputPage::bottles);
  }
}

TEST(SheetBuilder, EachPageUsesItsOwnTemplateColumn) {
  DocumentTemplates t;
  t.syrup = "S\n<!-- TABLE -->\n<!-- FOOTER -->";
  t.blend = "B\n<!-- TABLE -->\n<!-- FOOTER -->";
  t.infusion = "I\n<!-- TABLE -->\n<!-- FOOTER -->";
  SheetInputs in = syrup_run();
  in.rows.clear();
  for (auto [page, head] : {std::pair{InputPage::bottles, "S"}, std::pair{InputPage::quantity, "B"},
                            std::pair{InputPage::flowers, "I"}}) {
    in.active_page = page;
    EXPECT_TRUE(build(t, in).make_sheet.startsWith(QString(head) + "\r\n"));
  }
}

TEST(SheetBuilder, PlaceholdersIgnoreLetterCase) {
  const QString sheet =
      make_sheet_of("<!-- TABLE -->\n<!-- FOOTER -->#footer2 | #P_name | #mT", syrup_run());
  EXPECT_TRUE(sheet.contains("Location: <i>Cloud//Lemon Cordial</i> | Lemon Cordial | Tank 3"));
}

TEST(SheetBuilder, ApprovalLineOfARecipeNeverApproved) {
  SheetInputs in = syrup_run();
  in.results.approved_by = "NOT APPROVED YET!";
  in.results.approved_on = "";
  const BatchSheets sheets =
      build(templates_with("<!-- TABLE -->\n<!-- FOOTER -->[#FOOTER]", "[#FOOTER]"), in);
  EXPECT_TRUE(sheets.make_sheet.contains(
      "[<i>Approved by: NOT APPROVED YET! on   Generated and printed on 2024.03.07 @ 14:05:09]"));
  EXPECT_EQ(sheets.summary_sheet,
            "[<i>Approved by: NOT APPROVED YET! on    Generated and printed on 07/03/2024 @ "
            "14:05:09</i>]");
}

TEST(SheetBuilder, LotNumberHasAtLeastThreeDigits) {
  for (auto [typed, printed] : {std::pair{"7", "007"}, std::pair{"1234", "1234"},
                                std::pair{"012", "012"}, std::pair{"45", "045"}}) {
    SheetInputs in = syrup_run();
    in.rows.clear();
    in.lot_number_text = typed;
    const BatchSheets sheets =
        build(templates_with("<!-- TABLE -->\n<!-- FOOTER -->#B_NUM", "#b_num"), in);
    EXPECT_EQ(sheets.make_sheet, "<!-- FOOTER -->" + QString(printed) + "\r\n") << typed;
    EXPECT_EQ(sheets.summary_sheet, printed) << typed;
  }
}

TEST(SheetBuilder, InsertedTextsAreSearchedByTheLaterSteps) {
  SheetInputs in = syrup_run();
  in.texts.recipe_info = "Made $date for #NB bottles of #P_NAME";
  in.texts.infusion_note = "#NB";
  const QString sheet = make_sheet_of("<!-- TABLE -->\n<!-- FOOTER -->#INFO / #MESS2", in);
  EXPECT_TRUE(sheet.contains("Made 2024.03.07 for 1200 bottles of Lemon Cordial / 1200"));

  // On the summary the notes go in after "#NB" and "$DATE" were filled, so they stay.
  const BatchSheets sheets = build(templates_with(kMakeSheet, "#MESS2 #INFO"), in);
  EXPECT_EQ(sheets.summary_sheet, "#NB #INFO");
}

TEST(SheetBuilder, AmountLinkIsRemovedOnTheSyrupMakeSheetOnly) {
  SheetInputs in = syrup_run();
  in.rows.clear();
  in.texts.infusion_html = "Hot infusion: <a href=\"amount\">12.00</a> kg of Hibiscus";
  in.texts.summary_html = "Make <a href=\"litres\">100.00</a> litres";
  const DocumentTemplates t =
      templates_with("<!-- TABLE -->\n<!-- FOOTER -->#MESS1 | #MESS5", "#MESS1");
  BatchSheets sheets = build(t, in);
  EXPECT_EQ(
      sheets.make_sheet,
      "<!-- FOOTER -->Hot infusion: 12.00 kg of Hibiscus | Make <a href=\"litres\">100.00</a> "
      "litres\r\n");
  EXPECT_EQ(sheets.summary_sheet, in.texts.infusion_html);

  in.active_page = InputPage::quantity;
  sheets = build(t, in);
  EXPECT_TRUE(sheets.make_sheet.startsWith("<!-- FOOTER -->" + in.texts.infusion_html));
}

TEST(SheetBuilder, NoteAndResultPlaceholdersOfBothSheets) {
  SheetInputs in = syrup_run();
  in.rows.clear();
  in.texts.volume_line = "d1";
  in.texts.filter_line = "filter";
  in.texts.recipe_status = "TRIAL";
  in.results.syrup_brix_text = "65.5";
  in.results.syrup_ph_text = "2.9";
  in.results.quality_line = "Brix 11.2 pH 3.0";
  const DocumentTemplates t = templates_with(
      "<!-- TABLE -->\n<!-- FOOTER -->#SBRIX #SPH #MESS3 #MESS4 #SPEC [#ALLERGENS] #BS #MN #NB "
      "#TRIAL [#CANS] #LOGO #YIELD",
      "#SBRIX #MESS3 #MESS4 #SPEC [#ALLERGENS] #BS #NB #RB #LV #TRIAL [#CANS] #LOGO #YIELD "
      "#TIKG #SPH #INFO #MT #MN #INAME");
  const BatchSheets sheets = build(t, in);
  EXPECT_EQ(sheets.make_sheet,
            "<!-- FOOTER -->65.5 2.9 filter d1 Brix 11.2 pH 3.0 [] 330ml 2 1200 TRIAL [] "
            "/opt/mixwright/lgo.jpg 93%\r\n");
  EXPECT_EQ(sheets.summary_sheet,
            "65.5 filter d1 Brix 11.2 pH 3.0 [] 330ml 1200 1234.5 407.39 TRIAL [] "
            "/opt/mixwright/lgo.jpg 93% #TIKG #SPH #INFO #MT #MN #INAME");
}

TEST(SheetBuilder, CommaDecimalWorkstation) {
  Regional comma;
  comma.decimal_separator = ',';
  comma.time_separator = '.';
  SheetInputs in = syrup_run();
  in.rows = {{"Sugar", "12,40", "55,5"}};
  const BatchSheets sheets = build(templates_with(kMakeSheet, "#TSLI $TIME"), in, comma);
  EXPECT_TRUE(sheets.make_sheet.contains("<td>6,20</td><td>(55,5%)</td>"));
  EXPECT_EQ(sheets.summary_sheet, "100,00 14.05.09");
}

TEST(SheetBuilder, TemplateWithoutMarkerLinesIsRefused) {
  struct Case {
    const char* make_sheet;
    const char* message_part;
  };
  for (const Case c : {Case{"head\n<!-- FOOTER -->\n", "no line with \"<!-- TABLE -->\""},
                       Case{"head\n<!-- TABLE -->\n", "no line with \"<!-- FOOTER -->\""},
                       Case{"", "no line with \"<!-- TABLE -->\""},
                       Case{"<!-- FOOTER -->\n<!-- TABLE -->\n", "comes before"}}) {
    LookupSpy spy;
    try {
      build_batch_sheets(templates_with(c.make_sheet), syrup_run(), spy.lookup(), kNow, {});
      ADD_FAILURE() << "accepted: " << c.make_sheet;
    } catch (const AppError& e) {
      EXPECT_TRUE(e.message().startsWith("The syrup make-sheet template cannot be used:"))
          << e.what();
      EXPECT_TRUE(e.message().contains(c.message_part)) << e.what();
    }
    EXPECT_TRUE(spy.asked.isEmpty());
  }
}

TEST(SheetBuilder, BadInputsStopBeforeAnyLookUp) {
  const auto refused = [](auto change) {
    SheetInputs in = syrup_run();
    change(in);
    LookupSpy spy;
    EXPECT_THROW(build_batch_sheets(templates_with(kMakeSheet), in, spy.lookup(), kNow, {}),
                 InputError);
    EXPECT_TRUE(spy.asked.isEmpty());
  };
  refused([](SheetInputs& in) { in.lot_number_text = "7a"; });
  refused([](SheetInputs& in) { in.lot_number_text = ""; });
  refused([](SheetInputs& in) { in.rows[1].weight_text = "n/a"; });
  refused([](SheetInputs& in) { in.tank = ""; });
  refused([](SheetInputs& in) { in.recipe_name = ""; });
  refused([](SheetInputs& in) { in.mixes = 0; });
}

}  // namespace
