#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <map>

#include "reference_windows_alone.h"
#include "routed_dialog.h"
#include "window_controls.h"
#include "window_input.h"
#include "eventually.h"

namespace {

// A plant of 120 ingredients, five tanks, two sizes, a water type, two infusion
// ingredients, and recipes that name SUGAR and HIBISCUS in different columns.
class MasterData : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection& c = db.connection();
    QStringList names = {"SUGAR", "CANE SUGAR", "WATER", "HIBISCUS", "GINGER"};
    for (int i = static_cast<int>(names.size()); i < 120; ++i)
      names << QStringLiteral("INGREDIENT %1").arg(i, 3, 10, QChar('0'));
    for (const QString& n : names)
      c.execute(
          "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
          "VALUES (:N, 'SKU', '0', 'LOT', 'BBE', 'NOTE')",
          {{"N", n}});
    for (const char* t : {"BETA", "GAMMA", "IBC", "PILOT", "ZETA"})
      c.execute("INSERT INTO mixing_tanks (name, capacity) VALUES (:N, '1000')", {{"N", t}});
    c.execute("INSERT INTO bottle_sizes (name) VALUES ('250'), ('330'), ('500')");
    c.execute("INSERT INTO water_types (name) VALUES ('SOFT')");
    c.execute("INSERT INTO hot_infusion (name) VALUES ('GINGER'), ('SUGAR')");
    RecipeRecord twice = example_recipe("TWICE", "Bottling", "syrup", "60", "11",
                                        {{"WATER", "50"}, {"SUGAR", "40"}, {"SUGAR", "10"}});
    twice.folder = "standard";
    insert_recipe(c, twice);
    RecipeRecord tea =
        example_recipe("HIBISCUS TEA", "EInfusion", "infusion", "60", "11", {{"WATER", "100"}});
    tea.folder = "teas";
    tea.status = "TRIAL";
    tea.infusion = "GINGER";
    tea.infusion3 = "HIBISCUS";
    tea.hot_inf = "1";
    tea.hot_inf_ingr = "SUGAR";
    insert_recipe(c, tea);
  }
  // The shared lists read from the tables, as at start-up: after what a test adds.
  void start() { w.load(); }
  // "Ingredients" from the menu, at a level that may change the list or not.
  void open_list(bool may_change = true) { list().open_for(may_change); }
  TIngredients& list() { return w.ingredients; }
  TIngredient_editor& editor() { return w.ingredient_editor; }
  TRecipe_editor& recipe_editor() { return w.recipe_editor; }
  QStringList shown_names() {
    QStringList out;
    for (int r = 0; r < control<QTableView>(list(), "grid1")->model()->rowCount(); ++r)
      out << control<QTableView>(list(), "grid1")->model()->index(r, 0).data().toString();
    return out;
  }
  void click_name(const QString& name) {
    QAbstractItemModel* m = control<QTableView>(list(), "grid1")->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString() == name) {
        control<QTableView>(list(), "grid1")->scrollTo(m->index(r, 0));
        QTest::mouseClick(
            control<QTableView>(list(), "grid1")->viewport(), Qt::LeftButton, {},
            control<QTableView>(list(), "grid1")->visualRect(m->index(r, 0)).center());
        ASSERT_EQ(list().selected_name(), name);
        return;
      }
    FAIL() << "no row " << name.toStdString();
  }
  void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  void yes() { w.yes(); }
  // NO only closes the dialog: nothing runs.
  void no() {}
  const MessageRequest& last() const { return w.last(); }
  void retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }
  int rows_named(const QString& name) {
    return db.connection()
        .select("SELECT * FROM ingredients WHERE name = :N", {{"N", name}})
        .size();
  }

  TestDatabase db;
  ReferenceWindowsAlone w{db.connection()};
};

