#include <QApplication>
#include <QTableView>

#include "app/TValue_editor.h"
#include "calculator/TDomke.h"
#include "calculator_window_fixture.h"
#include "common/formats.h"
#include "documents/TPrint_preview.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipes.h"

#include <QSignalSpy>
#include <source_location>
#include "window_controls.h"
#include "eventually.h"

namespace {

// The three worked examples as recipes of their own folder, and tanks of the sizes
// they name, over the demo data.
void add_examples(Connection& c) {
  auto recipe = [&c](const QString& name, const QString& type, const QString& category,
                     const QString& brix, const QString& final_brix,
                     std::vector<RecipeIngredient> ingredients, const QString& infusion = {},
                     const QString& factor = {}) {
    RecipeRecord r = example_recipe(name, type, category, brix, final_brix, std::move(ingredients));
    r.infusion = infusion;
    r.infusion_factor = factor;
    insert_recipe(c, r);
  };
  recipe("EXAMPLE SYRUP", "Bottling", "syrup", "60", "10",
         {{"SUGAR", "62.5"}, {"ORANGE JUICE CONCENTRATE", "37.5"}});
  recipe("EXAMPLE INFUSION", "EInfusion", "infusion", "0", "0",
         {{"WATER", "97.5"}, {"SUGAR", "2.5"}}, "ELDERFLOWER HEADS", "0.2");
  recipe("EXAMPLE BLEND", "Blend", "blend", "11", "11",
         {{"ELDERFLOWER INFUSION", "90"}, {"SUGAR", "10"}});
  c.execute("INSERT INTO mixing_tanks (name, capacity) VALUES ('TANK 600', '600')");
}

QString rendered(const QLabel* label) {
  QTextDocument doc;
  doc.setHtml(label->text());
  return doc.toPlainText().simplified();
}

class CalculatorWindow : public CalculatorWindowFixture {
 protected:
  void seed(Connection& c) override { add_examples(c); }

  void choose_folder(const QString& folder) {
    QTest::mouseClick(control<QLabel>(calc(), "folder_label"), Qt::LeftButton);
    ASSERT_TRUE(control<QComboBox>(calc(), "ComboBox3")->isVisible());
    choose(control<QComboBox>(calc(), "ComboBox3"), folder);
  }
  void choose_recipe(const QString& name) {
    choose(control<QComboBox>(calc(), "recipe_list"), name);
  }

