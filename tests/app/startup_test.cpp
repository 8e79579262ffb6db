#include <gtest/gtest.h>

#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include "app/LinuxPlatform.h"
#include "app/TMess.h"
#include "app/startup.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipes.h"
#include "settings/TSettings.h"
#include "window_controls.h"

namespace {

TEST(Update, AReleaseIsNewerOnlyByItsNumbers) {
  const struct {
    const char* release;
    const char* running;
    bool newer;
  } cases[] = {
      {"3.1.0.8", "3.1.0.7", true},    {"3.1.0.7", "3.1.0.7", false},
      {"3.1.0.6", "3.1.0.7", false},   {"3.10.0.0", "3.9.0.0", true},  // numbers, not text
      {"3.2", "3.1.9.9", true},        {"3.1", "3.1.0.0", false},      // missing parts are 0
      {"4.0.0.0", "3.99.99.99", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(version_is_newer(c.release, c.running), c.newer) << c.release << " " << c.running;
}

TEST(StartupRules, GreetingSwitchesAtNoon) {
  EXPECT_EQ(greeting_word(11), "Good morning ");
  EXPECT_EQ(greeting_word(12), "Good afternoon ");
  EXPECT_EQ(splash_greeting("Good morning ", "john.smith"), "GOOD MORNING JOHN.SMITH.");
  EXPECT_EQ(calculator_greeting("Good morning ", "john.smith"), "GOOD MORNING JOHN SMITH.");
  EXPECT_EQ(date_line(QDate(2024, 3, 4), Regional::c_locale()), "TODAY IS MONDAY, 04 MARCH 2024");
  EXPECT_EQ(window_title("3.1.0.7"), "Mixwright v: 3.1.0 build 7");
}

TEST(StartupRules, ScreenCheck) {
  EXPECT_FALSE(resolution_warning({1280, 720}));
  EXPECT_EQ(resolution_warning({1279, 1024}).value_or(""),
            "YOUR SCREEN RESOLUTION IS 1279 X 1024. IT IS TOO LOW FOR MIXWRIGHT.");
  EXPECT_TRUE(resolution_warning({1920, 719}));
}

class Startup : public ::testing::Test {
 protected:
  TestDatabase db{true};
  int user_rows(const QString& name) {
    return db.connection()
        .select("SELECT * FROM users_recipe WHERE name = :N", {{"N", name}})
        .size();
  }
};

TEST_F(Startup, UnknownLoginIsInsertedBlockedAndRefusedThenBlockedNextTime) {
  {
    AppHarness h(db);
    h.platform.login = "new.person";
    h.start();
    const ResultSet rows =
        db.connection().select("SELECT * FROM users_recipe WHERE name = :N", {{"N", "new.person"}});
    ASSERT_EQ(rows.size(), 1);
    const UserRecord u = UserRecord::from_row(rows, 0);
    EXPECT_EQ(QStringList(
                  {u.level, u.scale, u.ml, u.mr, u.mt, u.mb, u.d_point, u.blocked, u.def_printer}),
              QStringList({"view", "1.35", "1", "1", "1", "1", "0.00", "YES", "cho"}));
    TMess& m = h.seam().mess();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(control<QLabel>(m, "Label1")
                    ->text()
                    .startsWith("You do not have permission to use the application."));
    EXPECT_EQ(control<QLabel>(m, "Label2")->text(), "new.person");
    EXPECT_EQ(control<QLabel>(m, "Label3")->text(), "Application will now close.");
    EXPECT_TRUE(control<QPushButton>(m, "button1")->isVisible());
    EXPECT_FALSE(control<QPushButton>(m, "button2")->isVisible());
    EXPECT_FALSE(h.seam().calculator().isVisible());
    EXPECT_FALSE(h.seam().splash().isVisible());
    QTest::mouseClick(control<QPushButton>(m, "button1"), Qt::LeftButton);
    EXPECT_TRUE(h.ended);
  }
  AppHarness again(db);
  again.platform.login = "new.person";
  again.start();
  EXPECT_EQ(user_rows("new.person"), 1);
  EXPECT_TRUE(control<QLabel>(again.seam().mess(), "Label1")
                  ->text()
                  .startsWith("Your permissions to use the app have been blocked."));
  // Closing the refusal through its frame ends the program as well.
  again.seam().mess().close();
  EXPECT_TRUE(again.ended);
}

// The start-up's statements do not grow with the number of folders: the folder list is one
// statement whether there are 4 folders or 500.
TEST(StartupStatements, TheSameAtFourAndAtFiveHundredFolders) {
  auto statements_at = [](int folders) {
    TestDatabase db(true);
    add_user(db.connection(), "john.smith", "admin", "NOT");
    RecipeRecord r;
    r.type = "Bottling";
    r.lot_category = "syrup";
    r.version = "1";
    Transaction t(db.connection());
    db.connection().execute("DELETE FROM recipes WHERE folder <> 'standard'");
    for (int i = 1; i < folders; ++i) {
      r.folder = QStringLiteral("folder %1").arg(i, 3, 10, QChar('0'));
      r.name = QStringLiteral("RECIPE %1").arg(i);
      insert_recipe(db.connection(), r);
    }
    t.commit();
    AppHarness h(db);
    h.start();
    EXPECT_TRUE(h.app->startup_done());
    EXPECT_EQ(h.app->reference_data().names(NameList::folders).size(), folders);
    return h.app->db().statements_sent();
  };
  const auto at4 = statements_at(4);
  EXPECT_EQ(statements_at(500), at4);
}

TEST_F(Startup, BlockedFlagIsCaseSensitive) {
  add_user(db.connection(), "upper.case", "npd", "YES");
  add_user(db.connection(), "lower.case", "npd", "yes");
  AppHarness refused(db);
  refused.platform.login = "upper.case";
  refused.start();
  EXPECT_TRUE(control<QPushButton>(refused.seam().mess(), "button1")->isVisible());
  EXPECT_FALSE(refused.seam().calculator().isVisible());

  AppHarness admitted(db);
  admitted.platform.login = "lower.case";
  admitted.start();
  EXPECT_TRUE(admitted.app->startup_done());
  EXPECT_TRUE(admitted.seam().calculator().isVisible());
  EXPECT_EQ(admitted.app->level_caption(), "NPD");
}

TEST_F(Startup, LevelCaptionAndAdministratorTabs) {
  struct Case {
    const char* code;
    const char* caption;
    bool admin_tabs;
  } cases[] = {{"admin", "Administrator", true}, {"npd", "NPD", false},
               {"view", "Read Only", false},     {"qa", "Technical", false},
               {"QA", "LEVEL", false},           {"boss", "LEVEL", false}};
  int n = 0;
  for (const Case& c : cases) {
    const QString login = QStringLiteral("user.%1").arg(++n);
    add_user(db.connection(), login, c.code, "NOT");
    AppHarness h(db);
    h.platform.login = login;
    h.start();
    ASSERT_TRUE(h.app->startup_done())
        << c.code << ": " << control<QLabel>(h.seam().mess(), "Label2")->text().toStdString();
    EXPECT_EQ(h.app->level_caption(), c.caption) << c.code;
    EXPECT_EQ(control<QLabel>(h.seam().settings_window(), "Label4")->text(), c.caption) << c.code;
    EXPECT_EQ(h.seam().settings_window().admin_tabs_visible(), c.admin_tabs) << c.code;
  }
}

TEST_F(Startup, FillsEveryListAndShowsTheCalculator) {
  add_user(db.connection(), "john.smith", "admin", "NOT", "def");
  AppHarness h(db);
  h.platform.clock = QDateTime(QDate(2024, 3, 4), QTime(11, 59));
  const auto before = db.settings();
  h.start();
  MixwrightApp& app = *h.app;
  ASSERT_TRUE(app.startup_done())
      << control<QLabel>(seam(app).mess(), "Label2")->text().toStdString();
  TCalculator& calc = seam(app).calculator();
  EXPECT_EQ(calc.windowTitle(), "Mixwright v: 3.1.0 build 7");
  EXPECT_EQ(control<QLabel>(calc, "Label12")->text(), "GOOD MORNING JOHN SMITH.");
  EXPECT_EQ(control<QLabel>(calc, "Label6")->text(), "TODAY IS MONDAY, 04 MARCH 2024");
  EXPECT_EQ(control<QLabel>(seam(app).splash(), "greeting")->text(), "GOOD MORNING JOHN.SMITH.");
  EXPECT_FALSE(control<QLabel>(calc, "Label7")->isVisible());
  EXPECT_TRUE(control<QRadioButton>(seam(app).settings_window(), "RadioButton1")->isChecked());
  EXPECT_EQ(control<QLabel>(calc, "folder_label")->text(), "standard");
  EXPECT_EQ(control<QComboBox>(calc, "ComboBox3")->count(), 2);
  EXPECT_EQ(control<QComboBox>(calc, "size1")->currentText(), "150");
  EXPECT_EQ(control<QComboBox>(calc, "tanks1")->currentText(), "IBC");
  EXPECT_EQ(seam(app).tanks().row_count(), 5);
  EXPECT_EQ(seam(app).bottles().row_count(), 7);
  EXPECT_EQ(seam(app).water_types().row_count(), 3);
  EXPECT_EQ(seam(app).infusions().row_count(), 4);
  EXPECT_EQ(seam(app).ingredients().count(), 20);
  EXPECT_EQ(control<QTreeWidget>(seam(app).settings_window(), "lv1a")->topLevelItemCount(), 4);
  EXPECT_EQ(control<QTreeView>(seam(app).settings_window(), "lv2")->model()->rowCount(), 3);
  EXPECT_EQ(control<QComboBox>(calc, "recipe_list")->count(), 12);
  EXPECT_EQ(control<QTableView>(seam(app).recipes(), "grid1")->model()->rowCount(), 12);
  EXPECT_EQ(calc.selected_recipe(), "CITRUS BASE");
  EXPECT_TRUE(control<QWidget>(calc, "Panel5")->isVisible());
  EXPECT_FALSE(control<QLabel>(calc, "Image1")->pixmap().isNull());
  EXPECT_TRUE(seam(app).release_timer().isActive());
  EXPECT_FALSE(seam(app).splash().isVisible());
  // One statement per list, never one per row: user, users, folders, sizes, tanks, infusion
  // ingredients, water types, customers, ingredients, syrups, recipes; the schema version.
  EXPECT_EQ(app.db().statements_sent(), 12u);
  EXPECT_TRUE(calc.statusBar()->currentMessage().isEmpty());  // the database has its keys
  EXPECT_TRUE(h.platform.fetched.empty());                    // no update location: nothing fetched
}

// With several servers named, a link that drops moves to the next, and the calculator's
// status bar says once which server the program now uses.
TEST_F(Startup, AMoveToAnotherServerIsShownInTheCalculatorsStatusBar) {
  add_user(db.connection(), "john.smith", "admin", "NOT", "def");
  AppHarness h(db);
  h.start();
  ASSERT_TRUE(h.app->startup_done());
  ConnectionSettings s = db.settings();
  s.socket.clear();
  s.hosts = {{"127.0.0.1", s.port}, {"127.0.0.1", s.port}};  // the test server, twice
  Connection& link = h.app->db();
  link.reset(s);
  const QString id = link.select("SELECT CONNECTION_ID() AS id").value(0, "id");
  EXPECT_TRUE(h.seam().calculator().statusBar()->currentMessage().isEmpty());
  db.open_another()->execute("KILL CONNECTION " + id);
  link.select("SELECT 1");
  EXPECT_EQ(h.seam().calculator().statusBar()->currentMessage(),
            "The database server 127.0.0.1:" + QString::number(s.port) +
                " stopped answering; the program now uses 127.0.0.1:" + QString::number(s.port) +
                ".");
}

TEST_F(Startup, AfternoonAndSmallScreen) {
  add_user(db.connection(), "john.smith", "npd", "NOT");
  AppHarness h(db);
  h.platform.clock = QDateTime(QDate(2024, 3, 4), QTime(12, 0));
  h.platform.screen = QSize(1279, 1024);
  h.start();
  EXPECT_EQ(control<QLabel>(h.seam().calculator(), "Label12")->text(),
            "GOOD AFTERNOON JOHN SMITH.");
  EXPECT_TRUE(control<QLabel>(h.seam().calculator(), "Label7")->isVisible());
  EXPECT_EQ(control<QLabel>(h.seam().calculator(), "Label7")->text(),
            "YOUR SCREEN RESOLUTION IS 1279 X 1024. IT IS TOO LOW FOR MIXWRIGHT.");
}

TEST_F(Startup, EmptyStandardFolderSelectsNothing) {
  add_user(db.connection(), "john.smith", "npd", "NOT");
  db.connection().execute("DELETE FROM recipes WHERE folder = :F", {{"F", "standard"}});
  AppHarness h(db);
  h.start();
  ASSERT_TRUE(h.app->startup_done());
  EXPECT_EQ(control<QComboBox>(h.seam().calculator(), "recipe_list")->count(), 0);
  EXPECT_EQ(h.seam().calculator().selected_recipe(), "");
}

TEST_F(Startup, MissingTableShowsTheClientsMessageAndEndsAfterOk) {
  add_user(db.connection(), "john.smith", "npd", "NOT");
  db.connection().execute("DROP TABLE water_types");
  AppHarness h(db);
  h.start();
  EXPECT_FALSE(h.app->startup_done());
  TMess& m = h.seam().mess();
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(control<QLabel>(m, "Label1")->text(), "Mixwright could not start:");
  EXPECT_NE(control<QLabel>(m, "Label2")->text().indexOf("water_types"), -1)
      << control<QLabel>(m, "Label2")->text().toStdString();
  EXPECT_EQ(control<QLabel>(m, "Label3")->text(), "Application will now close.");
  EXPECT_TRUE(control<QPushButton>(m, "button1")->isVisible());
  EXPECT_FALSE(control<QPushButton>(m, "button2")->isVisible());
  // No splash left on top of everything, no calculator, no release check.
  EXPECT_FALSE(h.seam().splash().isVisible());
  EXPECT_FALSE(h.seam().calculator().isVisible());
  EXPECT_FALSE(h.seam().release_timer().isActive());
  QTest::mouseClick(control<QPushButton>(m, "button1"), Qt::LeftButton);
  EXPECT_TRUE(h.ended);
}

TEST(StartupRules, ConnectionRefusalNamesTheServerAndTheFiles) {
  const MessageRequest read =
      connection_refusal("Can't connect to server on '10.0.0.5' (115)", "10.0.0.5:3307",
                         {"/etc/mysql/my.cnf", "/home/ann/.my.cnf"},
                         {"/etc/my.cnf", "/etc/mysql/my.cnf", "/home/ann/.my.cnf"}, "mixwright");
  EXPECT_EQ(read.line1, "Mixwright could not connect to its database server 10.0.0.5:3307:");
  EXPECT_EQ(read.line2, "Can't connect to server on '10.0.0.5' (115)");
  EXPECT_EQ(read.line3,
            "Settings read from the [client] and [mixwright] groups of /etc/mysql/my.cnf, "
            "/home/ann/.my.cnf. To point the program at a server, see \"Configuring a real "
            "database server\" in the README. Application will now close.");
  EXPECT_TRUE(read.end_program);
  EXPECT_FALSE(read.continue_ok);
  const MessageRequest none =
      connection_refusal("x", "socket /run/mysqld/mysqld.sock", {}, {"/etc/my.cnf"}, "mixwright");
  EXPECT_TRUE(none.line3.startsWith(
      "No option file was found (looked for /etc/my.cnf), so the defaults were used."));
}

TEST_F(Startup, ServerDownNamesTheServerTriedAndEndsAfterOk) {
  ConnectionSettings down = db.settings();
  down.socket.clear();
  down.host = "127.0.0.1";
  down.port = 1;  // nothing listens there
  FakePlatform platform;
  MixwrightApp app(platform, {}, down, Regional::c_locale());
  bool ended = false;
  app.end_program = [&] { ended = true; };
  auto* guarded = dynamic_cast<GuardedApplication*>(qApp);
  ASSERT_NE(guarded, nullptr);
  guarded->on_error = [](const QString& m) {
    ADD_FAILURE() << "an error crossed Qt's event code: " << m.toStdString();
  };
  AppHarness::start_and_wait(app);
  guarded->on_error = nullptr;
  EXPECT_EQ(control<QLabel>(seam(app).mess(), "Label1")->text(),
            "Mixwright could not connect to its database server 127.0.0.1:1:");
  EXPECT_NE(control<QLabel>(seam(app).mess(), "Label2")->text().indexOf("127.0.0.1"), -1)
      << control<QLabel>(seam(app).mess(), "Label2")->text().toStdString();
  EXPECT_FALSE(seam(app).splash().isVisible());
  EXPECT_FALSE(ended);
  QTest::mouseClick(control<QPushButton>(seam(app).mess(), "button1"), Qt::LeftButton);
  EXPECT_TRUE(ended);
}

}  // namespace
