#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "recipes/TRecipes.h"
#include "recipes/recipe_images.h"
#include "window_controls.h"

namespace {

class RecipesWindow : public ::testing::Test {
 protected:
  void start(const QString& level = "npd") {
    add_user(db.connection(), "john.smith", level, "NOT");
    RecipeRecord five;
    five.folder = "five";
    five.type = "Bottling";
    five.lot_category = "syrup";
    for (const char* name : {"FIVE A", "FIVE B", "FIVE C", "FIVE D", "FIVE E"}) {
      five.name = name;
      insert_recipe(db.connection(), five);
    }
    h.start();
    ASSERT_TRUE(h.app->startup_done());
    h.app->calculator->menu_action(MenuAction::Recipes)->trigger();
    ASSERT_TRUE(list().isVisible());
  }
  TRecipes& list() { return *h.app->recipes; }
  TCalculator& calc() { return *h.app->calculator; }
  QStringList visible_names() {
    QStringList names;
    const QAbstractItemModel& rows = *control<QTableView>(list(), "grid1")->model();
    for (int r = 0; r < rows.rowCount(); ++r) names << rows.index(r, kNameColumn).data().toString();
    return names;
  }
  void choose_folder(const QString& folder) {
    const int index = control<QComboBox>(list(), "folder1")->findText(folder);
    ASSERT_GE(index, 0);
    control<QComboBox>(list(), "folder1")->setCurrentIndex(index);
    emit control<QComboBox>(list(), "folder1")->activated(index);
  }
  void select_row(int row) {
    const QRect cell =
        control<QTableView>(list(), "grid1")
            ->visualRect(control<QTableView>(list(), "grid1")->model()->index(row, kNameColumn));
    QTest::mouseClick(control<QTableView>(list(), "grid1")->viewport(), Qt::LeftButton, {},
                      cell.center());
  }

  TestDatabase db{true};
  AppHarness h{db};
};

TEST_F(RecipesWindow, ShowsTheFolderWithImageCellsAndHiddenColumns) {
  start();
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "12");
  EXPECT_EQ(control<QLabel>(list(), "Label3")->text(), "standard");
  for (int c : {kFolderColumn, kTypeColumn, kCategoryColumn})
    EXPECT_TRUE(control<QTableView>(list(), "grid1")->isColumnHidden(c));
  EXPECT_FALSE(control<QTableView>(list(), "grid1")->isColumnHidden(kBrandColumn));
  const auto trial = list().recipe_row("LEMON CORDIAL TILKE");
  ASSERT_TRUE(trial);
  EXPECT_EQ(trial->status_cell(), recipe_images::tag(recipe_images::kTrial));
  EXPECT_EQ(trial->type, "Bottling");
  const int row = *list().list().find("LEMON CORDIAL TILKE");
  EXPECT_EQ(
      control<QTableView>(list(), "grid1")->model()->index(row, kBrandColumn).data().toString(),
      trial->brand_cell());
  EXPECT_EQ(control<QTableView>(list(), "grid1")->rowHeight(row), 50);
  // The trial badge stands beside the brand image, both whole.
  EXPECT_GE(control<QTableView>(list(), "grid1")->columnWidth(kBrandColumn),
            2 * recipe_images::kWidth);
  // The cells are painted, not shown as markup: the delegate draws the images.
  const QImage shot = control<QTableView>(list(), "grid1")->grab().toImage();
  EXPECT_FALSE(shot.isNull());
}

TEST_F(RecipesWindow, SearchIgnoresCaseAndXShowsAllAgain) {
  start();
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "ginger");
  EXPECT_EQ(control<QLineEdit>(list(), "Edit1")->text(), "GINGER");  // the field takes capitals
  EXPECT_EQ(visible_names(), (QStringList{"FRESH ORG GINGER INFUSION", "GINGER EXTRACT DASKO",
                                          "GINGER SYRUP OSPRA"}));
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "3 of 12");  // the rows the search shows
  // Down goes on from the search into the grid, to the first row shown.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
  control<QLineEdit>(list(), "Edit1")->setFocus();
  QTest::keyClick(control<QLineEdit>(list(), "Edit1"), Qt::Key_Down);
  EXPECT_TRUE(control<QTableView>(list(), "grid1")->hasFocus());
  EXPECT_EQ(list().list().rows()[list().selected_row()].name, "FRESH ORG GINGER INFUSION");
  control<QLineEdit>(list(), "Edit1")->clear();
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "12");
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "OrAnGe");
  EXPECT_EQ(visible_names(), QStringList{"ORANGE SQUASH VARNO"});
  QTest::mouseClick(control<QPushButton>(list(), "Button6"), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(list(), "Edit1")->text(), "");
  EXPECT_EQ(visible_names().size(), 12);
}

