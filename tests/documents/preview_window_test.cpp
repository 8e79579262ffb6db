#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "documents/TPrint_preview.h"
#include "documents/batch_sheet.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "settings/TSettings.h"
#include "sheet_pdf_tools.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Answers the printer dialog as the test says and counts how often it was asked.
struct ScriptedChooser : PrinterChooser {
  std::optional<QString> choose_printer(const QString&) override {
    ++asked;
    if (cancel) return std::nullopt;
    return QStringLiteral("Office printer");
  }
  bool cancel = false;
  int asked = 0;
};

// 1000 bottles of 330 ml of the example syrup (57.20 kg), in three mixes of a 20 litre tank.
SheetInputs syrup_run() {
  SheetInputs run;
  run.recipe_name = "EXAMPLE SYRUP";
  run.active_page = InputPage::bottles;
  run.rows = {{"SUGAR", "35.75", "62.50"}, {"ORANGE JUICE CONCENTRATE", "21.45", "37.50"}};
  run.mixes = 3;
  run.bottles_text = "1000";
  run.size_text = "330";
  run.lot_number_text = "001";
  run.tank = "TANK 20";
  run.results.efficiency = 100;
  run.results.batch_kg = 57.2;
  run.results.batch_litres = 44.33;
  run.results.fill_count = 1000;
  run.results.packed_litres = 330;
  run.results.tank_capacity = 20;
  run.results.rounding_pattern = "0.00";
  return run;
}

// 1000 kg of the example blend in two mixes of a 600 litre tank.
SheetInputs blend_run() {
  SheetInputs run;
  run.recipe_name = "EXAMPLE BLEND";
  run.active_page = InputPage::quantity;
  run.rows = {{"ELDERFLOWER INFUSION", "900.00", "90.00"}, {"SUGAR", "100.00", "10.00"}};
  run.mixes = 2;
  run.lot_number_text = "001";
  run.tank = "TANK 600";
  run.results.efficiency = 100;
  run.results.batch_kg = 1000;
  run.results.batch_litres = 957.67;
  run.results.tank_capacity = 600;
  run.results.rounding_pattern = "0.00";
  return run;
}

// The print preview alone, given the sheets the calculator builds for a run, printing into
// a PDF folder on the default printer; its messages are kept, in order.
class PreviewWindow : public ::testing::Test {
 protected:
  void show(SheetInputs run) {
    run.program_folder = program_folder.path() + "/";
    preview.load_documents(build_batch_sheets(db.connection(), run,
                                              QDateTime(QDate(2024, 3, 4), QTime(9, 30)), regional),
                           run.mixes);
    preview.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  }
  // The user chooses a printer at every print.
  void choosing_a_printer() {
    settings.default_printer = false;
    settings.print.select_printer_every_time = true;
  }
  void press_print() {
    QTest::mouseClick(control<QPushButton>(preview, "button1"), Qt::LeftButton);
  }
  QStringList pdfs() const { return pdf::files_in(pdf_folder.path()); }
  QString pdf_path(const QString& name) const { return pdf_folder.filePath(name); }
  QStringList pdfs_named(const QString& part) const { return pdfs().filter(part); }

  TestDatabase db;
  QTemporaryDir pdf_folder, program_folder;
  ScriptedChooser chooser;
  DocumentPrinter printer{PrintTarget{pdf_folder.path()}, chooser};
  RecordedMessages mess;
  FixedSettings settings;
  Regional regional = Regional::c_locale();
  TPrint_preview preview{printer, mess, regional, settings};
  QSignalSpy checklist_asked{&preview, &TPrint_preview::checklist_requested};
};

