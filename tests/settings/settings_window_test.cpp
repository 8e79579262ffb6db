#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <optional>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "common/access_levels.h"
#include "settings/TSettings.h"
#include "settings/users_management.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"
#include "eventually.h"

namespace {

// A syrup recipe that the calculator selects first at start.
void add_first_recipe(Connection& c) {
  RecipeRecord r = example_recipe("AAA EXAMPLE SYRUP", "Bottling", "syrup", "60", "10",
                                  {{"SUGAR", "62.5"}, {"ORANGE JUICE CONCENTRATE", "37.5"}});
  r.folder = "standard";
  insert_recipe(c, r);
}

void retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// The settings window alone over the demo data, given what start-up gives it for
// john.smith (Administrator); its messages are kept, in order.
class SettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    add_user(db.connection(), "john.smith", "admin", "NOT");
    open_as(w, "john.smith");
  }
  // What start-up gives the window for the signed-in user, then the window shown.
  void open_as(TSettings& window, const QString& login) {
    const std::optional<UserRecord> user = read_own_row(db.connection(), login);
    ASSERT_TRUE(user) << login.toStdString();
    window.show_user(*user, caption_for_level_code(user->level).value_or("Administrator"));
    window.set_admin_tabs_visible(user->level == "admin");
    window.set_uses_default_printer(user->def_printer == "def");
    window.set_users(load_users(db.connection()));
    window.set_syrups(load_syrups(db.connection()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  TSettings& s() { return w; }
  UserRecord row(const QString& name) {
    const ResultSet rows =
        db.connection().select("SELECT * FROM users_recipe WHERE name = :N", {{"N", name}});
    return rows.empty() ? UserRecord{} : UserRecord::from_row(rows, 0);
  }
  QStringList syrup_names() {
    QStringList names;
    const ResultSet rows = db.connection().select("SELECT name FROM syrups ORDER BY name");
    for (int i = 0; i < rows.size(); ++i) names << rows.value(i, "name");
    return names;
  }
  // Opens the list's context menu from the keyboard and picks the entry by keys.
  static void pick_from_menu(QAbstractItemView* list, QMenu* menu, int entry) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5));
    QApplication::sendEvent(list->viewport(), &event);
    ASSERT_EVENTUALLY(menu->isVisible());
    for (int i = 0; i <= entry; ++i) QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_EVENTUALLY(!menu->isVisible());
  }
  // The first row whose first column reads `name`.
  static QModelIndex first_named(const QAbstractItemView* list, const QString& name) {
    const QAbstractItemModel& m = *list->model();
    for (int r = 0; r < m.rowCount(); ++r)
      if (m.index(r, 0).data().toString() == name) return m.index(r, 0);
    return {};
  }
  // The texts of that row, column by column.
  static std::optional<QStringList> entry(const QAbstractItemView* list, const QString& name) {
    const QModelIndex found = first_named(list, name);
    if (!found.isValid()) return std::nullopt;
    QStringList texts;
    for (int c = 0; c < list->model()->columnCount(); ++c)
      texts << found.siblingAtColumn(c).data().toString();
    return texts;
  }
  static void select(QAbstractItemView* list, const QString& name) {
    const QModelIndex found = first_named(list, name);
    ASSERT_TRUE(found.isValid()) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found).center());
    ASSERT_TRUE(list->selectionModel()->isRowSelected(found.row()));
  }
  static QStringList headers(const QAbstractItemView* list) {
    QStringList texts;
    for (int c = 0; c < list->model()->columnCount(); ++c)
      texts << list->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
  }
  // Chooses in a pick-only list by typing the start of the entry.
  static void choose(QComboBox* box, const QString& start) {
    box->setFocus();
    QTest::keyClicks(box, start);
  }
  QStringList message() { return mess.last(); }
  // The message shown is dealt with: the next check sees only what comes after it.
  void close_message() {
    ASSERT_FALSE(mess.shown.empty());
    mess.shown.clear();
  }
  // The tick stands on the field's line, just after its right edge.
  void expect_tick_beside(const QWidget* field) {
    QApplication::sendPostedEvents();  // the layout places the tick
    const QWidget* tab = control<QTabWidget>(s(), "tabs")->widget(0);
    const QRect f(field->mapTo(tab, QPoint(0, 0)), field->size());
    const QRect t(control<QLabel>(s(), "tick")->mapTo(tab, QPoint(0, 0)),
                  control<QLabel>(s(), "tick")->size());
    EXPECT_GT(t.left(), f.right()) << field->accessibleName().toStdString();
    EXPECT_LT(t.left() - f.right(), 30) << field->accessibleName().toStdString();
    EXPECT_TRUE(t.top() < f.bottom() && t.bottom() > f.top());
  }
  // The users list tab, or the syrups tab, in front.
  void show_tab(int index) {
    control<QTabWidget>(s(), "tabs")->setCurrentIndex(index);
    ASSERT_EVENTUALLY(control<QTabWidget>(s(), "tabs")->currentWidget()->isVisible());
  }

  // Stores the rows, lists every stored row as start-up does, and brings the tab to front.
  void show_syrups(const std::vector<SyrupRow>& rows) {
    for (const SyrupRow& r : rows) add_syrup(db.connection(), r);
    s().set_syrups(load_syrups(db.connection()));
    show_tab(2);
  }

  TestDatabase db{true};
  RecordedMessages mess;
  Regional regional = Regional::c_locale();
  TSettings w{db.connection(), mess, regional};
};

