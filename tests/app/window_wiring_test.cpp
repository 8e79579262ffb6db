#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "recipes/recipe_save.h"
#include "window_controls.h"
#include "window_input.h"
#include "eventually.h"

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
  TCalculator& calc() { return h.seam().calculator(); }
  TMess& mess() { return h.seam().mess(); }
  TIngredients& list() { return h.seam().ingredients(); }
  TIngredient_editor& editor() { return h.seam().ingredient_editor(); }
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
  // A name another workstation takes while the question is open: the refusal, and the
  // editor stays open with what was typed.
  click(control<QPushButton>(editor(), "button3"));
  ASSERT_EQ(mess().action_code(), "INGREDIENT2");
  db.connection().execute(
      "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
      "VALUES ('SOFT WATER', '', '0', '', '', '')");
  yes();
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "WATER cannot be renamed to SOFT WATER: the ingredient SOFT WATER already exists "
            "in the database. Nothing was changed.");
  EXPECT_TRUE(editor().isVisible());
  EXPECT_EQ(control<QLineEdit>(editor(), "i_name")->text(), "SOFT WATER");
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
  ASSERT_EVENTUALLY(found->visualItemRect(found->topLevelItem(0)).isValid());
  const QPoint at = found->visualItemRect(found->topLevelItem(0)).center();
  QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(found->viewport(), Qt::LeftButton, {}, at);
  TRecipe_editor& re = h.seam().recipe_editor();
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
  TTanks& tanks = h.seam().tanks();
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

  TBottles& sizes = h.seam().bottles();
  calc().menu_action(MenuAction::BottleSizes)->trigger();
  select(control<QTableWidget>(sizes, "grid1"), "330");
  click(control<QPushButton>(sizes, "delete_button"));
  ASSERT_EQ(mess().action_code(), "SIZE1");
  yes();
  EXPECT_EQ(combo_items(control<QComboBox>(calc(), "size1")), (QStringList{"250", "500"}));

  TInfusions& infusions = h.seam().infusions();
  calc().menu_action(MenuAction::InfusionIngredients)->trigger();
  click(control<QPushButton>(infusions, "add_button"));
  QTest::keyClicks(control<QComboBox>(infusions, "ComboBox1"), "hibiscus");
  click(control<QPushButton>(infusions, "save_button"));
  select(control<QTableWidget>(infusions, "grid1"), "GINGER");
  click(control<QPushButton>(infusions, "delete_button"));
  ASSERT_EQ(mess().action_code(), "INGR1");
  yes();
  EXPECT_EQ(infusions.names(), QStringList{"HIBISCUS"});

  TWater_types& water = h.seam().water_types();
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
  EXPECT_EQ(combo_items(control<QComboBox>(next.seam().recipe_editor(), "ing_list")),
            QStringList{"HIBISCUS"});
  EXPECT_EQ(combo_items(control<QComboBox>(next.seam().recipe_editor(), "wat_type")),
            QStringList{"HARD"});
  EXPECT_EQ(next.seam().water_types().names(), QStringList{"HARD"});
  EXPECT_EQ(combo_items(control<QComboBox>(next.seam().calculator(), "tanks1")),
            (QStringList{"ALPHA", "IBC", "PILOT"}));
}