TEST_F(PreviewWindow, SyrupOfThreeMixesPrintsThreeMakeSheetsAndOneSummaryOnTheDefaultPrinter) {
  show(syrup_run());
  ASSERT_TRUE(preview.isVisible());
  EXPECT_EQ(preview.size(), QSize(1010, 720));
  EXPECT_TRUE(preview.summary_tab_visible());
  const QString make = control<DocumentViewer>(preview, "hv1")->toPlainText();
  EXPECT_TRUE(make.contains("EXAMPLE SYRUP"));
  EXPECT_TRUE(make.contains("11.92")) << make.toStdString();  // 35.75 kg of sugar / 3 mixes
  EXPECT_TRUE(make.contains("TANK 20"));
  EXPECT_TRUE(control<DocumentViewer>(preview, "hv2")->toPlainText().contains("EXAMPLE SYRUP"));
  preview.grab().save(QDir::tempPath() + "/mixwright-preview-syrup.png");
  control<QTabWidget>(preview, "Pagecontrol1")->setCurrentIndex(1);
  EXPECT_TRUE(control<DocumentViewer>(preview, "hv2")->hasFocus() || !preview.isActiveWindow());
  preview.grab().save(QDir::tempPath() + "/mixwright-preview-summary.png");
  // Both sheets fit the viewer's width, the summary beside its vertical scroll bar.
  EXPECT_TRUE(control<DocumentViewer>(preview, "hv2")->verticalScrollBar()->isVisible());
  EXPECT_FALSE(control<DocumentViewer>(preview, "hv2")->horizontalScrollBar()->isVisible());
  control<QTabWidget>(preview, "Pagecontrol1")->setCurrentIndex(0);
  EXPECT_FALSE(control<DocumentViewer>(preview, "hv1")->horizontalScrollBar()->isVisible());

  press_print();
  EXPECT_EQ(chooser.asked, 0);
  const QStringList makes = pdfs_named("make_sheet"), summaries = pdfs_named("summary_sheet");
  ASSERT_EQ(makes.size(), 3) << pdfs().join(", ").toStdString();
  ASSERT_EQ(summaries.size(), 1);
  EXPECT_EQ(pdfs().size(), 4);  // no checklist: the box is unchecked
  EXPECT_EQ(checklist_asked.count(), 0);
  for (const QString& file : pdfs()) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(pdf::page_count(pdf_path(file)), 1);
    EXPECT_LT(pdf::page_size(pdf_path(file)).first, pdf::page_size(pdf_path(file)).second);
  }
  EXPECT_TRUE(pdf::text(pdf_path(makes[0])).contains("11.92"));
  EXPECT_TRUE(pdf::text(pdf_path(summaries[0])).contains("EXAMPLE SYRUP"));
  EXPECT_TRUE(mess.shown.empty());

  // Escape closes the preview.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(PreviewWindow, BlendOfTwoMixesHasNoSummaryAndPrintsTwoMakeSheets) {
  show(syrup_run());
  control<QTabWidget>(preview, "Pagecontrol1")->setCurrentIndex(1);
  show(blend_run());
  EXPECT_FALSE(preview.summary_tab_visible());
  EXPECT_EQ(control<QTabWidget>(preview, "Pagecontrol1")->currentIndex(), 0);
  EXPECT_FALSE(control<DocumentViewer>(preview, "hv2")->has_document());
  EXPECT_TRUE(control<DocumentViewer>(preview, "hv1")->toPlainText().contains("EXAMPLE BLEND"));
  // Enter on the focused PRINT prints, as Space does.
  control<QPushButton>(preview, "button1")->setFocus();
  QTest::keyClick(control<QPushButton>(preview, "button1"), Qt::Key_Return);
  EXPECT_EQ(pdfs_named("make_sheet").size(), 2) << pdfs().join(", ").toStdString();
  EXPECT_EQ(pdfs().size(), 2);
}

TEST_F(PreviewWindow, ChosenPrinterIsAskedOnceForTheSheetsAndTheTickedChecklistIsAskedFor) {
  choosing_a_printer();
  show(syrup_run());
  QTest::mouseClick(control<QCheckBox>(preview, "CheckBox1"), Qt::LeftButton);
  ASSERT_TRUE(control<QCheckBox>(preview, "CheckBox1")->isChecked());
  press_print();
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_EQ(pdfs_named("make_sheet").size(), 3);
  EXPECT_EQ(pdfs_named("summary_sheet").size(), 1);
  EXPECT_EQ(control<QLabel>(preview, "print_status")->text().toStdString(),
            ("4 pages sent to the PDF folder " + pdf_folder.path() + ".").toStdString());
  EXPECT_EQ(checklist_asked.count(), 1);  // the calculator prints it
  EXPECT_EQ(printer.current_printer(), "Office printer");
  EXPECT_TRUE(control<QCheckBox>(preview, "CheckBox1")->isChecked());  // kept for the next print
}