TEST_F(SettingsWindow, EnterStoresEachFieldAndShowsTheTickBesideItForThreeSeconds) {
  const std::pair<QLineEdit*, QString UserRecord::*> fields[] = {
      {control<QLineEdit>(s(), "Edit1"), &UserRecord::d_point},
      {control<QLineEdit>(s(), "Edit2"), &UserRecord::scale},
      {control<QLineEdit>(s(), "Edit3"), &UserRecord::ml},
      {control<QLineEdit>(s(), "Edit4"), &UserRecord::mr},
      {control<QLineEdit>(s(), "Edit5"), &UserRecord::mb},
      {control<QLineEdit>(s(), "Edit6"), &UserRecord::mt}};
  for (const auto& [edit, column] : fields) {
    const QString value = edit == control<QLineEdit>(s(), "Edit1") ? "0.000" : "1.5";
    retype(edit, value);
    EXPECT_NE(row("john.smith").*column, value);  // typing alone stores nothing
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(row("john.smith").*column, value) << edit->accessibleName().toStdString();
    EXPECT_EQ(edit->text(), value);
    ASSERT_TRUE(control<QLabel>(s(), "tick")->isVisible());
    expect_tick_beside(edit);
  }
  EXPECT_TRUE(s().Timer1.isSingleShot());
  EXPECT_EQ(s().Timer1.interval(), 3000);
  ASSERT_EVENTUALLY_WITHIN(!control<QLabel>(s(), "tick")->isVisible(), 4500);
  EXPECT_TRUE(mess.shown.empty());
}

TEST_F(SettingsWindow, AnUnusableValueIsRefusedNamingTheFieldAndNothingIsStored) {
  retype(control<QLineEdit>(s(), "Edit2"), "0");
  QTest::keyClick(control<QLineEdit>(s(), "Edit2"), Qt::Key_Return);
  EXPECT_EQ(row("john.smith").scale, "1.35");
  EXPECT_FALSE(control<QLabel>(s(), "tick")->isVisible());
  EXPECT_EQ(message(), (QStringList{"\"Print Scale:\" must be a number above 0, written with \".\" "
                                    "as decimal separator.",
                                    "\"0\"", "Nothing was stored."}));
  close_message();
  retype(control<QLineEdit>(s(), "Edit1"), "0,00");
  QTest::keyClick(control<QLineEdit>(s(), "Edit1"), Qt::Key_Return);
  EXPECT_EQ(row("john.smith").d_point, "0.00");
  EXPECT_TRUE(mess.last().value(0).contains("\"Rounding:\""));
}

TEST_F(SettingsWindow, PrinterChoiceIsStoredOnSelection) {
  EXPECT_TRUE(control<QRadioButton>(s(), "RadioButton2")->isChecked());  // "cho" at start
  QTest::mouseClick(control<QRadioButton>(s(), "RadioButton1"), Qt::LeftButton);
  EXPECT_EQ(row("john.smith").def_printer, "def");
  EXPECT_TRUE(control<QLabel>(s(), "tick")->isVisible());
  expect_tick_beside(control<QRadioButton>(s(), "RadioButton2"));
  control<QRadioButton>(s(), "RadioButton2")->setFocus();
  QTest::keyClick(control<QRadioButton>(s(), "RadioButton2"), Qt::Key_Space);
  EXPECT_EQ(row("john.smith").def_printer, "cho");
  EXPECT_FALSE(s().uses_default_printer());
  // A screen reader's toggle stores as well.
  QAccessibleInterface* face =
      QAccessible::queryAccessibleInterface(control<QRadioButton>(s(), "RadioButton1"));
  ASSERT_TRUE(face && face->actionInterface());
  face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(control<QRadioButton>(s(), "RadioButton1")->isChecked());
  EXPECT_EQ(row("john.smith").def_printer, "def");
}