TEST_F(MasterData, CountSearchDeleteAndAddKeepTheListAndItsCount) {
  start();
  open_list();
  ASSERT_TRUE(list().isVisible());
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "120");
  EXPECT_EQ(list().focusWidget(), control<QLineEdit>(list(), "Edit1"));

  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "sug");
  EXPECT_EQ(control<QLineEdit>(list(), "Edit1")->text(), "SUG");
  EXPECT_EQ(shown_names(), (QStringList{"CANE SUGAR", "SUGAR"}));
  EXPECT_EQ(control<QTableView>(list(), "grid1")->model()->headerData(0, Qt::Horizontal).toString(),
            "Ingredient name");
  click(control<QPushButton>(list(), "Button6"));
  EXPECT_EQ(control<QLineEdit>(list(), "Edit1")->text(), "");
  EXPECT_EQ(shown_names().size(), 120);

  // Nothing selected, or the selected row hidden by the search: the actions do nothing.
  for (QPushButton* b :
       {control<QPushButton>(list(), "button2"), control<QPushButton>(list(), "button3"),
        control<QPushButton>(list(), "button4")})
    click(b);
  click_name("SUGAR");
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "SU");
  EXPECT_EQ(list().selected_name(), "SUGAR");  // still shown: still selected
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "X");
  EXPECT_EQ(list().selected_name(), "");
  QTest::keyClick(control<QLineEdit>(list(), "Edit1"), Qt::Key_Backspace);
  EXPECT_EQ(list().selected_name(), "");  // shown again, but no longer selected
  click(control<QPushButton>(list(), "Button6"));
  click_name("SUGAR");
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "WAT");
  EXPECT_EQ(list().selected_name(), "");  // never the neighbour that takes its place
  for (QPushButton* b :
       {control<QPushButton>(list(), "button2"), control<QPushButton>(list(), "button3"),
        control<QPushButton>(list(), "button4")})
    click(b);
  click(control<QPushButton>(list(), "Button6"));
  EXPECT_EQ(w.shown(), 0);
  EXPECT_FALSE(editor().isVisible());
  EXPECT_FALSE(list().showing_found_recipes());

  click_name("GINGER");
  click(control<QPushButton>(list(), "button3"));
  ASSERT_EQ(w.shown(), 1);
  EXPECT_EQ(last().line1, "Do you want to delete this ingredient?");
  EXPECT_EQ(last().line2, "GINGER");
  EXPECT_EQ(w.last_code(), "INGREDIENTD");
  no();
  EXPECT_EQ(rows_named("GINGER"), 1);
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "120");
  click(control<QPushButton>(list(), "button3"));
  yes();
  EXPECT_EQ(rows_named("GINGER"), 0);
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "119");
  EXPECT_FALSE(shown_names().contains("GINGER"));

  click(control<QPushButton>(list(), "button1"));
  ASSERT_TRUE(editor().isVisible());
  EXPECT_EQ(control<QLineEdit>(editor(), "i_name")->text(), "");
  QTest::keyClicks(control<QLineEdit>(editor(), "i_name"), "soda");
  QTest::keyClicks(control<QLineEdit>(editor(), "i_sku"), "sk-9");
  QTest::mouseClick(control<QCheckBox>(editor(), "cb_alerg"), Qt::LeftButton, {},
                    QPoint(8, control<QCheckBox>(editor(), "cb_alerg")->height() / 2));
  // Enter in the name saves, as SAVE does.
  QTest::keyClick(control<QLineEdit>(editor(), "i_name"), Qt::Key_Return);
  EXPECT_FALSE(editor().isVisible());  // "Close this window after saving" is checked
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "120");
  const ResultSet soda = db.connection().select("SELECT * FROM ingredients WHERE name = 'SODA'");
  ASSERT_EQ(soda.size(), 1);
  EXPECT_EQ(soda.value(0, "allergen"), "1");
  EXPECT_EQ(soda.value(0, "mr_code"), "SK-9");
  const QStringList names = shown_names();
  EXPECT_EQ(names.indexOf("SODA") + 1, names.indexOf("SUGAR"));
  EXPECT_EQ(list().selected_name(), "SODA");  // shown selected in its place
  QStringList sorted = names;
  sorted.sort();
  EXPECT_EQ(names, sorted);
  // The pick lists of the recipe editor and of the infusion window offer it at once.
  for (QComboBox* box : {control<QComboBox>(recipe_editor(), "ingredients1"),
                         control<QComboBox>(recipe_editor(), "infusion1"),
                         control<QComboBox>(recipe_editor(), "infusion2"),
                         control<QComboBox>(recipe_editor(), "infusion3"),
                         control<QComboBox>(w.infusions, "ComboBox1")}) {
    const QStringList offered = combo_items(box);
    EXPECT_EQ(offered.indexOf("SODA") + 1, offered.indexOf("SUGAR"));
  }

  // WATER exists: refused, nothing written, the editor keeps its values.
  click(control<QPushButton>(list(), "button1"));
  QTest::keyClicks(control<QLineEdit>(editor(), "i_name"), "water");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(last().line1,
            "The ingredient name cannot be used because the same name already exists in the "
            "database. Please enter a different name and try again.");
  EXPECT_EQ(last().line2, "WATER");
  EXPECT_EQ(rows_named("WATER"), 1);
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "120");
  EXPECT_TRUE(editor().isVisible());

  // An empty name is refused the same way.
  retype(control<QLineEdit>(editor(), "i_name"), "");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(last().line2, "Ingredient name:");
  EXPECT_EQ(db.connection().select("SELECT * FROM ingredients").size(), 120);
}