  std::vector<QStringList> rows() {
    std::vector<QStringList> out;
    for (int i = 0; i < control<QTreeWidget>(calc(), "lv1")->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = control<QTreeWidget>(calc(), "lv1")->topLevelItem(i);
      out.push_back({item->text(0), item->text(1), item->text(2)});
    }
    return out;
  }
  // The value editor opened as the program opens it, for the figure the calculator offered.
  void open_offered(TValue_editor& editor, QSignalSpy& offered,
                    std::source_location at = std::source_location::current()) {
    ASSERT_FALSE(offered.isEmpty()) << "no figure was offered for editing at line " << at.line();
    const QList<QVariant> figure = offered.takeLast();
    editor.open(figure.at(0).toString(), figure.at(1).toString(), &calc());
  }
  void expect_calculated() {
    EXPECT_FALSE(control<QWidget>(calc(), "Panel5")->isVisible());
    EXPECT_FALSE(control<QProgressBar>(calc(), "pb1")->isVisible());
    EXPECT_TRUE(control<QPushButton>(calc(), "button3")->isEnabled());
    EXPECT_TRUE(control<QAction>(calc(), "Savelotnumber1")->isEnabled());
    EXPECT_TRUE(calc().calculated());
  }
  int lot_rows(const QString& table, const QString& batch) {
    return db.connection()
        .select("SELECT * FROM " + table + " WHERE year = '2024' AND batch = :B", {{"B", batch}})
        .size();
  }
};

TEST_F(CalculatorWindow, SyrupRunThroughTheWindow) {
  QSignalSpy loaded(&alone.recipes, &RecipeIndex::current_folder_filled);
  choose_folder("examples");
  EXPECT_EQ(control<QLabel>(calc(), "folder_label")->text(), "examples");
  EXPECT_FALSE(control<QComboBox>(calc(), "ComboBox3")->isVisible());
  ASSERT_EQ(loaded.count(), 1);  // what the recipes window follows
  EXPECT_EQ(loaded.at(0).at(0).toString(), "examples");
  choose_recipe("EXAMPLE SYRUP");
  EXPECT_EQ(control<QStackedWidget>(calc(), "pc1")->currentIndex(), 0);
  EXPECT_EQ(calc().calc_mode(), "syrup");
  EXPECT_EQ(calc().state().lot_category, "syrup");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  choose(control<QComboBox>(calc(), "size1"), "330");
  choose(control<QComboBox>(calc(), "tanks1"), "PILOT TANK");
  press_ok();

  EXPECT_EQ(control<QLineEdit>(calc(), "b_num")->text(), "001");  // the first lot of the year
  expect_calculated();
  EXPECT_EQ(control<QLabel>(calc(), "desc1")->text(), "Total volume needed: 330.00 litres.");
  EXPECT_EQ(rendered(control<QLabel>(calc(), "desc2")),
            "Recipe calculated on 57.20 kg (44.33 litres) of base syrup. This amount is enough to "
            "fill 1000 bottles/cans at 100% efficiency Which is 330 litres packed.");
  EXPECT_EQ(rows(), (std::vector<QStringList>{{"SUGAR", "35.75", "62.50"},
                                              {"ORANGE JUICE CONCENTRATE", "21.45", "37.50"}}));
  EXPECT_EQ(control<QSpinBox>(calc(), "mixes1")->value(), 1);
  EXPECT_EQ(control<QLabel>(calc(), "l3")->text(), "Gravity: 1.2903");
  EXPECT_FALSE(control<QLabel>(calc(), "Label8")->isVisible());
  EXPECT_TRUE(mess.shown.empty());
}

TEST_F(CalculatorWindow, InfusionRunThroughTheWindow) {
  choose_folder("examples");
  choose_recipe("EXAMPLE INFUSION");
  EXPECT_EQ(control<QStackedWidget>(calc(), "pc1")->currentIndex(), 2);
  type_into(control<QLineEdit>(calc(), "Edit1"), "10");
  choose(control<QComboBox>(calc(), "tanks1"), "PILOT TANK");
  press_ok();
  expect_calculated();
  EXPECT_EQ(rows(), (std::vector<QStringList>{{"WATER", "39.00", "97.50"},
                                              {"SUGAR", "1.00", "2.50"},
                                              {"ELDERFLOWER HEADS", "10.00", "0.2"}}));
  EXPECT_EQ(rendered(control<QLabel>(calc(), "desc2")),
            "Recipe calculated on 40.00 kg (40.00litres) of infusion.");
  EXPECT_EQ(control<QLabel>(calc(), "desc1")->text(),
            "Infusion weight after adding infusion ingredient: 50kg.");
  EXPECT_EQ(control<QLabel>(calc(), "l2")->text(), "NONE");
  EXPECT_EQ(control<QSpinBox>(calc(), "mixes1")->value(), 1);
}

TEST_F(CalculatorWindow, BlendRunThroughTheWindow) {
  choose_folder("examples");
  choose_recipe("EXAMPLE BLEND");
  EXPECT_EQ(control<QStackedWidget>(calc(), "pc1")->currentIndex(), 1);
  EXPECT_EQ(calc().calc_mode(), "elderflower blend");
  type_into(control<QLineEdit>(calc(), "qty1"), "1000");
  choose(control<QComboBox>(calc(), "tanks1"), "TANK 600");
  press_ok();
  expect_calculated();
  EXPECT_EQ(rows(), (std::vector<QStringList>{{"ELDERFLOWER INFUSION", "900.00", "90.00"},
                                              {"SUGAR", "100.00", "10.00"}}));
  EXPECT_EQ(rendered(control<QLabel>(calc(), "desc2")),
            "Recipe calculated on 1000.00 kg (957.67 litres) of elderflower blend.");
  EXPECT_EQ(control<QSpinBox>(calc(), "mixes1")->value(), 2);
  EXPECT_EQ(control<QLabel>(calc(), "filter_label")->text(),
            "Please check brix before adding water!!!");
}

TEST_F(CalculatorWindow, MissingInputKeepsTheCover) {
  choose_recipe("ORANGE SQUASH VARNO");
  type_into(control<QLineEdit>(calc(), "se1"), "");  // the click alone empties it
  press_ok();
  EXPECT_EQ(message(), (QStringList{"You need to fill field below:", "Number of Bottles/Cans",
                                    "Please fill required field and try again."}));
  EXPECT_TRUE(shown().close_ok);  // its OK only closes: no sheet follows
  EXPECT_FALSE(shown().continue_ok);
  EXPECT_TRUE(control<QWidget>(calc(), "Panel5")->isVisible());
  EXPECT_FALSE(control<QProgressBar>(calc(), "pb1")->isVisible());
  EXPECT_FALSE(control<QPushButton>(calc(), "button3")->isEnabled());
  EXPECT_FALSE(control<QAction>(calc(), "Savelotnumber1")->isEnabled());
}

TEST_F(CalculatorWindow, LotAboveTheNextFreeOneIsRefusedBeforeCalculating) {
  db.connection().execute("INSERT INTO batches_syrup (year, batch) VALUES ('2024', '7')");
  choose_recipe("ORANGE SQUASH VARNO");
  type_into(control<QLineEdit>(calc(), "se1"), "100");
  type_into(control<QLineEdit>(calc(), "b_num"), "9");
  press_ok();
  EXPECT_EQ(message(), (QStringList{"Next lot number should be:", "008", "Please try again."}));
  EXPECT_TRUE(shown().close_ok);
  EXPECT_TRUE(control<QWidget>(calc(), "Panel5")->isVisible());
  EXPECT_FALSE(calc().calculated());

  // Double click proposes the next one; a lower one repeating an old lot is accepted.
  QTest::mouseDClick(control<QLineEdit>(calc(), "b_num"), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(calc(), "b_num")->text(), "008");
  control<QLineEdit>(calc(), "b_num")->setText("3");
  press_ok();
  expect_calculated();
}

TEST_F(CalculatorWindow, PrintPreviewQuestionSavesTheLotAndGoesOnToTheSheet) {
  choose_recipe("ORANGE SQUASH VARNO");
  // No lot number: the button does nothing.
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  press_ok();
  ASSERT_TRUE(calc().calculated());
  QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
  EXPECT_EQ(message(), (QStringList{"Do you want to save lot number?", "001", ""}));
  EXPECT_EQ(shown().action_code.value_or(""), "LOT1");
  EXPECT_TRUE(shown().yes && shown().no);
  answer([&] { calc().lot_question_yes(); });  // YES

  EXPECT_EQ(message(),
            (QStringList{"Lot number below has been saved to database.", "001", "Thank You."}));
  EXPECT_EQ(lot_rows("batches_syrup", "001"), 1);
  const ResultSet report = db.connection().select("SELECT * FROM reports WHERE syrup_lot = '001'");
  ASSERT_EQ(report.size(), 1);
  EXPECT_EQ(report.value(0, "syrup_name"), "ORANGE SQUASH VARNO");
  EXPECT_EQ(report.value(0, "planned_bottles"), "1000");
  // Its OK goes on to the sheets of the run.
  EXPECT_TRUE(shown().continue_ok);
  QSignalSpy built(&calc(), &TCalculator::sheets_built);
  answer([&] { calc().build_sheets(); });
  ASSERT_EQ(built.count(), 1);
  EXPECT_EQ(built.at(0).at(1).toInt(), 1);  // mixes

  // The same lot again is refused and nothing more is written.
  QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
  answer([&] { calc().lot_question_yes(); });
  EXPECT_EQ(shown().line1, "The specified Lot number is already in the database.");
  EXPECT_EQ(lot_rows("batches_syrup", "001"), 1);
}

TEST_F(CalculatorWindow, LotNumberThatIsNotANumberReachesTheErrorMessage) {
  choose_recipe("ORANGE SQUASH VARNO");
  type_into(control<QLineEdit>(calc(), "se1"), "100");
  type_into(control<QLineEdit>(calc(), "b_num"), "12A");
  press_ok();
  EXPECT_EQ(shown().line1, "Ops! Something went wrong:");
  EXPECT_FALSE(calc().calculated());
  EXPECT_EQ(control<QTreeWidget>(calc(), "lv1")->topLevelItemCount(), 0);
}

TEST_F(CalculatorWindow, HotInfusionAmountReenteredThroughItsAnchor) {
  choose_recipe("LEMON CORDIAL TILKE");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  press_ok();
  ASSERT_TRUE(calc().calculated());
  EXPECT_TRUE(rendered(control<QLabel>(calc(), "label_inf")).startsWith("INFUSION: "));
  EXPECT_TRUE(rendered(control<QLabel>(calc(), "label_inf"))
                  .contains("kg of DRIED LEMON PEEL to be used for WHOLE BATCH"));
  EXPECT_EQ(control<QLabel>(calc(), "desc4")->text(), "Please use SOFTENED WATER for infusion");
  QSignalSpy offered(&calc(), &TCalculator::value_edit_requested);
  emit control<QLabel>(calc(), "label_inf")->linkActivated("amount");
  TValue_editor editor(calc(), mess, alone.regional);
  open_offered(editor, offered);
  ASSERT_TRUE(editor.isVisible());
  EXPECT_EQ(control<QLabel>(editor, "Label2")->text(), "DRIED LEMON PEEL");
  EXPECT_EQ(control<QLineEdit>(editor, "Edit1")->text(), control<QLabel>(editor, "Label3")->text());
  // Doubling the amount shown doubles the bottles.
  const double shown =
      parse_decimal(control<QLabel>(editor, "Label3")->text(), Regional::c_locale());
  ASSERT_GT(shown, 0);
  control<QLineEdit>(editor, "Edit1")
      ->setText(format_number("0.00", 2 * shown, Regional::c_locale()));
  QTest::mouseClick(control<QPushButton>(editor, "button1"), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(calc(), "se1")->text(), "2000");
}

// Opened for a second figure while it still shows the first, the value editor names the
// second and scales the run by it.
TEST_F(CalculatorWindow, ValueEditorOpenedForASecondFigureScalesByTheSecond) {
  choose_recipe("ORANGE SQUASH VARNO");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  choose(control<QComboBox>(calc(), "size1"), "330");
  press_ok();
  QSignalSpy offered(&calc(), &TCalculator::value_edit_requested);
  TValue_editor editor(calc(), mess, alone.regional);
  const QRect first = control<QTreeWidget>(calc(), "lv1")
                          ->visualItemRect(control<QTreeWidget>(calc(), "lv1")->topLevelItem(0));
  QTest::mouseClick(control<QTreeWidget>(calc(), "lv1")->viewport(), Qt::LeftButton, {},
                    first.center());
  QTest::mouseDClick(control<QTreeWidget>(calc(), "lv1")->viewport(), Qt::LeftButton, {},
                     first.center());
  open_offered(editor, offered);
  ASSERT_EQ(control<QLabel>(editor, "Label2")->text(), "SUGAR");
  calc().desc2AnchorClick("litres");
  open_offered(editor, offered);
  EXPECT_EQ(control<QLabel>(editor, "Label2")->text(), "Litres of product");
  EXPECT_EQ(control<QLineEdit>(editor, "Edit1")->text(), "44.33");
  control<QLineEdit>(editor, "Edit1")->setText("88.67");
  QTest::mouseClick(control<QPushButton>(editor, "button1"), Qt::LeftButton);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(control<QLineEdit>(calc(), "se1")->text(), "2000");
}

TEST_F(CalculatorWindow, NoSheetBeforeACalculation) {
  choose_recipe("ORANGE SQUASH VARNO");
  EXPECT_FALSE(control<QPushButton>(calc(), "button3")->isEnabled());
  EXPECT_FALSE(calc().calculated());
  QSignalSpy built(&calc(), &TCalculator::sheets_built);
  answer([&] { calc().build_sheets(); });
  EXPECT_EQ(built.count(), 0);
}

TEST_F(CalculatorWindow, ValueEditorScalesTheRun) {
  choose_recipe("ORANGE SQUASH VARNO");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  choose(control<QComboBox>(calc(), "size1"), "330");
  press_ok();
  ASSERT_EQ(control<QTreeWidget>(calc(), "lv1")->topLevelItem(0)->text(1),
            "35.75");  // SUGAR at 62.5 % of 57.20 kg
  const QRect first = control<QTreeWidget>(calc(), "lv1")
                          ->visualItemRect(control<QTreeWidget>(calc(), "lv1")->topLevelItem(0));
  QSignalSpy offered(&calc(), &TCalculator::value_edit_requested);
  TValue_editor editor(calc(), mess, alone.regional);
  // The row is chosen, then double-clicked.
  const auto double_click_first = [&] {
    QTest::mouseClick(control<QTreeWidget>(calc(), "lv1")->viewport(), Qt::LeftButton, {},
                      first.center());
    QTest::mouseDClick(control<QTreeWidget>(calc(), "lv1")->viewport(), Qt::LeftButton, {},
                       first.center());
  };
  double_click_first();
  open_offered(editor, offered);
  ASSERT_TRUE(editor.isVisible());
  EXPECT_EQ(control<QLabel>(editor, "Label2")->text(), "SUGAR");
  EXPECT_EQ(control<QLineEdit>(editor, "Edit1")->text(), "35.75");
  EXPECT_EQ(control<QLineEdit>(editor, "Edit1")->selectedText(), "35.75");

  // The same value changes nothing and the editor stays.
  QTest::mouseClick(control<QPushButton>(editor, "button1"), Qt::LeftButton);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(control<QLineEdit>(calc(), "se1")->text(), "1000");

  control<QLineEdit>(editor, "Edit1")->selectAll();
  QTest::keyClicks(control<QLineEdit>(editor, "Edit1"), "28,6");
  QTest::keyClick(control<QLineEdit>(editor, "Edit1"), Qt::Key_Return);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(control<QLineEdit>(calc(), "se1")->text(), "800");
  EXPECT_EQ(control<QTreeWidget>(calc(), "lv1")->topLevelItem(0)->text(1), "28.60");
  expect_calculated();

  // Escape closes the editor and leaves the run as it was; after a refusal of the typed
  // value the message's OK only closes it.
  double_click_first();
  open_offered(editor, offered);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  QTest::keyClicks(QApplication::focusWidget(), "20");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(control<QLineEdit>(calc(), "se1")->text(), "800");
  double_click_first();
  open_offered(editor, offered);
  mess.shown.clear();
  QTest::keyClicks(control<QLineEdit>(editor, "Edit1"), "abc");
  QTest::keyClick(control<QLineEdit>(editor, "Edit1"), Qt::Key_Return);
  ASSERT_EQ(mess.shown.size(), 1u);
  EXPECT_EQ(shown().line2.toStdString(), "SUGAR: 'abc' is not a valid floating point value");
  EXPECT_TRUE(shown().close_ok);  // its OK only closes it
  EXPECT_FALSE(shown().continue_ok);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(control<QLineEdit>(calc(), "se1")->text(), "800");

  // The litres anchor offers the base syrup of the 800 bottles (44.3307... x 0.8).
  calc().desc2AnchorClick("litres");
  open_offered(editor, offered);
  EXPECT_EQ(control<QLabel>(editor, "Label2")->text(), "Litres of product");
  EXPECT_EQ(control<QLineEdit>(editor, "Edit1")->text(), "35.46");
}

TEST_F(CalculatorWindow, TypeTableAndLowerCaseTypes) {
  choose_recipe("ELDERFLOWER INFUSION");
  EXPECT_EQ(control<QStackedWidget>(calc(), "pc1")->currentIndex(), 2);
  EXPECT_EQ(calc().calc_mode(), "infusion");
  choose_recipe("GINGER EXTRACT DASKO");  // "Einfusion": neither page nor mode change
  EXPECT_EQ(control<QStackedWidget>(calc(), "pc1")->currentIndex(), 2);
  EXPECT_EQ(calc().calc_mode(), "infusion");
  EXPECT_EQ(calc().state().lot_category, "extract");
  choose_recipe("RASPBERRY FRUIT INFUSION KURRO");
  EXPECT_EQ(control<QStackedWidget>(calc(), "pc1")->currentIndex(), 1);
  EXPECT_EQ(calc().calc_mode(), "fruit");
  choose_recipe("CITRUS BASE");  // "Finfusion"
  EXPECT_EQ(calc().calc_mode(), "fruit");
  // Selecting resets the run.
  EXPECT_EQ(control<QLineEdit>(calc(), "qty1")->text(), "0");
  EXPECT_EQ(control<QLineEdit>(calc(), "b_num")->text(), "");
  EXPECT_TRUE(control<QWidget>(calc(), "Panel5")->isVisible());
}

TEST_F(CalculatorWindow, FolderChoiceIgnoresTyping) {
  QTest::mouseClick(control<QLabel>(calc(), "folder_label"), Qt::LeftButton);
  QComboBox* box = control<QComboBox>(calc(), "ComboBox3");
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->currentText(), "standard");
  QTest::keyClicks(box, "d");
  EXPECT_EQ(box->currentText(), "standard");
  EXPECT_EQ(control<QLabel>(calc(), "folder_label")->text(), "standard");
  QSignalSpy loaded(&alone.recipes, &RecipeIndex::current_folder_filled);
  choose(box, "development");
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->count(), 2);
  EXPECT_EQ(calc().selected_recipe(), "BLACKCURRANT BLEND");
  ASSERT_EQ(loaded.count(), 1);
  EXPECT_EQ(loaded.at(0).at(0).toString(), "development");
}

