#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "window_controls.h"

namespace {

class SimpleLists : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection& c = db.connection();
    add_user(c, "john.smith", "admin", "NOT");
    for (const char* t : {"BETA", "DELTA", "GAMMA", "IBC", "PILOT"})
      c.execute("INSERT INTO mixing_tanks (name, capacity) VALUES (:N, '1000')", {{"N", t}});
    c.execute("INSERT INTO bottle_sizes (name) VALUES ('250'), ('330'), ('500')");
    c.execute("INSERT INTO water_types (name) VALUES ('SOFT')");
    c.execute("INSERT INTO hot_infusion (name) VALUES ('GINGER')");
    for (const char* i : {"GINGER", "HIBISCUS", "MINT"})
      c.execute(
          "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
          "VALUES (:N, '', '0', '', '', '')",
          {{"N", i}});
  }
  void start(AppHarness& harness) {
    harness.start();
    ASSERT_TRUE(harness.app->startup_done());
  }
  TCalculator& calc() { return *h.app->calculator; }
  TMess& mess() { return *h.app->mess; }
  void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  void select_row(SimpleListWindow& w, const QString& name) {
    for (int r = 0; r < control<QTableWidget>(w, "grid1")->rowCount(); ++r)
      if (control<QTableWidget>(w, "grid1")->item(r, 0)->text() == name) {
        QTest::mouseClick(control<QTableWidget>(w, "grid1")->viewport(), Qt::LeftButton, {},
                          control<QTableWidget>(w, "grid1")
                              ->visualItemRect(control<QTableWidget>(w, "grid1")->item(r, 0))
                              .center());
        return;
      }
    FAIL() << "no row " << name.toStdString();
  }
  QStringList table(const QString& statement) { return first_column(db.connection(), statement); }

  TestDatabase db;
  AppHarness h{db};
};