// The menu's "Add ingredient" asks the list for its editor and leaves the list closed.
TEST_F(MasterData, AddIngredientFromTheCalculatorOpensTheEditorOnly) {
  start();
  list().add_new();
  EXPECT_TRUE(editor().isVisible());
  EXPECT_FALSE(list().isVisible());
  control<QCheckBox>(editor(), "cb1")->setChecked(false);
  QTest::keyClicks(control<QLineEdit>(editor(), "i_name"), "SALT");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(list().count(), 121);
  // The editor stays with the same values; SAVE again finds the name taken.
  EXPECT_TRUE(editor().isVisible());
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(last().line2, "SALT");
  EXPECT_EQ(rows_named("SALT"), 1);
}

TEST_F(MasterData, UnchangedSaveAsksWithAnEmptyThirdLineAndRewritesTheRow) {
  start();
  open_list();
  click_name("SUGAR");
  QTest::mouseDClick(control<QTableView>(list(), "grid1")->viewport(), Qt::LeftButton, {},
                     control<QTableView>(list(), "grid1")
                         ->visualRect(control<QTableView>(list(), "grid1")->currentIndex())
                         .center());
  ASSERT_TRUE(editor().isVisible());
  EXPECT_EQ(control<QLineEdit>(editor(), "i_name")->text(), "SUGAR");
  EXPECT_EQ(control<QLineEdit>(editor(), "i_batch")->text(), "LOT");
  EXPECT_FALSE(control<QCheckBox>(editor(), "cb_alerg")->isChecked());
  retype(control<QLineEdit>(editor(), "i_comment"), "keep dry");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(last().line1, "Do you want to save changes in this ingredient?");
  EXPECT_EQ(last().line2, "SUGAR");
  EXPECT_EQ(last().line3, "");
  EXPECT_EQ(w.last_code(), "INGREDIENT1");
  no();
  EXPECT_TRUE(editor().isVisible());
  EXPECT_EQ(
      db.connection().select("SELECT info3 FROM ingredients WHERE name = 'SUGAR'").value(0, 0),
      "NOTE");
  click(control<QPushButton>(editor(), "button3"));
  yes();  // the application's YES then closes the editor (the wiring test shows it)
  const ResultSet sugar = db.connection().select("SELECT * FROM ingredients WHERE name = 'SUGAR'");
  ASSERT_EQ(sugar.size(), 1);
  EXPECT_EQ(sugar.value(0, "info3"), "KEEP DRY");
  EXPECT_EQ(shown_names().count("SUGAR"), 1);
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "120");
}

// Opened on a second ingredient while it shows the first, the editor asks about and
// stores the second only.
TEST_F(MasterData, TheEditorOpenedOnASecondIngredientSavesTheSecond) {
  start();
  editor().open_existing(*find_ingredient(db.connection(), "SUGAR"), {});
  editor().open_existing(*find_ingredient(db.connection(), "WATER"), {});
  EXPECT_EQ(control<QLineEdit>(editor(), "i_name")->text(), "WATER");
  retype(control<QLineEdit>(editor(), "i_comment"), "filtered");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(last().line2, "WATER");
  EXPECT_EQ(w.last_code(), "INGREDIENT1");
  yes();
  const auto info3 = [&](const char* name) {
    return db.connection()
        .select("SELECT info3 FROM ingredients WHERE name = :N", {{"N", name}})
        .value(0, 0);
  };
  EXPECT_EQ(info3("WATER"), "FILTERED");
  EXPECT_EQ(info3("SUGAR"), "NOTE");
}