TEST_F(SettingsWindow, RefreshReadsTheOwnRowAgainAndEndsTheProgramWhenBlocked) {
  QSignalSpy caption(&s(), &TSettings::level_caption_changed);
  Connection& other = db.connection();
  add_user(other, "second.admin", "admin", "NOT");
  other.execute(
      "UPDATE users_recipe SET level = 'npd', d_point = '0.0', def_printer = 'def' "
      "WHERE name = 'john.smith'");
  QTest::mouseClick(control<QPushButton>(s(), "button2"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(s(), "Label4")->text(), "NPD");
  ASSERT_EQ(caption.count(), 1);  // what the permission gate follows
  EXPECT_EQ(caption.takeFirst().at(0).toString(), "NPD");
  EXPECT_FALSE(s().admin_tabs_visible());
  EXPECT_EQ(control<QLineEdit>(s(), "Edit1")->text(), "0.0");
  EXPECT_TRUE(control<QRadioButton>(s(), "RadioButton1")->isChecked());
  EXPECT_FALSE(control<QProgressBar>(s(), "pb1")->isVisible());

  other.execute("UPDATE users_recipe SET level = 'boss' WHERE name = 'john.smith'");
  QTest::mouseClick(control<QPushButton>(s(), "button2"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(s(), "Label4")->text(),
            "NPD");  // a code outside the four leaves the caption
  EXPECT_EQ(caption.count(), 0);

  other.execute(
      "UPDATE users_recipe SET level = 'admin', blocked = 'YES' WHERE name = 'john.smith'");
  QTest::mouseClick(control<QPushButton>(s(), "button2"), Qt::LeftButton);
  EXPECT_EQ(message(), (QStringList{"Your permissions to use the app have been blocked. To unblock "
                                    "them, contact the administrator and provide your name:",
                                    "john.smith", "Application will now close."}));
  EXPECT_TRUE(mess.shown.back().end_program);  // its OK ends the program
  EXPECT_FALSE(s().isVisible());
}

TEST_F(SettingsWindow, ClickDuringARefreshWaitsForItsTurn) {
  QSignalSpy read(&s(), &TSettings::level_caption_changed);
  EXPECT_EQ(runs_during_one_click(control<QPushButton>(s(), "button2"),
                                  [&] { return int(read.count()); }),
            1);
  EXPECT_FALSE(control<QProgressBar>(s(), "pb1")->isVisible());
}

TEST_F(SettingsWindow, RefreshAfterTheOwnRowWasDeletedEmptiesTheFields) {
  db.connection().execute("DELETE FROM users_recipe WHERE name = 'john.smith'");
  QTest::mouseClick(control<QPushButton>(s(), "button2"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(s(), "Label4")->text(), "Administrator");
  EXPECT_FALSE(s().admin_tabs_visible());
  for (QLineEdit* e : {control<QLineEdit>(s(), "Edit1"), control<QLineEdit>(s(), "Edit2"),
                       control<QLineEdit>(s(), "Edit3"), control<QLineEdit>(s(), "Edit4"),
                       control<QLineEdit>(s(), "Edit5"), control<QLineEdit>(s(), "Edit6")})
    EXPECT_EQ(e->text(), "");
  EXPECT_TRUE(mess.shown.empty());  // nothing ends the program
}

TEST_F(SettingsWindow, UsersListShowsTenColumnsOfWhichThreeAreWide) {
  QTreeWidget* list = control<QTreeWidget>(s(), "lv1a");
  EXPECT_EQ(headers(list), (QStringList{"Username", "Access level", "SC", "ML", "MR", "MT", "MB",
                                        "DEC", "BLOCK", "PRINT"}));
  for (int c = 0; c < 10; ++c)
    EXPECT_EQ(list->header()->sectionSize(c) > 1, c == 0 || c == 1 || c == 8) << c;
  EXPECT_FALSE(list->isSortingEnabled());
  EXPECT_EQ(entry(list, "john.smith").value_or(QStringList{}),
            (QStringList{"john.smith", "admin", "1.35", "1", "1", "1", "1", "0.00", "NOT", "cho"}));
}

TEST_F(SettingsWindow, ANewUserIsRefusedAdmittedByAnAdministratorAndReachesTheCalculator) {
  // The newcomer's start and the admitted one are the program's; the administrator's
  // window is this test's own.
  {
    AppHarness newcomer(db);
    newcomer.platform.login = "new.person";
    newcomer.start();
    EXPECT_FALSE(newcomer.seam().calculator().isVisible());
    EXPECT_TRUE(control<QLabel>(newcomer.seam().mess(), "Label1")
                    ->text()
                    .startsWith("You do not have permission to use"));
    QTest::mouseClick(control<QPushButton>(newcomer.seam().mess(), "button1"), Qt::LeftButton);
    EXPECT_TRUE(newcomer.ended);
  }
  show_tab(1);
  EXPECT_FALSE(entry(control<QTreeWidget>(s(), "lv1a"), "new.person"));
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 1);  // "Refresh"
  ASSERT_TRUE(entry(control<QTreeWidget>(s(), "lv1a"), "new.person"));
  EXPECT_EQ(entry(control<QTreeWidget>(s(), "lv1a"), "new.person")->at(8), "YES");

  select(control<QTreeWidget>(s(), "lv1a"), "new.person");
  QTest::mouseDClick(control<QTreeWidget>(s(), "lv1a")->viewport(), Qt::LeftButton, {},
                     control<QTreeWidget>(s(), "lv1a")
                         ->visualRect(first_named(control<QTreeWidget>(s(), "lv1a"), "new.person"))
                         .center());
  ASSERT_TRUE(control<QFrame>(s(), "Panel1")->isVisible());
  EXPECT_FALSE(control<QTreeWidget>(s(), "lv1a")->isEnabled());
  EXPECT_EQ(control<QLabel>(s(), "Label14")->text(), "new.person");
  EXPECT_EQ(control<QComboBox>(s(), "ComboBox1")->currentText(), "View Only");
  EXPECT_EQ(control<QComboBox>(s(), "ComboBox2")->currentText(), "YES");
  EXPECT_FALSE(control<QComboBox>(s(), "ComboBox1")->isEditable());
  EXPECT_FALSE(control<QComboBox>(s(), "ComboBox2")->isEditable());
  choose(control<QComboBox>(s(), "ComboBox1"), "N");
  choose(control<QComboBox>(s(), "ComboBox2"), "N");
  // The list says where its actions are; the panel's SAVE answers Alt+S.
  EXPECT_TRUE(control<QLabel>(s(), "users_hint")->text().startsWith("Right-click a user"));
  EXPECT_TRUE(control<QLabel>(s(), "syrups_hint")->text().startsWith("Right-click the list"));
  EXPECT_EQ(control<QPushButton>(s(), "button1")->text(), "&SAVE");
  EXPECT_EQ(control<QPushButton>(s(), "button3")->text(), "&CANCEL");
  // The offscreen platform gives the window no activation back after its context menu.
  s().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s()));
  QTest::keyClick(&s(), Qt::Key_S, Qt::AltModifier);
  ASSERT_EVENTUALLY(!control<QFrame>(s(), "Panel1")->isVisible());  // a mnemonic clicks shortly after
  EXPECT_TRUE(control<QTreeWidget>(s(), "lv1a")->isEnabled());
  EXPECT_EQ(row("new.person").level, "npd");
  EXPECT_EQ(row("new.person").blocked, "NOT");
  EXPECT_EQ(entry(control<QTreeWidget>(s(), "lv1a"), "new.person")->at(1), "npd");
  EXPECT_EQ(entry(control<QTreeWidget>(s(), "lv1a"), "new.person")->at(8), "NOT");

  AppHarness admitted(db);
  admitted.platform.login = "new.person";
  admitted.start();
  ASSERT_TRUE(admitted.app->startup_done());
  EXPECT_TRUE(admitted.seam().calculator().isVisible());
  EXPECT_EQ(admitted.app->level_caption(), "NPD");
  EXPECT_EQ(control<QLabel>(admitted.seam().settings_window(), "Label4")->text(), "NPD");
  EXPECT_FALSE(admitted.seam().settings_window().admin_tabs_visible());

  // A level refreshed in the program's settings window reaches its permission gate at once.
  db.connection().execute("UPDATE users_recipe SET level = 'view' WHERE name = 'new.person'");
  QTest::mouseClick(control<QPushButton>(admitted.seam().settings_window(), "button2"),
                    Qt::LeftButton);
  EXPECT_EQ(admitted.app->level_caption(), "Read Only");
}

