#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "common/guarded.h"
#include "recipes/TRecipe_editor.h"
#include "routed_dialog.h"
#include "shared_lists.h"
#include "store/recipe_kind.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"
#include "eventually.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& s, std::ostream* os) {
  *os << '{' << s.join(", ").toStdString() << '}';
}

namespace {

int count(Connection& c, const QString& sql) { return c.select(sql).size(); }

RecipeRecord stored(Connection& c, const QString& folder, const QString& name) {
  const ResultSet rows = c.select("SELECT * FROM recipes WHERE folder = :F AND name = :N",
                                  {{"F", folder}, {"N", name}});
  EXPECT_EQ(rows.size(), 1) << name.toStdString();
  return rows.empty() ? RecipeRecord{} : RecipeRecord::from_row(rows, 0);
}

// A recipe as the editor writes it, of the "edit" folder.
RecipeRecord edit_recipe(const QString& name, const QString& version) {
  RecipeRecord r;
  r.folder = "edit";
  r.name = name;
  r.type = "Bottling";
  r.lot_category = "syrup";
  r.ingredients = {{"SUGAR", "60"}, {"WATER", "40"}};
  r.hot_inf = "0";
  r.hot_inf_ingr_perc = r.hot_inf_water_perc = "0";
  r.filter_size = "100";
  r.efficiency = "100";
  r.percentage = "good";
  r.version = version;
  r.saved_on = "01/02/2024 @ 10:00:00";
  r.saved_by = "anna.lee";
  return r;
}

// Chooses an entry of a pick list with the keyboard: Home, then Down until it is shown.
void choose_by_keys(QComboBox* box, const QString& text) {
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < box->count() && box->currentText() != text; ++i)
    QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(box->currentText(), text);
}

// Where the window that opens the editor stands: the editor opens over it.
const QRect kOver(20, 30, 1000, 700);

// john.smith, an NPD user, on the day the saves are stamped with.
struct Npd : TestUser {
  Npd() {
    login = QStringLiteral("john.smith");
    caption = QStringLiteral("NPD");
  }
};

// The recipe editor alone over the demo data and the shared lists read from it. The saves it
// tells of reach the list and the selector through the recipe index (its own tests and
// tests/app/window_wiring_test.cpp, which also has the requests that open it); a dialog's
// YES is the intent it runs.
class RecipeEditorWindow : public ::testing::Test {
 protected:
  RecipeEditorWindow() {
    QObject::connect(&index, &RecipeIndex::recipe_saved,
                     [this](const SavedRecipe& s) { saves.push_back(s); });
  }
  // The shared lists as start-up reads them: after what a test adds.
  void start() { fill_shared_lists(c(), lists); }
  TRecipe_editor& ed() { return editor; }
  Connection& c() { return db.connection(); }
  const MessageRequest& last() const { return mess.shown.back(); }
  int shown() const { return static_cast<int>(mess.shown.size()); }
  QString last_code() const {
    return mess.shown.empty() ? QString() : mess.shown.back().action_code.value_or(QString());
  }
  // YES to "Do you want to save changes in this recipe?".
  void yes() {
    ASSERT_EQ(last_code(), "RECIPE1");
    run_guarded(mess, [this] { editor.confirm_update(); });
  }

  void add_ingredient(const QString& name, const QString& percent) {
    QTest::mouseClick(control<QPushButton>(ed(), "button3"), Qt::LeftButton);
    EXPECT_TRUE(control<QWidget>(ed(), "Panel8")->isVisible());
    EXPECT_TRUE(control<QPushButton>(ed(), "button7")->isVisible());
    EXPECT_FALSE(control<QPushButton>(ed(), "button9")->isVisible());
    choose_by_keys(control<QComboBox>(ed(), "ingredients1"), name);
    control<QLineEdit>(ed(), "ingredients2")->selectAll();
    QTest::keyClicks(control<QLineEdit>(ed(), "ingredients2"), percent);
    QTest::mouseClick(control<QPushButton>(ed(), "button7"), Qt::LeftButton);
    EXPECT_FALSE(control<QWidget>(ed(), "Panel8")->isVisible());
  }
  void click_row(int row, int column = 0) {
    const QRect r =
        control<QTreeWidget>(ed(), "lv1")
            ->visualRect(control<QTreeWidget>(ed(), "lv1")->model()->index(row, column));
    QTest::mouseClick(control<QTreeWidget>(ed(), "lv1")->viewport(), Qt::LeftButton, {},
                      r.center());
  }
  // "%" edited in place: a click on the row's "%" cell, F2, the text, Enter. (A click on
  // the cell of a row already selected opens the editor by itself a moment later.)
  void edit_percent(int row, const QString& text) {
    click_row(row, 1);
    QTest::keyClick(control<QTreeWidget>(ed(), "lv1"), Qt::Key_F2);
    QLineEdit* editor = nullptr;
    ASSERT_EVENTUALLY((editor = control<QTreeWidget>(ed(), "lv1")->viewport()->findChild<QLineEdit*>()) !=
                nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EVENTUALLY(!control<QTreeWidget>(ed(), "lv1")->viewport()->findChild<QLineEdit*>());
  }
  // "Edit selected" in the recipe list: the application opens the recipe over the list.
  void open_from_list(const QString& folder, const QString& name) {
    ASSERT_TRUE(ed().open_recipe(folder, name, kOver)) << name.toStdString();
    ASSERT_TRUE(ed().isVisible());
  }
  QStringList row_texts() {
    QStringList out;
    for (int i = 0; i < control<QTreeWidget>(ed(), "lv1")->topLevelItemCount(); ++i)
      out << control<QTreeWidget>(ed(), "lv1")->topLevelItem(i)->text(0) + "|" +
                 control<QTreeWidget>(ed(), "lv1")->topLevelItem(i)->text(1);
    return out;
  }

  TestDatabase db{true};
  RecordedMessages mess;
  ReferenceData lists;
  FixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 30))};
  Npd user;
  Regional regional = Regional::c_locale();
  RecipeIndex index{db.connection()};
  TRecipe_editor editor{{db.connection(), mess, regional, clock, user, lists, index}};
  std::vector<SavedRecipe> saves;  // what the recipe index told of the editor's saves
};