TEST_F(PreviewWindow, CancelledPrinterChoicePrintsNothingNotEvenTheChecklist) {
  choosing_a_printer();
  show(syrup_run());
  QTest::mouseClick(control<QCheckBox>(preview, "CheckBox1"), Qt::LeftButton);
  chooser.cancel = true;
  press_print();
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_TRUE(pdfs().isEmpty()) << pdfs().join(", ").toStdString();
  EXPECT_EQ(checklist_asked.count(), 0);
  EXPECT_TRUE(mess.shown.empty());
}

TEST_F(PreviewWindow, PrintSettingThatIsNotANumberStopsThePrintWithTheErrorMessage) {
  choosing_a_printer();
  settings.print.scale = "abc";  // as typed in the settings window
  show(syrup_run());
  press_print();
  ASSERT_EQ(mess.shown.size(), 1u);
  EXPECT_EQ(mess.last().value(0), "Ops! Something went wrong:");
  EXPECT_TRUE(mess.last().value(1).contains("Print Scale")) << mess.last().value(1).toStdString();
  EXPECT_EQ(chooser.asked, 0);
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_EQ(checklist_asked.count(), 0);
  EXPECT_TRUE(preview.isVisible());
}

void add_recipe(Connection& c, const QString& name, const QString& type, const QString& category,
                const QString& brix, const QString& final_brix,
                std::vector<RecipeIngredient> ingredients) {
  const RecipeRecord r =
      example_recipe(name, type, category, brix, final_brix, std::move(ingredients));
  insert_recipe(c, r);
}

AppSettings settings_for(const QTemporaryDir& pdfs, const QTemporaryDir& exports) {
  AppSettings s;
  s.print_pdf_folder = pdfs.path();
  s.export_folder = exports.path();
  return s;
}

// The preview inside the program: the calculator's run reaches it through the dialog's
// answers, and its checklist goes back to the calculator.
class PreviewInTheProgram : public ::testing::Test {
 protected:
  void start(const QString& printer_choice) {
    add_user(db.connection(), "john.smith", "npd", "NOT", printer_choice);
    add_recipe(db.connection(), "EXAMPLE SYRUP", "Bottling", "syrup", "60", "10",
               {{"SUGAR", "62.5"}, {"ORANGE JUICE CONCENTRATE", "37.5"}});
    add_recipe(db.connection(), "EXAMPLE BLEND", "Blend", "blend", "11", "11",
               {{"ELDERFLOWER INFUSION", "90"}, {"SUGAR", "10"}});
    db.connection().execute("INSERT INTO mixing_tanks (name, capacity) VALUES ('TANK 20', '20')");
    db.connection().execute("INSERT INTO mixing_tanks (name, capacity) VALUES ('TANK 600', '600')");
    h.start();
    ASSERT_TRUE(h.app->startup_done());
    h.app->printer().set_chooser(chooser);
  }

  TCalculator& calc() { return h.seam().calculator(); }
  TMess& mess() { return h.seam().mess(); }
  TPrint_preview& preview() { return h.seam().print_preview(); }

  void choose_recipe(const QString& name) {
    QTest::mouseClick(control<QLabel>(calc(), "folder_label"), Qt::LeftButton);
    choose(control<QComboBox>(calc(), "ComboBox3"), "examples");
    choose(control<QComboBox>(calc(), "recipe_list"), name);
  }
  // 1000 bottles of 330 ml: 57.20 kg of syrup, three mixes in a 20 litre tank.
  void calculate_syrup() {
    choose_recipe("EXAMPLE SYRUP");
    type_into(control<QLineEdit>(calc(), "se1"), "1000");
    choose(control<QComboBox>(calc(), "size1"), "330");
    choose(control<QComboBox>(calc(), "tanks1"), "TANK 20");
    QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton);
    ASSERT_TRUE(calc().calculated());
    ASSERT_EQ(control<QSpinBox>(calc(), "mixes1")->value(), 3);
  }
  // 1000 kg of blend in a 600 litre tank: two mixes.
  void calculate_blend() {
    choose_recipe("EXAMPLE BLEND");
    type_into(control<QLineEdit>(calc(), "qty1"), "1000");
    choose(control<QComboBox>(calc(), "tanks1"), "TANK 600");
    QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton);
    ASSERT_TRUE(calc().calculated());
    ASSERT_EQ(control<QSpinBox>(calc(), "mixes1")->value(), 2);
  }
  // PRINT PREVIEW, then NO to saving the lot number.
  void open_preview() {
    QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
    ASSERT_TRUE(control<QPushButton>(mess(), "button5")->isVisible());
    QTest::mouseClick(control<QPushButton>(mess(), "button5"), Qt::LeftButton);
  }
  void press_print() {
    QTest::mouseClick(control<QPushButton>(preview(), "button1"), Qt::LeftButton);
  }
  QStringList pdfs() const { return pdf::files_in(pdf_folder.path()); }
  QString pdf_path(const QString& name) const { return pdf_folder.filePath(name); }
  QStringList message() {
    return {control<QLabel>(mess(), "Label1")->text(), control<QLabel>(mess(), "Label2")->text(),
            control<QLabel>(mess(), "Label3")->text()};
  }
  QStringList pdfs_named(const QString& part) const { return pdfs().filter(part); }

  QTemporaryDir pdf_folder, export_folder;
  ScriptedChooser chooser;
  TestDatabase db{true};
  AppHarness h{db, settings_for(pdf_folder, export_folder)};
};