TEST_F(MasterData, StoredMixedCaseTextsStayAsStoredUntilTheirFieldIsEdited) {
  const IngredientRecord stored{
      "SUGAR", "Rm-1001", "0", "Lot: see sack label", "BBE: 24 months", "Granulated white sugar"};
  db.connection().execute("DELETE FROM ingredients WHERE name = 'SUGAR'");
  ASSERT_EQ(insert_ingredient(db.connection(), stored), IngredientWrite::Done);
  start();
  open_list();
  click_name("SUGAR");
  click(control<QPushButton>(list(), "button2"));
  EXPECT_EQ(control<QLineEdit>(editor(), "i_batch")->text(), "Lot: see sack label");
  click(control<QPushButton>(editor(), "button3"));
  yes();
  EXPECT_EQ(find_ingredient(db.connection(), "SUGAR"), stored);

  click_name("SUGAR");
  click(control<QPushButton>(list(), "button2"));
  control<QLineEdit>(editor(), "i_bbe")->end(false);
  QTest::keyClicks(control<QLineEdit>(editor(), "i_bbe"),
                   " from packing");  // only the edited field takes capitals
  click(control<QPushButton>(editor(), "button3"));
  yes();
  IngredientRecord edited = stored;
  edited.info2 = "BBE: 24 MONTHS FROM PACKING";
  EXPECT_EQ(find_ingredient(db.connection(), "SUGAR"), edited);
}

TEST_F(MasterData, NamesAreTrimmedAndABlankOrTooLongNameWritesNothing) {
  start();
  list().add_new();
  control<QCheckBox>(editor(), "cb1")->setChecked(false);
  const int before = db.connection().select("SELECT * FROM ingredients").size();
  struct Refused {
    QString typed, line;  // a line of the refusal
  };
  for (const Refused& r : {Refused{"   ", "Ingredient name:"}, Refused{" GINGER ", "GINGER"},
                           Refused{QString(192, 'X'),
                                   "\"Ingredient name:\" is too long: it "
                                   "holds at most 191 characters"}}) {
    retype(control<QLineEdit>(editor(), "i_name"), r.typed);
    const int shown = w.shown();
    click(control<QPushButton>(editor(), "button3"));
    ASSERT_EQ(w.shown(), shown + 1);
    EXPECT_TRUE(last().line1.contains(r.line) || last().line2 == r.line)
        << last().line1.toStdString();
    EXPECT_FALSE(last().yes);
    EXPECT_EQ(db.connection().select("SELECT * FROM ingredients").size(), before);
  }
  retype(control<QLineEdit>(editor(), "i_name"), "  SALT  ");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(rows_named("SALT"), 1);
  EXPECT_EQ(first_column(db.connection(), "SELECT name FROM ingredients WHERE name LIKE '%SALT%'"),
            QStringList{"SALT"});
  EXPECT_TRUE(shown_names().contains("SALT"));
}

TEST_F(MasterData, ARenameOntoANameTakenSinceTheQuestionIsRefusedNamingBoth) {
  Connection& c = db.connection();
  c.execute("DELETE FROM ingredients WHERE name = 'CANE SUGAR'");
  start();
  open_list();
  click_name("SUGAR");
  click(control<QPushButton>(list(), "button2"));
  retype(control<QLineEdit>(editor(), "i_name"), "CANE SUGAR");
  click(control<QPushButton>(editor(), "button3"));
  ASSERT_EQ(w.last_code(), "INGREDIENT2");
  // Another workstation creates the name while the question is open.
  ASSERT_EQ(insert_ingredient(*db.open_another(), {"CANE SUGAR", "", "0", "", "", ""}),
            IngredientWrite::Done);
  const QStringList recipes_before =
      first_column(c, "SELECT CONCAT_WS('|', ingr2, ingr3, hot_inf_ingr) FROM recipes ORDER BY id");
  yes();
  EXPECT_TRUE(last().line1.contains("SUGAR cannot be renamed to CANE SUGAR"))
      << last().line1.toStdString();
  EXPECT_EQ(rows_named("SUGAR"), 1);
  EXPECT_EQ(rows_named("CANE SUGAR"), 1);
  EXPECT_EQ(
      first_column(c, "SELECT CONCAT_WS('|', ingr2, ingr3, hot_inf_ingr) FROM recipes ORDER BY id"),
      recipes_before);
  EXPECT_EQ(first_column(c, "SELECT name FROM hot_infusion ORDER BY name"),
            (QStringList{"GINGER", "SUGAR"}));
  EXPECT_TRUE(shown_names().contains("SUGAR"));
}

