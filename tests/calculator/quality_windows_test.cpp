#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "sheet_pdf_tools.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_readings.h"
#include "calculator/TQuality_chart.h"
#include "calculator/lot_numbers.h"
#include "calculator_window_fixture.h"
#include "common/formats.h"
#include "documents/document_printer.h"
#include "test_database.h"
#include "test_recipes.h"
#include "window_alone.h"
#include "window_controls.h"
#include "eventually.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

void type_field(QWidget& w, const char* name, const QString& text) {
  QLineEdit* field = control<QLineEdit>(w, name);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

// Waits for a condition and says whether it came (QTest's waits do not fail a gtest).
bool comes(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

QString status(QWidget& w) { return control<QLabel>(w, "status_label")->text(); }

// The whole program: a lot saved from the calculator, its readings recorded from the menu.
class ReadingsInTheProgram : public CalculatorInTheProgram {
 protected:
  void save_a_lot() {
    choose(control<QComboBox>(calc(), "recipe_list"), "ORANGE SQUASH VARNO");
    type_into(control<QLineEdit>(calc(), "se1"), "1000");
    press_ok();
    ASSERT_TRUE(calc().calculated());
    QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(mess(), "button4"), Qt::LeftButton);  // YES
    ASSERT_EQ(control<QLabel>(mess(), "Label1")->text(),
              "Lot number below has been saved to database.");
  }
};

TEST_F(ReadingsInTheProgram, ReadingsAfterASavedLotClearItsHoldAndAnOutOfLimitOneHoldsItAgain) {
  save_a_lot();
  calc().menu_action(MenuAction::RecordReadings)->trigger();
  TLot_readings& w = h.seam().lot_readings();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  ASSERT_TRUE(w.state().lot);
  EXPECT_EQ(w.state().lot->batch, lot_text(control<QLineEdit>(calc(), "b_num")->text().toInt()));
  EXPECT_TRUE(status(w).startsWith("Status: On hold: Syrup Brix no reading;"));
  EXPECT_TRUE(
      control<QLabel>(w, "version_label")->text().contains("the version the lot was saved with"));
  // The demo syrup has no carbonation target: its fields cannot be typed in.
  EXPECT_FALSE(control<QLineEdit>(w, "pressure1")->isEnabled());

  ASSERT_TRUE(comes([&] { return control<QLineEdit>(w, "syrup_brix1")->hasFocus(); }));
  QTest::keyClicks(control<QLineEdit>(w, "syrup_brix1"), "60.4");
  type_field(w, "syrup_ph1", "3.3");
  type_field(w, "final_brix1", "10.3");  // on the upper edge
  type_field(w, "instrument1", "RFM-2");
  QTest::keyClick(control<QLineEdit>(w, "instrument1"), Qt::Key_Return);
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text().left(22), "3 readings were saved ");
  EXPECT_EQ(status(w), "Status: In limits");
  EXPECT_EQ(control<QTreeWidget>(w, "readings1")->topLevelItemCount(), 3);

  type_field(w, "syrup_ph1", "3.5");
  QTest::mouseClick(control<QPushButton>(w, "save1"), Qt::LeftButton);
  EXPECT_EQ(status(w), "Status: On hold: Syrup pH 3.5 out: 0.1 above 3.4 (3.2 ± 0.2)");
  const ResultSet stored = db.connection().select(
      "SELECT measured_by, instrument, value FROM lot_readings WHERE measure = 'ph' ORDER BY id");
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored.value(0, "measured_by"), "john.smith");
  EXPECT_EQ(stored.value(0, "instrument"), "RFM-2");
  EXPECT_EQ(stored.value(1, "value"), "3.500");
  EXPECT_EQ(db.connection().select("SELECT status FROM lot_quality").value(0, "status"), "held");

  // The calculator's lot popup says so for the saved lot, and offers its readings.
  QAction* popup_status = calc().findChild<QAction*>("Lotstatus1");
  ASSERT_NE(popup_status, nullptr);
  calc().refresh_lot_status();
  EXPECT_EQ(popup_status->text(), "On hold: Syrup pH 3.5 out: 0.1 above 3.4 (3.2 ± 0.2)");
  EXPECT_TRUE(calc().findChild<QAction*>("Recordreadings2")->isEnabled());
}

