#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "reference_windows_alone.h"
#include "window_controls.h"

namespace {

class SimpleLists : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection& c = db.connection();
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
    w.load();
  }
  // A list opened from the menu.
  void open(SimpleListWindow& list) { ReferenceWindowsAlone::open(list); }
  const MessageRequest& last() const { return w.last(); }
  // What the calculator's drop-downs follow.
  QStringList shared(NameList list) const { return w.lists.names(list); }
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
  ReferenceWindowsAlone w{db.connection()};
};

TEST_F(SimpleLists, TanksDeleteAddAndRefuseWithTheSharedListInStep) {
  TTanks& tanks = w.tanks;
  open(tanks);
  ASSERT_TRUE(tanks.isVisible());
  EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "5");

  click(control<QPushButton>(tanks, "delete_button"));  // no row selected: nothing
  EXPECT_EQ(w.shown(), 0);
  select_row(tanks, "GAMMA");
  click(control<QPushButton>(tanks, "delete_button"));
  EXPECT_EQ(last().line1, "Do you want to delete this mixing tank?");
  EXPECT_EQ(last().line2, "GAMMA");
  EXPECT_EQ(w.last_code(), "TANK1");
  // NO changes nothing.
  EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "5");
  EXPECT_EQ(shared(NameList::tanks).size(), 5);
  click(control<QPushButton>(tanks, "delete_button"));
  w.yes();
  EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "4");
  EXPECT_EQ(shared(NameList::tanks), (QStringList{"BETA", "DELTA", "IBC", "PILOT"}));
  EXPECT_EQ(table("SELECT name FROM mixing_tanks ORDER BY name"),
            (QStringList{"BETA", "DELTA", "IBC", "PILOT"}));

  // (The calculator keeps its chosen tank while the list changes around it: the wiring
  // test.)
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
  EXPECT_EQ(shared(NameList::tanks).first(), "ALPHA");
  // What the calculations look a tank up in.
  EXPECT_EQ(w.lists.tank_capacity("ALPHA"), "1250");
  EXPECT_EQ(table("SELECT capacity FROM mixing_tanks WHERE name = 'ALPHA'"), QStringList{"1250"});

  struct Refusal {
    const char *name, *capacity, *line2;
  };
  int shown = w.shown();
  for (const Refusal& r : {Refusal{"", "500", "Mixing tank name:"}, Refusal{"BETA", "500", "BETA"},
                           Refusal{"OMEGA", "", "Maximum Weight (Kg):"}}) {
    SCOPED_TRACE(r.line2);
    click(control<QPushButton>(tanks, "add_button"));
    QTest::keyClicks(control<QLineEdit>(tanks, "Edit1"), r.name);
    control<QLineEdit>(tanks, "Edit2")->clear();
    QTest::keyClicks(control<QLineEdit>(tanks, "Edit2"), r.capacity);
    QTest::keyClick(control<QLineEdit>(tanks, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(w.shown(), ++shown);
    EXPECT_EQ(last().line2, r.line2);
    EXPECT_TRUE(
        control<QFrame>(tanks, "entry_panel")->isVisible());  // nothing lost: the panel stays open
    EXPECT_EQ(control<QLabel>(tanks, "count_label")->text(), "5");
    EXPECT_EQ(table("SELECT name FROM mixing_tanks").size(), 5);
  }
  click(control<QPushButton>(tanks, "cancel_button"));
  EXPECT_FALSE(control<QFrame>(tanks, "entry_panel")->isVisible());
}

TEST_F(SimpleLists, EveryListTrimsTheNameAndRefusesABlankOrListedOneWritingNothing) {
  struct Member {
    SimpleListWindow* window;
    const char *table, *listed;
  };
  const Member members[] = {
      {&w.tanks, "mixing_tanks", "BETA"},
      {&w.bottles, "bottle_sizes", "330"},
      {&w.infusions, "hot_infusion", "GINGER"},
      {&w.water_types, "water_types", "SOFT"},
  };
  for (const Member& m : members) {
    SimpleListWindow& list = *m.window;
    SCOPED_TRACE(list.member().title.toStdString());
    open(list);
    const QString names = QStringLiteral("SELECT name FROM %1 ORDER BY name").arg(m.table);
    const QStringList before = table(names);
    auto save = [&](const QString& typed) {
      click(control<QPushButton>(list, "add_button"));
      QWidget* field = list.member().name_from_ingredients
                           ? static_cast<QWidget*>(control<QComboBox>(list, "ComboBox1"))
                           : control<QLineEdit>(list, "Edit1");
      QTest::keyClicks(field, typed);
      click(control<QPushButton>(list, "save_button"));
    };
    for (const QString& refused : {QStringLiteral("   "), QStringLiteral(" %1 ").arg(m.listed)}) {
      const int shown = w.shown();
      save(refused);
      ASSERT_EQ(w.shown(), shown + 1);
      EXPECT_EQ(last().line2,
                refused.trimmed().isEmpty() ? list.member().name_caption : QString(m.listed));
      EXPECT_TRUE(control<QFrame>(list, "entry_panel")->isVisible());
      EXPECT_EQ(table(names), before);
      click(control<QPushButton>(list, "cancel_button"));
    }
    const int shown = w.shown();
    save("  NEW ONE  ");  // a tank keeps the capacity the panel starts with, 0
    EXPECT_EQ(w.shown(), shown) << last().line1.toStdString();
    EXPECT_FALSE(control<QFrame>(list, "entry_panel")->isVisible());
    EXPECT_TRUE(table(names).contains("NEW ONE"));
    EXPECT_TRUE(list.names().contains("NEW ONE"));
  }
  EXPECT_EQ(table("SELECT capacity FROM mixing_tanks WHERE name = 'NEW ONE'"), QStringList{"0"});
}

TEST_F(SimpleLists, TheEntryPanelAndTheGridAreWorkedByKeyboard) {
  TInfusions& infusions = w.infusions;
  open(infusions);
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
  TTanks& tanks = w.tanks;
  open(tanks);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tanks));
  control<QPushButton>(tanks, "delete_button")->setFocus();
  QTest::keyClick(control<QPushButton>(tanks, "delete_button"), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), control<QTableWidget>(tanks, "grid1"));
  QTest::keyClick(control<QTableWidget>(tanks, "grid1"), Qt::Key_Delete);  // as "Delete selected"
  ASSERT_EQ(w.shown(), 1);
  EXPECT_EQ(last().line2, "BETA");
}