// The refusals below NPD are in the gate's window table (dialog_and_gate_test).
TEST_F(RecipeEditorWindow, AddRecipeOpensBlank) {
  start();
  // Whatever an earlier opening left, "Add recipe" shows the blank form.
  db.connection().execute(
      "UPDATE recipes SET hot_inf = '1', hot_inf_ingr = 'FRESH MINT', "
      "infusion = 'FRESH MINT', infusion_factor = '0.2'");
  open_from_list("standard", "FRESH MINT INFUSION");
  ASSERT_TRUE(control<QCheckBox>(ed(), "CheckBox2")->isChecked());
  ASSERT_TRUE(control<QWidget>(ed(), "Panel7")->isVisible());
  ed().close();
  ed().open_new(kOver);
  ASSERT_TRUE(ed().isVisible());
  EXPECT_EQ(ed().geometry().topLeft(), kOver.topLeft());
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "");
  EXPECT_EQ(control<QLabel>(ed(), "Label20")->text(), "Last saved: NEW RECIPE");
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "0");
  EXPECT_EQ(control<QLabel>(ed(), "Label28")->text(), "0");
  EXPECT_EQ(control<QTreeWidget>(ed(), "lv1")->topLevelItemCount(), 0);
  EXPECT_EQ(control<QComboBox>(ed(), "cb1")->currentText(), "standard");
  EXPECT_FALSE(control<QCheckBox>(ed(), "CheckBox1")->isChecked());
  EXPECT_TRUE(control<QRadioButton>(ed(), "cb_syrup")->isChecked());
  EXPECT_FALSE(control<QCheckBox>(ed(), "CheckBox2")->isChecked());
  EXPECT_FALSE(control<QWidget>(ed(), "Panel6")->isVisible());
  EXPECT_FALSE(control<QWidget>(ed(), "Panel7")->isVisible());
  EXPECT_EQ(control<QComboBox>(ed(), "ing_list")->currentIndex(), -1);
  EXPECT_EQ(control<QLineEdit>(ed(), "ing_per")->text(), "0");
  EXPECT_EQ(control<QComboBox>(ed(), "infusion1")->currentIndex(), -1);
  EXPECT_EQ(control<QLineEdit>(ed(), "infusion_fac1")->text(), "0");
  EXPECT_EQ(control<QLineEdit>(ed(), "yield")->text(), "100");
  EXPECT_EQ(control<QComboBox>(ed(), "fs")->currentText(), "1");
  EXPECT_EQ(control<QLineEdit>(ed(), "sy_brix")->text(), "");
  EXPECT_EQ(control<QLineEdit>(ed(), "appby")->text(), "");
  EXPECT_TRUE(control<QPushButton>(ed(), "button5")->isEnabled());
  // (The menu and the list's "Add new" reach this through the application: the wiring test.)
}