// Once a lot's ingredient lots are saved, its readings are offered: Enter opens them.
TEST_F(ReadingsInTheProgram, RecordReadingsIsOfferedAfterTheIngredientLotsAreSaved) {
  save_a_lot();
  calc().findChild<QAction*>("Recordingredientlots2")->trigger();
  TLot_ingredients& w = h.seam().lot_ingredients();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (int i = 0; i < static_cast<int>(w.state().rows.size()); ++i) {
    QLineEdit* field = w.findChild<QLineEdit*>(QString("supplier_lot_%1").arg(i));
    ASSERT_TRUE(comes([&] { return field->hasFocus(); })) << i;
    QTest::keyClicks(field, QString("SL-%1").arg(i));
    QTest::keyClick(field, Qt::Key_Return);
  }
  QTest::keyClick(w.findChild<QPushButton*>("save1"), Qt::Key_Return);
  ASSERT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "Ingredient lots have been saved to database.");
  QPushButton* offer = control<QPushButton>(w, "readings1");
  ASSERT_TRUE(offer->hasFocus());
  QTest::keyClick(offer, Qt::Key_Space);
  TLot_readings& r = h.seam().lot_readings();
  ASSERT_TRUE(r.isVisible());
  ASSERT_TRUE(r.state().lot);
  EXPECT_EQ(*r.state().lot, *w.state().lot);
}

class ReadOnlyReadings : public ReadingsInTheProgram {
  void seed(Connection& c) override {
    c.execute("UPDATE users_recipe SET level = 'view' WHERE name = 'john.smith'");
  }
};

TEST_F(ReadOnlyReadings, TheGateRefusesReadOnlyAndTheChartStaysOpenToIt) {
  calc().menu_action(MenuAction::RecordReadings)->trigger();
  EXPECT_FALSE(h.seam().lot_readings().isVisible());
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "You do not have permission to record readings. To unlock, contact the administrator "
            "and provide your name:");
  calc().menu_action(MenuAction::ControlChart)->trigger();
  EXPECT_TRUE(h.seam().quality_chart().isVisible());
}

// The window alone over a lot of a recipe with a carbonation target.
class ReadingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    RecipeRecord r = example_recipe("COLA", "Bottling", "syrup", "60", "10", {{"SUGAR", "100"}});
    r.syrup_brix_var = "0.5";
    r.final_brix_var = "0.3";
    r.version = "3";
    insert_recipe(c(), r);
    c().execute("UPDATE recipes SET co2_volumes = '3.5', co2_volumes_var = '0.2'");
    LotSave s;
    s.lot_category = "syrup";
    s.b_num = "7";
    s.recipe_name = "COLA";
    s.folder = "examples";
    s.now = kNow;
    s.rounding_pattern = "0.00";
    ASSERT_TRUE(save_lot_number(c(), s).saved);
    window.open_for_lot(production_lot("syrup", "2026", "7"), QRect(0, 0, 1000, 700));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  Connection& c() { return db.connection(); }
  int releases() {
    return c().select("SELECT COUNT(*) AS n FROM lot_releases").value(0, "n").toInt();
  }

  TestDatabase db;
  RecordedMessages mess;
  FixedClock clock{kNow};
  TestUser user;
  Regional regional = comma();
  TLot_readings window{{db.connection(), mess, regional, clock, user}};
};

TEST_F(ReadingsWindow, CarbonationIsWorkedOutFromPressureAndTemperatureOnACommaWorkstation) {
  EXPECT_FALSE(control<QLineEdit>(window, "syrup_ph1")->isEnabled());  // no pH target
  type_field(window, "syrup_brix1", "60,5");
  type_field(window, "final_brix1", "9,7");
  type_field(window, "pressure1", "2");
  type_field(window, "temperature1", "12.5");  // a point on a comma workstation
  QTest::keyClick(control<QLineEdit>(window, "temperature1"), Qt::Key_Return);
  EXPECT_EQ(mess.last().at(1), "CO2 volumes temperature (°C): '12.5' is not a number");
  EXPECT_EQ(c().select("SELECT COUNT(*) AS n FROM lot_readings").value(0, "n"), "0");
  EXPECT_EQ(control<QLineEdit>(window, "temperature1")->text(), "12.5");  // kept to correct

  type_field(window, "temperature1", "10");
  QTest::keyClick(control<QLineEdit>(window, "temperature1"), Qt::Key_Return);
  EXPECT_EQ(status(window), "Status: In limits");
  const QTreeWidget* list = control<QTreeWidget>(window, "readings1");
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(2)->text(0), "CO2 volumes");
  EXPECT_EQ(list->topLevelItem(2)->text(1), "3,577 (2 bar, 10 °C)");
  EXPECT_EQ(list->topLevelItem(2)->text(2), "in limits");
}

