#include <gtest/gtest.h>

#include <QStatusBar>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "old_database.h"
#include "store/schema_upgrade.h"
#include "store/schema_version.h"
#include "window_controls.h"

namespace {

// A plant's database in the shape another tool left it: the program works on it as it is
// and says once, in the calculator's status line, how to upgrade it; once upgraded, nothing.
TEST(UpgradeHint, ShownOnAnOldDatabaseAndGoneOnceItIsUpgraded) {
  TestDatabase db;
  Connection& c = db.connection();
  build_old_database(c, db.name(), false);
  const QStringList shape_before = [&] {
    QStringList out;
    for (const QString& t : first_column(c, "SHOW TABLES"))
      out << c.select("SHOW CREATE TABLE " + t).value(0, 1);
    return out;
  }();
  {
    AppHarness h(db);
    add_user(c, h.platform.login, "admin", "NOT");
    h.start();
    ASSERT_TRUE(h.app->startup_done())
        << control<QLabel>(*h.app->mess, "Label2")->text().toStdString();
    EXPECT_EQ(h.app->calculator->statusBar()->currentMessage(), *schema_upgrade_hint(c));
    EXPECT_TRUE(
        h.app->calculator->statusBar()->currentMessage().contains("mixwright-dbsetup --upgrade"));
  }
  QStringList shape_after;
  for (const QString& t : first_column(c, "SHOW TABLES"))
    shape_after << c.select("SHOW CREATE TABLE " + t).value(0, 1);
  EXPECT_EQ(shape_after, shape_before);  // the program altered nothing

  const QString db_folder = QStringLiteral(MIXWRIGHT_SOURCE_DIR "/db");
  upgrade_schema(c, check_schema(c, db_folder), db_folder);
  AppHarness h(db);
  h.start();
  ASSERT_TRUE(h.app->startup_done())
      << control<QLabel>(*h.app->mess, "Label2")->text().toStdString();
  EXPECT_TRUE(h.app->calculator->statusBar()->currentMessage().isEmpty());
}

}  // namespace