TEST_F(RecipeEditorWindow, SumFollowsAddChangeInPlaceEditAndDelete) {
  start();
  ed().open_new(kOver);
  add_ingredient("SUGAR", "60");
  add_ingredient("WATER", "40");
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "100.0000");
  edit_percent(1, "39.5");
  EXPECT_EQ(row_texts(), (QStringList{"SUGAR|60", "WATER|39.5"}));
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "99.5000");

  // The name column is not edited in place.
  click_row(0, 0);
  QTest::keyClick(control<QTreeWidget>(ed(), "lv1"), Qt::Key_F2);
  EXPECT_FALSE(control<QTreeWidget>(ed(), "lv1")->viewport()->findChild<QLineEdit*>());

  // A double click changes a row through the INGREDIENT panel.
  const QRect first = control<QTreeWidget>(ed(), "lv1")
                          ->visualRect(control<QTreeWidget>(ed(), "lv1")->model()->index(0, 0));
  QTest::mouseDClick(control<QTreeWidget>(ed(), "lv1")->viewport(), Qt::LeftButton, {},
                     first.center());
  ASSERT_TRUE(control<QWidget>(ed(), "Panel8")->isVisible());
  EXPECT_TRUE(control<QPushButton>(ed(), "button9")->isVisible());
  EXPECT_FALSE(control<QPushButton>(ed(), "button7")->isVisible());
  EXPECT_EQ(control<QComboBox>(ed(), "ingredients1")->currentText(), "SUGAR");
  EXPECT_EQ(control<QLineEdit>(ed(), "ingredients2")->text(), "60");
  control<QLineEdit>(ed(), "ingredients2")->selectAll();
  QTest::keyClicks(control<QLineEdit>(ed(), "ingredients2"), "50");
  QTest::mouseClick(control<QPushButton>(ed(), "button9"), Qt::LeftButton);
  EXPECT_EQ(row_texts(), (QStringList{"SUGAR|50", "WATER|39.5"}));
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "89.5000");

  // CANCEL leaves the rows as they are.
  QTest::mouseClick(control<QPushButton>(ed(), "button3"), Qt::LeftButton);
  QTest::mouseClick(control<QPushButton>(ed(), "button8"), Qt::LeftButton);
  EXPECT_EQ(control<QTreeWidget>(ed(), "lv1")->topLevelItemCount(), 2);

  // A "%" that is not a number names its row; the row stays and the sum keeps its value.
  edit_percent(1, "abc");
  ASSERT_EQ(shown(), 1);
  EXPECT_TRUE(last().line1.contains("row 2")) << last().line1.toStdString();
  EXPECT_EQ(row_texts(), (QStringList{"SUGAR|50", "WATER|abc"}));
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "89.5000");
  edit_percent(1, "10");

  // Delete from the context menu lowers the sum at once; with no row selected it is disabled.
  click_row(1);
  const QRect second = control<QTreeWidget>(ed(), "lv1")
                           ->visualRect(control<QTreeWidget>(ed(), "lv1")->model()->index(1, 0));
  QContextMenuEvent menu_event(
      QContextMenuEvent::Mouse, second.center(),
      control<QTreeWidget>(ed(), "lv1")->viewport()->mapToGlobal(second.center()));
  QApplication::sendEvent(control<QTreeWidget>(ed(), "lv1")->viewport(), &menu_event);
  ASSERT_EVENTUALLY(control<QMenu>(ed(), "PopupMenu1")->isVisible());
  EXPECT_TRUE(control<QAction>(ed(), "del1")->isEnabled());
  QTest::mouseClick(
      control<QMenu>(ed(), "PopupMenu1"), Qt::LeftButton, {},
      control<QMenu>(ed(), "PopupMenu1")->actionGeometry(control<QAction>(ed(), "del1")).center());
  EXPECT_EQ(row_texts(), QStringList{"SUGAR|50"});
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "50.0000");
  control<QTreeWidget>(ed(), "lv1")->clearSelection();
  QApplication::sendEvent(control<QTreeWidget>(ed(), "lv1")->viewport(), &menu_event);
  ASSERT_EVENTUALLY(control<QMenu>(ed(), "PopupMenu1")->isVisible());
  EXPECT_FALSE(control<QAction>(ed(), "del1")->isEnabled());
  control<QMenu>(ed(), "PopupMenu1")->hide();

  // A twenty-first row can be added and counts; the save refuses it by name of the limit.
  for (int i = 0; i < 20; ++i) add_ingredient("WATER", "2.5");
  EXPECT_EQ(control<QTreeWidget>(ed(), "lv1")->topLevelItemCount(), 21);
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "100.0000");
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "TOO MANY");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_TRUE(last().line1.contains("at most 20")) << last().line1.toStdString();
  EXPECT_TRUE(ed().isVisible());
  EXPECT_EQ(count(c(), "SELECT * FROM recipes WHERE name = 'TOO MANY'"), 0);
}