TEST_F(ReadingsWindow, AReleaseIsRefusedToNpdAndStoredForTechnicalWithItsReason) {
  type_field(window, "syrup_brix1", "61,2");
  QTest::keyClick(control<QLineEdit>(window, "syrup_brix1"), Qt::Key_Return);
  ASSERT_TRUE(status(window).startsWith("Status: On hold: Syrup Brix 61,2 out: 0,7 above 60,5"));

  user.caption = "NPD";
  type_field(window, "reason1", "Customer accepts 61 Brix");
  QRadioButton* deviation = control<QRadioButton>(window, "on_deviation1");
  deviation->setFocus();
  QTest::keyClick(deviation, Qt::Key_Space);
  type_field(window, "deviation1", "DEV-2026-12");
  QTest::mouseClick(control<QPushButton>(window, "release1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().at(1), "Releasing a held lot needs the Administrator or Technical level.");
  EXPECT_EQ(releases(), 0);

  user.caption = "Technical";
  user.login = "tess.qa";
  QTest::keyClick(control<QLineEdit>(window, "deviation1"), Qt::Key_Return);
  EXPECT_EQ(mess.last().at(0), "Lot syrup 2026/007 has been released.");
  EXPECT_EQ(status(window),
            "Status: Released by tess.qa on 2026-03-07 14:05:09: Customer accepts 61 Brix");
  const ResultSet stored = c().select("SELECT * FROM lot_releases");
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored.value(0, "reason"), "Customer accepts 61 Brix");
  EXPECT_EQ(stored.value(0, "basis"), "deviation");
  EXPECT_EQ(stored.value(0, "deviation"), "DEV-2026-12");
  EXPECT_EQ(stored.value(0, "released_by"), "tess.qa");
  EXPECT_EQ(stored.value(0, "released_on"), "2026-03-07 14:05:09");
  EXPECT_FALSE(control<QWidget>(window, "release_box")->isEnabled());
}

TEST_F(ReadingsWindow, ACorrectionOfASelectedReadingIsKeptBesideIt) {
  type_field(window, "syrup_brix1", "16,2");  // meant 61,2... then 60,2
  QTest::keyClick(control<QLineEdit>(window, "syrup_brix1"), Qt::Key_Return);
  QTreeWidget* list = control<QTreeWidget>(window, "readings1");
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(0));
  QTest::mouseClick(control<QPushButton>(window, "correct1"), Qt::LeftButton);
  ASSERT_TRUE(comes([&] { return control<QLineEdit>(window, "syrup_brix1")->hasFocus(); }));
  QTest::keyClicks(control<QLineEdit>(window, "syrup_brix1"), "60,2");
  QTest::keyClick(control<QLineEdit>(window, "syrup_brix1"), Qt::Key_Return);
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), "60,2");
  EXPECT_EQ(list->topLevelItem(0)->text(6), "corrected");
  ASSERT_EQ(list->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->child(0)->text(1), "16,2");
  EXPECT_EQ(c().select("SELECT COUNT(*) AS n FROM lot_readings").value(0, "n"), "2");
}

TEST_F(ReadingsWindow, HeldLotsAreListedAndOneOpensByEnter) {
  window.open_for_lot(std::nullopt, QRect(0, 0, 1000, 700));
  QTreeWidget* held = control<QTreeWidget>(window, "held_list1");
  ASSERT_EQ(held->topLevelItemCount(), 1);
  EXPECT_EQ(held->topLevelItem(0)->text(0), "syrup 2026/007");
  held->setFocus();
  held->setCurrentItem(held->topLevelItem(0));
  QTest::keyClick(held, Qt::Key_Return);
  ASSERT_TRUE(window.state().lot);
  EXPECT_EQ(window.state().lot->batch, "007");
}

// The chart of a recipe's lots: one in limits, one out, a later version with other limits.
class ChartWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    RecipeRecord r = example_recipe("COLA", "Bottling", "syrup", "60", "10", {{"SUGAR", "100"}});
    r.syrup_brix_var = "0.5";
    r.version = "1";
    insert_recipe(c(), r);
    for (int n = 1; n <= 3; ++n) {
      if (n == 3) c().execute("UPDATE recipes SET version = '2', syrup_brix = '62'");
      LotSave s;
      s.lot_category = "syrup";
      s.b_num = QString::number(n);
      s.recipe_name = "COLA";
      s.folder = "examples";
      s.now = kNow.addDays(n);
      s.rounding_pattern = "0.00";
      ASSERT_TRUE(save_lot_number(c(), s).saved);
      const QString value[] = {"", "60,2", "61", "62,1"};
      ASSERT_TRUE(record_readings(c(), {{"syrup", "2026", lot_text(n)},
                                        {{"syrup", "brix", value[n], {}, {}, {}}},
                                        "",
                                        "ann",
                                        kNow,
                                        comma()})
                      .saved);
    }
    printer.set_target({pdfs.path()});
    chart.open_for("COLA", QRect(0, 0, 1100, 750));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
  }
  Connection& c() { return db.connection(); }

  TestDatabase db;
  RecordedMessages mess;
  FixedClock clock{kNow};
  Regional regional = comma();
  QTemporaryDir pdfs, exports;
  FixedSettings settings;
  CancelledPrinterDialog dialog;
  DocumentPrinter printer{{}, dialog};
  RecordingOpener opener;
  TQuality_chart chart{
      {db.connection(), mess, regional, clock, settings, printer, opener, exports.path()}};
};