TEST_F(MasterData, ClickDuringARenameWaitsForItsTurn) {
  db.connection().execute("DELETE FROM ingredients WHERE name = 'CANE SUGAR'");
  start();
  open_list();
  click_name("SUGAR");
  click(control<QPushButton>(list(), "button2"));
  retype(control<QLineEdit>(editor(), "i_name"), "cane sugar");
  click(control<QPushButton>(editor(), "button3"));
  ASSERT_EQ(w.last_code(), "INGREDIENT2");
  // The question in the real dialog, its YES running the rename.
  RoutedDialog dialog;
  dialog.dispatch.add("INGREDIENT2", [this] { editor().rename_confirmed(); });
  dialog.m.show_message(last());
  int renamed = 0;
  QObject::connect(&w.lists, &ReferenceData::name_renamed, [&](NameList list) {
    if (list == NameList::ingredients) ++renamed;
  });
  EXPECT_EQ(
      runs_during_one_click(control<QPushButton>(dialog.m, "button4"), [&] { return renamed; }), 1);
  EXPECT_EQ(shown_names().count("CANE SUGAR"), 1);
}

TEST_F(MasterData, RenameReachesEveryRecipeColumnAndEveryList) {
  db.connection().execute("DELETE FROM ingredients WHERE name = 'CANE SUGAR'");
  db.connection().execute(
      "INSERT INTO history (name, ingr2, hot_inf_ingr) VALUES ('TWICE', 'SUGAR', 'SUGAR')");
  start();
  open_list();
  click_name("SUGAR");
  click(control<QPushButton>(list(), "button2"));
  retype(control<QLineEdit>(editor(), "i_name"),
         "water");  // taken: refused before anything is written
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(last().line2, "WATER");
  EXPECT_FALSE(last().yes);
  retype(control<QLineEdit>(editor(), "i_name"), "cane sugar");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_EQ(last().line2, "CANE SUGAR");
  EXPECT_EQ(last().line3, "This will update all recipes.");
  EXPECT_EQ(w.last_code(), "INGREDIENT2");
  yes();

  Connection& c = db.connection();
  const ResultSet twice = c.select("SELECT * FROM recipes WHERE name = 'TWICE'");
  EXPECT_EQ(twice.value(0, "ingr2"), "CANE SUGAR");
  EXPECT_EQ(twice.value(0, "ingr3"), "CANE SUGAR");
  EXPECT_EQ(twice.value(0, "ingr3_per"), "10");
  EXPECT_EQ(c.select("SELECT hot_inf_ingr FROM recipes WHERE name = 'HIBISCUS TEA'").value(0, 0),
            "CANE SUGAR");
  EXPECT_EQ(c.select("SELECT ingr2 FROM history").value(0, 0), "SUGAR");
  EXPECT_EQ(first_column(c, "SELECT name FROM hot_infusion ORDER BY name"),
            (QStringList{"CANE SUGAR", "GINGER"}));
  EXPECT_EQ(rows_named("SUGAR"), 0);
  EXPECT_EQ(rows_named("CANE SUGAR"), 1);

  EXPECT_FALSE(shown_names().contains("SUGAR"));
  EXPECT_TRUE(shown_names().contains("CANE SUGAR"));
  EXPECT_EQ(list().selected_name(), "CANE SUGAR");
  EXPECT_EQ(control<QLabel>(list(), "Label2")->text(), "119");  // one name for another
  EXPECT_EQ(w.infusions.names(), (QStringList{"CANE SUGAR", "GINGER"}));
  EXPECT_EQ(combo_items(control<QComboBox>(recipe_editor(), "ing_list")),
            (QStringList{"CANE SUGAR", "GINGER"}));
  for (QComboBox* box : {control<QComboBox>(recipe_editor(), "ingredients1"),
                         control<QComboBox>(recipe_editor(), "infusion1"),
                         control<QComboBox>(recipe_editor(), "infusion2"),
                         control<QComboBox>(recipe_editor(), "infusion3"),
                         control<QComboBox>(w.infusions, "ComboBox1")}) {
    EXPECT_TRUE(combo_items(box).contains("CANE SUGAR"));
    EXPECT_FALSE(combo_items(box).contains("SUGAR"));
  }
}