// The INGREDIENT panel from the keyboard: Enter presses OK (or Change when a row is being
// changed) from either field, Escape is CANCEL; the focus goes back to the rows.
TEST_F(RecipeEditorWindow, IngredientPanelAnswersEnterAndEscape) {
  start();
  ed().open_new(kOver);
  QTest::mouseClick(control<QPushButton>(ed(), "button3"), Qt::LeftButton);
  choose_by_keys(control<QComboBox>(ed(), "ingredients1"), "SUGAR");
  control<QLineEdit>(ed(), "ingredients2")->selectAll();
  QTest::keyClicks(control<QLineEdit>(ed(), "ingredients2"), "60");
  QTest::keyClick(control<QLineEdit>(ed(), "ingredients2"), Qt::Key_Return);
  EXPECT_FALSE(control<QWidget>(ed(), "Panel8")->isVisible());
  EXPECT_EQ(row_texts(), QStringList{"SUGAR|60"});
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "60.0000");
  EXPECT_EQ(ed().focusWidget(), control<QTreeWidget>(ed(), "lv1"));

  QTest::mouseClick(control<QPushButton>(ed(), "button3"), Qt::LeftButton);
  choose_by_keys(control<QComboBox>(ed(), "ingredients1"), "WATER");
  QTest::keyClick(control<QComboBox>(ed(), "ingredients1"), Qt::Key_Escape);
  EXPECT_FALSE(control<QWidget>(ed(), "Panel8")->isVisible());
  EXPECT_EQ(row_texts(), QStringList{"SUGAR|60"});

  click_row(0);
  const QRect first = control<QTreeWidget>(ed(), "lv1")
                          ->visualRect(control<QTreeWidget>(ed(), "lv1")->model()->index(0, 0));
  QTest::mouseDClick(control<QTreeWidget>(ed(), "lv1")->viewport(), Qt::LeftButton, {},
                     first.center());
  ASSERT_TRUE(control<QPushButton>(ed(), "button9")->isVisible());
  control<QLineEdit>(ed(), "ingredients2")->selectAll();
  QTest::keyClicks(control<QLineEdit>(ed(), "ingredients2"), "55");
  QTest::keyClick(control<QLineEdit>(ed(), "ingredients2"), Qt::Key_Enter);
  EXPECT_FALSE(control<QWidget>(ed(), "Panel8")->isVisible());
  EXPECT_EQ(row_texts(), QStringList{"SUGAR|55"});
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "55.0000");
}

TEST_F(RecipeEditorWindow, NewRecipeIsSavedOnceThenRefusedInItsFolderButNotInAnother) {
  start();
  const int syrups = count(c(), "SELECT * FROM syrups");
  ed().open_new(kOver);
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "lemon test");
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "LEMON TEST");
  QTest::keyClicks(control<QComboBox>(ed(), "cb1"), "dev");  // typing does not choose a folder
  EXPECT_EQ(control<QComboBox>(ed(), "cb1")->currentText(), "standard");
  add_ingredient("SUGAR", "60");
  add_ingredient("WATER", "40");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_FALSE(ed().isVisible());
  const RecipeRecord r = stored(c(), "standard", "LEMON TEST");
  EXPECT_EQ(r.version, "1");
  EXPECT_EQ(r.percentage, "good");
  EXPECT_EQ(r.saved_by, "john.smith");
  EXPECT_EQ(r.saved_on, "04/03/2024 @ 09:30:00");
  EXPECT_EQ(count(c(), "SELECT * FROM history WHERE name = 'LEMON TEST' AND version = '1'"), 1);
  EXPECT_EQ(count(c(), "SELECT * FROM syrups"), syrups + 1);
  // The save is told as a new recipe of its folder: the calculator's folder is loaded again
  // and selector and list show it (the wiring test).
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].joins("standard"));
  EXPECT_EQ(saves[0].name(), "LEMON TEST");

  ed().open_new(kOver);
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "LEMON TEST");
  add_ingredient("SUGAR", "99.5");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_EQ(last().line1,
            "The recipe name cannot be used because the same name already exists in the database.");
  EXPECT_EQ(last().line2, "LEMON TEST");
  EXPECT_TRUE(ed().isVisible());  // the typed recipe is kept to be renamed
  EXPECT_EQ(count(c(), "SELECT * FROM recipes WHERE name = 'LEMON TEST'"), 1);
  EXPECT_EQ(count(c(), "SELECT * FROM syrups"), syrups + 1);

  // Another folder, chosen from the list by keys, takes the same name; 99.5 is "wrong".
  control<QComboBox>(ed(), "cb1")->setFocus();
  QTest::keyClick(control<QComboBox>(ed(), "cb1"), Qt::Key_Up);
  ASSERT_EQ(control<QComboBox>(ed(), "cb1")->currentText(), "development");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_FALSE(ed().isVisible());
  EXPECT_EQ(stored(c(), "development", "LEMON TEST").percentage, "wrong");
}