TEST_F(ChartWindow, TheChartShowsTheReadingsAgainstEachVersionsLimitsPrintsOnePageAndExports) {
  QLineEdit* recipe = control<QLineEdit>(chart, "recipe1");
  ASSERT_TRUE(comes([&] { return recipe->hasFocus(); }));
  QComboBox* measure = control<QComboBox>(chart, "measure1");
  measure->setFocus();
  QTest::keyClicks(measure, "F");
  ASSERT_EQ(measure->currentText(), "Final Brix");
  QTest::keyClick(measure, Qt::Key_Home);
  ASSERT_EQ(measure->currentText(), "Syrup Brix");
  recipe->setFocus();
  QTest::keyClick(recipe, Qt::Key_Return);

  ASSERT_TRUE(chart.state().series);
  const QualitySeries& s = *chart.state().series;
  ASSERT_EQ(s.points.size(), 3u);
  EXPECT_EQ(s.points[0].value, 60.2);
  EXPECT_TRUE(s.points[0].in_limits);
  EXPECT_FALSE(s.points[1].in_limits);  // 61 against 60 ± 0.5
  EXPECT_TRUE(s.points[2].in_limits);   // 62.1 against version 2's 62 ± 0.5
  ASSERT_EQ(s.marks.size(), 1u);
  EXPECT_EQ(s.marks[0].lot_index, 2);
  EXPECT_EQ(s.marks[0].version, "2");
  ASSERT_EQ(s.steps.size(), 2u);
  const QTreeWidget* points = control<QTreeWidget>(chart, "points1");
  ASSERT_EQ(points->topLevelItemCount(), 3);
  EXPECT_EQ(points->topLevelItem(1)->text(3), "61");
  EXPECT_EQ(points->topLevelItem(1)->text(5), "out: 0,5 above 60,5");
  EXPECT_EQ(control<QLabel>(chart, "summary1")->text(),
            "COLA: the last 3 lots, 3 Syrup Brix readings, 1 out of limits, 1 version changes.");
  // What the window paints: an out-of-limit point is red there.
  const QImage shot = control<QWidget>(chart, "chart1")->grab().toImage();
  bool red = false;
  for (int y = 0; y < shot.height() && !red; ++y)
    for (int x = 0; x < shot.width() && !red; ++x) {
      const QColor px = shot.pixelColor(x, y);
      red = px.red() > 150 && px.green() < 60 && px.blue() < 60;
    }
  EXPECT_TRUE(red);

  QTest::mouseClick(control<QPushButton>(chart, "print1"), Qt::LeftButton);
  const QStringList files = QDir(pdfs.path()).entryList({"*.pdf"});
  ASSERT_EQ(files.size(), 1);
  const QString file = pdfs.filePath(files[0]);
  EXPECT_EQ(pdf::page_count(file), 1);
  EXPECT_EQ(pdf::page_size(file), std::make_pair(842.0, 595.0));  // A4 across
  const QString text = pdf::text(file);
  for (const char* word : {"COLA - Syrup Brix", "3 lots, 3 readings, 1 out of limits", "version 2"})
    EXPECT_TRUE(text.contains(word)) << word << "\n" << text.toStdString();
  EXPECT_EQ(mess.last().first(), "The control chart has been printed.");
  EXPECT_EQ(printer.orientation(), PageOrientation::portrait);

  QTest::mouseClick(control<QPushButton>(chart, "export1"), Qt::LeftButton);
  ASSERT_EQ(opener.opened.size(), 1u);
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import json, sys, openpyxl\n"
                "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                "print(json.dumps([[c.value or '' for c in r] for r in ws.iter_rows(min_row=5, "
                "max_row=7, max_col=8)]))",
                opener.opened[0]});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QJsonArray sheet = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  ASSERT_EQ(sheet.size(), 3);
  const QStringList second = {"syrup 2026/002", "2026-03-09 14:05:09", "1", "61", "60", "59,5",
                              "60,5",           "out: 0,5 above 60,5"};
  for (int col = 0; col < second.size(); ++col)
    EXPECT_EQ(sheet[1].toArray()[col].toString(), second[col]) << col;
}

}  // namespace
