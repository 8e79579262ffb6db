#include <gtest/gtest.h>

#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "documents/TPrint_preview.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "settings/TSettings.h"
#include "sheet_pdf_tools.h"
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

class PreviewWindow : public ::testing::Test {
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

  TCalculator& calc() { return *h.app->calculator; }
  TMess& mess() { return *h.app->mess; }
  TPrint_preview& preview() { return *h.app->print_preview; }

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

TEST_F(PreviewWindow, SyrupOfThreeMixesPrintsThreeMakeSheetsAndOneSummaryOnTheDefaultPrinter) {
  start("def");
  calculate_syrup();
  open_preview();
  ASSERT_TRUE(preview().isVisible());
  EXPECT_FALSE(mess().isVisible());
  EXPECT_EQ(preview().size(), QSize(1010, 720));
  EXPECT_TRUE(preview().summary_tab_visible());
  const QString make = control<DocumentViewer>(preview(), "hv1")->toPlainText();
  EXPECT_TRUE(make.contains("EXAMPLE SYRUP"));
  EXPECT_TRUE(make.contains("11.92")) << make.toStdString();  // 35.75 kg of sugar / 3 mixes
  EXPECT_TRUE(make.contains("TANK 20"));
  EXPECT_TRUE(control<DocumentViewer>(preview(), "hv2")->toPlainText().contains("EXAMPLE SYRUP"));
  preview().grab().save(QDir::tempPath() + "/mixwright-preview-syrup.png");
  control<QTabWidget>(preview(), "Pagecontrol1")->setCurrentIndex(1);
  EXPECT_TRUE(control<DocumentViewer>(preview(), "hv2")->hasFocus() || !preview().isActiveWindow());
  preview().grab().save(QDir::tempPath() + "/mixwright-preview-summary.png");
  // Both sheets fit the viewer's width, the summary beside its vertical scroll bar.
  EXPECT_TRUE(control<DocumentViewer>(preview(), "hv2")->verticalScrollBar()->isVisible());
  EXPECT_FALSE(control<DocumentViewer>(preview(), "hv2")->horizontalScrollBar()->isVisible());
  control<QTabWidget>(preview(), "Pagecontrol1")->setCurrentIndex(0);
  EXPECT_FALSE(control<DocumentViewer>(preview(), "hv1")->horizontalScrollBar()->isVisible());

  press_print();
  EXPECT_EQ(chooser.asked, 0);
  const QStringList makes = pdfs_named("make_sheet"), summaries = pdfs_named("summary_sheet");
  ASSERT_EQ(makes.size(), 3) << pdfs().join(", ").toStdString();
  ASSERT_EQ(summaries.size(), 1);
  EXPECT_EQ(pdfs().size(), 4);  // no checklist: the box is unchecked
  for (const QString& file : pdfs()) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(pdf::page_count(pdf_path(file)), 1);
    EXPECT_LT(pdf::page_size(pdf_path(file)).first, pdf::page_size(pdf_path(file)).second);
  }
  EXPECT_TRUE(pdf::text(pdf_path(makes[0])).contains("11.92"));
  EXPECT_TRUE(pdf::text(pdf_path(summaries[0])).contains("EXAMPLE SYRUP"));
  EXPECT_FALSE(mess().isVisible());
}

TEST_F(PreviewWindow, BlendOfTwoMixesHasNoSummaryAndPrintsTwoMakeSheets) {
  start("def");
  calculate_syrup();
  open_preview();
  control<QTabWidget>(preview(), "Pagecontrol1")->setCurrentIndex(1);
  calculate_blend();
  open_preview();
  EXPECT_FALSE(preview().summary_tab_visible());
  EXPECT_EQ(control<QTabWidget>(preview(), "Pagecontrol1")->currentIndex(), 0);
  EXPECT_FALSE(control<DocumentViewer>(preview(), "hv2")->has_document());
  EXPECT_TRUE(control<DocumentViewer>(preview(), "hv1")->toPlainText().contains("EXAMPLE BLEND"));
  press_print();
  EXPECT_EQ(pdfs_named("make_sheet").size(), 2) << pdfs().join(", ").toStdString();
  EXPECT_EQ(pdfs().size(), 2);
}