TEST_F(RecipeEditorWindow, ANameIsTrimmedAndSaveWithoutOneOrWithOneTooLongKeepsTheEditor) {
  start();
  const int recipes = count(c(), "SELECT * FROM recipes");
  const int syrups = count(c(), "SELECT * FROM syrups");
  ed().open_new(kOver);
  add_ingredient("SUGAR", "60");
  struct Refused {
    QString typed, line1;
  };
  for (const Refused& r :
       {Refused{"", "The recipe cannot be saved without a name."},
        Refused{"   ", "The recipe cannot be saved without a name."},
        Refused{
            QString(192, 'X'),
            "\"Recipe name:\" is too long: it holds at most 191 characters, and this has 192."}}) {
    control<QLineEdit>(ed(), "recipe_name")->clear();
    QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), r.typed);
    const int before = shown();
    QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
    ASSERT_EQ(shown(), before + 1);
    EXPECT_EQ(last().line1, r.line1);
    if (r.typed.trimmed().isEmpty()) EXPECT_EQ(last().line2, "Recipe name:");
    EXPECT_TRUE(ed().isVisible());
    EXPECT_EQ(row_texts(), QStringList{"SUGAR|60"});  // the values stay
    EXPECT_EQ(count(c(), "SELECT * FROM recipes"), recipes);
    EXPECT_EQ(count(c(), "SELECT * FROM syrups"), syrups);
  }
  control<QLineEdit>(ed(), "recipe_name")->clear();
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "  lime syrup test ");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_FALSE(ed().isVisible());
  EXPECT_EQ(first_column(c(), "SELECT name FROM recipes WHERE name LIKE '%LIME SYRUP TEST%'"),
            QStringList{"LIME SYRUP TEST"});
  EXPECT_EQ(first_column(c(), "SELECT name FROM syrups WHERE name LIKE '%LIME SYRUP TEST%'"),
            QStringList{"LIME SYRUP TEST"});
  // A demo recipe's name with a blank before it is the same name: refused in its folder.
  ed().open_new(kOver);
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), " GINGER SYRUP OSPRA");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_EQ(last().line1,
            "The recipe name cannot be used because the same name already exists in the database.");
  EXPECT_EQ(last().line2, "GINGER SYRUP OSPRA");
  EXPECT_EQ(count(c(), "SELECT * FROM recipes WHERE name LIKE '%GINGER SYRUP OSPRA%'"), 1);
}

TEST_F(RecipeEditorWindow, EditedVersionFourRenamedIsSavedAsVersionFiveAfterYes) {
  insert_recipe(c(), edit_recipe("OLD NAME", "4"));
  insert_recipe(c(), edit_recipe("OTHER", "1"));
  start();
  open_from_list("edit", "OLD NAME");
  EXPECT_EQ(ed().geometry().topLeft(), kOver.topLeft());
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "OLD NAME");
  EXPECT_EQ(control<QLabel>(ed(), "Label28")->text(), "4");
  EXPECT_EQ(control<QLabel>(ed(), "Label20")->text(),
            "Last saved: 01/02/2024 @ 10:00:00 by: anna.lee");
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "100.0000");
  EXPECT_EQ(control<QComboBox>(ed(), "cb1")->currentText(), "edit");
  EXPECT_EQ(control<QComboBox>(ed(), "fs")->currentText(), "100");
  EXPECT_EQ(ed().focusWidget(), control<QTreeWidget>(ed(), "lv1"));

  control<QLineEdit>(ed(), "recipe_name")->selectAll();
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "NEW NAME");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  ASSERT_EQ(shown(), 1);
  EXPECT_EQ(last().line1, "Do you want to save changes in this recipe?");
  EXPECT_EQ(last().line2, "NEW NAME");
  EXPECT_EQ(last_code(), "RECIPE1");
  // NO: nothing runs
  EXPECT_TRUE(ed().isVisible());
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "NEW NAME");
  EXPECT_EQ(stored(c(), "edit", "OLD NAME").version, "4");
  EXPECT_EQ(count(c(), "SELECT * FROM history WHERE folder = 'edit'"), 0);

  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  yes();
  EXPECT_FALSE(ed().isVisible());
  EXPECT_EQ(stored(c(), "edit", "NEW NAME").version, "5");
  EXPECT_EQ(count(c(), "SELECT * FROM recipes WHERE name = 'OLD NAME'"), 0);
  EXPECT_EQ(count(c(), "SELECT * FROM history WHERE name = 'NEW NAME' AND version = '5'"), 1);
  // Told as the rename of a recipe of its folder: list and selector follow it in place
  // (the wiring test).
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_FALSE(saves[0].is_new);
  EXPECT_EQ(saves[0].old_name, "OLD NAME");
  EXPECT_EQ(saves[0].name(), "NEW NAME");
  EXPECT_FALSE(saves[0].joins("edit"));
}

TEST_F(RecipeEditorWindow, ClickDuringASaveWaitsForItsTurn) {
  insert_recipe(c(), edit_recipe("ONCE", "1"));
  start();
  open_from_list("edit", "ONCE");
  edit_percent(0, "61");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  ASSERT_EQ(last_code(), "RECIPE1");
  // The question in the real dialog, its YES running the update.
  RoutedDialog dialog;
  dialog.dispatch.add("RECIPE1", [this] { ed().confirm_update(); });
  dialog.m.show_message(last());
  EXPECT_EQ(runs_during_one_click(control<QPushButton>(dialog.m, "button4"),
                                  [&] { return int(saves.size()); }),
            1);
  EXPECT_EQ(stored(c(), "edit", "ONCE").version, "2");
}