// The demo data with john.smith (NPD): the recipe windows as the application joins them.
class RecipeWiring : public ::testing::Test {
 protected:
  void SetUp() override { add_user(c(), "john.smith", "npd", "NOT"); }
  void start() {
    h.start();
    ASSERT_TRUE(h.app->startup_done());
  }
  Connection& c() { return db.connection(); }
  TCalculator& calc() { return h.seam().calculator(); }
  TMess& mess() { return h.seam().mess(); }
  TRecipes& list() { return h.seam().recipes(); }
  TRecipe_editor& ed() { return h.seam().recipe_editor(); }
  void yes() { click(control<QPushButton>(mess(), "button4")); }
  QStringList selector() { return combo_items(control<QComboBox>(calc(), "recipe_list")); }
  void choose_folder(const QString& folder) {
    choose(control<QComboBox>(list(), "folder1"), folder);
  }
  void click_row(const QString& name, bool twice = false) {
    const auto row = list().list().find(name);
    ASSERT_TRUE(row) << name.toStdString();
    auto* grid = control<QTableView>(list(), "grid1");
    const QPoint at = grid->visualRect(grid->model()->index(*row, kNameColumn)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  }
  // "Edit selected" in the recipe list, on `folder`.
  void open_from_list(const QString& folder, const QString& name) {
    calc().menu_action(MenuAction::Recipes)->trigger();
    choose_folder(folder);
    click_row(name);
    click(control<QPushButton>(list(), "button2"));
    ASSERT_TRUE(ed().isVisible());
  }
  void save_with_yes() {
    click(control<QPushButton>(ed(), "button1"));
    ASSERT_EQ(mess().action_code(), "RECIPE1");
    yes();
    ASSERT_FALSE(ed().isVisible());
  }
  RecipeRecord stored(const QString& folder, const QString& name) {
    const ResultSet rows = c().select("SELECT * FROM recipes WHERE folder = :F AND name = :N",
                                      {{"F", folder}, {"N", name}});
    EXPECT_EQ(rows.size(), 1) << name.toStdString();
    return rows.empty() ? RecipeRecord{} : RecipeRecord::from_row(rows, 0);
  }

  TestDatabase db{true};
  AppHarness h{db};
};

// A recipe of the "edit" folder as the editor writes it.
RecipeRecord edit_recipe(const QString& name, const QString& version) {
  RecipeRecord r =
      example_recipe(name, "Bottling", "syrup", "60", "11", {{"SUGAR", "60"}, {"WATER", "40"}});
  r.folder = "edit";
  r.version = version;
  r.saved_on = "01/02/2024 @ 10:00:00";
  r.saved_by = "anna.lee";
  return r;
}

TEST_F(RecipeWiring, TheMenuAndTheListOpenTheEditorOverTheirWindow) {
  start();
  calc().menu_action(MenuAction::AddRecipe)->trigger();
  ASSERT_TRUE(ed().isVisible());
  EXPECT_EQ(ed().pos(), calc().pos());
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "");
  ed().close();
  calc().menu_action(MenuAction::Recipes)->trigger();
  click(control<QPushButton>(list(), "button1"));  // "Add new" asks the same way
  EXPECT_TRUE(ed().isVisible());
  ed().close();
  // A double click opens the recipe over the list.
  click_row("GINGER SYRUP OSPRA", true);
  ASSERT_TRUE(ed().isVisible());
  EXPECT_EQ(ed().pos(), list().pos());
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "GINGER SYRUP OSPRA");
}

