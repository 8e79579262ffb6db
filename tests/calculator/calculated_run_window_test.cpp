#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>

#include "sheet_pdf_tools.h"
#include "calculator_window_fixture.h"
#include "window_controls.h"
#include "eventually.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The calculator alone over the demo data; a run is what OK worked out, whatever is typed later.
class CalculatedRunWindow : public CalculatorWindowFixture {
 protected:
  void save_lot_through_the_preview_question() {
    QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
    ASSERT_EQ(shown().action_code.value_or(""), "LOT1");
    answer([&] { calc().lot_question_yes(); });  // YES
  }
  bool refuses_until_ok() {
    mess.shown.clear();
    control<QAction>(calc(), "Printchecklist1")->trigger();
    const bool checklist = shown().line1 == "There is no calculated run yet.";
    mess.shown.clear();
    control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
    const bool exported = shown().line1 == "There is no calculated run yet.";
    return checklist && exported && !control<QPushButton>(calc(), "button3")->isEnabled() &&
           !control<QAction>(calc(), "Savelotnumber1")->isEnabled() && !calc().calculated();
  }
};

TEST_F(CalculatedRunWindow, AnInputChangedAfterOkIsNotSavedOrPrintedUntilOkAgain) {
  choose(control<QComboBox>(calc(), "recipe_list"), "ORANGE SQUASH VARNO");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  press_ok();
  ASSERT_TRUE(calc().calculated());
  const QString litres_for_1000 = QString::number(calc().run_results().batch_litres, 'f', 2);

  // Each input OK works from: changing it makes the run uncalculated.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"bottles", [&] { type_into(control<QLineEdit>(calc(), "se1"), "5000"); }},
      {"lot number", [&] { type_into(control<QLineEdit>(calc(), "b_num"), "900"); }},
      {"size", [&] { choose(control<QComboBox>(calc(), "size1"), "330"); }},
      {"tank", [&] { choose(control<QComboBox>(calc(), "tanks1"), "PILOT TANK"); }},
  };
  for (const auto& [what, change] : changes) {
    type_into(control<QLineEdit>(calc(), "se1"), "1000");
    control<QLineEdit>(calc(), "b_num")->clear();
    press_ok();
    ASSERT_TRUE(calc().calculated()) << what;
    change();
    EXPECT_TRUE(refuses_until_ok()) << what;
  }

  // The lot typed after OK goes through the next-free check again.
  type_into(control<QLineEdit>(calc(), "se1"), "5000");
  type_into(control<QLineEdit>(calc(), "b_num"), "900");
  press_ok();
  EXPECT_EQ(shown().line1, "Next lot number should be:");
  EXPECT_FALSE(calc().calculated());

  // 5000 calculated is 5000 saved, beside the litres of 5000.
  control<QLineEdit>(calc(), "b_num")->clear();
  press_ok();
  ASSERT_TRUE(calc().calculated());
  save_lot_through_the_preview_question();
  EXPECT_EQ(shown().line1, "Lot number below has been saved to database.");
  const ResultSet lot = db.connection().select("SELECT * FROM batches_syrup");
  ASSERT_EQ(lot.size(), 1);
  EXPECT_EQ(lot.value(0, "planned_bottles"), "5000");
  EXPECT_NE(lot.value(0, "planned_litres"), litres_for_1000);
  EXPECT_EQ(lot.value(0, "planned_litres"),
            QString::number(calc().run_results().batch_litres, 'f', 2));
}

TEST_F(CalculatedRunWindow, TheRecipeIsReadFromTheFolderItWasChosenIn) {
  for (const auto& [folder, ingredient] :
       {std::pair<QString, QString>{"standard", "SUGAR"}, {"other", "CAUSTIC SODA"}}) {
    RecipeRecord twin =
        example_recipe("TWIN", "Bottling", "syrup", "60", "10", {{ingredient, "100"}});
    twin.folder = folder;
    insert_recipe(db.connection(), twin);
  }
  alone.reference.reset(NameList::folders, {"standard", "other"});
  calc().load_folder("other");
  choose(control<QComboBox>(calc(), "recipe_list"), "TWIN");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  press_ok();
  ASSERT_TRUE(calc().calculated());
  ASSERT_EQ(control<QTreeWidget>(calc(), "lv1")->topLevelItemCount(), 1);
  EXPECT_EQ(control<QTreeWidget>(calc(), "lv1")->topLevelItem(0)->text(0), "CAUSTIC SODA");

  calc().load_folder("standard");
  choose(control<QComboBox>(calc(), "recipe_list"), "TWIN");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  press_ok();
  ASSERT_EQ(control<QTreeWidget>(calc(), "lv1")->topLevelItemCount(), 1);
  EXPECT_EQ(control<QTreeWidget>(calc(), "lv1")->topLevelItem(0)->text(0), "SUGAR");
}