TEST_F(SettingsWindow, ViewOnlyIsStoredAsViewAndShownAsReadOnly) {
  TSettings lead(db.connection(), mess, regional);  // npd.lead's, at another workstation
  open_as(lead, "npd.lead");
  ASSERT_EQ(control<QLabel>(lead, "Label4")->text(), "NPD");
  s().activateWindow();
  show_tab(1);
  select(control<QTreeWidget>(s(), "lv1a"), "npd.lead");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 0);  // "Edit user"
  ASSERT_TRUE(control<QFrame>(s(), "Panel1")->isVisible());
  choose(control<QComboBox>(s(), "ComboBox1"), "V");
  QTest::mouseClick(control<QPushButton>(s(), "button1"), Qt::LeftButton);
  EXPECT_EQ(row("npd.lead").level, "view");

  QTest::mouseClick(control<QPushButton>(lead, "button2"), Qt::LeftButton);  // "Refresh"
  EXPECT_EQ(control<QLabel>(lead, "Label4")->text(), "Read Only");
}

TEST_F(SettingsWindow, AdministratorCannotLowerOrDeleteTheirOwnRow) {
  show_tab(1);
  select(control<QTreeWidget>(s(), "lv1a"), "john.smith");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 0);  // "Edit user"
  choose(control<QComboBox>(s(), "ComboBox1"), "T");
  QTest::mouseClick(control<QPushButton>(s(), "button1"), Qt::LeftButton);
  EXPECT_EQ(message(), (QStringList{"You cannot lower the access level of your own user.",
                                    "john.smith", "Nothing was changed."}));
  EXPECT_EQ(row("john.smith").level, "admin");
  EXPECT_EQ(entry(control<QTreeWidget>(s(), "lv1a"), "john.smith")->at(1), "admin");
  EXPECT_TRUE(control<QFrame>(s(), "Panel1")->isVisible());  // still open to choose again or cancel
  close_message();
  QTest::mouseClick(control<QPushButton>(s(), "button3"), Qt::LeftButton);
  EXPECT_FALSE(control<QFrame>(s(), "Panel1")->isVisible());
  EXPECT_TRUE(control<QTreeWidget>(s(), "lv1a")->isEnabled());

  select(control<QTreeWidget>(s(), "lv1a"), "john.smith");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 2);  // "Delete user"
  EXPECT_EQ(mess.last().value(0), "You cannot delete your own user.");
  EXPECT_EQ(row("john.smith").name, "john.smith");
  EXPECT_TRUE(entry(control<QTreeWidget>(s(), "lv1a"), "john.smith"));
}

TEST_F(SettingsWindow, DeleteUserRemovesTheRowAndTheEntryWithoutAQuestion) {
  show_tab(1);
  select(control<QTreeWidget>(s(), "lv1a"), "quality.manager");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 2);  // "Delete user"
  EXPECT_TRUE(mess.shown.empty());
  EXPECT_EQ(row("quality.manager").name, "");
  EXPECT_FALSE(entry(control<QTreeWidget>(s(), "lv1a"), "quality.manager"));
}

