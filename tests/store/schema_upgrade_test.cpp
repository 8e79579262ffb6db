#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include "old_database.h"
#include "store/schema_upgrade.h"
#include "store/schema_version.h"
#include "test_database.h"

namespace {

const QString kDbFolder = QStringLiteral(MIXWRIGHT_SOURCE_DIR "/db");

struct ToolRun {
  int code = -1;
  QString out, err;
};

// The set-up tool as an administrator runs it, in a home of its own (no option file of the
// machine's user, no settings file of the program).
ToolRun dbsetup(const QStringList& args, const QString& home) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/.config");
  env.remove("MIXWRIGHT_OPTION_FILE");
  env.remove("MIXWRIGHT_OPTION_GROUP");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(home);
  p.start(MIXWRIGHT_DBSETUP, QStringList{"--db-folder", kDbFolder} + args);
  p.waitForFinished(120000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

// A login of its own with a password, reaching the test server over TCP by an option file
// only its owner can read; it may use the test databases (and the tool's scratch ones).
struct PasswordLogin {
  explicit PasswordLogin(Connection& root, const QString& home) : root_(root) {
    user = "mwup_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    root_.execute("CREATE USER '" + user + "'@'127.0.0.1' IDENTIFIED BY 'Pw#9 !x'");
    root_.execute("GRANT ALL PRIVILEGES ON `mixwright\\_test\\_%`.* TO '" + user + "'@'127.0.0.1'");
    option_file = home + "/plant.cnf";
    QFile f(option_file);
    f.open(QIODevice::WriteOnly);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QStringLiteral("[client]\nsocket=/nonexistent.sock\n[mixwright]\nhost=127.0.0.1\n"
                           "port=%1\nuser=%2\npassword=\"Pw#9 !x\"\n")
                .arg(test_server_settings().port)
                .arg(user)
                .toUtf8());
  }
  ~PasswordLogin() {
    try {
      root_.execute("DROP USER '" + user + "'@'127.0.0.1'");
    } catch (...) {
    }
  }
  Connection& root_;
  QString user, option_file;
};

// What `--check` printed under its heading of blocking rows.
QSet<QString> blocker_lines(const QString& out) {
  QSet<QString> lines;
  bool in = false;
  for (const QString& line : out.split('\n')) {
    if (line.startsWith("Rows that block"))
      in = true;
    else if (in && line.startsWith("  "))
      lines << line.trimmed();
    else
      in = false;
  }
  return lines;
}

// The shape of every table as the server describes it: columns, then keys and indexes.
QStringList shape_of(Connection& c, const QString& database) {
  QStringList out;
  const Params p = {{"DB", database}};
  const ResultSet cols = c.select(
      "SELECT CONCAT_WS(' ', table_name, column_name, column_type, IFNULL(collation_name, '-'), "
      "is_nullable, IFNULL(column_default, '-'), extra) FROM information_schema.columns "
      "WHERE table_schema = :DB",
      p);
  for (int r = 0; r < cols.size(); ++r) out << cols.value(r, 0);
  const ResultSet keys = c.select(
      "SELECT CONCAT_WS(' ', table_name, index_name, non_unique, GROUP_CONCAT(column_name ORDER BY "
      "seq_in_index)) FROM information_schema.statistics WHERE table_schema = :DB "
      "GROUP BY table_name, index_name, non_unique",
      p);
  for (int r = 0; r < keys.size(); ++r) out << keys.value(r, 0);
  out.sort();
  return out;
}

// Everything a refused run must leave as it was: each table's definition and contents.
QStringList tables_as_stored(Connection& c, const OldDatabase& old) {
  QStringList out;
  for (const auto& [table, columns] : old.columns) {
    out << c.select("SHOW CREATE TABLE " + table).value(0, 1);
    out << c.select("CHECKSUM TABLE " + table).value(0, 1);
  }
  return out;
}

std::map<QString, QString> visible_checksums(Connection& c, const OldDatabase& old) {
  std::map<QString, QString> out;
  for (const auto& [table, columns] : old.columns) out[table] = visible_checksum(c, table, columns);
  return out;
}

// The groups that the keys of db/schema.sql refuse among the planted rows (a key added to
// the schema later is picked up here as it is by the tool).
QSet<QString> expected_blockers(Connection& fresh, const QString& fresh_name,
                                const QString& planted_ingredient, const QString& planted_login) {
  const ResultSet keys = fresh.select(
      "SELECT table_name, GROUP_CONCAT(column_name ORDER BY seq_in_index) FROM "
      "information_schema.statistics WHERE table_schema = :DB AND non_unique = 0 "
      "GROUP BY table_name, index_name",
      {{"DB", fresh_name}});
  QSet<QString> unique;
  for (int r = 0; r < keys.size(); ++r) unique << keys.value(r, 0) + ":" + keys.value(r, 1);
  QSet<QString> out;
  if (unique.contains("recipes:folder,name"))
    out << R"(recipes: folder "standard", name "GINGER SYRUP": 2 rows)";
  if (unique.contains("batches_syrup:year,batch"))
    out << R"(batches_syrup: year "2024", batch "001": 2 rows)";
  if (unique.contains("ingredients:name"))
    out << "ingredients: name \"" + planted_ingredient + "\": 2 rows";
  if (unique.contains("users_recipe:name"))
    out << "users_recipe: name \"" + planted_login + "\": 2 rows";
  out << "ingredients: name \"" + QString(40, 'L') +
             "...\": name is 200 characters long, the "
             "column holds 191";
  return out;
}

TEST(SchemaUpgrade, AnOldDatabaseIsRefusedWhileRowsBlockThenUpgradedKeepingEveryValue) {
  QTemporaryDir home;
  TestDatabase fresh;  // the shape of db/schema.sql, to compare with
  TestDatabase db;
  const OldDatabase old = build_old_database(db.connection(), db.name(), true);
  Connection& c = db.connection();
  PasswordLogin login(c, home.path());
  const QStringList connect = {"--option-file", login.option_file, "--database", db.name()};

  ToolRun check = dbsetup(connect + QStringList{"--check"}, home.path());
  EXPECT_EQ(check.code, 2) << check.out.toStdString() << check.err.toStdString();
  const QString planted =
      c.select("SELECT name FROM ingredients WHERE mr_code = 'second'").value(0, 0);
  const QString planted_login =
      c.select("SELECT name FROM users_recipe WHERE level = 'second'").value(0, 0);
  EXPECT_EQ(blocker_lines(check.out),
            expected_blockers(fresh.connection(), fresh.name(), planted, planted_login))
      << check.out.toStdString();
  EXPECT_TRUE(check.out.contains("recipes:\n  missing columns:") ||
              check.out.contains("recipes:\n  columns to change:"));
  EXPECT_TRUE(check.out.contains("schema_version: missing"));

  const QStringList stored = tables_as_stored(c, old);
  ToolRun refused = dbsetup(connect + QStringList{"--upgrade"}, home.path());
  EXPECT_EQ(refused.code, 2) << refused.err.toStdString();
  EXPECT_EQ(blocker_lines(refused.out), blocker_lines(check.out));
  EXPECT_EQ(tables_as_stored(c, old), stored);
  EXPECT_EQ(c.select("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = :DB",
                     {{"DB", db.name()}})
                .value(0, 0),
            "0");  // not one key half written

  resolve_blocking_rows(c);
  const auto before = visible_checksums(c, old);
  EXPECT_EQ(dbsetup(connect + QStringList{"--check"}, home.path()).code, 1);
  const QString backup = home.path() + "/before-upgrade.sql";
  ToolRun upgraded =
      dbsetup(connect + QStringList{"--upgrade", "--backup-file", backup}, home.path());
  ASSERT_EQ(upgraded.code, 0) << upgraded.out.toStdString() << upgraded.err.toStdString();
  EXPECT_TRUE(upgraded.out.contains("Backup written to " + backup));
  EXPECT_EQ(QFile(backup).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

  EXPECT_EQ(shape_of(c, db.name()), shape_of(fresh.connection(), fresh.name()));
  EXPECT_EQ(visible_checksums(c, old), before);
  EXPECT_EQ(recorded_schema_version(c), schema_version_of_file(kDbFolder + "/schema.sql"));
  EXPECT_EQ(c.select("SELECT COUNT(*) FROM templates_recipe").value(0, 0), "3");

  // The backup holds the database as it was before the upgrade, and restores as such.
  const QString restored = db.name().left(30) + "_restored";
  c.execute("CREATE DATABASE " + restored);
  QProcess restore;
  const ConnectionSettings root = test_server_settings();
  restore.setStandardInputFile(backup);
  restore.start("mariadb", {"--no-defaults", "-uroot", "--socket=" + root.socket, "-h127.0.0.1",
                            "-P" + QString::number(root.port), restored});
  ASSERT_TRUE(restore.waitForFinished(60000));
  ASSERT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
  ConnectionSettings rs = root;
  rs.database = restored;
  {
    Connection r(rs);
    EXPECT_EQ(visible_checksums(r, old), before);
  }
  c.execute("DROP DATABASE " + restored);

  ToolRun again = dbsetup(connect + QStringList{"--upgrade"}, home.path());
  EXPECT_EQ(again.code, 0);
  EXPECT_TRUE(again.out.startsWith("Nothing to do")) << again.out.toStdString();
  EXPECT_EQ(dbsetup(connect + QStringList{"--check"}, home.path()).code, 0);
}

// A table of the schema that the database lacks, and a key that differs, are what an upgrade
// adds; the rows already there stay.
TEST(SchemaUpgrade, AMissingTableAndAChangedKeyAreBroughtBack) {
  TestDatabase fresh;
  TestDatabase db(true);
  Connection& c = db.connection();
  const int recipes = c.select("SELECT * FROM recipes").size();
  c.execute("DROP TABLE batches_fruit");
  c.execute("ALTER TABLE recipes DROP PRIMARY KEY, ADD PRIMARY KEY (name, folder)");
  c.execute(
      "ALTER TABLE mixing_tanks DROP INDEX name, MODIFY name VARCHAR(50) NOT NULL DEFAULT ''");
  SchemaCheck check = check_schema(c, kDbFolder);
  EXPECT_EQ(check.exit_code(), 1);
  const QString report = check.report();
  EXPECT_TRUE(report.contains("batches_fruit: missing")) << report.toStdString();
  EXPECT_TRUE(
      report.contains("keys and indexes that differ: PRIMARY KEY (name, folder) -> "
                      "PRIMARY KEY (folder, name)"))
      << report.toStdString();
  EXPECT_TRUE(
      report.contains("mixing_tanks:\n  columns to change: name: varchar(50) NOT NULL "
                      "utf8mb4_unicode_ci -> varchar(191) NOT NULL utf8mb4_unicode_ci"))
      << report.toStdString();
  upgrade_schema(c, check, kDbFolder);
  EXPECT_EQ(shape_of(c, db.name()), shape_of(fresh.connection(), fresh.name()));
  EXPECT_EQ(c.select("SELECT * FROM recipes").size(), recipes);
  EXPECT_EQ(check_schema(c, kDbFolder).exit_code(), 0);
}

// Values that the new column types would show differently block like a duplicate.
TEST(SchemaUpgrade, ValuesThatWouldReadDifferentlyBlock) {
  TestDatabase db;
  build_old_database(db.connection(), db.name(), false);
  Connection& c = db.connection();
  c.execute(
      "INSERT INTO batches_infusion (year, batch, product) VALUES ('2025', '7', 'short'), "
      "('2025', 'A12', 'letters'), ('202 ', '009', 'blank')");
  c.execute("INSERT INTO recipes (id, folder, name) VALUES (NULL, 'other', 'NO ID')");
  const SchemaCheck check = check_schema(c, kDbFolder);
  EXPECT_EQ(check.exit_code(), 2);
  const QSet<QString> blockers(check.blockers.begin(), check.blockers.end());
  const QSet<QString> expected = {
      R"(batches_infusion: year "2025", batch "7": batch "7" would read "007")",
      R"(batches_infusion: year "2025", batch "A12": batch "A12" is not a whole number)",
      R"(batches_infusion: year "202 ", batch "009": year "202 " ends in blanks, which the column drops)",
      R"(recipes: folder "other", name "NO ID": id "" is not a whole number)"};
  EXPECT_EQ(blockers, expected) << check.report().toStdString();
  EXPECT_THROW(upgrade_schema(c, check, kDbFolder), AppError);
}

// A database as the release before receipts left it: the upgrade brings in the new tables
// and turns the lot entries' weights from texts into decimals of the same value, refusing
// first, with the entry named, every text that is no weight.
TEST(SchemaUpgrade, TheLotWeightsBecomeDecimalsOfTheSameValueAndATextThatIsNoWeightIsNamed) {
  TestDatabase fresh;
  TestDatabase db;
  Connection& c = db.connection();
  c.execute("DROP TABLE suppliers, ingredient_receipts, recall_exercises, recall_exercise_steps");
  c.execute(
      "ALTER TABLE lot_ingredients DROP COLUMN calculated_kg, DROP COLUMN confirmed, "
      "MODIFY kg VARCHAR(32) NOT NULL DEFAULT ''");
  c.execute(
      "INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, kg, "
      "recorded_by, recorded_on) VALUES ('syrup', '2026', 7, 'SUGAR', 'S1', '120.5', 'ann', ''), "
      "('syrup', '2026', 7, 'ACID', 'A1', '0.0625', 'ann', ''), "
      "('syrup', '2026', 8, 'SUGAR', 'S1', '12,5', 'ann', ''), "
      "('syrup', '2026', 9, 'SALT', 'X', '1E+35', 'ann', ''), "
      "('syrup', '2026', 9, 'WATER', '', '0.00001', 'ann', '')");
  const SchemaCheck blocked = check_schema(c, kDbFolder);
  EXPECT_EQ(blocked.exit_code(), 2);
  const QString report = blocked.report();
  for (const char* table : {"suppliers", "ingredient_receipts", "recall_exercises"})
    EXPECT_TRUE(report.contains(QString(table) + ": missing")) << report.toStdString();
  const QSet<QString> blockers(blocked.blockers.begin(), blocked.blockers.end());
  const QString exact = " does not fit the column exactly (at most 9 digits before the point "
                        "and 4 after it)";
  const QSet<QString> expected = {
      R"(lot_ingredients: id "3", lot_category "syrup", year "2026", batch "008", ingredient "SUGAR", supplier_lot "S1": kg "12,5" is not a number (a decimal with a point))",
      R"(lot_ingredients: id "4", lot_category "syrup", year "2026", batch "009", ingredient "SALT", supplier_lot "X": kg "1E+35" is not a number (a decimal with a point))",
      R"(lot_ingredients: id "5", lot_category "syrup", year "2026", batch "009", ingredient "WATER", supplier_lot "": kg "0.00001")" +
          exact};
  EXPECT_EQ(blockers, expected) << report.toStdString();
  EXPECT_THROW(upgrade_schema(c, blocked, kDbFolder), AppError);

  c.execute("UPDATE lot_ingredients SET kg = '12.5' WHERE id = 3");
  c.execute("UPDATE lot_ingredients SET kg = '35' WHERE id = 4");
  c.execute("UPDATE lot_ingredients SET kg = '0' WHERE id = 5");
  const SchemaCheck check = check_schema(c, kDbFolder);
  ASSERT_EQ(check.exit_code(), 1) << check.report().toStdString();
  upgrade_schema(c, check, kDbFolder);
  EXPECT_EQ(shape_of(c, db.name()), shape_of(fresh.connection(), fresh.name()));
  EXPECT_EQ(first_column(c, "SELECT CONCAT_WS('|', id, kg, IFNULL(calculated_kg, '-')) FROM "
                            "lot_ingredients ORDER BY id"),
            QStringList({"1|120.5000|-", "2|0.0625|-", "3|12.5000|-", "4|35.0000|-", "5|0.0000|-"}));
  EXPECT_EQ(c.select("SELECT SUM(kg) FROM lot_ingredients").value(0, 0), "168.0625");
  EXPECT_EQ(check_schema(c, kDbFolder).exit_code(), 0);
}

// A table that the schema file gains is checked and created without a change to the tool,
// with its own types: a value that would read differently in them blocks like a duplicate.
TEST(SchemaUpgrade, ATableAddedToTheSchemaFileIsCheckedByItsOwnTypes) {
  QTemporaryDir folder;
  ASSERT_EQ(QProcess::execute("cp", {"-r", kDbFolder + "/.", folder.path()}), 0);
  QFile schema(folder.path() + "/schema.sql");
  ASSERT_TRUE(schema.open(QIODevice::Append));
  schema.write(
      "CREATE TABLE deliveries (\n"
      "  `code` VARCHAR(20) NOT NULL DEFAULT '',\n"
      "  `kg` DECIMAL(8,2) NOT NULL DEFAULT 0,\n"
      "  `arrived` DATE NULL DEFAULT NULL,\n"
      "  PRIMARY KEY (`code`)\n"
      ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;\n");
  schema.close();
  TestDatabase db;
  Connection& c = db.connection();
  EXPECT_TRUE(check_schema(c, folder.path()).report().contains("deliveries: missing"));

  c.execute(
      "CREATE TABLE deliveries (code TEXT NULL, kg TEXT NULL, arrived TEXT NULL) "
      "DEFAULT CHARSET=latin1");
  c.execute(
      "INSERT INTO deliveries VALUES ('D1', '12.50', '2024-03-01'), ('D2', '7.5', NULL), "
      "('D3', '1.00', '2024-13-01'), ('D1', '3.00', NULL), ('D5', '7,5', NULL), "
      "('D6', '1.005', NULL), ('D7', '1234567.0', NULL)");
  const SchemaCheck blocked = check_schema(c, folder.path());
  const QSet<QString> blockers(blocked.blockers.begin(), blocked.blockers.end());
  // A decimal keeps the number ("7.5" is 7.50); a text that is no number, or one the column
  // would round or cut, is named.
  const QSet<QString> expected = {
      R"(deliveries: code "D3": arrived "2024-13-01" is not a date)",
      R"(deliveries: code "D1": 2 rows)",
      R"(deliveries: code "D5": kg "7,5" is not a number (a decimal with a point))",
      R"(deliveries: code "D6": kg "1.005" does not fit the column exactly (at most 6 digits before the point and 2 after it))",
      R"(deliveries: code "D7": kg "1234567.0" does not fit the column exactly (at most 6 digits before the point and 2 after it))"};
  EXPECT_EQ(blockers, expected) << blocked.report().toStdString();

  c.execute("UPDATE deliveries SET kg = '7.50' WHERE code = 'D5'");
  c.execute("UPDATE deliveries SET kg = '1.00' WHERE code IN ('D6', 'D7')");
  c.execute("UPDATE deliveries SET arrived = '2024-12-01' WHERE code = 'D3'");
  c.execute("UPDATE deliveries SET code = 'D4' WHERE kg = '3.00'");
  const SchemaCheck check = check_schema(c, folder.path());
  ASSERT_EQ(check.exit_code(), 1) << check.report().toStdString();
  upgrade_schema(c, check, folder.path());
  EXPECT_EQ(first_column(c,
                         "SELECT CONCAT_WS('/', code, kg, IFNULL(arrived, '-')) FROM "
                         "deliveries ORDER BY code"),
            QStringList({"D1/12.50/2024-03-01", "D2/7.50/-", "D3/1.00/2024-12-01", "D4/3.00/-",
                         "D5/7.50/-", "D6/1.00/-", "D7/1.00/-"}));
  EXPECT_EQ(check_schema(c, folder.path()).exit_code(), 0);
}

TEST(SetupTool, ThePasswordNeverComesFromTheCommandLineAndBadOptionsAreRefused) {
  QTemporaryDir home;
  for (const QStringList& args :
       {QStringList{"--password=secret", "--check"}, QStringList{"-psecret"},
        QStringList{"--check", "--upgrade"}, QStringList{"--frobnicate"},
        QStringList{"--database", "x;DROP", "--check"}}) {
    const ToolRun r = dbsetup(args, home.path());
    EXPECT_EQ(r.code, 3) << args.join(' ').toStdString();
    EXPECT_FALSE(r.err.isEmpty());
  }
}

// Without an option file the password is asked for on the terminal (here a pseudo-terminal
// of `script`), and the tool logs in with it over TCP.
TEST(SetupTool, AsksForThePasswordOnTheTerminal) {
  QTemporaryDir home;
  TestDatabase db;
  PasswordLogin login(db.connection(), home.path());
  QStringList words{
      MIXWRIGHT_DBSETUP, "--db-folder", kDbFolder,    "--no-defaults",
      "--host",          "127.0.0.1",   "--port",     QString::number(test_server_settings().port),
      "--user",          login.user,    "--database", db.name(),
      "--password",      "--check"};
  for (QString& w : words) w = "'" + w + "'";  // no quote in any of them
  const QString command = words.join(' ');
  QProcess terminal;
  terminal.start("script", {"-qec", command + "; echo exit=$?", "/dev/null"});
  ASSERT_TRUE(terminal.waitForStarted());
  QByteArray seen;
  while (!seen.contains("Password:") && terminal.waitForReadyRead(20000))
    seen += terminal.readAll();
  ASSERT_TRUE(seen.contains("Password:")) << seen.toStdString();
  terminal.write("Pw#9 !x\n");
  terminal.closeWriteChannel();
  ASSERT_TRUE(terminal.waitForFinished(60000));
  seen += terminal.readAll();
  EXPECT_TRUE(seen.contains("Nothing to do")) << seen.toStdString();
  EXPECT_TRUE(seen.contains("exit=0"));
  EXPECT_FALSE(seen.contains("Pw#9"));  // not echoed
}

// The set-up tool prepares a new database over TCP with a password too, and admits the named
// login as Administrator; the check then finds nothing to do.
TEST(SetupTool, PreparesANewDatabaseOverTcpAndAdmitsTheAdministrator) {
  QTemporaryDir home;
  TestDatabase keeper;  // a link as root, for the login
  PasswordLogin login(keeper.connection(), home.path());
  const QString name = "mixwright_test_new_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
  const QStringList connect = {"--option-file", login.option_file, "--database", name};
  ToolRun made = dbsetup(connect + QStringList{"--admin", "anna"}, home.path());
  ASSERT_EQ(made.code, 0) << made.err.toStdString();
  EXPECT_EQ(made.out, "Database " + name + " created.\n");
  EXPECT_EQ(dbsetup(connect + QStringList{"--check"}, home.path()).code, 0);
  const ResultSet admin = keeper.connection().select("SELECT level, blocked FROM " + name +
                                                     ".users_recipe WHERE name = 'anna'");
  ASSERT_EQ(admin.size(), 1);
  EXPECT_EQ(admin.value(0, 0) + admin.value(0, 1), "adminNOT");
  EXPECT_EQ(
      keeper.connection().select("SELECT COUNT(*) FROM " + name + ".templates_recipe").value(0, 0),
      "1");
  keeper.connection().execute("DROP DATABASE " + name);
}

// Every object of the database by kind, beside the shape of its tables: what a refused run
// must leave as it was.
QStringList objects_and_shape(Connection& c, const QString& database) {
  QStringList out = first_column(
      c,
      "SELECT CONCAT(table_name, ' ', table_type) FROM information_schema.tables WHERE "
      "table_schema = '" +
          database + "' ORDER BY table_name");
  return out + shape_of(c, database);
}

// A database the tool did not make: a view standing where a table belongs is named as such
// and blocks, and --upgrade changes nothing, not even the tables before it in the file.
TEST(SchemaUpgrade, AViewInATablesPlaceBlocksAndTheUpgradeChangesNothing) {
  QTemporaryDir home;
  TestDatabase db(true);
  Connection& c = db.connection();
  c.execute("DROP TABLE bottle_sizes");
  c.execute("CREATE VIEW bottle_sizes AS SELECT name FROM water_types");
  c.execute("ALTER TABLE recipes DROP INDEX name");  // recipes comes first in db/schema.sql
  PasswordLogin login(c, home.path());
  const QStringList connect = {"--option-file", login.option_file, "--database", db.name()};
  const QStringList before = objects_and_shape(c, db.name());
  const QString blocker =
      "bottle_sizes: is a VIEW, not a table: rename or remove it, and the upgrade creates the "
      "table";

  const ToolRun check = dbsetup(connect + QStringList{"--check"}, home.path());
  EXPECT_EQ(check.code, 2) << check.out.toStdString() << check.err.toStdString();
  EXPECT_EQ(blocker_lines(check.out), QSet<QString>{blocker}) << check.out.toStdString();
  EXPECT_FALSE(check.out.contains("bottle_sizes: missing"));

  const QString backup = home.path() + "/before-upgrade.sql";
  const ToolRun refused =
      dbsetup(connect + QStringList{"--upgrade", "--backup-file", backup}, home.path());
  EXPECT_EQ(refused.code, 2) << refused.out.toStdString() << refused.err.toStdString();
  EXPECT_TRUE(refused.out.contains("Nothing was changed."));
  EXPECT_EQ(objects_and_shape(c, db.name()), before);
  EXPECT_FALSE(QFile::exists(backup));
}

// The processes whose command line names `text`.
int processes_naming(const QString& text) {
  int found = 0;
  for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
    QFile cmdline("/proc/" + pid + "/cmdline");
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8())) ++found;
  }
  return found;
}