TEST_F(CalculatorWindow, EnterMovesThroughTheRun) {
  choose_recipe("ORANGE SQUASH VARNO");
  calc().activateWindow();
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  QTest::keyClick(control<QLineEdit>(calc(), "se1"), Qt::Key_Return);
  EXPECT_TRUE(control<QComboBox>(calc(), "size1")->hasFocus());
  QTest::keyClick(control<QComboBox>(calc(), "size1"), Qt::Key_Return);
  EXPECT_TRUE(control<QLineEdit>(calc(), "b_num")->hasFocus());
  QTest::keyClick(control<QLineEdit>(calc(), "b_num"), Qt::Key_Return);  // proposes the lot
  EXPECT_EQ(control<QLineEdit>(calc(), "b_num")->text(), "001");
  EXPECT_TRUE(control<QComboBox>(calc(), "tanks1")->hasFocus());
  QTest::keyClick(control<QComboBox>(calc(), "tanks1"), Qt::Key_Return);
  EXPECT_TRUE(control<QPushButton>(calc(), "button1")->hasFocus());
  // Enter on the focused OK calculates, as a click does.
  QTest::keyClick(control<QPushButton>(calc(), "button1"), Qt::Key_Return);
  expect_calculated();
}

TEST_F(CalculatorWindow, HomeAndEndInTheRecipeListGoToTheFirstAndLastRecipe) {
  choose_folder("examples");
  const QStringList names = combo_items(control<QComboBox>(calc(), "recipe_list"));
  ASSERT_EQ(names.size(), 3);
  control<QComboBox>(calc(), "recipe_list")->showPopup();
  QAbstractItemView* view = control<QComboBox>(calc(), "recipe_list")->view();
  ASSERT_EVENTUALLY(view->isVisible());
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(view->currentIndex().row(), 2);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(view->currentIndex().row(), 0);
  QTest::keyClick(view, Qt::Key_End);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(calc().selected_recipe(), names.last());
  // The save date stands on one line beside the name.
  auto* table = qobject_cast<QTableView*>(view);
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->wordWrap());
  const QModelIndex date = view->model()->index(0, 1);
  EXPECT_GE(table->columnWidth(1), QFontMetrics(date.data(Qt::FontRole).value<QFont>())
                                       .horizontalAdvance(date.data().toString()));
}