TEST_F(RecipeEditorWindow, StaleSaveIsReportedAndTheEditorKeepsItsValues) {
  insert_recipe(c(), edit_recipe("SHARED", "2"));
  start();
  open_from_list("edit", "SHARED");
  // Another workstation saves version 3 meanwhile.
  auto other = db.open_another();
  other->execute("UPDATE recipes SET version = '3', ingr1_per = '55' WHERE name = 'SHARED'");
  edit_percent(0, "61");
  control<QLineEdit>(ed(), "recipe_name")->selectAll();
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "SHARED RENAMED");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  yes();
  ASSERT_EQ(shown(), 2);
  EXPECT_TRUE(last().line1.startsWith("Nothing was saved"));
  EXPECT_EQ(last().line2, "SHARED");
  EXPECT_TRUE(ed().isVisible());
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "SHARED RENAMED");
  EXPECT_EQ(row_texts(), (QStringList{"SUGAR|61", "WATER|40"}));
  const RecipeRecord now = stored(c(), "edit", "SHARED");
  EXPECT_EQ(now.version, "3");
  EXPECT_EQ(now.ingredients[0].percentage, "55");
  EXPECT_EQ(count(c(), "SELECT * FROM history WHERE folder = 'edit'"), 0);
  EXPECT_TRUE(saves.empty());  // nothing for the list to follow
  EXPECT_FALSE(control<QProgressBar>(ed(), "pb1")->isVisible());

  // The values can then be stored as a new recipe, under a name the folder does not hold.
  EXPECT_EQ(control<QLabel>(ed(), "Label28")->text(), "0");
  EXPECT_EQ(control<QLabel>(ed(), "Label20")->text(), "Last saved: NEW RECIPE");
  control<QLineEdit>(ed(), "recipe_name")->selectAll();
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "SHARED");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_EQ(last().line2, "SHARED");
  EXPECT_TRUE(last().line1.startsWith("The recipe name cannot be used"));
  control<QLineEdit>(ed(), "recipe_name")->selectAll();
  QTest::keyClicks(control<QLineEdit>(ed(), "recipe_name"), "SHARED MINE");
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_FALSE(ed().isVisible());
  const RecipeRecord mine = stored(c(), "edit", "SHARED MINE");
  EXPECT_EQ(mine.version, "1");
  EXPECT_EQ(mine.ingredients[0].percentage, "61");
  EXPECT_EQ(stored(c(), "edit", "SHARED").version, "3");
}