TEST_F(SimpleLists, DeletingASizeRemovesExactlyThatSize) {
  TBottles& sizes = w.bottles;
  open(sizes);
  select_row(sizes, "330");
  click(control<QPushButton>(sizes, "delete_button"));
  EXPECT_EQ(last().line1, "Do you want to delete this Bottle/Can size?");
  EXPECT_EQ(w.last_code(), "SIZE1");
  w.yes();
  EXPECT_EQ(sizes.names(), (QStringList{"250", "500"}));
  EXPECT_EQ(shared(NameList::sizes), (QStringList{"250", "500"}));
  EXPECT_EQ(control<QLabel>(sizes, "count_label")->text(), "2");
}

// What start-up reads again after a restart is the wiring test's.
TEST_F(SimpleLists, NewInfusionIngredientAndWaterTypeReachTheRecipeEditorAndTheirTables) {
  TInfusions& infusions = w.infusions;
  open(infusions);
  click(control<QPushButton>(infusions, "add_button"));
  EXPECT_EQ(control<QComboBox>(infusions, "ComboBox1")->currentText(), "");
  EXPECT_EQ(combo_items(control<QComboBox>(infusions, "ComboBox1")),
            (QStringList{"GINGER", "HIBISCUS", "MINT"}));
  QTest::keyClicks(control<QComboBox>(infusions, "ComboBox1"), "hibiscus");
  click(control<QPushButton>(infusions, "save_button"));
  EXPECT_EQ(infusions.names(), (QStringList{"GINGER", "HIBISCUS"}));
  EXPECT_EQ(combo_items(control<QComboBox>(w.recipe_editor, "ing_list")),
            (QStringList{"GINGER", "HIBISCUS"}));

  TWater_types& water = w.water_types;
  open(water);
  click(control<QPushButton>(water, "add_button"));
  QTest::keyClicks(control<QLineEdit>(water, "Edit1"), "hard");
  click(control<QPushButton>(water, "save_button"));
  EXPECT_EQ(combo_items(control<QComboBox>(w.recipe_editor, "wat_type")),
            (QStringList{"HARD", "SOFT"}));
  select_row(water, "SOFT");
  click(control<QPushButton>(water, "delete_button"));
  EXPECT_EQ(w.last_code(), "WATE1");
  w.yes();
  EXPECT_EQ(combo_items(control<QComboBox>(w.recipe_editor, "wat_type")), QStringList{"HARD"});
  EXPECT_EQ(table("SELECT name FROM hot_infusion ORDER BY name"),
            (QStringList{"GINGER", "HIBISCUS"}));
  EXPECT_EQ(table("SELECT name FROM water_types"), QStringList{"HARD"});
}