// A saved change reaches the list and the selector in place: YES sends the save's own
// statements (BEGIN, the duplicate check of a new name or folder, the update, the history
// row, COMMIT) and no folder fill, for a change where it stands and for a move.
TEST_F(RecipeWiring, ASavedChangeReachesListAndSelectorWithoutAFolderFill) {
  insert_recipe(c(), edit_recipe("MANGO", "1"));
  insert_recipe(c(), edit_recipe("OTHER", "1"));
  insert_recipe(c(), edit_recipe("PEACH", "1"));
  start();
  calc().load_folder("edit");
  ASSERT_EQ(control<QComboBox>(calc(), "recipe_list")->currentText(), "MANGO");
  QAbstractItemModelTester selector_tester(control<QComboBox>(calc(), "recipe_list")->model(),
                                           QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester grid_tester(control<QTableView>(list(), "grid1")->model(),
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto counted_save = [&] {
    click(control<QPushButton>(ed(), "button1"));
    ASSERT_EQ(mess().action_code(), "RECIPE1");
    const unsigned long long before = h.app->db().statements_sent();
    yes();
    EXPECT_FALSE(ed().isVisible());
    EXPECT_EQ(h.app->db().statements_sent() - before, 5u);
  };

  open_from_list("edit", "PEACH");
  retype(control<QLineEdit>(ed(), "recipe_name"), "APRICOT");
  counted_save();
  EXPECT_EQ(list().list().rows()[2].name, "APRICOT");  // where PEACH stood
  EXPECT_EQ(control<QTableView>(list(), "grid1")->model()->index(2, kNameColumn).data().toString(),
            "APRICOT");
  EXPECT_EQ(selector(), (QStringList{"APRICOT", "MANGO", "OTHER"}));
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->currentText(), "MANGO");
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->itemData(0, Qt::DisplayRole).toString(),
            "APRICOT");

  open_from_list("edit", "OTHER");
  QComboBox* folder = control<QComboBox>(ed(), "cb1");
  folder->setFocus();
  QTest::keyClick(folder, Qt::Key_Home);
  while (folder->currentText() != "standard" && folder->currentIndex() + 1 < folder->count())
    QTest::keyClick(folder, Qt::Key_Down);
  ASSERT_EQ(folder->currentText(), "standard");
  counted_save();
  EXPECT_FALSE(list().list().find("OTHER"));
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "2");
  EXPECT_EQ(control<QTableView>(list(), "grid1")->model()->rowCount(), 2);
  EXPECT_EQ(selector(), (QStringList{"APRICOT", "MANGO"}));
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->currentText(), "MANGO");
  EXPECT_EQ(stored("standard", "OTHER").version, "2");
}

// A new recipe of the calculator's folder loads the folder again; a renamed or re-kinded
// one is followed in place, the chosen recipe kept.
TEST_F(RecipeWiring, SavesOfTheEditorReachTheCalculatorsFolder) {
  insert_recipe(c(), edit_recipe("OLD NAME", "4"));
  insert_recipe(c(), edit_recipe("PLAIN SYRUP", "1"));
  start();
  calc().menu_action(MenuAction::AddRecipe)->trigger();
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "LEMON TEST");
  click(control<QPushButton>(ed(), "button3"));  // "Add ingredient"
  QComboBox* ingredient = control<QComboBox>(ed(), "ingredients1");
  ingredient->setCurrentIndex(ingredient->findText("SUGAR"));
  retype(control<QLineEdit>(ed(), "ingredients2"), "100");
  click(control<QPushButton>(ed(), "button7"));
  click(control<QPushButton>(ed(), "button1"));
  ASSERT_FALSE(ed().isVisible());
  EXPECT_GE(control<QComboBox>(calc(), "recipe_list")->findText("LEMON TEST"), 0);
  EXPECT_TRUE(list().list().find("LEMON TEST"));

  calc().load_folder("edit");
  ASSERT_EQ(control<QComboBox>(calc(), "recipe_list")->currentText(), "OLD NAME");
  open_from_list("edit", "OLD NAME");
  retype(control<QLineEdit>(ed(), "recipe_name"), "NEW NAME");
  save_with_yes();
  EXPECT_TRUE(list().list().find("NEW NAME"));
  EXPECT_FALSE(list().list().find("OLD NAME"));
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->findText("OLD NAME"), -1);
  EXPECT_EQ(control<QComboBox>(calc(), "recipe_list")->currentText(),
            "NEW NAME");  // still the chosen recipe

  // The calculator reads the new kind from the list at once.
  open_from_list("edit", "PLAIN SYRUP");
  QTest::mouseClick(control<QRadioButton>(ed(), "cb_blend"), Qt::LeftButton);
  save_with_yes();
  EXPECT_EQ(list().recipe_row("PLAIN SYRUP")->category, "blend");
}

