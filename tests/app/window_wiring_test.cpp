#include <gtest/gtest.h>

#include <QTest>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "window_controls.h"

// The application's part between windows, each built alone in its own folder's tests: the
// menu opens them at the user's level, one window's request opens another, the dialog's
// YES reaches the operation of its question, and a window follows another's save.

namespace {

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

void retype(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

// A small plant: three ingredients, three tanks and sizes, a water type, an infusion
// ingredient and a trial recipe that uses HIBISCUS.
class MasterDataWiring : public ::testing::Test {
 protected:
  void start(const QString& level) {
    Connection& c = db.connection();
    add_user(c, "john.smith", level, "NOT");
    for (const char* n : {"SUGAR", "WATER", "GINGER", "HIBISCUS"})
      c.execute(
          "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
          "VALUES (:N, '', '0', '', '', 'NOTE')",
          {{"N", n}});
    for (const char* t : {"BETA", "IBC", "PILOT"})
      c.execute("INSERT INTO mixing_tanks (name, capacity) VALUES (:N, '1000')", {{"N", t}});
    c.execute("INSERT INTO bottle_sizes (name) VALUES ('250'), ('330'), ('500')");
    c.execute("INSERT INTO water_types (name) VALUES ('SOFT')");
    c.execute("INSERT INTO hot_infusion (name) VALUES ('GINGER')");
    RecipeRecord tea =
        example_recipe("HIBISCUS TEA", "EInfusion", "infusion", "60", "11", {{"WATER", "100"}});
    tea.folder = "teas";
    tea.status = "TRIAL";
    tea.infusion3 = "HIBISCUS";
    insert_recipe(c, tea);
    h.start();
    ASSERT_TRUE(h.app->startup_done());
  }
  TCalculator& calc() { return *h.app->calculator; }
  TMess& mess() { return *h.app->mess; }
  TIngredients& list() { return *h.app->ingredients; }
  TIngredient_editor& editor() { return *h.app->ingredient_editor; }
  void yes() { click(control<QPushButton>(mess(), "button4")); }
  void select(QAbstractItemView* view, const QString& name) {
    QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString() == name) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(m->index(r, 0)).center());
        return;
      }
    FAIL() << "no row " << name.toStdString();
  }
  int rows_named(const QString& name) {
    return db.connection()
        .select("SELECT * FROM ingredients WHERE name = :N", {{"N", name}})
        .size();
  }

  TestDatabase db;
  AppHarness h{db};
};

TEST_F(MasterDataWiring, TheIngredientWindowsAnswerTheMenuTheListAndTheDialog) {
  start("admin");
  calc().menu_action(MenuAction::AddIngredient)->trigger();
  EXPECT_TRUE(editor().isVisible());
  EXPECT_FALSE(list().isVisible());
  editor().hide();

  calc().menu_action(MenuAction::Ingredients)->trigger();
  ASSERT_TRUE(list().isVisible());
  for (const char* b : {"button1", "button2", "button3", "button4"})
    EXPECT_TRUE(control<QPushButton>(list(), b)->isEnabled()) << b;
  // "Edit selected" opens the editor on the row; YES to the change saves it and closes it.
  select(control<QTableView>(list(), "grid1"), "SUGAR");
  click(control<QPushButton>(list(), "button2"));
  ASSERT_TRUE(editor().isVisible());
  EXPECT_EQ(control<QLineEdit>(editor(), "i_name")->text(), "SUGAR");
  retype(control<QLineEdit>(editor(), "i_comment"), "keep dry");
  click(control<QPushButton>(editor(), "button3"));
  ASSERT_EQ(mess().action_code(), "INGREDIENT1");
  yes();
  EXPECT_FALSE(editor().isVisible());
  EXPECT_EQ(
      db.connection().select("SELECT info3 FROM ingredients WHERE name = 'SUGAR'").value(0, 0),
      "KEEP DRY");

  // YES to a rename renames and closes the editor; a rename that fails keeps it open.
  click(control<QPushButton>(list(), "button2"));
  retype(control<QLineEdit>(editor(), "i_name"), "CANE SUGAR");
  click(control<QPushButton>(editor(), "button3"));
  ASSERT_EQ(mess().action_code(), "INGREDIENT2");
  yes();
  EXPECT_FALSE(editor().isVisible());
  EXPECT_EQ(rows_named("CANE SUGAR"), 1);
  db.connection().execute(
      "CREATE TRIGGER fault BEFORE UPDATE ON recipes FOR EACH ROW "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recipes refused'");
  select(control<QTableView>(list(), "grid1"), "WATER");
  click(control<QPushButton>(list(), "button2"));
  retype(control<QLineEdit>(editor(), "i_name"), "SOFT WATER");
  click(control<QPushButton>(editor(), "button3"));
  ASSERT_EQ(mess().action_code(), "INGREDIENT2");
  yes();
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(), "Ops! Something went wrong:");
  EXPECT_TRUE(editor().isVisible());
  EXPECT_EQ(rows_named("WATER"), 1);
  click(control<QPushButton>(mess(), "button2"));
  editor().hide();

  // YES to the delete question deletes.
  select(control<QTableView>(list(), "grid1"), "GINGER");
  click(control<QPushButton>(list(), "button3"));
  ASSERT_EQ(mess().action_code(), "INGREDIENTD");
  yes();
  EXPECT_EQ(rows_named("GINGER"), 0);
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "3");

  // A found recipe opens in the recipe editor over the list.
  select(control<QTableView>(list(), "grid1"), "HIBISCUS");
  click(control<QPushButton>(list(), "button4"));
  auto* found = control<QTreeWidget>(list(), "lv1");
  ASSERT_EQ(found->topLevelItemCount(), 1);
  QTRY_VERIFY(found->visualItemRect(found->topLevelItem(0)).isValid());
  const QPoint at = found->visualItemRect(found->topLevelItem(0)).center();
  QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(found->viewport(), Qt::LeftButton, {}, at);
  TRecipe_editor& re = *h.app->recipe_editor;
  ASSERT_TRUE(re.isVisible());
  EXPECT_EQ(re.geometry().topLeft(), list().geometry().topLeft());
  EXPECT_EQ(control<QLineEdit>(re, "recipe_name")->text(), "HIBISCUS TEA");
}

