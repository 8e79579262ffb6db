#include <gtest/gtest.h>

#include <QApplication>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "documents/document_printer.h"
#include "recipes/TRecipe_history.h"
#include "recipes/recipe_history.h"
#include "recipes/recipe_save.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "eventually.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

RecipeRecord version(const QString& name, const QString& v, const QString& saved_on) {
  RecipeRecord r;
  r.folder = "standard";
  r.name = name;
  r.type = "Bottling";
  r.lot_category = "syrup";
  r.ingredients = {{"SUGAR", "60"}, {"WATER", "40"}};
  r.hot_inf = "0";
  r.version = v;
  r.saved_on = saved_on;
  r.saved_by = "anna.lee";
  return r;
}

void insert_history(Connection& c, const RecipeRecord& r) {
  c.execute(insert_history_statement(), r.to_params());
}

using Lines = std::vector<SheetLine>;

TEST(HistorySheet, LinesInTheirOrder) {
  const RecipeRecord plain = version("LEMON", "3", "07/03/2024 @ 14:05:09");
  EXPECT_EQ(history_sheet_lines("LEMON", plain), (Lines{{"LEMON", ""},
                                                        {" ", ""},
                                                        {"INGREDIENTS:", ""},
                                                        {"SUGAR", "60%"},
                                                        {"WATER", "40%"},
                                                        {"", ""},
                                                        {"FOLDER:", "STANDARD"},
                                                        {"", ""},
                                                        {"VERSION:", "3"},
                                                        {"Saved on:", "07/03/2024 @ 14:05:09"},
                                                        {"Saved by:", "anna.lee"}}));

  RecipeRecord infused = plain;
  infused.folder = "development";
  infused.ingredients = {{"GINGER JUICE", "100"}};
  infused.hot_inf = "1";
  infused.hot_inf_ingr = "FRESH MINT";
  infused.hot_inf_ingr_perc = "2.5";
  infused.hot_inf_water = "SOFTENED WATER";
  infused.hot_inf_water_perc = "10";
  infused.infusion = "ORGANIC GINGER ROOT";
  infused.infusion_factor = "0.04";
  infused.infusion3 = "FRESH MINT";
  infused.infusion_factor3 = "0.01";
  EXPECT_EQ(history_sheet_lines("GINGER", infused),
            (Lines{{"GINGER", ""},
                   {" ", ""},
                   {"INGREDIENTS:", ""},
                   {"GINGER JUICE", "100%"},
                   {"", ""},
                   {"INFUSION:", ""},
                   {"FRESH MINT", "2.5*"},
                   {"SOFTENED WATER", "10%"},
                   {"", ""},
                   {"* The ingredient factor must be calculated from total percentage", ""},
                   {"of the infusion water and not the ingredient ratio!", ""},
                   {"Eg. if infusion water is 10% and igredient ratio is 25% ", ""},
                   {"then infusion ingredient factor should be calculated", ""},
                   {"as (10/100) x 25 = 2.5", ""},
                   {"", ""},
                   {"INFUSION INGREDIENT:", ""},
                   {"ORGANIC GINGER ROOT", "0.04*"},
                   {"FRESH MINT", "0.01*"},
                   {"", ""},
                   {"*Infusion ingredient factor is calculated by dividing the percentage", ""},
                   {"of the ingredient by 100. ", ""},
                   {"For example, 4% of the ingredient is 0.04 of ingredient factor.", ""},
                   {"", ""},
                   {"FOLDER:", "DEVELOPMENT"},
                   {"", ""},
                   {"VERSION:", "3"},
                   {"Saved on:", "07/03/2024 @ 14:05:09"},
                   {"Saved by:", "anna.lee"}}));

  // A row gone from the table: the name, the infusion block and the closing lines, empty.
  const Lines gone = history_sheet_lines("GONE", std::nullopt);
  ASSERT_EQ(gone.size(), 19u);
  EXPECT_EQ(gone[0], SheetLine("GONE", ""));
  EXPECT_EQ(gone[4], SheetLine("INFUSION:", ""));
  EXPECT_EQ(gone[5], SheetLine("", "*"));
  EXPECT_EQ(gone[6], SheetLine("", "%"));
  EXPECT_EQ(gone[14], SheetLine("FOLDER:", ""));
  EXPECT_EQ(gone[18], SheetLine("Saved by:", ""));
}