TEST_F(SettingsWindow, NothingSelectedDoesNothingAndANewCodeMustBeGivenALevel) {
  show_tab(1);
  control<QTreeWidget>(s(), "lv1a")->clearSelection();
  const int users = control<QTreeWidget>(s(), "lv1a")->topLevelItemCount();
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 0);  // "Edit user"
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 2);  // "Delete user"
  EXPECT_FALSE(control<QFrame>(s(), "Panel1")->isVisible());
  EXPECT_TRUE(control<QTreeWidget>(s(), "lv1a")->isEnabled());
  EXPECT_EQ(control<QTreeWidget>(s(), "lv1a")->topLevelItemCount(), users);
  EXPECT_TRUE(mess.shown.empty());

  add_user(db.connection(), "odd.code", "boss", "maybe");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 1);  // "Refresh"
  select(control<QTreeWidget>(s(), "lv1a"), "john.smith");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 0);  // "Edit user": Administrator, NOT
  QTest::mouseClick(control<QPushButton>(s(), "button3"), Qt::LeftButton);
  select(control<QTreeWidget>(s(), "lv1a"), "odd.code");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"), 0);
  // The previous user's level is not shown for a code outside the list.
  EXPECT_EQ(control<QComboBox>(s(), "ComboBox1")->currentIndex(), -1);
  EXPECT_EQ(control<QComboBox>(s(), "ComboBox2")->currentIndex(), -1);
  QTest::mouseClick(control<QPushButton>(s(), "button1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().value(0), "Please choose an access level before saving.");
  EXPECT_EQ(row("odd.code").level, "boss");
  close_message();
  choose(control<QComboBox>(s(), "ComboBox1"), "Te");
  choose(control<QComboBox>(s(), "ComboBox2"), "N");
  QTest::mouseClick(control<QPushButton>(s(), "button1"), Qt::LeftButton);
  EXPECT_EQ(row("odd.code").level, "qa");
  EXPECT_EQ(row("odd.code").blocked, "NOT");
}

TEST_F(SettingsWindow, EditingASyrupSplitsItsNameAndOkStoresItAgain) {
  show_syrups({{"1234 RASPBERRY 6x275ml", "275", "6"},
               {"1234 LEMON AND LIME 24x750ml", "750", "24"},
               {"GINGER SYRUP", "", ""}});
  EXPECT_EQ(headers(control<QTreeView>(s(), "lv2")),
            (QStringList{"Syrup name", "Bottle/Can Size", "Box size"}));
  for (int c = 0; c < 3; ++c)  // no caption is cut short
    EXPECT_GE(control<QTreeView>(s(), "lv2")->header()->sectionSize(c),
              control<QTreeView>(s(), "lv2")->header()->sectionSizeHint(c))
        << c;

  select(control<QTreeView>(s(), "lv2"), "1234 RASPBERRY 6x275ml");
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"),
                 1);  // "Edit syrup"
  ASSERT_TRUE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_FALSE(control<QTreeView>(s(), "lv2")->isEnabled());
  EXPECT_EQ(control<QLabel>(s(), "Label29")->text(), "EDIT SYRUP");
  EXPECT_EQ((QStringList{control<QLineEdit>(s(), "Edit7")->text(),
                         control<QLineEdit>(s(), "Edit9")->text(),
                         control<QComboBox>(s(), "edit8")->currentText(),
                         control<QComboBox>(s(), "edit10")->currentText()}),
            (QStringList{"1234", "RASPBERRY", "275", "6"}));
  const QStringList before = syrup_names();
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);
  EXPECT_FALSE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_TRUE(control<QTreeView>(s(), "lv2")->isEnabled());
  EXPECT_EQ(syrup_names(), before);

  select(control<QTreeView>(s(), "lv2"), "1234 LEMON AND LIME 24x750ml");
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"), 1);
  EXPECT_EQ(control<QLineEdit>(s(), "Edit9")->text(), "LEMON AND LIME");
  QTest::mouseClick(control<QPushButton>(s(), "button5"), Qt::LeftButton);  // CANCEL
  EXPECT_TRUE(control<QTreeView>(s(), "lv2")->isEnabled());

  select(control<QTreeView>(s(), "lv2"), "GINGER SYRUP");
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"), 1);
  EXPECT_EQ(control<QLineEdit>(s(), "Edit7")->text(), "");
  EXPECT_EQ(control<QLineEdit>(s(), "Edit9")->text(), "GINGER SYRUP");
  EXPECT_EQ(control<QComboBox>(s(), "edit8")->currentIndex(), -1);
  EXPECT_FALSE(control<QComboBox>(s(), "edit8")->isEditable());
  EXPECT_FALSE(control<QComboBox>(s(), "edit10")->isEditable());
  choose(control<QComboBox>(s(), "edit10"), "12");
  choose(control<QComboBox>(s(), "edit8"), "27");
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);
  EXPECT_TRUE(syrup_names().contains(" GINGER SYRUP 12x275ml"));
  EXPECT_FALSE(syrup_names().contains("GINGER SYRUP"));
  ASSERT_TRUE(entry(control<QTreeView>(s(), "lv2"), " GINGER SYRUP 12x275ml"));
  EXPECT_EQ(entry(control<QTreeView>(s(), "lv2"), " GINGER SYRUP 12x275ml")->at(1), "275");
  EXPECT_EQ(entry(control<QTreeView>(s(), "lv2"), " GINGER SYRUP 12x275ml")->at(2), "12");
}