// The list's deletion reaches the calculator, which chooses again when its recipe went;
// the list follows the calculator's folder and returns to it when closed.
TEST_F(RecipeWiring, TheListAndTheCalculatorKeepOneFolder) {
  RecipeRecord five;
  five.folder = "five";
  five.type = "Bottling";
  five.lot_category = "syrup";
  for (const char* name : {"FIVE A", "FIVE B", "FIVE C", "FIVE D", "FIVE E"}) {
    five.name = name;
    insert_recipe(c(), five);
  }
  start();
  calc().menu_action(MenuAction::Recipes)->trigger();
  calc().load_folder("five");
  ASSERT_EQ(selector().size(), 5);
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "5");
  EXPECT_EQ(control<QLabel>(list(), "Label3")->text(), "five");

  click_row("FIVE C");
  click(control<QPushButton>(list(), "button3"));
  ASSERT_EQ(mess().action_code(), "RECIPED");
  click(control<QPushButton>(mess(), "button5"));  // NO changes nothing
  EXPECT_EQ(selector().size(), 5);
  click(control<QPushButton>(list(), "button3"));
  yes();
  EXPECT_EQ(selector(), (QStringList{"FIVE A", "FIVE B", "FIVE D", "FIVE E"}));
  EXPECT_EQ(calc().selected_recipe(), "FIVE A");
  click_row("FIVE A");
  click(control<QPushButton>(list(), "button3"));
  yes();
  EXPECT_EQ(calc().selected_recipe(), "FIVE B");
  EXPECT_EQ(calc().state().lot_category, "syrup");

  choose_folder("development");
  EXPECT_EQ(calc().current_folder(), "five");  // the calculator keeps its folder
  list().close();
  EXPECT_EQ(control<QLabel>(list(), "Label3")->text(), "five");
  EXPECT_EQ(control<QComboBox>(list(), "folder1")->currentText(), "five");
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "3");
}

// The editor's "Compare with previous" opens the history's comparison.
TEST_F(RecipeWiring, TheEditorComparesItsRecipeWithThePreviousVersion) {
  RecipeRecord v1 = edit_recipe("AAA CMP", "1");
  v1.folder = "standard";
  RecipeRecord v2 = v1;
  v2.version = "2";
  v2.ingredients = {{"WATER", "38"}, {"SUGAR", "60"}, {"GINGER", "2"}};
  c().execute(insert_history_statement(), v1.to_params());
  c().execute(insert_history_statement(), v2.to_params());
  insert_recipe(c(), v2);
  start();
  ASSERT_TRUE(ed().open_recipe("standard", "AAA CMP", {}));
  click(control<QPushButton>(ed(), "compare_button"));
  TRecipe_history& history = h.seam().recipe_history();
  ASSERT_TRUE(history.isVisible());
  ASSERT_TRUE(history.comparison_shown());
  EXPECT_EQ(history.comparison()->name, "AAA CMP");
  // The first Alt+O there ticks "Only changes" and the rows follow the tick.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&history));
  auto* lines = control<QTreeWidget>(history, "compare_lines");
  const int all_lines = lines->topLevelItemCount();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  ASSERT_EVENTUALLY(control<QCheckBox>(history, "only_changes_box")->isChecked());
  EXPECT_LT(lines->topLevelItemCount(), all_lines);
}

// A window that closes gives the keys to the window in front of the others, not to the
// calculator behind them: a "9" typed next never reaches the calculator's lot number.
TEST_F(RecipeWiring, AClosedWindowGivesTheKeysToTheWindowInFront) {
  start();
  calc().showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&calc()));
  const QString lot = control<QLineEdit>(calc(), "b_num")->text();
  calc().menu_action(MenuAction::Recipes)->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
  click_row("ORANGE SQUASH VARNO");
  click(control<QPushButton>(list(), "button2"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
  ed().close();
  ASSERT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(&list()));
  // The program itself hands the keys on (a window manager might choose the calculator).
  EXPECT_EQ(h.seam().activation_order().order().front(), static_cast<QWidget*>(&list()));
  EXPECT_EQ(h.seam().activation_order().order().back(), static_cast<QWidget*>(&ed()));
  QTest::keyClicks(QApplication::focusWidget(), "9");
  EXPECT_EQ(control<QLineEdit>(calc(), "b_num")->text(), lot);
}

}  // namespace
