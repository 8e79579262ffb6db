#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "app/TMess.h"
#include "calculator/TCalculator.h"
#include "calculator_window_fixture.h"
#include "window_controls.h"
#include "window_input.h"

namespace {

QString name_of(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}
QString description_of(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

// What a screen reader reads from the calculator, and from the shared dialog showing the
// calculator's message.
class AccessibleResults : public CalculatorWindowFixture {
 protected:
  void seed(Connection& c) override {
    RecipeRecord mint = example_recipe("MINT SYRUP", "Bottling", "syrup", "60", "10",
                                       {{"SUGAR", "62.5"}, {"WATER", "37.5"}});
    mint.folder = "standard";
    mint.hot_inf = "1";
    mint.hot_inf_water_perc = "10";
    mint.hot_inf_ingr_perc = "5";
    mint.hot_inf_ingr = "<b>MINT</b> <img src=\"/dev/zero\">";
    mint.info = "<font color=\"#ffffff\">keep cold</font>";
    insert_recipe(c, mint);
  }
};

TEST_F(AccessibleResults, ResultLabelsExposeTheirTextAndStoredMarkupReadsLiterally) {
  choose(control<QComboBox>(calc(), "recipe_list"), "MINT SYRUP");
  QTest::mouseClick(control<QLineEdit>(calc(), "se1"), Qt::LeftButton);
  QTest::keyClicks(control<QLineEdit>(calc(), "se1"), "1000");
  QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton);
  ASSERT_TRUE(calc().calculated());

  EXPECT_TRUE(name_of(control<QLabel>(calc(), "desc2")).startsWith("Recipe calculated on "));
  EXPECT_TRUE(
      name_of(control<QLabel>(calc(), "desc2")).contains("enough to fill 1000 bottles/cans"))
      << name_of(control<QLabel>(calc(), "desc2")).toStdString();
  EXPECT_EQ(description_of(control<QLabel>(calc(), "desc2")), "Calculation summary");
  EXPECT_TRUE(name_of(control<QLabel>(calc(), "label_inf"))
                  .contains("kg of <b>MINT</b> <img src=\"/dev/zero\"> to be used for WHOLE BATCH"))
      << name_of(control<QLabel>(calc(), "label_inf")).toStdString();
  EXPECT_EQ(description_of(control<QLabel>(calc(), "label_inf")), "Infusion");
  EXPECT_EQ(control<QLabel>(calc(), "Label14")->textFormat(), Qt::PlainText);
  EXPECT_EQ(name_of(control<QLabel>(calc(), "Label14")),
            "<font color=\"#ffffff\">keep cold</font>");
}

TEST_F(AccessibleResults, DialogLinesFolderLabelAndDropDownsAreReadByWhatTheyShow) {
  QTest::mouseClick(control<QLineEdit>(calc(), "se1"), Qt::LeftButton);
  QTest::keyClicks(control<QLineEdit>(calc(), "se1"), "1000");
  QTest::mouseClick(control<QLineEdit>(calc(), "b_num"), Qt::LeftButton);
  QTest::keyClicks(control<QLineEdit>(calc(), "b_num"), "55");
  QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton);
  ASSERT_EQ(shown().line1, "Next lot number should be:");
  TMess m;  // the shared dialog, showing it
  m.show_message(shown());
  ASSERT_EQ(control<QLabel>(m, "Label1")->text(), "Next lot number should be:");
  const std::pair<QLabel*, const char*> lines[] = {{control<QLabel>(m, "Label1"), "Message"},
                                                   {control<QLabel>(m, "Label2"), "Subject"},
                                                   {control<QLabel>(m, "Label3"), "Closing line"}};
  for (const auto& [line, role] : lines) {
    EXPECT_EQ(name_of(line), line->text());
    EXPECT_EQ(description_of(line), role);
  }

  EXPECT_EQ(name_of(control<QLabel>(calc(), "folder_label")), "Folder: standard");
  // On this platform a drop-down's name is its value; its label is the labelled-by
  // relation a screen reader reads with it.
  const std::pair<QWidget*, const char*> labelled[] = {
      {control<QComboBox>(calc(), "tanks1"), "Mixing tank:"},
      {control<QComboBox>(calc(), "size1"), "Size:"},
      {control<QComboBox>(calc(), "recipe_list"), "Select recipe:"},
      {control<QSpinBox>(calc(), "mixes1"), "No of mixes:"}};
  for (const auto& [field, label] : labelled) {
    const auto relations =
        QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    ASSERT_FALSE(relations.isEmpty()) << label;
    EXPECT_EQ(relations.first().first->text(QAccessible::Name), label);
  }
}

TEST_F(AccessibleResults, TheFolderChooserIsLaidOverTheLabelWithoutMovingTheBar) {
  calc().resize(1400, 900);
  QCoreApplication::processEvents();
  const QRect recipes = control<QComboBox>(calc(), "recipe_list")->geometry();
  const QRect label = control<QLabel>(calc(), "folder_label")->geometry();
  QTest::mouseClick(control<QLabel>(calc(), "folder_label"), Qt::LeftButton);
  ASSERT_TRUE(control<QComboBox>(calc(), "ComboBox3")->isVisible());
  QCoreApplication::processEvents();
  EXPECT_EQ(control<QComboBox>(calc(), "ComboBox3")->geometry(), label);
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->geometry(), recipes);
  EXPECT_EQ(control<QLabel>(calc(), "folder_label")->geometry(), label);
}

}  // namespace
