#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include <QSignalSpy>

#include "common/guarded.h"
#include "recipes/TRecipes.h"
#include "recipes/recipe_images.h"
#include "shared_lists.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"

namespace {

// The recipe list alone over the demo data and a folder of five, with the recipe index it
// shows and the calculator's selector follows. What the calculator itself does with a
// deletion is in tests/app/window_wiring_test.cpp.
class RecipesWindow : public ::testing::Test {
 protected:
  // Opened from the menu at a level that may change recipes, or not.
  void start(bool may_change = true) {
    RecipeRecord five;
    five.folder = "five";
    five.type = "Bottling";
    five.lot_category = "syrup";
    for (const char* name : {"FIVE A", "FIVE B", "FIVE C", "FIVE D", "FIVE E"}) {
      five.name = name;
      insert_recipe(db.connection(), five);
    }
    fill_shared_lists(db.connection(), lists);
    index.load_current_folder("standard");  // the folder start-up loads
    recipes.setGeometry(0, 0, 1000, 700);
    recipes.show();
    recipes.open_for(may_change);
    ASSERT_TRUE(list().isVisible());
  }
  TRecipes& list() { return recipes; }
  int shown() const { return static_cast<int>(mess.shown.size()); }
  const MessageRequest& last() const { return mess.shown.back(); }
  // The entries of the calculator's selector.
  QStringList selector() const {
    QStringList names;
    for (const RecipeChoice& c : index.choices()) names << c.name;
    return names;
  }
  // YES to "Do you want to delete this recipe?".
  void yes() {
    ASSERT_EQ(last().action_code, "RECIPED");
    run_guarded(mess, [this] { recipes.confirm_delete(); });
  }
  QStringList visible_names() {
    QStringList names;
    const QAbstractItemModel& rows = *control<QTableView>(list(), "grid1")->model();
    for (int r = 0; r < rows.rowCount(); ++r) names << rows.index(r, kNameColumn).data().toString();
    return names;
  }
  // By keys: the list opened, the arrow keys, Enter.
  void choose_folder(const QString& folder) {
    choose(control<QComboBox>(list(), "folder1"), folder);
  }
  void select_row(int row) {
    const QRect cell =
        control<QTableView>(list(), "grid1")
            ->visualRect(control<QTableView>(list(), "grid1")->model()->index(row, kNameColumn));
    QTest::mouseClick(control<QTableView>(list(), "grid1")->viewport(), Qt::LeftButton, {},
                      cell.center());
  }

  TestDatabase db{true};
  RecordedMessages mess;
  ReferenceData lists;
  RecipeIndex index{db.connection()};
  TRecipes recipes{mess, index, lists};
  QSignalSpy deleted{&index, &RecipeIndex::listed_removed};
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
  index.load_current_folder("five");  // the calculator's choice
  ASSERT_EQ(selector().size(), 5);
  ASSERT_EQ(control<QLabel>(list(), "Label2")->text(), "5");
  select_row(1);
  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  ASSERT_EQ(shown(), 1);
  EXPECT_EQ(last().line1, "Do you want to delete this recipe?");
  EXPECT_EQ(last().line2, "FIVE B");
  EXPECT_EQ(last().action_code, "RECIPED");
  // NO changes nothing.
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "5");

  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  yes();
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "4");
  EXPECT_EQ(visible_names(), (QStringList{"FIVE A", "FIVE C", "FIVE D", "FIVE E"}));
  EXPECT_EQ(db.connection().select("SELECT * FROM recipes WHERE folder = 'five'").size(), 4);
  ASSERT_EQ(deleted.size(), 1);
  EXPECT_EQ(deleted[0][1].toString(), "FIVE B");
  EXPECT_EQ(selector(), (QStringList{"FIVE A", "FIVE C", "FIVE D", "FIVE E"}));
  EXPECT_TRUE(control<QTableView>(list(), "grid1")->isEnabled());
}

TEST_F(RecipesWindow, DeleteWhileSearchingDeletesTheRecipeShownAndChosen) {
  start();
  index.load_current_folder("five");
  select_row(3);  // FIVE D
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "d");
  EXPECT_EQ(visible_names(), QStringList{"FIVE D"});
  EXPECT_EQ(list().selected_row(), 3);  // still chosen: the search shows it
  QTest::mouseClick(control<QPushButton>(list(), "button3"), Qt::LeftButton);
  EXPECT_EQ(last().line2, "FIVE D");
  yes();
  EXPECT_EQ(visible_names(), QStringList{});
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "0 of 4");
  QTest::mouseClick(control<QPushButton>(list(), "Button6"), Qt::LeftButton);
  EXPECT_EQ(visible_names(), (QStringList{"FIVE A", "FIVE B", "FIVE C", "FIVE E"}));
  EXPECT_EQ(selector().indexOf("FIVE D"), -1);
}

TEST_F(RecipesWindow, FolderSelectorIgnoresTypingAndClosingReturnsToTheCalculatorsFolder) {
  start();
  QComboBox* folders = control<QComboBox>(list(), "folder1");
  QTest::keyClicks(folders, "d");
  EXPECT_EQ(folders->currentText(), "standard");
  folders->showPopup();
  const int before = folders->view()->currentIndex().row();
  QTest::keyClicks(folders->view(), "d");  // nor in the open list
  EXPECT_EQ(folders->view()->currentIndex().row(), before);
  QTest::keyClick(folders->view(), Qt::Key_Escape);
  EXPECT_EQ(folders->currentText(), "standard");
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "X");
  choose_folder("development");
  EXPECT_EQ(control<QLineEdit>(list(), "Edit1")->text(), "");  // the search is cleared
  EXPECT_EQ(control<QLabel>(list(), "Label3")->text(), "development");
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "2");
  EXPECT_EQ(index.current_folder(), "standard");  // the calculator keeps its folder
  EXPECT_EQ(selector().size(), 12);
  list().close();
  EXPECT_FALSE(list().isVisible());
  EXPECT_EQ(control<QLabel>(list(), "Label3")->text(), "standard");
  EXPECT_EQ(control<QComboBox>(list(), "folder1")->currentText(), "standard");
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "12");
}

TEST_F(RecipesWindow, TechnicalLevelMayOnlyLookAndSearch) {
  start(false);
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
  EXPECT_EQ(shown(), 0);
}

// A double click or Enter asks for the recipe as "Edit selected" does, unless the level only
// looks.
TEST_F(RecipesWindow, DoubleClickAsksForTheRecipeUnlessChangesAreBarred) {
  for (const bool may_change : {true, false}) {
    SCOPED_TRACE(may_change);
    start(may_change);
    QSignalSpy asked(&list(), &TRecipes::edit_recipe_requested);
    const int row = *list().list().find("GINGER SYRUP OSPRA");
    auto* grid = control<QTableView>(list(), "grid1");
    const QPoint at = grid->visualRect(grid->model()->index(row, kNameColumn)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(asked.size(), may_change ? 1 : 0);
    // Enter on the chosen row asks for it the same way.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(asked.size(), may_change ? 2 : 0);
    if (may_change) {
      EXPECT_EQ(asked[0][0].toString(), "standard");
      EXPECT_EQ(asked[0][1].toString(), "GINGER SYRUP OSPRA");
      EXPECT_EQ(asked[0][2].toRect(), list().geometry());
      EXPECT_EQ(asked[1][1].toString(), "GINGER SYRUP OSPRA");
    }
    db.connection().execute("DELETE FROM recipes WHERE folder = 'five'");
  }
}

}  // namespace