// Each opening replaces what the window acts on: the signed-in user it stores for, the
// user the panel's SAVE changes, the syrup OK adds or changes.
TEST_F(SettingsWindow, EachOpeningActsOnItsOwnUserOrSyrup) {
  add_user(db.connection(), "anna.lee", "view", "NOT");
  add_user(db.connection(), "bob.ray", "view", "NOT");
  s().set_users(load_users(db.connection()));

  // Shown for another user, the window stores for that user and gives that level.
  s().show_user(*read_own_row(db.connection(), "anna.lee"), "Read Only");
  EXPECT_EQ(control<QLabel>(s(), "Label2")->text(), "anna.lee");
  EXPECT_EQ(s().level_caption(), "Read Only");
  retype(control<QLineEdit>(s(), "Edit2"), "1.7");
  QTest::keyClick(control<QLineEdit>(s(), "Edit2"), Qt::Key_Return);
  EXPECT_EQ(row("anna.lee").scale, "1.7");
  EXPECT_EQ(row("john.smith").scale, "1.35");
  s().show_user(*read_own_row(db.connection(), "john.smith"), "Administrator");

  show_tab(1);
  QTreeWidget* users = control<QTreeWidget>(s(), "lv1a");
  select(users, "anna.lee");
  pick_from_menu(users, control<QMenu>(s(), "users_menu"), 0);  // "Edit user"
  EXPECT_EQ(control<QLabel>(s(), "Label14")->text(), "anna.lee");
  QTest::mouseClick(control<QPushButton>(s(), "button3"), Qt::LeftButton);  // CANCEL
  select(users, "bob.ray");
  pick_from_menu(users, control<QMenu>(s(), "users_menu"), 0);
  EXPECT_EQ(control<QLabel>(s(), "Label14")->text(), "bob.ray");
  choose(control<QComboBox>(s(), "ComboBox1"), "N");
  QTest::mouseClick(control<QPushButton>(s(), "button1"), Qt::LeftButton);  // SAVE
  EXPECT_EQ(row("bob.ray").level, "npd");
  EXPECT_EQ(row("anna.lee").level, "view");

  show_syrups({{"1234 RASPBERRY 6x275ml", "275", "6"}, {"1235 LEMON 24x750ml", "750", "24"}});
  QTreeView* syrups = control<QTreeView>(s(), "lv2");
  QMenu* menu = control<QMenu>(s(), "syrups_menu");
  select(syrups, "1234 RASPBERRY 6x275ml");
  pick_from_menu(syrups, menu, 1);                                          // "Edit syrup"
  QTest::mouseClick(control<QPushButton>(s(), "button5"), Qt::LeftButton);  // CANCEL
  const QStringList before = syrup_names();
  pick_from_menu(syrups, menu, 0);  // "Add syrup"
  EXPECT_EQ(control<QLabel>(s(), "Label29")->text(), "ADD SYRUP");
  QTest::keyClicks(control<QLineEdit>(s(), "Edit7"), "1236");
  QTest::keyClicks(control<QLineEdit>(s(), "Edit9"), "MANGO");
  choose(control<QComboBox>(s(), "edit8"), "27");
  choose(control<QComboBox>(s(), "edit10"), "12");
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);  // OK
  QStringList added = before;
  added << "1236 MANGO 12x275ml";
  added.sort();
  EXPECT_EQ(syrup_names(), added);

  select(syrups, "1234 RASPBERRY 6x275ml");
  pick_from_menu(syrups, menu, 1);
  QTest::mouseClick(control<QPushButton>(s(), "button5"), Qt::LeftButton);
  select(syrups, "1235 LEMON 24x750ml");
  pick_from_menu(syrups, menu, 1);
  EXPECT_EQ(control<QLabel>(s(), "Label29")->text(), "EDIT SYRUP");
  EXPECT_EQ(control<QLineEdit>(s(), "Edit9")->text(), "LEMON");
  control<QLineEdit>(s(), "Edit9")->selectAll();
  QTest::keyClicks(control<QLineEdit>(s(), "Edit9"), "LIME");
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);
  EXPECT_TRUE(syrup_names().contains("1235 LIME 24x750ml"));
  EXPECT_TRUE(syrup_names().contains("1234 RASPBERRY 6x275ml"));
  EXPECT_FALSE(syrup_names().contains("1235 LEMON 24x750ml"));
}

TEST_F(SettingsWindow, OkWithoutAChangeStoresEveryKindOfStoredNameExactlyAsItWas) {
  const std::vector<SyrupRow> rows = {
      {"1234 RASPBERRY 6x275ml", "275", "6"},                 // composed
      {"1234 BLACKCURRANT 12x330ml", "275", "6"},             // a tail not the row's pack
      {"1234 NO PACK", "750", "24"},                          // composed, no tail
      {"1234 ODD PACK 10x1000ml", "1000", "10"},              // a pack none of the choices
      {"GINGER SYRUP", "", ""},                               // as a new recipe adds it
      {"ELDERFLOWER BLEND FENWY 12x750ml", "750", "12"},      // plain, with the row's pack
      {"SK-1001 ORANGE SQUASH VARNO 12x750ml", "750", "12"},  // a code the panel refuses
      {"0123 ORANGE 6x500ml", "500", "6"},                    // starts with 0
      {" LEMONADE 12x275ml", "275", "12"},                    // composed without a code
      {" LEADING BLANK", "", ""},
      {"7UP LEMON", "330", "24"},  // a digit, but no code
      {"1234 TRAILING BLANK ", "", ""},
  };
  show_syrups(rows);
  const QString all = "SELECT name, bottle, box FROM syrups ORDER BY name";
  const ResultSet before = db.connection().select(all);
  for (const SyrupRow& r : rows) {
    select(control<QTreeView>(s(), "lv2"), r.name);
    pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"),
                   1);  // "Edit syrup"
    ASSERT_TRUE(control<QFrame>(s(), "Panel3")->isVisible()) << r.name.toStdString();
    QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);
    EXPECT_FALSE(control<QFrame>(s(), "Panel3")->isVisible()) << r.name.toStdString();
    ASSERT_TRUE(mess.shown.empty()) << mess.last().value(0).toStdString();
  }
  const ResultSet after = db.connection().select(all);
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < after.size(); ++i)
    for (const char* column : {"name", "bottle", "box"})
      EXPECT_EQ(after.value(i, column), before.value(i, column)) << i << " " << column;
  for (const SyrupRow& r : rows)
    EXPECT_TRUE(entry(control<QTreeView>(s(), "lv2"), r.name)) << r.name.toStdString();
}