TEST_F(MasterData, AnOpenRecipeKeepsItsChoicesWhenListsChangeAndFollowsARename) {
  db.connection().execute("DELETE FROM ingredients WHERE name = 'CANE SUGAR'");
  start();
  TRecipe_editor& re = recipe_editor();
  ASSERT_TRUE(re.open_recipe("teas", "HIBISCUS TEA", {}));
  ASSERT_EQ(control<QComboBox>(re, "infusion1")->currentText(), "GINGER");
  list().add_new();
  QTest::keyClicks(control<QLineEdit>(editor(), "i_name"), "ALOE");
  click(control<QPushButton>(editor(), "button3"));
  EXPECT_TRUE(combo_items(control<QComboBox>(re, "infusion1")).contains("ALOE"));
  EXPECT_EQ(control<QComboBox>(re, "infusion1")->currentText(),
            "GINGER");  // the refill kept the form's choices
  EXPECT_EQ(control<QComboBox>(re, "infusion3")->currentText(), "HIBISCUS");
  EXPECT_EQ(control<QComboBox>(re, "ing_list")->currentText(), "SUGAR");

  ASSERT_TRUE(re.open_recipe("standard", "TWICE", {}));
  open_list();
  click_name("SUGAR");
  click(control<QPushButton>(list(), "button2"));
  retype(control<QLineEdit>(editor(), "i_name"), "CANE SUGAR");
  click(control<QPushButton>(editor(), "button3"));
  yes();
  QStringList rows;
  for (int r = 0; r < control<QTreeWidget>(re, "lv1")->topLevelItemCount(); ++r)
    rows << control<QTreeWidget>(re, "lv1")->topLevelItem(r)->text(0);
  EXPECT_EQ(rows, (QStringList{"WATER", "CANE SUGAR", "CANE SUGAR"}));
  ASSERT_TRUE(re.open_recipe("teas", "HIBISCUS TEA", {}));
  EXPECT_EQ(control<QComboBox>(re, "ing_list")->currentText(), "CANE SUGAR");
  EXPECT_EQ(combo_items(control<QComboBox>(re, "ing_list")), (QStringList{"CANE SUGAR", "GINGER"}));
}

