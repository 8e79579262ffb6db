#include "calculator_window_fixture.h"
#include "window_controls.h"

namespace {

// The calculator over the demo data; a run is what OK worked out, whatever is typed later.
class CalculatedRunWindow : public CalculatorWindowFixture {
 protected:
  void save_lot_through_the_preview_question() {
    QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
    ASSERT_EQ(mess().action_code(), "LOT1");
    QTest::mouseClick(control<QPushButton>(mess(), "button4"), Qt::LeftButton);
  }
  bool refuses_until_ok() {
    control<QAction>(calc(), "Printchecklist1")->trigger();
    const bool checklist =
        control<QLabel>(mess(), "Label1")->text() == "There is no calculated run yet.";
    control<QLabel>(mess(), "Label1")->clear();
    control<QAction>(calc(), "ExporttoMSExcel1")->trigger();
    const bool exported =
        control<QLabel>(mess(), "Label1")->text() == "There is no calculated run yet.";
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
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(), "Next lot number should be:");
  EXPECT_FALSE(calc().calculated());

  // 5000 calculated is 5000 saved, beside the litres of 5000.
  control<QLineEdit>(calc(), "b_num")->clear();
  press_ok();
  ASSERT_TRUE(calc().calculated());
  save_lot_through_the_preview_question();
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "Lot number below has been saved to database.");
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
  h.app->reference_data().reset(NameList::folders, {"standard", "other"});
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

}  // namespace