TEST_F(SettingsWindow, AddSyrupComposesTheNameAndRefusesAStockCodeOfFiveDigits) {
  show_tab(2);
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"),
                 0);  // "Add syrup"
  ASSERT_TRUE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_TRUE(control<QTreeView>(s(), "lv2")->isEnabled());
  EXPECT_EQ(control<QLabel>(s(), "Label29")->text(), "ADD SYRUP");
  QTest::keyClicks(control<QLineEdit>(s(), "Edit7"), "12x345");  // digits only
  EXPECT_EQ(control<QLineEdit>(s(), "Edit7")->text(), "12345");
  choose(control<QComboBox>(s(), "edit8"), "33");
  choose(control<QComboBox>(s(), "edit10"), "6");
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);  // no product name
  EXPECT_TRUE(mess.last().value(0).contains("\"Syrup SKU:\""));
  close_message();
  QTest::keyClick(control<QLineEdit>(s(), "Edit7"), Qt::Key_Backspace);
  QTest::keyClicks(control<QLineEdit>(s(), "Edit9"), "   ");
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);
  EXPECT_TRUE(mess.last().value(0).contains("\"Product name:\""));
  EXPECT_EQ(s().focusWidget(), control<QLineEdit>(s(), "Edit9"));
  close_message();
  QTest::keyClicks(control<QLineEdit>(s(), "Edit9"), "APPLE ");
  QTest::keyClicks(control<QLineEdit>(s(), "Edit7"), "5");
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);
  EXPECT_TRUE(mess.last().value(0).contains("\"Syrup SKU:\""));
  EXPECT_TRUE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_EQ(s().focusWidget(), control<QLineEdit>(s(), "Edit7"));  // where the correction is typed
  close_message();
  QTest::keyClick(control<QLineEdit>(s(), "Edit7"), Qt::Key_Backspace);
  QTest::mouseClick(control<QPushButton>(s(), "button4"), Qt::LeftButton);
  EXPECT_FALSE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_TRUE(syrup_names().contains("1234 APPLE 6x330ml"));
  QStringList listed;
  for (int i = 0; i < control<QTreeView>(s(), "lv2")->model()->rowCount(); ++i)
    listed << control<QTreeView>(s(), "lv2")->model()->index(i, 0).data().toString();
  EXPECT_TRUE(listed.contains("1234 APPLE 6x330ml"));
  QStringList sorted = listed;
  sorted.sort();
  EXPECT_EQ(listed, sorted);
}

TEST_F(SettingsWindow, PanelsTakeEnterAndEscapeAndAListEntryOpensOnEnter) {
  show_tab(1);
  select(control<QTreeWidget>(s(), "lv1a"), "npd.lead");
  QTest::keyClick(control<QTreeWidget>(s(), "lv1a"), Qt::Key_Return);
  ASSERT_TRUE(control<QFrame>(s(), "Panel1")->isVisible());
  QTest::keyClick(control<QComboBox>(s(), "ComboBox1"), Qt::Key_Escape);
  EXPECT_FALSE(control<QFrame>(s(), "Panel1")->isVisible());
  EXPECT_TRUE(control<QTreeWidget>(s(), "lv1a")->isEnabled());
  EXPECT_EQ(row("npd.lead").level, "npd");
  QTest::keyClick(control<QTreeWidget>(s(), "lv1a"), Qt::Key_Return);
  choose(control<QComboBox>(s(), "ComboBox1"), "T");
  control<QPushButton>(s(), "button1")->setFocus();
  QTest::keyClick(control<QPushButton>(s(), "button1"), Qt::Key_Return);  // "SAVE" has the focus
  EXPECT_FALSE(control<QFrame>(s(), "Panel1")->isVisible());
  EXPECT_EQ(row("npd.lead").level, "qa");

  show_tab(2);
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"),
                 0);  // "Add syrup"
  QTest::keyClicks(control<QLineEdit>(s(), "Edit7"), "1234");
  choose(control<QComboBox>(s(), "edit8"), "33");
  choose(control<QComboBox>(s(), "edit10"), "6");
  control<QLineEdit>(s(), "Edit9")->setFocus();
  QTest::keyClicks(control<QLineEdit>(s(), "Edit9"), "APPLE");
  QTest::keyClick(control<QLineEdit>(s(), "Edit9"), Qt::Key_Return);
  EXPECT_FALSE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_TRUE(syrup_names().contains("1234 APPLE 6x330ml"));
  // The new entry is the chosen one, so ENTER opens it.
  EXPECT_EQ(control<QTreeView>(s(), "lv2")->currentIndex().data().toString(), "1234 APPLE 6x330ml");
  EXPECT_TRUE(control<QTreeView>(s(), "lv2")
                  ->selectionModel()
                  ->isRowSelected(control<QTreeView>(s(), "lv2")->currentIndex().row()));
  QTest::keyClick(control<QTreeView>(s(), "lv2"), Qt::Key_Return);
  ASSERT_TRUE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_EQ(control<QLabel>(s(), "Label29")->text(), "EDIT SYRUP");
  EXPECT_EQ(control<QLineEdit>(s(), "Edit9")->text(), "APPLE");
  QTest::keyClick(control<QLineEdit>(s(), "Edit9"), Qt::Key_Escape);
  EXPECT_FALSE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_TRUE(control<QTreeView>(s(), "lv2")->isEnabled());
}