TEST_F(CalculatorWindow, BrixCalculatorOverTheCalculator) {
  TDomke domke(mess, alone.regional);
  domke.open(&calc());
  ASSERT_TRUE(domke.isVisible());
  EXPECT_EQ(control<QLineEdit>(domke, "Edit1")->text(), "1");
  EXPECT_EQ(control<QLabel>(domke, "Label4")->text(), "1.0039");
  EXPECT_EQ(control<QLabel>(domke, "Label5")->text(), "10.04");
  // The start figure is selected: the Brix typed replaces it ("65", not "165").
  ASSERT_TRUE(QTest::qWaitForWindowActive(&domke));
  ASSERT_EVENTUALLY(control<QLineEdit>(domke, "Edit1")->hasFocus());
  QTest::keyClicks(QApplication::focusWidget(), "65");
  EXPECT_EQ(control<QLineEdit>(domke, "Edit1")->text(), "65");
  EXPECT_EQ(control<QLabel>(domke, "Label4")->text(), "1.3209");
  // Emptying the field refuses it beside the field and keeps the figures and the keyboard:
  // the next digit typed counts.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&domke));
  control<QLineEdit>(domke, "Edit1")->setFocus();
  control<QLineEdit>(domke, "Edit1")->selectAll();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(control<QLabel>(domke, "Label6")->text(), "Please provide correct BRIX value.");
  EXPECT_EQ(control<QLabel>(domke, "Label4")->text(), "1.3209");
  EXPECT_TRUE(mess.shown.empty());
  QTest::keyClicks(QApplication::focusWidget(), "12");
  EXPECT_EQ(control<QLineEdit>(domke, "Edit1")->text(), "12");
  EXPECT_EQ(control<QLabel>(domke, "Label6")->text(), "");
  EXPECT_EQ(control<QLabel>(domke, "Label4")->text(), "1.0484");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(domke.isVisible());
  // Opening again starts from 1.
  domke.open(&calc());
  EXPECT_EQ(control<QLineEdit>(domke, "Edit1")->text(), "1");
  EXPECT_EQ(control<QLabel>(domke, "Label4")->text(), "1.0039");
}