// Every file under `folder` whose bytes hold `text`.
QStringList files_holding(const QString& folder, const QByteArray& text) {
  QStringList out;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text)) out << f.fileName();
  }
  return out;
}

// Killed (SIGKILL) while its backup runs, the tool leaves no file with the login's password:
// the dump had it through a descriptor. The dump ends with it.
TEST(SetupTool, KilledDuringItsBackupItLeavesNoFileWithThePassword) {
  QTemporaryDir home, temporary;
  TestDatabase db(true);
  Connection& c = db.connection();
  c.execute("ALTER TABLE recipes DROP INDEX name");  // something to upgrade
  PasswordLogin login(c, home.path());
  // Another session holds the last table: the dump waits there, half way through.
  const std::unique_ptr<Connection> holder = db.open_another();
  holder->execute("LOCK TABLES water_types WRITE");
  const QString backup = home.path() + "/before-upgrade.sql";
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
  env.insert("TMPDIR", temporary.path());
  tool.setProcessEnvironment(env);
  tool.setWorkingDirectory(home.path());
  tool.start(MIXWRIGHT_DBSETUP, {"--db-folder", kDbFolder, "--option-file", login.option_file,
                                 "--database", db.name(), "--upgrade", "--backup-file", backup});
  QElapsedTimer waited;
  waited.start();
  while (QFileInfo(backup).size() == 0 && waited.elapsed() < 60000) tool.waitForFinished(100);
  ASSERT_GT(QFileInfo(backup).size(), 0) << tool.readAll().toStdString();
  ASSERT_EQ(tool.state(), QProcess::Running);
  ASSERT_EQ(processes_naming("--result-file=" + backup), 1);  // the dump, waiting
  tool.kill();
  ASSERT_TRUE(tool.waitForFinished(10000));
  waited.restart();
  while (processes_naming("--result-file=" + backup) > 0 && waited.elapsed() < 10000)
    QThread::msleep(50);
  EXPECT_EQ(processes_naming("--result-file=" + backup), 0);
  holder->execute("UNLOCK TABLES");

  const QByteArray password = "Pw#9 !x";
  EXPECT_EQ(files_holding(temporary.path(), password), QStringList{});
  EXPECT_EQ(files_holding(home.path(), password), QStringList{login.option_file});
}