TEST_F(SettingsWindow, DeletingAProductRemovesEveryRowOfThatName) {
  show_syrups({{"1234 RASPBERRY 6x275ml", "275", "6"}, {"1234 RASPBERRY 6x275ml", "275", "6"}});
  const int listed = control<QTreeView>(s(), "lv2")->model()->rowCount();
  select(control<QTreeView>(s(), "lv2"), "1234 RASPBERRY 6x275ml");
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"),
                 2);  // "Delete syrup"
  EXPECT_FALSE(syrup_names().contains("1234 RASPBERRY 6x275ml"));
  EXPECT_EQ(control<QTreeView>(s(), "lv2")->model()->rowCount(), listed - 2);
  EXPECT_FALSE(entry(control<QTreeView>(s(), "lv2"), "1234 RASPBERRY 6x275ml"));

  control<QTreeView>(s(), "lv2")->clearSelection();
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"),
                 1);  // "Edit syrup" with nothing selected
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"), 2);
  EXPECT_FALSE(control<QFrame>(s(), "Panel3")->isVisible());
  EXPECT_TRUE(control<QTreeView>(s(), "lv2")->isEnabled());
  EXPECT_EQ(control<QTreeView>(s(), "lv2")->model()->rowCount(), listed - 2);
}

TEST_F(SettingsWindow, ADatabaseErrorIsShownAndLeavesTheWindowAsItWas) {
  show_tab(1);
  select(control<QTreeWidget>(s(), "lv1a"), "npd.lead");
  pick_from_menu(control<QTreeWidget>(s(), "lv1a"), control<QMenu>(s(), "users_menu"),
                 0);  // "Edit user"
  db.connection().execute("RENAME TABLE users_recipe TO users_gone");
  QTest::mouseClick(control<QPushButton>(s(), "button1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().value(0), "Ops! Something went wrong:");
  EXPECT_TRUE(mess.last().value(1).contains("users_recipe")) << mess.last().value(1).toStdString();
  EXPECT_TRUE(control<QFrame>(s(), "Panel1")->isVisible());
  EXPECT_FALSE(control<QTreeWidget>(s(), "lv1a")->isEnabled());
  EXPECT_EQ(entry(control<QTreeWidget>(s(), "lv1a"), "npd.lead")->at(1), "npd");
  close_message();
  QTest::mouseClick(control<QPushButton>(s(), "button3"), Qt::LeftButton);
  EXPECT_TRUE(control<QTreeWidget>(s(), "lv1a")->isEnabled());

  show_tab(0);
  retype(control<QLineEdit>(s(), "Edit3"), "2");
  QTest::keyClick(control<QLineEdit>(s(), "Edit3"), Qt::Key_Return);
  EXPECT_EQ(mess.last().value(0), "Ops! Something went wrong:");
  EXPECT_FALSE(control<QLabel>(s(), "tick")->isVisible());
}

TEST_F(SettingsWindow, PanelsStayCentredWhenTheWindowIsResized) {
  show_tab(2);
  pick_from_menu(control<QTreeView>(s(), "lv2"), control<QMenu>(s(), "syrups_menu"), 0);
  s().resize(1400, 900);
  ASSERT_EVENTUALLY_EQ(control<QFrame>(s(), "Panel3")->geometry().center().x(),
               control<QFrame>(s(), "Panel3")->parentWidget()->rect().center().x());
}

// The settings window inside the program: the calculator reads what is typed at once, and
// the next start reads what was stored.
TEST(SettingsInTheProgram, TypedRoundingCountsAtOnceAndARestartBringsBackTheStoredOne) {
  TestDatabase db{true};
  add_user(db.connection(), "john.smith", "admin", "NOT");
  add_first_recipe(db.connection());
  AppHarness run(db);
  run.start();
  ASSERT_TRUE(run.app->startup_done());
  TCalculator& calc = run.seam().calculator();
  ASSERT_EQ(calc.selected_recipe(), "AAA EXAMPLE SYRUP");
  retype(control<QLineEdit>(run.seam().settings_window(), "Edit1"), "0.000");  // no ENTER
  QTest::mouseClick(control<QLineEdit>(calc, "se1"), Qt::LeftButton);
  QTest::keyClicks(control<QLineEdit>(calc, "se1"), "1000");
  control<QComboBox>(calc, "size1")
      ->setCurrentIndex(control<QComboBox>(calc, "size1")->findText("330"));
  QTest::mouseClick(control<QPushButton>(calc, "button1"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(calc, "desc1")->text(), "Total volume needed: 330.000 litres.");

  // A pattern that cannot write a number gives a clear message, never a wrong figure.
  retype(control<QLineEdit>(run.seam().settings_window(), "Edit1"), "abc");
  QTest::mouseClick(control<QPushButton>(calc, "button1"), Qt::LeftButton);
  EXPECT_TRUE(control<QLabel>(run.seam().mess(), "Label2")->text().contains("\"Rounding:\""))
      << control<QLabel>(run.seam().mess(), "Label2")->text().toStdString();
  EXPECT_EQ(control<QLabel>(calc, "desc1")->text(), "Total volume needed: 330.000 litres.");

  AppHarness restart(db);
  restart.start();
  EXPECT_EQ(control<QLineEdit>(restart.seam().settings_window(), "Edit1")->text(), "0.00");
}

}  // namespace