// The checklist and the spreadsheet of the calculated run, printed into the PDF folder and
// written into the export folder.
class CalculatedRunDocuments : public CalculatorWindowFixture {
 protected:
  void seed(Connection& c) override {
    RecipeRecord r = example_recipe("EXAMPLE SYRUP", "Bottling", "syrup", "60", "10",
                                    {{"SUGAR", "62.5"}, {"ORANGE JUICE CONCENTRATE", "37.5"}});
    r.folder = "standard";
    insert_recipe(c, r);
  }
  // 1000 bottles of 330 ml: 57.20 kg of syrup.
  void calculate_syrup() {
    choose(control<QComboBox>(calc(), "recipe_list"), "EXAMPLE SYRUP");
    type_into(control<QLineEdit>(calc(), "se1"), "1000");
    choose(control<QComboBox>(calc(), "size1"), "330");
    press_ok();
    ASSERT_TRUE(calc().calculated());
  }
  QStringList pdfs() const { return pdf::files_in(alone.pdf_folder.path()); }
  QString pdf_path(const QString& name) const { return alone.pdf_folder.filePath(name); }
  const QTemporaryDir& exports() const { return alone.export_folder; }
};

TEST_F(CalculatedRunDocuments, ChecklistFromThePopupPrintsAndConfirms) {
  calculate_syrup();
  calc().activateWindow();
  control<QTreeWidget>(calc(), "lv1")->setFocus();
  QTest::keyClick(control<QTreeWidget>(calc(), "lv1"), Qt::Key_P, Qt::ControlModifier);
  // On the default printer: the printer dialog (which would cancel) is not asked.
  const QStringList checklists = pdfs().filter("checklist");
  ASSERT_EQ(checklists.size(), 1) << pdfs().join(", ").toStdString();
  EXPECT_EQ(pdf::page_count(pdf_path(checklists[0])), 1);
  const QString text = pdf::text(pdf_path(checklists[0]));
  EXPECT_TRUE(text.contains("Ingrediens for: EXAMPLE SYRUP, B: 001 1000 330ml"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("35.75 kg")) << text.toStdString();
  EXPECT_TRUE(text.contains("Checked by:"));
  EXPECT_EQ(message(), (QStringList{"Checklist has been printed on:",
                                    "the PDF folder " + alone.pdf_folder.path(), "Thank You."}));
  EXPECT_EQ(calc().statusBar()->currentMessage(),
            "1 page sent to the PDF folder " + alone.pdf_folder.path() + ".");
}

TEST_F(CalculatedRunDocuments, NothingCalculatedPrintsNoChecklistAndBuildsNoSheets) {
  calculate_syrup();
  choose(control<QComboBox>(calc(), "recipe_list"),
         "ORANGE SQUASH VARNO");  // the list still holds the syrup under the cover
  QSignalSpy built(&calc(), &TCalculator::sheets_built);
  control<QAction>(calc(), "Printchecklist1")->trigger();
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_EQ(shown().line1, "There is no calculated run yet.");
  EXPECT_TRUE(shown().close_ok);  // its OK only closes
  EXPECT_FALSE(shown().continue_ok);
  answer([&] { calc().build_sheets(); });
  EXPECT_EQ(built.count(), 0);
  control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
  EXPECT_TRUE(QDir(exports().path()).isEmpty());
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

TEST_F(CalculatedRunDocuments, ExportWritesTheWorkbookAndOpensIt) {
  calculate_syrup();
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    alone.opener.outcome = {opens, {}};
    alone.opener.opened.clear();
    for (const QString& f : QDir(exports().path()).entryList(QDir::Files))
      QFile::remove(exports().filePath(f));
    mess.shown.clear();
    control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
    const QStringList files = QDir(exports().path()).entryList({"*.xlsx"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = exports().filePath(files[0]);
    ASSERT_EQ(alone.opener.opened.size(), 1u);
    EXPECT_EQ(alone.opener.opened[0], path);
    const QStringList rows = read_cells(path).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 5);
    EXPECT_TRUE(rows[0].startsWith("EXAMPLE SYRUP Amount of bottles: 1000 Bottle size: 330ml"));
    EXPECT_TRUE(rows[1].startsWith("Syrup to water ratio in final product. Syrup: "));
    EXPECT_TRUE(rows.contains("Ingredient|Weight"));
    EXPECT_TRUE(rows.contains("SUGAR|35.75"));
    EXPECT_TRUE(rows.contains("ORANGE JUICE CONCENTRATE|21.45"));
    // The notice comes with the outcome of the opening.
    ASSERT_EVENTUALLY_EQ(mess.shown.size(), 1u);
    const QString name = QFileInfo(path).fileName();
    const QStringList expected =
        opens ? QStringList{"The run has been exported to a spreadsheet in:", exports().path(),
                            "Save " + name + " under a name of your own to keep it."}
              : QStringList{
                    "The spreadsheet has been written, but no spreadsheet application "
                    "could open it.",
                    "The file is at:", path};
    EXPECT_EQ(message(), expected);
  }
}

// The screen only shows the run: texts changed on it after OK reach no document, no saved
// lot and no recording row.
TEST_F(CalculatedRunDocuments, TextsChangedOnTheScreenAfterOkChangeNothingSavedPrintedOrExported) {
  calculate_syrup();
  const QString kForged = "FORGED";
  for (const char* label : {"desc1", "desc2", "desc4", "Label14", "Label15", "filter_label",
                            "label_inf", "l1", "l2", "l3", "l4"})
    control<QLabel>(calc(), label)->setText(kForged);
  QTreeWidget* tree = control<QTreeWidget>(calc(), "lv1");
  tree->topLevelItem(0)->setText(0, kForged);
  tree->topLevelItem(0)->setText(1, "999.99");
  ASSERT_TRUE(calc().calculated());

  std::optional<BatchSheets> built;
  QObject::connect(&calc(), &TCalculator::sheets_built, &calc(),
                   [&](const BatchSheets& sheets) { built = sheets; });
  answer([&] { calc().build_sheets(); });
  ASSERT_TRUE(built);
  const BatchSheets& sheets = *built;
  EXPECT_FALSE(sheets.make_sheet.contains(kForged));
  EXPECT_FALSE(sheets.make_sheet.contains("999.99"));
  EXPECT_TRUE(sheets.make_sheet.contains("SUGAR"));
  EXPECT_TRUE(sheets.make_sheet.contains("35.75"));

  control<QAction>(calc(), "Printchecklist1")->trigger();
  const QStringList checklists = pdfs().filter("checklist");
  ASSERT_EQ(checklists.size(), 1);
  const QString checklist = pdf::text(pdf_path(checklists[0]));
  EXPECT_FALSE(checklist.contains(kForged));
  EXPECT_TRUE(checklist.contains("35.75 kg"));

  control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
  const QStringList files = QDir(exports().path()).entryList({"*.xlsx"}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  const QString cells = read_cells(exports().filePath(files[0]));
  EXPECT_FALSE(cells.contains(kForged));
  EXPECT_TRUE(cells.contains("SUGAR|35.75"));

  mess.shown.clear();
  QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
  ASSERT_EQ(shown().action_code.value_or(""), "LOT1");
  answer([&] { calc().lot_question_yes(); });
  EXPECT_EQ(shown().line1, "Lot number below has been saved to database.");
  const ResultSet lot = db.connection().select("SELECT * FROM batches_syrup");
  ASSERT_EQ(lot.size(), 1);
  EXPECT_EQ(lot.value(0, "product"), "EXAMPLE SYRUP");
  EXPECT_EQ(lot.value(0, "planned_bottles"), "1000");
  ASSERT_TRUE(calc().saved_lot_run());
  EXPECT_EQ(calc().saved_lot_run()->rows.at(0).ingredient, "SUGAR");
  EXPECT_EQ(calc().saved_lot_run()->rows.at(0).used_kg, "35.75");
}

// The spreadsheet program on the workstation's path, as a stand-in script: one that ends
// with an error at once is reported instead of success; one that runs on has the file.
TEST_F(CalculatedRunDocuments, ExportSaysWhetherTheSpreadsheetProgramStartedOrFailed) {
  calculate_syrup();
  QTemporaryDir programs;
  alone.opener.programs = programs.path();
  alone.opener.watch_ms = 600;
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
    mess.shown.clear();
    for (const QString& f : QDir(exports().path()).entryList(QDir::Files))
      QFile::remove(exports().filePath(f));

    control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
    // The handler has returned: the window waits for the outcome, it does not block.
    const QStringList files = QDir(exports().path()).entryList({"*.xlsx"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(mess.shown.empty());
    EXPECT_EQ(calc().statusBar()->currentMessage(),
              "Opening " + files[0] + " in the spreadsheet application...");

    ASSERT_EVENTUALLY_WITHIN(!mess.shown.empty(), 10000);
    EXPECT_EQ(message()[0], c.line1);
    EXPECT_EQ(message()[1], c.names_the_folder ? exports().path() : "The file is at:");
    EXPECT_EQ(calc().statusBar()->currentMessage(), "");
  }
}

}  // namespace