TEST(HistoryFilter, AnyCellIgnoringCase) {
  HistoryListModel model;
  QAbstractItemModelTester model_tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.set_entries({{"1", "GINGER SYRUP", "1", "01/02/2024 @ 10:00:00"},
                     {"2", "LEMON", "12", "03/02/2024 @ 10:00:00"},
                     {"3", "LEMON", "2", "01/02/2024 @ 11:00:00"}});
  HistoryFilter filter(model);
  QAbstractItemModelTester filter_tester(&filter,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
  struct Case {
    QString text;
    std::vector<QString> keys;
  };
  for (const Case& c : std::vector<Case>{{"", {"1", "2", "3"}},
                                         {"ginger", {"1"}},
                                         {"12", {"2"}},
                                         {"01/02", {"1", "3"}},
                                         {"@ 11", {"3"}},
                                         {"lemon1", {}}}) {
    filter.set_search_text(c.text);
    std::vector<QString> keys;
    for (int r = 0; r < filter.rowCount(); ++r) keys.push_back(filter.entry(r)->key);
    EXPECT_EQ(keys, c.keys) << c.text.toStdString();
  }
  EXPECT_EQ(model.headerData(kHistoryNameColumn, Qt::Horizontal).toString(), "Recipe name");
  EXPECT_EQ(model.data(model.index(1, kHistoryVersionColumn), Qt::TextAlignmentRole)
                .value<Qt::Alignment>(),
            Qt::AlignCenter);
}

// The history window alone, printing into a folder and exporting into another. The menu's
// level check before it opens is the gate's (tests/app).
class HistoryWindowAlone : public ::testing::Test {
 protected:
  explicit HistoryWindowAlone(bool with_demo_data) : db(with_demo_data) {}
  void open() { history.open(QRect(0, 0, 1200, 760)); }
  TRecipe_history& w() { return history; }
  const MessageRequest& last() const { return mess.shown.back(); }

  TestDatabase db;
  QTemporaryDir pdf, exports;
  RecordedMessages mess;
  FixedClock clock;
  FixedSettings settings;
  Regional regional = Regional::c_locale();
  CancelledPrinterDialog no_dialog;
  DocumentPrinter printer{PrintTarget{pdf.path()}, no_dialog};
  RecordingOpener opener;
  TRecipe_history history{
      {db.connection(), mess, regional, clock, settings, printer, opener, exports.path()}};
};

// Over the demo data's fourteen versions.
class HistoryWindow : public HistoryWindowAlone {
 protected:
  HistoryWindow() : HistoryWindowAlone(true) {}
  QStringList names() {
    QStringList out;
    for (int r = 0; r < control<QTableView>(w(), "grid1")->model()->rowCount(); ++r)
      out << control<QTableView>(w(), "grid1")->model()->index(r, 0).data().toString();
    return out;
  }
  void double_click(int row) {
    const QRect cell = control<QTableView>(w(), "grid1")
                           ->visualRect(control<QTableView>(w(), "grid1")->model()->index(row, 0));
    QTest::mouseClick(control<QTableView>(w(), "grid1")->viewport(), Qt::LeftButton, {},
                      cell.center());
    QTest::mouseDClick(control<QTableView>(w(), "grid1")->viewport(), Qt::LeftButton, {},
                       cell.center());
  }
  QString sheet_right(const QString& left) {
    for (int i = 0; i < control<QTreeWidget>(w(), "lv1")->topLevelItemCount(); ++i)
      if (control<QTreeWidget>(w(), "lv1")->topLevelItem(i)->text(0) == left)
        return control<QTreeWidget>(w(), "lv1")->topLevelItem(i)->text(1);
    return "(no line)";
  }
};

TEST_F(HistoryWindow, EmptyHistoryShowsOnlyTheHeaderlessGrid) {
  db.connection().execute("DELETE FROM history");
  open();
  ASSERT_TRUE(w().isVisible());
  EXPECT_EQ(control<QTableView>(w(), "grid1")->model()->rowCount(), 0);
  EXPECT_FALSE(control<QTableView>(w(), "grid1")->horizontalHeader()->isVisible());
  QTest::mouseDClick(control<QTableView>(w(), "grid1")->viewport(), Qt::LeftButton, {},
                     QPoint(20, 20));
  EXPECT_FALSE(w().sheet_shown());
}

TEST_F(HistoryWindow, SearchSheetAndTheTwoViews) {
  open();
  ASSERT_TRUE(w().isVisible());
  EXPECT_EQ(w().focusWidget(), control<QLineEdit>(w(), "Edit1"));
  EXPECT_TRUE(control<QTableView>(w(), "grid1")->horizontalHeader()->isVisible());
  EXPECT_EQ(control<QTableView>(w(), "grid1")->rowHeight(0), 50);
  // The name column takes the grid's width but the two fixed columns, at first showing and
  // after a resize.
  for (const int width : {0, 1400}) {
    if (width) w().resize(width, w().height());
    EXPECT_EQ(control<QTableView>(w(), "grid1")->columnWidth(kHistoryNameColumn),
              history_name_column_width(control<QTableView>(w(), "grid1")->viewport()->width()));
    EXPECT_GT(control<QTableView>(w(), "grid1")->columnWidth(kHistoryNameColumn), 400);
  }
  const QStringList all = names();
  ASSERT_EQ(all.size(), 14);
  QStringList sorted = all;
  sorted.sort();
  EXPECT_EQ(all, sorted);

  QTest::keyClicks(control<QLineEdit>(w(), "Edit1"), "ginger");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit1")->text(), "GINGER");
  EXPECT_EQ(names(), (QStringList{"FRESH ORG GINGER INFUSION", "GINGER EXTRACT DASKO",
                                  "GINGER SYRUP OSPRA"}));
  // All demo versions share one save time: the sheet shows the row clicked, not the first
  // row of that time.
  double_click(2);
  ASSERT_TRUE(w().sheet_shown());
  EXPECT_FALSE(control<QTableView>(w(), "grid1")->isVisible());
  EXPECT_EQ(control<QTreeWidget>(w(), "lv1")->topLevelItem(0)->text(0), "GINGER SYRUP OSPRA");
  EXPECT_EQ(sheet_right("FOLDER:"), "STANDARD");
  const RecipeRecord ospra = RecipeRecord::from_row(
      db.connection().select("SELECT * FROM history WHERE name = 'GINGER SYRUP OSPRA'"), 0);
  EXPECT_EQ(sheet_right(ospra.ingredients[0].name), ospra.ingredients[0].percentage + "%");
  EXPECT_EQ(sheet_right("VERSION:"), ospra.version);

  // Closing goes back to the list, search kept; closing again hides the window.
  w().close();
  EXPECT_TRUE(w().isVisible());
  EXPECT_FALSE(w().sheet_shown());
  EXPECT_EQ(names().size(), 3);
  QTest::mouseClick(control<QPushButton>(w(), "Button1"), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(w(), "Edit1")->text(), "");
  EXPECT_EQ(names().size(), 14);
  w().close();
  EXPECT_FALSE(w().isVisible());

  // Reopening reads the versions saved meanwhile.
  insert_history(db.connection(), version("AAA NEW", "1", "04/03/2024 @ 09:30:00"));
  open();
  EXPECT_EQ(names().size(), 15);
  EXPECT_EQ(names().front(), "AAA NEW");
}

// A keyboard user reaches the list from the search, opens a version with Enter and goes
// back with Escape, landing on the list again.
TEST_F(HistoryWindow, KeyboardOpensAVersionAndGoesBack) {
  open();
  QTest::keyClicks(control<QLineEdit>(w(), "Edit1"), "ginger");
  QTest::keyClick(control<QLineEdit>(w(), "Edit1"), Qt::Key_Tab);
  QTest::keyClick(w().focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(w().focusWidget(), control<QTableView>(w(), "grid1"));
  QTest::keyClick(control<QTableView>(w(), "grid1"), Qt::Key_Down);
  QTest::keyClick(control<QTableView>(w(), "grid1"), Qt::Key_Down);
  QTest::keyClick(control<QTableView>(w(), "grid1"), Qt::Key_Return);
  ASSERT_TRUE(w().sheet_shown());
  EXPECT_EQ(control<QTreeWidget>(w(), "lv1")->topLevelItem(0)->text(0),
            control<QTableView>(w(), "grid1")
                ->model()
                ->index(control<QTableView>(w(), "grid1")->currentIndex().row(), 0)
                .data()
                .toString());
  EXPECT_EQ(w().focusWidget(), control<QTreeWidget>(w(), "lv1"));

  QTest::keyClick(control<QTreeWidget>(w(), "lv1"), Qt::Key_Escape);
  EXPECT_FALSE(w().sheet_shown());
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(w().focusWidget(), control<QTableView>(w(), "grid1"));
  EXPECT_EQ(names().size(), 3);
}

// Two versions of one recipe side by side, over those alone. (From the editor, through the
// application: the wiring test.)
class HistoryComparison : public HistoryWindowAlone {
 protected:
  HistoryComparison() : HistoryWindowAlone(false) {
    RecipeRecord v1 = version("AAA CMP", "1", "01/03/2024 @ 09:00:00");
    v1.ingredients = {{"SUGAR", "60"}, {"WATER", "40"}};
    RecipeRecord v2 = version("AAA CMP", "2", "02/03/2024 @ 09:00:00");
    v2.ingredients = {{"WATER", "38"}, {"SUGAR", "60"}, {"GINGER", "2"}};
    v2.saved_by = "mark.hale";
    insert_history(db.connection(), v1);
    insert_history(db.connection(), v2);
    insert_history(db.connection(), version("AAA OTHER", "1", "03/03/2024 @ 09:00:00"));
    insert_recipe(db.connection(), v2);
  }
  void open() {
    HistoryWindowAlone::open();
    ASSERT_TRUE(w().isVisible());
  }
  void click_row(int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect cell = control<QTableView>(w(), "grid1")
                           ->visualRect(control<QTableView>(w(), "grid1")->model()->index(row, 0));
    QTest::mouseClick(control<QTableView>(w(), "grid1")->viewport(), Qt::LeftButton, modifiers,
                      cell.center());
  }
  // caption -> "left|right|mark" of every line shown.
  std::map<QString, QString> shown() {
    std::map<QString, QString> out;
    auto* lines = control<QTreeWidget>(w(), "compare_lines");
    for (int i = 0; i < lines->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = lines->topLevelItem(i);
      out[item->text(0)] = item->text(1) + "|" + item->text(2) + "|" + item->text(3);
    }
    return out;
  }
};

TEST_F(HistoryComparison, TwoVersionsChosenWithCtrlClickAreComparedPrintedAndExported) {
  open();
  click_row(0);
  click_row(1, Qt::ControlModifier);
  QTest::mouseClick(control<QPushButton>(w(), "compare_button"), Qt::LeftButton);
  ASSERT_TRUE(w().comparison_shown());
  EXPECT_FALSE(control<QTableView>(w(), "grid1")->isVisible());
  EXPECT_EQ(control<QLabel>(w(), "compare_title")->text(),
            "AAA CMP: version 1 and version 2, 2 changes");
  auto lines = shown();
  EXPECT_EQ(lines["SUGAR"], "60%|60%|");  // moved, not changed
  EXPECT_EQ(lines["WATER"], "40%|38%|changed");
  EXPECT_EQ(lines["GINGER"], "|2%|added");
  EXPECT_EQ(lines["Saved by:"], "anna.lee|mark.hale|");

  // "Only changes" by its mnemonic, the first key after the comparison opened, hides the
  // unchanged lines: the tick and the rows agree.
  auto* only = control<QCheckBox>(w(), "only_changes_box");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  ASSERT_EVENTUALLY(only->isChecked());
  lines = shown();
  EXPECT_EQ(lines.count("SUGAR"), 0u);
  EXPECT_EQ(lines.count("Yield:"), 0u);
  EXPECT_EQ(lines["WATER"], "40%|38%|changed");

  QTest::mouseClick(control<QPushButton>(w(), "compare_print_button"), Qt::LeftButton);
  const QStringList printed = QDir(pdf.path()).entryList({"*.pdf"}, QDir::Files);
  ASSERT_EQ(printed.size(), 1);
  const QString file = pdf.filePath(printed[0]);
  EXPECT_TRUE(control<QLabel>(w(), "compare_status")->text().startsWith("Printed 1 page into "));
  QProcess text;
  text.start("pdftotext", {"-layout", file, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString page = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(page.contains("AAA CMP"));
  EXPECT_TRUE(page.contains("changed"));
  EXPECT_TRUE(page.contains("added"));
  EXPECT_FALSE(page.contains("SUGAR"));  // only the changes, as shown

  QTest::mouseClick(control<QPushButton>(w(), "compare_export_button"), Qt::LeftButton);
  ASSERT_EQ(opener.opened.size(), 1u);
  const QString xlsx = opener.opened[0];
  EXPECT_TRUE(xlsx.startsWith(exports.path()));
  QProcess unzip;
  unzip.start("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
  EXPECT_TRUE(strings.contains("WATER"));
  EXPECT_TRUE(strings.contains("changed"));
  ASSERT_EVENTUALLY_EQ(mess.shown.empty() ? QString() : last().line1,
               QString("The comparison has been exported to a spreadsheet in:"));

  // Escape goes back to the list, the choice kept.
  QTest::keyClick(control<QTreeWidget>(w(), "compare_lines"), Qt::Key_Escape);
  EXPECT_FALSE(w().comparison_shown());
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(control<QTableView>(w(), "grid1")->selectionModel()->selectedRows().size(), 2);
}

TEST_F(HistoryComparison, DifferentRecipesAreRefusedAndThePreviousVersionIsFound) {
  open();
  click_row(1);
  click_row(2, Qt::ControlModifier);
  QTest::mouseClick(control<QPushButton>(w(), "compare_button"), Qt::LeftButton);
  EXPECT_FALSE(w().comparison_shown());
  EXPECT_EQ(last().line1, comparison_refusal_different_recipes("AAA CMP", "AAA OTHER"));

  click_row(1);
  QTest::mouseClick(control<QPushButton>(w(), "compare_previous_button"), Qt::LeftButton);
  ASSERT_TRUE(w().comparison_shown());
  EXPECT_EQ(shown()["WATER"], "40%|38%|changed");

  // The first version of a recipe has nothing before it.
  w().close();
  click_row(0);
  QTest::mouseClick(control<QPushButton>(w(), "compare_previous_button"), Qt::LeftButton);
  EXPECT_FALSE(w().comparison_shown());
  EXPECT_EQ(last().line1, comparison_refusal_no_previous("AAA CMP", "1"));
}

// What the editor's "Compare with previous" asks for: the stored version and the one
// saved before it, the window opened for that alone.
TEST_F(HistoryComparison, ComparingWithThePreviousVersionOpensForThatAlone) {
  w().compare_with_previous("standard", "AAA CMP", "2", QRect(10, 10, 1200, 760));
  ASSERT_TRUE(w().isVisible());
  ASSERT_TRUE(w().comparison_shown());
  EXPECT_EQ(shown()["GINGER"], "|2%|added");
  w().close();
  EXPECT_FALSE(w().isVisible());
}

}  // namespace