TEST_F(MasterDataWiring, TechnicalUsersGetTheIngredientListToSearchOnly) {
  start("qa");
  calc().menu_action(MenuAction::Ingredients)->trigger();
  ASSERT_TRUE(list().isVisible());
  for (const char* b : {"button1", "button2", "button3", "button4"})
    EXPECT_FALSE(control<QPushButton>(list(), b)->isEnabled()) << b;
}

TEST_F(MasterDataWiring, TheCalculatorFollowsTheSmallListsAndARestartReadsThem) {
  start("admin");
  QComboBox* tanks1 = control<QComboBox>(calc(), "tanks1");
  tanks1->setCurrentIndex(tanks1->findText("IBC"));
  TTanks& tanks = *h.app->tanks;
  calc().menu_action(MenuAction::MixingTanks)->trigger();
  ASSERT_TRUE(tanks.isVisible());
  select(control<QTableWidget>(tanks, "grid1"), "BETA");
  click(control<QPushButton>(tanks, "delete_button"));
  ASSERT_EQ(mess().action_code(), "TANK1");
  yes();
  EXPECT_EQ(combo_items(tanks1), (QStringList{"IBC", "PILOT"}));
  // The calculator keeps its chosen tank while the list changes around it.
  click(control<QPushButton>(tanks, "add_button"));
  QTest::keyClicks(control<QLineEdit>(tanks, "Edit1"), "ALPHA");
  click(control<QPushButton>(tanks, "save_button"));
  EXPECT_EQ(combo_items(tanks1), (QStringList{"ALPHA", "IBC", "PILOT"}));
  EXPECT_EQ(tanks1->currentText(), "IBC");

  TBottles& sizes = *h.app->bottles;
  calc().menu_action(MenuAction::BottleSizes)->trigger();
  select(control<QTableWidget>(sizes, "grid1"), "330");
  click(control<QPushButton>(sizes, "delete_button"));
  ASSERT_EQ(mess().action_code(), "SIZE1");
  yes();
  EXPECT_EQ(combo_items(control<QComboBox>(calc(), "size1")), (QStringList{"250", "500"}));

  TInfusions& infusions = *h.app->infusions;
  calc().menu_action(MenuAction::InfusionIngredients)->trigger();
  click(control<QPushButton>(infusions, "add_button"));
  QTest::keyClicks(control<QComboBox>(infusions, "ComboBox1"), "hibiscus");
  click(control<QPushButton>(infusions, "save_button"));
  select(control<QTableWidget>(infusions, "grid1"), "GINGER");
  click(control<QPushButton>(infusions, "delete_button"));
  ASSERT_EQ(mess().action_code(), "INGR1");
  yes();
  EXPECT_EQ(infusions.names(), QStringList{"HIBISCUS"});

  TWater_types& water = *h.app->water_types;
  calc().menu_action(MenuAction::WaterTypes)->trigger();
  click(control<QPushButton>(water, "add_button"));
  QTest::keyClicks(control<QLineEdit>(water, "Edit1"), "hard");
  click(control<QPushButton>(water, "save_button"));
  select(control<QTableWidget>(water, "grid1"), "SOFT");
  click(control<QPushButton>(water, "delete_button"));
  ASSERT_EQ(mess().action_code(), "WATE1");
  yes();
  EXPECT_EQ(water.names(), QStringList{"HARD"});

  AppHarness next{db};
  next.start();
  ASSERT_TRUE(next.app->startup_done());
  EXPECT_EQ(combo_items(control<QComboBox>(*next.app->recipe_editor, "ing_list")),
            QStringList{"HIBISCUS"});
  EXPECT_EQ(combo_items(control<QComboBox>(*next.app->recipe_editor, "wat_type")),
            QStringList{"HARD"});
  EXPECT_EQ(next.app->water_types->names(), QStringList{"HARD"});
  EXPECT_EQ(combo_items(control<QComboBox>(*next.app->calculator, "tanks1")),
            (QStringList{"ALPHA", "IBC", "PILOT"}));
}

}  // namespace