TEST_F(SimpleLists, TanksDeleteAddAndRefuseWithTheCalculatorInStep) {
  start(h);
  calc().menu_action(MenuAction::MixingTanks)->trigger();
  TTanks& tanks = *h.app->tanks;
  ASSERT_TRUE(tanks.isVisible());
  EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "5");

  click(control<QPushButton>(tanks, "delete_button"));  // no row selected: nothing
  EXPECT_FALSE(mess().isVisible());
  select_row(tanks, "GAMMA");
  click(control<QPushButton>(tanks, "delete_button"));
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(), "Do you want to delete this mixing tank?");
  EXPECT_EQ(control<QLabel>(mess(), "Label2")->text(), "GAMMA");
  EXPECT_EQ(mess().action_code(), "TANK1");
  click(control<QPushButton>(mess(), "button5"));  // NO changes nothing
  EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "5");
  EXPECT_EQ(combo_items(control<QComboBox>(calc(), "tanks1")).size(), 5);
  click(control<QPushButton>(tanks, "delete_button"));
  click(control<QPushButton>(mess(), "button4"));
  EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "4");
  EXPECT_EQ(combo_items(control<QComboBox>(calc(), "tanks1")),
            (QStringList{"BETA", "DELTA", "IBC", "PILOT"}));
  EXPECT_EQ(table("SELECT name FROM mixing_tanks ORDER BY name"),
            (QStringList{"BETA", "DELTA", "IBC", "PILOT"}));

  // The calculator keeps its chosen tank while the list changes around it.
  control<QComboBox>(calc(), "tanks1")
      ->setCurrentIndex(control<QComboBox>(calc(), "tanks1")->findText("IBC"));
  click(control<QPushButton>(tanks, "add_button"));
  ASSERT_TRUE(control<QFrame>(tanks, "entry_panel")->isVisible());
  EXPECT_EQ(control<QLabel>(tanks, "panel_title")->text(), "MIXING TANK");
  EXPECT_EQ(control<QLineEdit>(tanks, "Edit2")->text(), "0");
  QTest::keyClicks(control<QLineEdit>(tanks, "Edit1"), "alpha");
  control<QLineEdit>(tanks, "Edit2")->selectAll();
  QTest::keyClicks(control<QLineEdit>(tanks, "Edit2"), "12x50");  // digits only
  EXPECT_EQ(control<QLineEdit>(tanks, "Edit2")->text(), "1250");
  click(control<QPushButton>(tanks, "save_button"));
  EXPECT_FALSE(control<QFrame>(tanks, "entry_panel")->isVisible());
  EXPECT_EQ(tanks.names(), (QStringList{"ALPHA", "BETA", "DELTA", "IBC", "PILOT"}));
  EXPECT_EQ(control<QTableWidget>(tanks, "grid1")->item(0, 1)->text(), "1250");
  EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "5");
  EXPECT_EQ(combo_items(control<QComboBox>(calc(), "tanks1")).first(), "ALPHA");
  EXPECT_EQ(control<QComboBox>(calc(), "tanks1")->currentText(), "IBC");
  EXPECT_EQ(table("SELECT capacity FROM mixing_tanks WHERE name = 'ALPHA'"), QStringList{"1250"});

  struct Refusal {
    const char *name, *capacity, *line2;
  };
  for (const Refusal& r : {Refusal{"", "500", "Mixing tank name:"}, Refusal{"BETA", "500", "BETA"},
                           Refusal{"OMEGA", "0", "Maximum Weight (Kg):"},
                           Refusal{"OMEGA", "", "Maximum Weight (Kg):"}}) {
    SCOPED_TRACE(r.line2);
    click(control<QPushButton>(tanks, "add_button"));
    QTest::keyClicks(control<QLineEdit>(tanks, "Edit1"), r.name);
    control<QLineEdit>(tanks, "Edit2")->clear();
    QTest::keyClicks(control<QLineEdit>(tanks, "Edit2"), r.capacity);
    QTest::keyClick(control<QLineEdit>(tanks, "Edit2"), Qt::Key_Return);
    ASSERT_TRUE(mess().isVisible());
    EXPECT_EQ(control<QLabel>(mess(), "Label2")->text(), r.line2);
    click(control<QPushButton>(mess(), "button6"));
    EXPECT_TRUE(
        control<QFrame>(tanks, "entry_panel")->isVisible());  // nothing lost: the panel stays open
    EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "5");
    EXPECT_EQ(table("SELECT name FROM mixing_tanks").size(), 5);
  }
  click(control<QPushButton>(tanks, "cancel_button"));
  EXPECT_FALSE(control<QFrame>(tanks, "entry_panel")->isVisible());
}

TEST_F(SimpleLists, TheEntryPanelAndTheGridAreWorkedByKeyboard) {
  start(h);
  TInfusions& infusions = *h.app->infusions;
  calc().menu_action(MenuAction::InfusionIngredients)->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&infusions));
  click(control<QPushButton>(infusions, "add_button"));
  QTest::keyClicks(control<QComboBox>(infusions, "ComboBox1"), "mint");
  QTest::keyClick(control<QComboBox>(infusions, "ComboBox1"), Qt::Key_Escape);  // as CANCEL
  EXPECT_FALSE(control<QFrame>(infusions, "entry_panel")->isVisible());
  EXPECT_EQ(infusions.names(), QStringList{"GINGER"});

  click(control<QPushButton>(infusions, "add_button"));
  QTest::keyClicks(control<QComboBox>(infusions, "ComboBox1"), "mint");
  QTest::keyClick(control<QComboBox>(infusions, "ComboBox1"), Qt::Key_Return);  // as OK
  EXPECT_FALSE(control<QFrame>(infusions, "entry_panel")->isVisible());
  EXPECT_EQ(infusions.names(), (QStringList{"GINGER", "MINT"}));
  // The new entry is the selected row, and the list has the keyboard.
  EXPECT_EQ(QApplication::focusWidget(), control<QTableWidget>(infusions, "grid1"));
  ASSERT_EQ(control<QTableWidget>(infusions, "grid1")->selectedItems().size(), 1);
  EXPECT_EQ(control<QTableWidget>(infusions, "grid1")->selectedItems().first()->text(), "MINT");

  // A list entered by Tab: the row it marks is the one "Delete selected" asks about.
  TTanks& tanks = *h.app->tanks;
  calc().menu_action(MenuAction::MixingTanks)->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tanks));
  control<QPushButton>(tanks, "delete_button")->setFocus();
  QTest::keyClick(control<QPushButton>(tanks, "delete_button"), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), control<QTableWidget>(tanks, "grid1"));
  QTest::keyClick(control<QTableWidget>(tanks, "grid1"), Qt::Key_Delete);  // as "Delete selected"
  ASSERT_TRUE(mess().isVisible());
  EXPECT_EQ(control<QLabel>(mess(), "Label2")->text(), "BETA");
  click(control<QPushButton>(mess(), "button5"));
}