// The wait for the backup is bounded: a dump that writes nothing for the stall time is stopped
// and its file removed; meanwhile the bytes written so far are told.
TEST(SetupTool, ABackupThatStopsWritingIsGivenUp) {
  QTemporaryDir home;
  TestDatabase db(true);
  const std::unique_ptr<Connection> holder = db.open_another();
  holder->execute("LOCK TABLES water_types WRITE");
  const ConnectionSettings root = test_server_settings();
  ServerLogin login;
  login.user = "root";
  login.socket = root.socket;
  login.host = root.host;
  login.port = root.port;
  BackupWatch watch;
  watch.stall_s = 2;
  watch.progress_s = 1;
  std::vector<qint64> told;
  watch.progress = [&](qint64 bytes) { told.push_back(bytes); };
  const QString backup = home.path() + "/stalled.sql";
  QElapsedTimer took;
  took.start();
  try {
    write_backup(login, db.name(), backup, watch);
    ADD_FAILURE() << "the stalled backup was taken as written";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().startsWith("The backup wrote nothing for 2 s")) << e.what();
  }
  EXPECT_LT(took.elapsed(), 30000);
  EXPECT_FALSE(QFile::exists(backup));
  ASSERT_FALSE(told.empty());
  EXPECT_GT(told.back(), 0);
  holder->execute("UNLOCK TABLES");
}

}  // namespace