TEST_F(PreviewWindow, ChosenPrinterIsAskedOnceForTheSheetsAndOnceForTheChecklist) {
  start("cho");
  calculate_syrup();
  open_preview();
  QTest::mouseClick(control<QCheckBox>(preview(), "CheckBox1"), Qt::LeftButton);
  ASSERT_TRUE(control<QCheckBox>(preview(), "CheckBox1")->isChecked());
  press_print();
  EXPECT_EQ(chooser.asked, 2);
  EXPECT_EQ(pdfs_named("make_sheet").size(), 3);
  EXPECT_EQ(pdfs_named("summary_sheet").size(), 1);
  EXPECT_EQ(control<QLabel>(preview(), "print_status")->text().toStdString(),
            ("4 pages sent to the PDF folder " + pdf_folder.path() + ".").toStdString());
  const QStringList checklists = pdfs_named("checklist");
  ASSERT_EQ(checklists.size(), 1) << pdfs().join(", ").toStdString();
  EXPECT_TRUE(pdf::text(pdf_path(checklists[0]))
                  .contains("Ingrediens for: EXAMPLE SYRUP, B: 001 1000 330ml"));
  EXPECT_EQ(message(), (QStringList{"Checklist has been printed on:",
                                    "the PDF folder " + pdf_folder.path(), "Thank You."}));
  EXPECT_EQ(calc().statusBar()->currentMessage(),
            "1 page sent to the PDF folder " + pdf_folder.path() + ".");
  EXPECT_EQ(h.app->printer().current_printer(), "Office printer");
  EXPECT_TRUE(control<QCheckBox>(preview(), "CheckBox1")->isChecked());  // kept for the next print
}

TEST_F(PreviewWindow, CancelledPrinterChoicePrintsNothingNotEvenTheChecklist) {
  start("cho");
  calculate_syrup();
  open_preview();
  QTest::mouseClick(control<QCheckBox>(preview(), "CheckBox1"), Qt::LeftButton);
  chooser.cancel = true;
  press_print();
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_TRUE(pdfs().isEmpty()) << pdfs().join(", ").toStdString();
  EXPECT_FALSE(mess().isVisible());
}

TEST_F(PreviewWindow, PrintSettingThatIsNotANumberStopsThePrintWithTheErrorMessage) {
  start("cho");
  calculate_syrup();
  h.app->settings_window->show();
  QLineEdit* scale = control<QLineEdit>(*h.app->settings_window, "Edit2");
  QTest::mouseDClick(scale, Qt::LeftButton);
  scale->selectAll();
  QTest::keyClicks(scale, "abc");
  ASSERT_EQ(h.app->settings_window->print_scale_text(), "abc");
  open_preview();
  press_print();
  EXPECT_TRUE(mess().isVisible());
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(), "Ops! Something went wrong:");
  EXPECT_TRUE(control<QLabel>(mess(), "Label2")->text().contains("Print Scale"))
      << control<QLabel>(mess(), "Label2")->text().toStdString();
  EXPECT_EQ(chooser.asked, 0);
  EXPECT_TRUE(pdfs().isEmpty());
  // The error's OK rebuilds the sheets; the preview stays usable.
  QTest::mouseClick(control<QPushButton>(mess(), "button2"), Qt::LeftButton);
  EXPECT_TRUE(preview().isVisible());
}

TEST_F(PreviewWindow, FailedBuildLeavesBothViewersEmptyAndReportsTheError) {
  start("def");
  calculate_syrup();
  open_preview();
  ASSERT_TRUE(control<DocumentViewer>(preview(), "hv1")->has_document());
  preview().hide();
  db.connection().execute("DELETE FROM templates_recipe");
  open_preview();
  EXPECT_FALSE(preview().isVisible());
  EXPECT_FALSE(control<DocumentViewer>(preview(), "hv1")->has_document());
  EXPECT_FALSE(control<DocumentViewer>(preview(), "hv2")->has_document());
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(), "Ops! Something went wrong:");
}

TEST_F(PreviewWindow, ChecklistFromThePopupPrintsAndConfirms) {
  start("def");
  calculate_syrup();
  calc().activateWindow();
  control<QTreeWidget>(calc(), "lv1")->setFocus();
  QTest::keyClick(control<QTreeWidget>(calc(), "lv1"), Qt::Key_P, Qt::ControlModifier);
  const QStringList checklists = pdfs_named("checklist");
  ASSERT_EQ(checklists.size(), 1) << pdfs().join(", ").toStdString();
  EXPECT_EQ(pdf::page_count(pdf_path(checklists[0])), 1);
  const QString text = pdf::text(pdf_path(checklists[0]));
  EXPECT_TRUE(text.contains("Ingrediens for: EXAMPLE SYRUP, B: 001 1000 330ml"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("35.75 kg")) << text.toStdString();
  EXPECT_TRUE(text.contains("Checked by:"));
  EXPECT_EQ(message(), (QStringList{"Checklist has been printed on:",
                                    "the PDF folder " + pdf_folder.path(), "Thank You."}));
  EXPECT_EQ(calc().statusBar()->currentMessage(),
            "1 page sent to the PDF folder " + pdf_folder.path() + ".");
  EXPECT_EQ(chooser.asked, 0);
}

TEST_F(PreviewWindow, NothingCalculatedPrintsNoChecklistAndOpensNoPreview) {
  start("def");
  calculate_syrup();
  choose_recipe("EXAMPLE BLEND");  // the list still holds the syrup under the cover
  control<QAction>(calc(), "Printchecklist1")->trigger();
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(), "There is no calculated run yet.");
  QTest::mouseClick(control<QPushButton>(mess(), "button6"), Qt::LeftButton);
  EXPECT_FALSE(preview().isVisible());
  control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
  EXPECT_TRUE(QDir(export_folder.path()).isEmpty());
}