// Writes made through the store alone, with no window asking for them: every window that
// shows the list follows the holder's announcement by itself.
TEST_F(SimpleLists, WritesThroughTheStoreReachEveryWindowThatShowsTheirList) {
  open(w.tanks);
  ASSERT_TRUE(w.store.add_entry(SimpleListKind::Tanks, {"ALPHA", "1250"}));
  QTableWidget* tanks = control<QTableWidget>(w.tanks, "grid1");
  EXPECT_EQ(tanks->item(0, 0)->text(), "ALPHA");
  EXPECT_EQ(tanks->item(0, 1)->text(), "1250");
  EXPECT_EQ(control<QLabel>(w.tanks, "count_label")->text(), "6");

  w.store.delete_entry(SimpleListKind::WaterTypes, "SOFT");
  EXPECT_EQ(w.water_types.names(), QStringList{});
  EXPECT_EQ(control<QLabel>(w.water_types, "count_label")->text(), "0");
  EXPECT_EQ(combo_items(control<QComboBox>(w.recipe_editor, "wat_type")), QStringList{});

  ASSERT_EQ(w.store.add_ingredient({"ALOE", "", "0", "", "", ""}), IngredientWrite::Done);
  EXPECT_TRUE(w.ingredients.names().contains("ALOE"));
  EXPECT_EQ(control<QLabel>(w.ingredients, "Label2")->text(), "4");
  EXPECT_TRUE(combo_items(control<QComboBox>(w.infusions, "ComboBox1")).contains("ALOE"));
  EXPECT_TRUE(combo_items(control<QComboBox>(w.recipe_editor, "ingredients1")).contains("ALOE"));

  ASSERT_EQ(w.store.rename_ingredient("GINGER", {"GINGER ROOT", "", "0", "", "", ""}),
            IngredientWrite::Done);
  EXPECT_EQ(w.infusions.names(), QStringList{"GINGER ROOT"});
  EXPECT_EQ(combo_items(control<QComboBox>(w.recipe_editor, "ing_list")),
            QStringList{"GINGER ROOT"});
  EXPECT_FALSE(w.ingredients.names().contains("GINGER"));

  w.store.delete_ingredient("MINT");
  EXPECT_FALSE(w.ingredients.names().contains("MINT"));
  EXPECT_EQ(control<QLabel>(w.ingredients, "Label2")->text(), "3");
  EXPECT_FALSE(combo_items(control<QComboBox>(w.infusions, "ComboBox1")).contains("MINT"));
  EXPECT_FALSE(combo_items(control<QComboBox>(w.recipe_editor, "ingredients1")).contains("MINT"));
  EXPECT_EQ(w.shown(), 0);
}

}  // namespace