TEST_F(MasterData, AFailedRenameLeavesTheRowsTheListsAndTheEditorAsTheyWere) {
  start();
  Connection& c = db.connection();
  c.execute(
      "CREATE TRIGGER fault BEFORE UPDATE ON hot_infusion FOR EACH ROW "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'infusion list refused'");
  const QStringList recipes_before =
      first_column(c,
                   "SELECT CONCAT_WS('|', ingr2, ingr3, hot_inf_ingr) "
                   "FROM recipes ORDER BY id");
  open_list();
  click_name("SUGAR");
  click(control<QPushButton>(list(), "button2"));
  retype(control<QLineEdit>(editor(), "i_name"), "BROWN SUGAR");
  click(control<QPushButton>(editor(), "button3"));
  yes();
  EXPECT_EQ(last().line1, "Ops! Something went wrong:");
  EXPECT_NE(last().line2.indexOf("infusion list refused"), -1);
  EXPECT_TRUE(editor().isVisible());
  EXPECT_EQ(control<QLineEdit>(editor(), "i_name")->text(), "BROWN SUGAR");
  EXPECT_FALSE(control<QProgressBar>(editor(), "pb1")->isVisible());
  EXPECT_EQ(
      first_column(c, "SELECT CONCAT_WS('|', ingr2, ingr3, hot_inf_ingr) FROM recipes ORDER BY id"),
      recipes_before);
  EXPECT_EQ(rows_named("SUGAR"), 1);
  EXPECT_EQ(rows_named("BROWN SUGAR"), 0);
  EXPECT_TRUE(shown_names().contains("SUGAR"));
  EXPECT_FALSE(shown_names().contains("BROWN SUGAR"));
  EXPECT_EQ(w.infusions.names(), (QStringList{"GINGER", "SUGAR"}));
  EXPECT_TRUE(combo_items(control<QComboBox>(recipe_editor(), "ingredients1")).contains("SUGAR"));
}

TEST_F(MasterData, FinderListsEachRecipeOnceWithTheTrialIconAndCloseReturnsToTheList) {
  start();
  open_list();
  click_name("HIBISCUS");  // only the third infusion ingredient of a trial recipe
  click(control<QPushButton>(list(), "button4"));
  ASSERT_TRUE(list().showing_found_recipes());
  ASSERT_TRUE(control<QTreeWidget>(list(), "lv1")->isVisible());
  ASSERT_EQ(control<QTreeWidget>(list(), "lv1")->topLevelItemCount(), 1);
  EXPECT_EQ(control<QLabel>(list(), "found_caption")->text(),
            "1 recipe uses HIBISCUS. Escape or the close button returns to the ingredients.");
  QTreeWidgetItem* tea = control<QTreeWidget>(list(), "lv1")->topLevelItem(0);
  EXPECT_EQ(tea->text(0), "HIBISCUS TEA");
  EXPECT_EQ(tea->text(1), "infusion");
  EXPECT_EQ(tea->text(2), "TRIAL");
  EXPECT_EQ(tea->text(3), "teas");
  EXPECT_FALSE(tea->icon(0).isNull());
  for (int c : {1, 2, 3}) EXPECT_LE(control<QTreeWidget>(list(), "lv1")->columnWidth(c), 1);

  QSignalSpy opened(&list(), &TIngredients::recipe_open_requested);
  ASSERT_EVENTUALLY(control<QTreeWidget>(list(), "lv1")->visualItemRect(tea).isValid());
  const QRect cell = control<QTreeWidget>(list(), "lv1")->visualItemRect(tea);
  EXPECT_EQ(cell.height(), 30);
  QTest::mouseClick(control<QTreeWidget>(list(), "lv1")->viewport(), Qt::LeftButton, {},
                    cell.center());
  QTest::mouseDClick(control<QTreeWidget>(list(), "lv1")->viewport(), Qt::LeftButton, {},
                     cell.center());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<FoundRecipe>(),
            (FoundRecipe{"HIBISCUS TEA", "infusion", "TRIAL", "teas"}));
  // The recipe editor opens it over this window, every field from the stored row (the
  // application's routing of the request is in the wiring test).
  EXPECT_EQ(opened[0][1].toRect(), list().geometry());
  TRecipe_editor& re = recipe_editor();
  ASSERT_TRUE(re.open_recipe("teas", "HIBISCUS TEA", opened[0][1].toRect()));
  ASSERT_TRUE(re.isVisible());
  EXPECT_EQ(re.geometry().topLeft(), list().geometry().topLeft());
  EXPECT_EQ(control<QLineEdit>(re, "recipe_name")->text(), "HIBISCUS TEA");
  EXPECT_EQ(control<QComboBox>(re, "cb1")->currentText(), "teas");
  EXPECT_TRUE(control<QCheckBox>(re, "CheckBox1")->isChecked());
  EXPECT_TRUE(control<QRadioButton>(re, "cb_infusion")->isChecked());
  EXPECT_EQ(control<QComboBox>(re, "infusion3")->currentText(), "HIBISCUS");
  EXPECT_EQ(control<QComboBox>(re, "ing_list")->currentText(), "SUGAR");
  re.hide();

  list().close();
  EXPECT_TRUE(list().isVisible());
  EXPECT_FALSE(list().showing_found_recipes());
  EXPECT_TRUE(control<QTableView>(list(), "grid1")->isVisible());

  click_name("SUGAR");  // two slots of TWICE and the hot/cold ingredient of the tea
  click(control<QPushButton>(list(), "button4"));
  std::map<QString, bool> found;  // name -> shows the trial icon
  for (int i = 0; i < control<QTreeWidget>(list(), "lv1")->topLevelItemCount(); ++i)
    found[control<QTreeWidget>(list(), "lv1")->topLevelItem(i)->text(0)] =
        !control<QTreeWidget>(list(), "lv1")->topLevelItem(i)->icon(0).isNull();
  EXPECT_EQ(control<QTreeWidget>(list(), "lv1")->topLevelItemCount(), 2);
  EXPECT_TRUE(control<QLabel>(list(), "found_caption")->text().startsWith("2 recipes use SUGAR."));
  EXPECT_EQ(found, (std::map<QString, bool>{{"HIBISCUS TEA", true}, {"TWICE", false}}));
  list().close();
  click_name("INGREDIENT 007");  // in no recipe: said so, not an empty list alone
  click(control<QPushButton>(list(), "button4"));
  EXPECT_EQ(control<QTreeWidget>(list(), "lv1")->topLevelItemCount(), 0);
  EXPECT_TRUE(control<QLabel>(list(), "found_caption")
                  ->text()
                  .startsWith("No recipe uses INGREDIENT 007."));
  list().close();
  list().close();
  EXPECT_FALSE(list().isVisible());
}