TEST_F(PreviewInTheProgram,
       TheRunReachesThePreviewAnErrorsOkBuildsItAgainAndAFailedBuildEmptiesIt) {
  start("def");
  calculate_syrup();
  open_preview();
  ASSERT_TRUE(preview().isVisible());
  EXPECT_FALSE(mess().isVisible());
  const QString make = control<DocumentViewer>(preview(), "hv1")->toPlainText();
  EXPECT_TRUE(make.contains("EXAMPLE SYRUP"));
  EXPECT_TRUE(make.contains("11.92")) << make.toStdString();  // 35.75 kg of sugar / 3 mixes
  EXPECT_TRUE(make.contains("TANK 20"));
  EXPECT_EQ(preview().mixes(), 3);

  // The error of a print: its OK builds the sheets again; the preview stays usable.
  h.seam().settings_window().show();
  QLineEdit* scale = control<QLineEdit>(h.seam().settings_window(), "Edit2");
  QTest::mouseDClick(scale, Qt::LeftButton);
  scale->selectAll();
  QTest::keyClicks(scale, "abc");
  ASSERT_EQ(h.seam().settings_window().print_scale_text(), "abc");
  press_print();
  EXPECT_TRUE(mess().isVisible());
  EXPECT_TRUE(control<QLabel>(mess(), "Label2")->text().contains("Print Scale"))
      << control<QLabel>(mess(), "Label2")->text().toStdString();
  QTest::mouseClick(control<QPushButton>(mess(), "button2"), Qt::LeftButton);
  EXPECT_TRUE(preview().isVisible());
  EXPECT_TRUE(control<DocumentViewer>(preview(), "hv1")->has_document());

  // A build that fails leaves both viewers empty and reports the error.
  preview().hide();
  db.connection().execute("DELETE FROM templates_recipe");
  open_preview();
  EXPECT_FALSE(preview().isVisible());
  EXPECT_FALSE(control<DocumentViewer>(preview(), "hv1")->has_document());
  EXPECT_FALSE(control<DocumentViewer>(preview(), "hv2")->has_document());
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(), "Ops! Something went wrong:");
}

TEST_F(PreviewInTheProgram, TheTickedChecklistIsPrintedByTheCalculatorOnTheChosenPrinter) {
  start("cho");
  calculate_syrup();
  open_preview();
  QTest::mouseClick(control<QCheckBox>(preview(), "CheckBox1"), Qt::LeftButton);
  press_print();
  EXPECT_EQ(chooser.asked, 2);  // once for the sheets, once for the checklist
  const QStringList checklists = pdfs_named("checklist");
  ASSERT_EQ(checklists.size(), 1) << pdfs().join(", ").toStdString();
  EXPECT_TRUE(pdf::text(pdf_path(checklists[0]))
                  .contains("Ingrediens for: EXAMPLE SYRUP, B: 001 1000 330ml"));
  EXPECT_EQ(message(), (QStringList{"Checklist has been printed on:",
                                    "the PDF folder " + pdf_folder.path(), "Thank You."}));
  EXPECT_EQ(calc().statusBar()->currentMessage(),
            "1 page sent to the PDF folder " + pdf_folder.path() + ".");
  EXPECT_EQ(h.app->printer().current_printer(), "Office printer");
}

}  // namespace