TEST_F(SimpleLists, DeletingASizeRemovesExactlyThatSize) {
  start(h);
  TBottles& sizes = *h.app->bottles;
  calc().menu_action(MenuAction::BottleSizes)->trigger();
  select_row(sizes, "330");
  click(control<QPushButton>(sizes, "delete_button"));
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "Do you want to delete this Bottle/Can size?");
  EXPECT_EQ(mess().action_code(), "SIZE1");
  click(control<QPushButton>(mess(), "button4"));
  EXPECT_EQ(sizes.names(), (QStringList{"250", "500"}));
  EXPECT_EQ(combo_items(control<QComboBox>(calc(), "size1")), (QStringList{"250", "500"}));
  EXPECT_EQ(control<QLabel>(sizes, "count_label")->text(), "2");
}

TEST_F(SimpleLists, NewInfusionIngredientAndWaterTypeReachTheRecipeEditorNowAndAfterARestart) {
  start(h);
  TInfusions& infusions = *h.app->infusions;
  calc().menu_action(MenuAction::InfusionIngredients)->trigger();
  click(control<QPushButton>(infusions, "add_button"));
  EXPECT_EQ(control<QComboBox>(infusions, "ComboBox1")->currentText(), "");
  EXPECT_EQ(combo_items(control<QComboBox>(infusions, "ComboBox1")),
            (QStringList{"GINGER", "HIBISCUS", "MINT"}));
  QTest::keyClicks(control<QComboBox>(infusions, "ComboBox1"), "hibiscus");
  click(control<QPushButton>(infusions, "save_button"));
  EXPECT_EQ(infusions.names(), (QStringList{"GINGER", "HIBISCUS"}));
  EXPECT_EQ(combo_items(control<QComboBox>(*h.app->recipe_editor, "ing_list")),
            (QStringList{"GINGER", "HIBISCUS"}));

  TWater_types& water = *h.app->water_types;
  calc().menu_action(MenuAction::WaterTypes)->trigger();
  click(control<QPushButton>(water, "add_button"));
  QTest::keyClicks(control<QLineEdit>(water, "Edit1"), "hard");
  click(control<QPushButton>(water, "save_button"));
  EXPECT_EQ(combo_items(control<QComboBox>(*h.app->recipe_editor, "wat_type")),
            (QStringList{"HARD", "SOFT"}));
  select_row(water, "SOFT");
  click(control<QPushButton>(water, "delete_button"));
  EXPECT_EQ(mess().action_code(), "WATE1");
  click(control<QPushButton>(mess(), "button4"));
  EXPECT_EQ(combo_items(control<QComboBox>(*h.app->recipe_editor, "wat_type")),
            QStringList{"HARD"});

  AppHarness next{db};
  start(next);
  EXPECT_EQ(combo_items(control<QComboBox>(*next.app->recipe_editor, "ing_list")),
            (QStringList{"GINGER", "HIBISCUS"}));
  EXPECT_EQ(next.app->water_types->names(), QStringList{"HARD"});
}

}  // namespace
