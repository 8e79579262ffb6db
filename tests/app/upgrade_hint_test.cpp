#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_trace.h"
#include "common/access_levels.h"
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
        << control<QLabel>(h.seam().mess(), "Label2")->text().toStdString();
    EXPECT_EQ(h.seam().calculator().statusBar()->currentMessage(), *schema_upgrade_hint(c));
    const QString line = h.seam().calculator().statusBar()->currentMessage();
    EXPECT_TRUE(line.contains("mixwright-dbsetup --check, then --upgrade")) << line.toStdString();
    // Whole on a 1280-pixel screen, and the README section named.
    EXPECT_LT(h.seam().calculator().statusBar()->fontMetrics().horizontalAdvance(line), 1200);
    EXPECT_TRUE(line.contains("\"Moving a plant's existing database over\"")) << line.toStdString();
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
      << control<QLabel>(h.seam().mess(), "Label2")->text().toStdString();
  EXPECT_TRUE(h.seam().calculator().statusBar()->currentMessage().isEmpty());
}

// A database made before the lot tables: Trace and Record say that it needs the upgrade and
// how, not the server's "Table ... doesn't exist". A version that cannot be read is a hint.
TEST(UpgradeHint, TraceAndRecordOnADatabaseWithoutTheLotTableNameTheUpgrade) {
  TestDatabase db;
  Connection& c = db.connection();
  c.execute("DROP TABLE lot_ingredients");
  c.execute("DROP TABLE schema_version");
  c.execute("CREATE TABLE schema_version (other INT)");
  AppHarness h(db);
  add_user(c, h.platform.login, "admin", "NOT");
  c.execute(
      "INSERT INTO batches_syrup (year, batch, product, date, size, planned_bottles, recipe_id) "
      "VALUES ('2026', 7, 'LEMON SYRUP', '2026-03-07', '330', '1000', '')");
  h.start();
  ASSERT_TRUE(h.app->startup_done())
      << control<QLabel>(h.seam().mess(), "Label2")->text().toStdString();
  EXPECT_TRUE(h.seam().calculator().statusBar()->currentMessage().startsWith(
      "The schema version could not be read"));

  auto expect_upgrade_named = [&](const char* where) {
    const QString said = control<QLabel>(h.seam().mess(), "Label2")->text();
    EXPECT_TRUE(said.contains("lacks the table lot_ingredients")) << where << said.toStdString();
    EXPECT_TRUE(said.contains("mixwright-dbsetup --upgrade")) << where;
    EXPECT_FALSE(said.contains("doesn't exist")) << where;
  };
  h.seam().calculator().menu_action(MenuAction::TraceLot)->trigger();
  TLot_trace& trace = h.seam().lot_trace();
  ASSERT_TRUE(trace.isVisible());
  QLineEdit* year = control<QLineEdit>(trace, "year1");
  year->clear();
  QTest::keyClicks(year, "2026");
  QTest::keyClicks(control<QLineEdit>(trace, "lot1"), "7");
  QTest::mouseClick(control<QPushButton>(trace, "trace_backward1"), Qt::LeftButton);
  expect_upgrade_named("trace");
  trace.hide();

  h.seam().calculator().menu_action(MenuAction::RecordIngredientLots)->trigger();
  TLot_ingredients& record = h.seam().lot_ingredients();
  ASSERT_TRUE(record.isVisible());
  control<QLineEdit>(record, "year1")->clear();
  QTest::keyClicks(control<QLineEdit>(record, "year1"), "2026");
  QTest::keyClicks(control<QLineEdit>(record, "lot1"), "7");
  QTest::mouseClick(control<QPushButton>(record, "show1"), Qt::LeftButton);
  expect_upgrade_named("record");
}

}  // namespace