QString read_cells(const QString& path) {
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, openpyxl\n"
                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                "for row in ws.iter_rows(values_only=True):\n"
                "    print('|'.join('' if v is None else str(v) for v in row).rstrip('|'))\n",
                path});
  python.waitForFinished(30000);
  return QString::fromUtf8(python.readAllStandardOutput());
}

TEST_F(PreviewWindow, ExportWritesTheWorkbookAndOpensIt) {
  start("def");
  calculate_syrup();
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    h.platform.opening = {opens, {}};
    h.platform.opened.clear();
    mess().hide();
    for (const QString& f : QDir(export_folder.path()).entryList(QDir::Files))
      QFile::remove(export_folder.filePath(f));
    control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
    const QStringList files = QDir(export_folder.path()).entryList({"*.xlsx"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = export_folder.filePath(files[0]);
    ASSERT_EQ(h.platform.opened.size(), 1u);
    EXPECT_EQ(h.platform.opened[0], path);
    const QStringList rows = read_cells(path).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 5);
    EXPECT_TRUE(rows[0].startsWith("EXAMPLE SYRUP Amount of bottles: 1000 Bottle size: 330ml"));
    EXPECT_TRUE(rows[1].startsWith("Syrup to water ratio in final product. Syrup: "));
    EXPECT_TRUE(rows.contains("Ingredient|Weight"));
    EXPECT_TRUE(rows.contains("SUGAR|35.75"));
    EXPECT_TRUE(rows.contains("ORANGE JUICE CONCENTRATE|21.45"));
    // The notice comes with the outcome of the opening.
    QTRY_VERIFY(mess().isVisible());
    const QString name = QFileInfo(path).fileName();
    const QStringList expected =
        opens ? QStringList{"The run has been exported to a spreadsheet in:", export_folder.path(),
                            "Save " + name + " under a name of your own to keep it."}
              : QStringList{
                    "The spreadsheet has been written, but no spreadsheet application "
                    "could open it.",
                    "The file is at:", path};
    EXPECT_EQ(message(), expected);
  }
}

// The spreadsheet program on the workstation's path, as a stand-in script: one that ends
// with an error at once is reported instead of success; one that runs on has the file.
TEST_F(PreviewWindow, ExportSaysWhetherTheSpreadsheetProgramStartedOrFailed) {
  start("def");
  calculate_syrup();
  QTemporaryDir programs;
  h.platform.spreadsheet_programs = programs.path();
  h.platform.opening_watch_ms = 600;
  struct Case {
    const char* script;
    const char* line1;
    bool names_the_folder;
  } cases[] = {
      {"exit 1",
       "The spreadsheet has been written, but no spreadsheet application could open it: "
       "libreoffice ended with exit code 1.",
       false},
      {"sleep 3", "The run has been exported to a spreadsheet in:", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    QFile script(programs.filePath("libreoffice"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    mess().hide();
    for (const QString& f : QDir(export_folder.path()).entryList(QDir::Files))
      QFile::remove(export_folder.filePath(f));

    control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
    // The handler has returned: the window waits for the outcome, it does not block.
    const QStringList files = QDir(export_folder.path()).entryList({"*.xlsx"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(mess().isVisible());
    EXPECT_EQ(calc().statusBar()->currentMessage(),
              "Opening " + files[0] + " in the spreadsheet application...");

    QTRY_VERIFY_WITH_TIMEOUT(mess().isVisible(), 10000);
    EXPECT_EQ(message()[0], c.line1);
    EXPECT_EQ(message()[1], c.names_the_folder ? export_folder.path() : "The file is at:");
    EXPECT_EQ(calc().statusBar()->currentMessage(), "");
  }
}

}  // namespace