TEST_F(MasterData, TheIngredientListAndTheFoundRecipesAreWorkedByKeyboard) {
  start();
  open_list();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "sug");
  // Tab past "X" into the list: the row it marks is the selected one.
  QTest::keyClick(control<QLineEdit>(list(), "Edit1"), Qt::Key_Tab);
  QTest::keyClick(control<QPushButton>(list(), "Button6"), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), control<QTableView>(list(), "grid1"));
  EXPECT_EQ(list().selected_name(), "CANE SUGAR");
  QTest::keyClick(control<QTableView>(list(), "grid1"), Qt::Key_Down);
  EXPECT_EQ(list().selected_name(), "SUGAR");
  QTest::keyClick(control<QTableView>(list(), "grid1"),
                  Qt::Key_Delete);  // asks as "Delete selected" does
  ASSERT_EQ(w.shown(), 1);
  EXPECT_EQ(w.last_code(), "INGREDIENTD");
  EXPECT_EQ(last().line2, "SUGAR");
  no();

  list().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
  QTest::keyClick(control<QTableView>(list(), "grid1"),
                  Qt::Key_Return);  // as a double click: "Edit selected"
  ASSERT_TRUE(editor().isVisible());
  EXPECT_EQ(control<QLineEdit>(editor(), "i_name")->text(), "SUGAR");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
  QTest::keyClicks(control<QLineEdit>(editor(), "i_comment"), "unsaved");
  QTest::keyClick(control<QLineEdit>(editor(), "i_comment"), Qt::Key_Escape);  // as CANCEL
  EXPECT_FALSE(editor().isVisible());
  EXPECT_EQ(w.shown(), 1);
  EXPECT_EQ(
      db.connection().select("SELECT info3 FROM ingredients WHERE name = 'SUGAR'").value(0, 0),
      "NOTE");

  list().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
  click(control<QPushButton>(list(), "button4"));
  ASSERT_TRUE(list().showing_found_recipes());
  ASSERT_EQ(QApplication::focusWidget(), control<QTreeWidget>(list(), "lv1"));
  QSignalSpy opened(&list(), &TIngredients::recipe_open_requested);
  QTest::keyClick(control<QTreeWidget>(list(), "lv1"),
                  Qt::Key_Return);  // the first found recipe, as a double click
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<FoundRecipe>().name,
            control<QTreeWidget>(list(), "lv1")->topLevelItem(0)->text(0));
  list().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
  QTest::keyClick(control<QTreeWidget>(list(), "lv1"),
                  Qt::Key_Escape);  // back to the ingredients, as the close button
  EXPECT_FALSE(list().showing_found_recipes());
  EXPECT_TRUE(list().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), control<QTableView>(list(), "grid1"));
  EXPECT_EQ(list().selected_name(), "SUGAR");
}

TEST_F(MasterData, TechnicalUsersOnlySearch) {
  start();
  open_list(false);
  for (QPushButton* b :
       {control<QPushButton>(list(), "button1"), control<QPushButton>(list(), "button2"),
        control<QPushButton>(list(), "button3"), control<QPushButton>(list(), "button4")})
    EXPECT_FALSE(b->isEnabled());
  click_name("SUGAR");
  QTest::mouseDClick(control<QTableView>(list(), "grid1")->viewport(), Qt::LeftButton, {},
                     control<QTableView>(list(), "grid1")
                         ->visualRect(control<QTableView>(list(), "grid1")->currentIndex())
                         .center());
  EXPECT_FALSE(editor().isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
  for (const auto key : {Qt::Key_Return, Qt::Key_Delete})
    QTest::keyClick(control<QTableView>(list(), "grid1"), key);
  EXPECT_FALSE(editor().isVisible());
  EXPECT_EQ(w.shown(), 0);
  QTest::keyClicks(control<QLineEdit>(list(), "Edit1"), "water");
  EXPECT_EQ(shown_names(), QStringList{"WATER"});
}

}  // namespace