// A click that arrives while OK is busy waits for it: the handler never lets the event
// loop run inside itself.
TEST_F(CalculatorWindow, ClickDuringOkWaitsForItsTurn) {
  choose_recipe("ORANGE SQUASH VARNO");
  type_into(control<QLineEdit>(calc(), "se1"), "1000");
  QSignalSpy refills(control<QTreeWidget>(calc(), "lv1")->model(), &QAbstractItemModel::modelReset);
  EXPECT_EQ(
      runs_during_one_click(
          control<QPushButton>(calc(), "button1"), [&] { return int(refills.count()); }, true),
      1);
  expect_calculated();
  QCoreApplication::processEvents();
  EXPECT_EQ(refills.count(), 2);  // the second click, after the first
}

// The calculator inside the program: the dialog's answers reach the calculator's intents and
// the preview, and the menu and the folder choice reach their windows.
class CalculatorWiring : public CalculatorInTheProgram {
 protected:
  void calculate_orange() {
    choose(control<QComboBox>(calc(), "recipe_list"), "ORANGE SQUASH VARNO");
    type_into(control<QLineEdit>(calc(), "se1"), "1000");
    press_ok();
    ASSERT_TRUE(calc().calculated());
  }
};

TEST_F(CalculatorWiring, TheSavedLotsOkBuildsTheSheetsAndThePreviewClosesOnEscape) {
  calculate_orange();
  QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
  ASSERT_EQ(mess().action_code(), "LOT1");
  QTest::mouseClick(control<QPushButton>(mess(), "button4"), Qt::LeftButton);  // YES
  ASSERT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "Lot number below has been saved to database.");
  QTest::mouseClick(control<QPushButton>(mess(), "button2"), Qt::LeftButton);
  TPrint_preview& preview = h.seam().print_preview();
  EXPECT_TRUE(preview.isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(CalculatorWiring, AnOkBuildsNothingWhileTheRunIsNotWorkedOutOrWhenItOnlyCloses) {
  choose(control<QComboBox>(calc(), "recipe_list"), "ORANGE SQUASH VARNO");
  // A notice's continuing OK builds nothing while the run is not worked out.
  mess().show_message(MessageRequest::notice("x", "y", "z"));
  QTest::mouseClick(control<QPushButton>(mess(), "button2"), Qt::LeftButton);
  EXPECT_FALSE(h.seam().print_preview().isVisible());
  // A missing input's OK only closes.
  type_into(control<QLineEdit>(calc(), "se1"), "");
  press_ok();
  ASSERT_TRUE(control<QPushButton>(mess(), "button6")->isVisible());
  QTest::mouseClick(control<QPushButton>(mess(), "button6"), Qt::LeftButton);
  EXPECT_FALSE(mess().isVisible());
  EXPECT_FALSE(h.seam().print_preview().isVisible());
}

// NO to the lot question builds the sheets, the dialog's busy bar showing meanwhile; a
// click queued meanwhile waits for its turn.
TEST_F(CalculatorWiring, ClickDuringTheSheetBuildWaitsForItsTurn) {
  calculate_orange();
  QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
  ASSERT_EQ(mess().action_code(), "LOT1");
  QSignalSpy built(&calc(), &TCalculator::sheets_built);
  EXPECT_EQ(runs_during_one_click(control<QPushButton>(mess(), "button5"),
                                  [&] { return int(built.count()); }),
            1);
  EXPECT_FALSE(control<QProgressBar>(mess(), "pb1")->isVisible());
  EXPECT_TRUE(h.seam().print_preview().isVisible());
}

TEST_F(CalculatorWiring, TheMenuOpensTheBrixCalculatorAndTheRecipesWindowFollowsTheFolder) {
  calc().menu_action(MenuAction::BrixCalculator)->trigger();
  EXPECT_TRUE(h.seam().domke().isVisible());
  h.seam().domke().hide();
  QTest::mouseClick(control<QLabel>(calc(), "folder_label"), Qt::LeftButton);
  choose(control<QComboBox>(calc(), "ComboBox3"), "development");
  EXPECT_EQ(control<QComboBox>(h.seam().recipes(), "folder1")->currentText(), "development");
  EXPECT_EQ(control<QLabel>(h.seam().recipes(), "Label3")->text(), "development");
}

}  // namespace