TEST_F(RecipeEditorWindow, EachOpeningSetsEveryFieldAndKindsMoveTheInfusionPanel) {
  RecipeRecord full = edit_recipe("FULL", "3");
  full.lot_category = "infusion";
  full.type = "EInfusion";
  full.status = "TRIAL";
  full.hot_inf = "1";
  full.hot_inf_ingr = "FRESH MINT";
  full.hot_inf_ingr_perc = "2.5";
  full.hot_inf_water = "SOFTENED WATER";
  full.hot_inf_water_perc = "10";
  full.infusion = "FRESH MINT";
  full.infusion_factor = "0.04";
  full.infusion2 = "GINGER JUICE";
  full.infusion_factor2 = "0.02";
  full.syrup_brix = "60";
  full.signed_by = "boss";
  full.info = "shake";
  insert_recipe(c(), full);
  RecipeRecord bare = edit_recipe("BARE", "1");
  bare.lot_category = "infusion";
  bare.type = "EInfusion";
  bare.infusion = "FRESH MINT";
  bare.infusion_factor = "0.04";
  bare.infusion_factor2 = "0";
  bare.hot_inf_water = "NOT LISTED WATER";
  insert_recipe(c(), bare);
  insert_recipe(c(), edit_recipe("PLAIN SYRUP", "1"));
  start();

  open_from_list("edit", "FULL");
  EXPECT_TRUE(control<QCheckBox>(ed(), "CheckBox1")->isChecked());
  EXPECT_TRUE(control<QRadioButton>(ed(), "cb_infusion")->isChecked());
  EXPECT_TRUE(control<QCheckBox>(ed(), "CheckBox2")->isChecked());
  EXPECT_EQ(control<QComboBox>(ed(), "ing_list")->currentText(), "FRESH MINT");
  EXPECT_EQ(control<QLineEdit>(ed(), "ing_per")->text(), "2.5");
  EXPECT_EQ(control<QComboBox>(ed(), "wat_type")->currentText(), "SOFTENED WATER");
  EXPECT_TRUE(control<QWidget>(ed(), "Panel7")->isVisible());
  EXPECT_EQ(control<QComboBox>(ed(), "infusion2")->currentText(), "GINGER JUICE");
  EXPECT_EQ(control<QLineEdit>(ed(), "infusion_fac2")->text(), "0.02");
  EXPECT_EQ(control<QLineEdit>(ed(), "sy_brix")->text(), "60");
  EXPECT_EQ(control<QLineEdit>(ed(), "appby")->text(), "boss");
  EXPECT_EQ(control<QLineEdit>(ed(), "info")->text(), "shake");
  ed().close();

  open_from_list("edit", "BARE");
  EXPECT_FALSE(control<QCheckBox>(ed(), "CheckBox1")->isChecked());
  EXPECT_FALSE(control<QCheckBox>(ed(), "CheckBox2")->isChecked());
  EXPECT_EQ(control<QComboBox>(ed(), "ing_list")->currentIndex(), -1);
  EXPECT_EQ(control<QLineEdit>(ed(), "ing_per")->text(), "0");
  EXPECT_EQ(control<QComboBox>(ed(), "infusion2")->currentIndex(), -1);
  EXPECT_EQ(control<QLineEdit>(ed(), "infusion_fac2")->text(), "0");
  EXPECT_EQ(control<QLineEdit>(ed(), "sy_brix")->text(), "");
  EXPECT_EQ(control<QLineEdit>(ed(), "appby")->text(), "");
  ed().close();

  // A Syrup without infusion ingredients hides the panel; "Infusion" shows it with "0".
  open_from_list("edit", "PLAIN SYRUP");
  EXPECT_FALSE(control<QWidget>(ed(), "Panel7")->isVisible());
  QTest::mouseClick(control<QRadioButton>(ed(), "cb_infusion"), Qt::LeftButton);
  EXPECT_TRUE(control<QWidget>(ed(), "Panel7")->isVisible());
  EXPECT_FALSE(
      control<QCheckBox>(ed(), "CheckBox2")->isVisible());  // the panel lies over the hot/cold area
  EXPECT_EQ(control<QLineEdit>(ed(), "infusion_fac1")->text(), "0");
  choose_by_keys(control<QComboBox>(ed(), "infusion1"), "FRESH MINT");
  QTest::mouseClick(control<QRadioButton>(ed(), "cb_blend"), Qt::LeftButton);
  EXPECT_FALSE(control<QWidget>(ed(), "Panel7")->isVisible());
  EXPECT_TRUE(control<QCheckBox>(ed(), "CheckBox2")->isVisible());
  QTest::mouseClick(control<QCheckBox>(ed(), "CheckBox2"), Qt::LeftButton);
  EXPECT_TRUE(control<QWidget>(ed(), "Panel6")->isVisible());
  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  yes();
  const RecipeRecord saved = stored(c(), "edit", "PLAIN SYRUP");
  EXPECT_EQ(saved.lot_category, "blend");
  EXPECT_EQ(saved.type, "Blend");
  EXPECT_EQ(saved.hot_inf, "1");
  for (const QString* v :
       {&saved.infusion, &saved.infusion2, &saved.infusion3, &saved.infusion_factor,
        &saved.infusion_factor2, &saved.infusion_factor3})
    EXPECT_EQ(*v, "");
  // Told with its new kind, which the calculator reads from the list at once.
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].row.category, "blend");
}

// Opened on a second recipe while the first is still open, the editor shows and saves the
// second only: its rows, its sum, its version.
TEST_F(RecipeEditorWindow, OpenedOnASecondRecipeShowsAndSavesTheSecond) {
  insert_recipe(c(), edit_recipe("FIRST", "4"));
  RecipeRecord second = edit_recipe("SECOND", "1");
  second.ingredients = {{"SUGAR", "50"}, {"WATER", "40"}};
  second.percentage = "wrong";
  insert_recipe(c(), second);
  start();

  open_from_list("edit", "FIRST");
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "100.0000");
  open_from_list("edit", "SECOND");
  EXPECT_EQ(control<QLineEdit>(ed(), "recipe_name")->text(), "SECOND");
  EXPECT_EQ(row_texts(), (QStringList{"SUGAR|50", "WATER|40"}));
  EXPECT_EQ(control<QLabel>(ed(), "Label26")->text(), "90.0000");
  EXPECT_EQ(control<QLabel>(ed(), "Label28")->text(), "1");
  EXPECT_EQ(ed().form().sum_text, "90.0000");

  QTest::mouseClick(control<QPushButton>(ed(), "button1"), Qt::LeftButton);
  EXPECT_EQ(last().line2, "SECOND");
  yes();
  EXPECT_EQ(stored(c(), "edit", "SECOND").version, "2");
  EXPECT_EQ(stored(c(), "edit", "SECOND").percentage, "wrong");
  EXPECT_EQ(stored(c(), "edit", "FIRST").version, "4");
}