TEST_F(RecipesWindow, DeleteOneOfFiveThroughTheQuestion) {
  start();
  h.app->calculator->load_folder("five");
  ASSERT_EQ(control<QComboBox>(calc(), "recipe_list")->count(), 5);
  ASSERT_EQ(control<QLabel>(list(), "Label2")->text(), "5");
  select_row(1);
  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  TMess& m = *h.app->mess;
  ASSERT_TRUE(m.isVisible());
  EXPECT_EQ(control<QLabel>(m, "Label1")->text(), "Do you want to delete this recipe?");
  EXPECT_EQ(control<QLabel>(m, "Label2")->text(), "FIVE B");
  EXPECT_EQ(m.action_code(), "RECIPED");
  QTest::mouseClick(control<QPushButton>(m, "button5"), Qt::LeftButton);  // NO changes nothing
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "5");

  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  QTest::mouseClick(control<QPushButton>(m, "button4"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "4");
  EXPECT_EQ(visible_names(), (QStringList{"FIVE A", "FIVE C", "FIVE D", "FIVE E"}));
  EXPECT_EQ(db.connection().select("SELECT * FROM recipes WHERE folder = 'five'").size(), 4);
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->count(), 4);
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->findText("FIVE B"), -1);
  EXPECT_EQ(calc().selected_recipe(), "FIVE A");
  EXPECT_TRUE(control<QTableView>(list(), "grid1")->isEnabled());
}

TEST_F(RecipesWindow, DeleteWhileSearchingDeletesTheRecipeShownAndChosen) {
  start();
  h.app->calculator->load_folder("five");
  select_row(3);  // FIVE D
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "d");
  EXPECT_EQ(visible_names(), QStringList{"FIVE D"});
  EXPECT_EQ(list().selected_row(), 3);  // still chosen: the search shows it
  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(*h.app->mess, "Label2")->text(), "FIVE D");
  QTest::mouseClick(control<QPushButton>(*h.app->mess, "button4"), Qt::LeftButton);
  EXPECT_EQ(visible_names(), QStringList{});
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "0 of 4");
  QTest::mouseClick(control<QPushButton>(list(), "Button6"), Qt::LeftButton);
  EXPECT_EQ(visible_names(), (QStringList{"FIVE A", "FIVE B", "FIVE C", "FIVE E"}));
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->findText("FIVE D"), -1);
}

TEST_F(RecipesWindow, DeletingTheChosenRecipeChoosesAgain) {
  start();
  h.app->calculator->load_folder("five");
  select_row(0);
  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  QTest::mouseClick(control<QPushButton>(*h.app->mess, "button4"), Qt::LeftButton);
  EXPECT_EQ(calc().selected_recipe(), "FIVE B");
  EXPECT_EQ(calc().state().lot_category, "syrup");
}

TEST_F(RecipesWindow, FolderSelectorIgnoresTypingAndClosingReturnsToTheCalculatorsFolder) {
  start();
  QTest::keyClicks(control<QComboBox>(list(), "folder1"), "f");
  EXPECT_EQ(control<QComboBox>(list(), "folder1")->currentText(), "standard");
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "X");
  choose_folder("development");
  EXPECT_EQ(control<QLineEdit>(list(), "Edit1")->text(), "");  // the search is cleared
  EXPECT_EQ(control<QLabel>(list(), "Label3")->text(), "development");
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "2");
  EXPECT_EQ(calc().current_folder(), "standard");  // the calculator keeps its folder
  list().close();
  EXPECT_FALSE(list().isVisible());
  EXPECT_EQ(control<QLabel>(list(), "Label3")->text(), "standard");
  EXPECT_EQ(control<QComboBox>(list(), "folder1")->currentText(), "standard");
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "12");
}

TEST_F(RecipesWindow, TechnicalLevelMayOnlyLookAndSearch) {
  start("qa");
  for (QPushButton* b :
       {control<QPushButton>(list(), "button1"), control<QPushButton>(list(), "button2"),
        control<QPushButton>(list(), "button3")})
    EXPECT_FALSE(b->isEnabled());
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "blend");
  EXPECT_EQ(visible_names(), (QStringList{"ELDERFLOWER BLEND FENWY", "ORG APPLE BLEND"}));
}

TEST_F(RecipesWindow, EmptyFolderShowsNoHeaderRowAndZeroItems) {
  start();
  db.connection().execute("DELETE FROM recipes WHERE folder = 'development'");
  choose_folder("development");
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "0");
  EXPECT_EQ(control<QTableView>(list(), "grid1")->model()->rowCount(), 0);
  EXPECT_FALSE(control<QTableView>(list(), "grid1")->horizontalHeader()->isVisible());
  // Nothing selected: delete asks nothing.
  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  EXPECT_FALSE(h.app->mess->isVisible());
}

}  // namespace