TEST_F(RecipeEditorWindow, ApproveFillsLoginAndTodayAndFollowsTheLevel) {
  start();
  ed().open_new(kOver);
  // Alt+P asks first; only YES fills the approval fields.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
  QTest::keyClick(&ed(), Qt::Key_P, Qt::AltModifier);
  ASSERT_EVENTUALLY(!mess.shown.empty() && last().line1 == "Do you want to approve this recipe?");
  EXPECT_EQ(mess.shown.back().action_code, kRecipeApproveAction);
  EXPECT_EQ(control<QLineEdit>(ed(), "appby")->text(), "");
  run_guarded(mess, [this] { ed().confirm_approve(); });  // YES
  EXPECT_EQ(control<QLineEdit>(ed(), "appby")->text(), "john.smith");
  EXPECT_EQ(control<QLineEdit>(ed(), "appon")->text(), "04/03/2024");
  ed().close();
  // Only NPD and the administrator approve, whatever the window was opened for.
  for (const auto& [caption, approves] :
       {std::pair{"NPD", true}, {"Administrator", true}, {"Technical", false}}) {
    user.caption = caption;
    ASSERT_TRUE(ed().open_recipe("standard", "ORANGE SQUASH VARNO", kOver));
    EXPECT_TRUE(ed().isVisible());
    EXPECT_EQ(control<QPushButton>(ed(), "button5")->isEnabled(), approves) << caption;
    ed().close();
  }
}

// "Compare with previous" asks for the stored version it was opened on; a new recipe has
// none yet. (The application opens the history on the request: the wiring test.)
TEST_F(RecipeEditorWindow, CompareWithPreviousAsksForTheOpenedVersion) {
  insert_recipe(c(), edit_recipe("CMP", "4"));
  start();
  QSignalSpy asked(&ed(), &TRecipe_editor::compare_with_previous_requested);
  open_from_list("edit", "CMP");
  QTest::mouseClick(control<QPushButton>(ed(), "compare_button"), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0][0].toString(), "edit");
  EXPECT_EQ(asked[0][1].toString(), "CMP");
  EXPECT_EQ(asked[0][2].toString(), "4");
  EXPECT_EQ(asked[0][3].toRect(), ed().geometry());

  ed().open_new(kOver);
  QTest::mouseClick(control<QPushButton>(ed(), "compare_button"), Qt::LeftButton);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(last().line1.startsWith("This recipe has not been saved yet"));
}

// Opened and saved unchanged through the window, every kind reads back as stored, apart
// from version, saver and save time, on a point and on a comma workstation.
class RecipeEditorRoundTrip : public ::testing::TestWithParam<QChar> {};

TEST_P(RecipeEditorRoundTrip, EveryKindWithAndWithoutInfusions) {
  const QString p = GetParam();
  Regional regional;
  regional.decimal_separator = GetParam();
  TestDatabase db(true);
  std::vector<RecipeRecord> written;
  for (const RecipeKind& kind : recipe_kinds())
    for (const bool extras : {false, true}) {
      RecipeRecord r = edit_recipe(kind.caption.toUpper() + (extras ? " FULL" : " BARE"), "2");
      r.type = kind.type;
      r.lot_category = kind.lot_category;
      r.ingredients = {{"SUGAR", "62" + p + "5"}, {"WATER", "37" + p + "5"}};
      r.syrup_brix = "60" + p + "5";
      r.final_brix_var = "0" + p + "3";
      r.signed_by = "boss";
      r.signed_on = "02/02/2024";
      r.info = "Keep cool";
      if (extras) {
        r.status = "TRIAL";
        r.hot_inf = "1";
        r.hot_inf_ingr = "ELDERFLOWER HEADS";
        r.hot_inf_ingr_perc = "2" + p + "5";
        r.hot_inf_water = "FILTERED WATER";
        r.hot_inf_water_perc = "10";
        r.infusion = "ELDERFLOWER HEADS";
        r.infusion_factor = "0" + p + "04";
        r.infusion2 = "";
        r.infusion_factor2 = "0";
        r.infusion3 = "FRESH MINT";
        r.infusion_factor3 = "0" + p + "01";
      }
      insert_recipe(db.connection(), r);
      written.push_back(r);
    }
  RecordedMessages mess;
  ReferenceData lists;
  fill_shared_lists(db.connection(), lists);
  FixedClock clock;
  Npd user;
  RecipeIndex index(db.connection());
  TRecipe_editor ed({db.connection(), mess, regional, clock, user, lists, index});
  for (const RecipeRecord& before : written) {
    SCOPED_TRACE(before.name.toStdString());
    ASSERT_TRUE(ed.open_recipe("edit", before.name, {}));
    EXPECT_EQ(control<QLabel>(ed, "Label26")->text(), "100" + p + "0000");
    QTest::mouseClick(control<QPushButton>(ed, "button1"), Qt::LeftButton);
    ASSERT_EQ(mess.shown.back().action_code, "RECIPE1");
    run_guarded(mess, [&] { ed.confirm_update(); });  // YES
    ASSERT_FALSE(ed.isVisible());
    RecipeRecord after = stored(db.connection(), "edit", before.name);
    EXPECT_EQ(after.version, "3");
    after.id.clear();
    after.version = before.version;
    after.saved_by = before.saved_by;
    after.saved_on = before.saved_on;
    EXPECT_EQ(after.to_params(), before.to_params());
  }
}

INSTANTIATE_TEST_SUITE_P(PointAndComma, RecipeEditorRoundTrip,
                         ::testing::Values(QChar('.'), QChar(',')));

}  // namespace
