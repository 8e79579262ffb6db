#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <chrono>
#include <thread>

#include <QStringList>

#include "common/errors.h"
#include "store/connection.h"
#include "test_database.h"

namespace {

class Store : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db = new TestDatabase(); }
  static void TearDownTestSuite() { delete db; }
  void SetUp() override {
    db->connection().execute("DELETE FROM water_types");
    db->connection().execute("DELETE FROM syrups");
  }
  static TestDatabase* db;
};
TestDatabase* Store::db = nullptr;

TEST(NamedParameters, TranslatedOutsideQuotedLiteralsOnly) {
  const auto t = translate_named_parameters(
      "SELECT ':NOT', \"a:b\", `c:d` FROM t WHERE a = :A AND b = :B_2 OR c = :A AND d = 'it''s "
      ":X'");
  EXPECT_EQ(
      t.sql,
      "SELECT ':NOT', \"a:b\", `c:d` FROM t WHERE a = ? AND b = ? OR c = ? AND d = 'it''s :X'");
  ASSERT_EQ(t.names.size(), 3u);
  EXPECT_EQ(t.names[0], "A");
  EXPECT_EQ(t.names[1], "B_2");
  EXPECT_EQ(t.names[2], "A");
}

TEST_F(Store, AParameterMayOccurSeveralTimes) {
  Connection& c = db->connection();
  c.execute("INSERT INTO syrups (name, bottle, box) VALUES (:N, :N, :B)",
            {{"N", "330"}, {"B", "24"}});
  const ResultSet r =
      c.select("SELECT * FROM syrups WHERE name = :N AND bottle = :N", {{"N", "330"}});
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.value(0, "box"), "24");
}

TEST_F(Store, NullReadsAsEmptyTextAndMissingColumnIsAnError) {
  Connection& c = db->connection();
  const ResultSet r = c.select("SELECT NULL AS nothing, 5 AS five");
  EXPECT_EQ(r.value(0, "nothing"), "");
  EXPECT_EQ(r.value(0, "five"), "5");
  EXPECT_THROW((void)r.value(0, "absent"), AppError);
  const ResultSet none = c.select("SELECT MAX(batch) AS lot FROM batches_syrup WHERE year = :YEAR",
                                  {{"YEAR", "2024"}});
  ASSERT_EQ(none.size(), 1);
  EXPECT_EQ(none.value(0, "lot"), "");
}

TEST_F(Store, HostileValuesRoundTripByteExact) {
  Connection& c = db->connection();
  c.execute("INSERT INTO water_types (name) VALUES (:name)", {{"name", "INNOCENT"}});
  const QString hostile[] = {
      "it's",
      "\"quoted\"",
      "back\\slash\\",
      "'; DROP TABLE water_types; --",
      ":NAME inside",
      QString::fromUtf8("emoji \xF0\x9F\x8D\x8B and \xC3\xA9"),
      QString(65536, 'x') + "'\\:A",
  };
  for (const QString& value : hostile) {
    c.execute("INSERT INTO water_types (name) VALUES (:name)", {{"name", value.left(191)}});
    const ResultSet r =
        c.select("SELECT name FROM water_types WHERE name = :name", {{"name", value.left(191)}});
    ASSERT_EQ(r.size(), 1) << value.left(40).toStdString();
    EXPECT_EQ(r.value(0, "name"), value.left(191));
  }
  // A 64 KB value in a long column, byte for byte.
  const QString big = QString::fromUtf8("\xF0\x9F\x8D\x8B") + QString(65536, 'y') + "'\\:B\"";
  c.execute("DELETE FROM templates_recipe");
  c.execute(
      "INSERT INTO templates_recipe (syrup, blend, infusion, summary, pallet_card) VALUES (:T, :T, "
      "'', '', '')",
      {{"T", big}});
  const ResultSet t = c.select("SELECT * FROM templates_recipe");
  ASSERT_EQ(t.size(), 1);
  EXPECT_EQ(t.value(0, "syrup").toUtf8(), big.toUtf8());
  EXPECT_EQ(t.value(0, "blend").toUtf8(), big.toUtf8());
  EXPECT_EQ(c.select("SELECT COUNT(*) AS n FROM water_types").value(0, "n"),
            QString::number(1 + static_cast<int>(std::size(hostile))));
}

TEST_F(Store, RowsReadOneAtATimeAsTheyArriveAndAStoppedReadLeavesTheLinkUsable) {
  Connection& c = db->connection();
  const QString long_name = QString(150, QChar(0xE9));  // 300 bytes: past the first buffer
  for (const QString& name : {QString("B"), QString("A"), long_name})
    c.execute("INSERT INTO syrups (name, bottle, box) VALUES (:N, '330', :N)", {{"N", name}});
  QStringList seen;
  c.select_each("SELECT name, NULL AS nothing FROM syrups ORDER BY name", {},
                [&](const RowView& row) {
                  EXPECT_TRUE(row.bytes(row.column("NOTHING")).isEmpty());
                  seen << row.text(row.column("name"));
                });
  EXPECT_EQ(seen, (QStringList{"A", "B", long_name}));
  // A handler that gives up half way: the rest of the rows are dropped, not left on the link.
  int calls = 0;
  struct Stop {};
  EXPECT_THROW(c.select_each("SELECT name FROM syrups ORDER BY name", {},
                             [&](const RowView&) {
                               ++calls;
                               throw Stop{};
                             }),
               Stop);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c.select("SELECT COUNT(*) AS n FROM syrups").value(0, "n"), "3");
  EXPECT_THROW(c.select_each("SELECT name FROM syrups", {},
                             [](const RowView& row) { (void)row.column("absent"); }),
               AppError);
  EXPECT_EQ(c.select("SELECT 1 AS one").value(0, "one"), "1");
}

TEST_F(Store, AFailingStatementReportsTheServersMessage) {
  Connection& c = db->connection();
  try {
    c.select("SELECT nam FROM water_types");
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_NE(e.message().indexOf("Unknown column 'nam'"), -1) << e.message().toStdString();
  }
  // A table the database lacks: it was not upgraded, and the table and the command are named.
  try {
    c.select("SELECT * FROM no_such_table");
    FAIL() << "no error";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.code(), DatabaseError::kNoSuchTable);
    EXPECT_NE(e.message().indexOf("lacks the table no_such_table."), -1)
        << e.message().toStdString();
    EXPECT_NE(e.message().indexOf("mixwright-dbsetup --upgrade"), -1);
  }
  EXPECT_THROW(c.execute("INSERT INTO water_types (nam) VALUES (:name)", {{"name", "x"}}),
               AppError);
  EXPECT_THROW(c.execute("INSERT INTO water_types (name) VALUES (:name)", {}), AppError);
  EXPECT_EQ(c.select("SELECT 1 AS one").value(0, "one"), "1");
}

TEST_F(Store, TheNextStatementAfterTheServerDroppedTheLinkSucceeds) {
  Connection& c = db->connection();
  const QString my_id = c.select("SELECT CONNECTION_ID() AS id").value(0, "id");
  auto other = db->open_another();
  other->execute("KILL CONNECTION " + my_id);  // the id is a number the server gave us
  EXPECT_EQ(c.select("SELECT CONNECTION_ID() AS id").size(), 1);
  EXPECT_NE(c.select("SELECT CONNECTION_ID() AS id").value(0, "id"), my_id);
  // A change after a drop: a link idle past the threshold (here any pause) is found dead
  // and reopened before the change is sent.
  ConnectionSettings pinged = db->settings();
  pinged.idle_before_ping = std::chrono::milliseconds(0);
  Connection d(pinged);
  const QString d_id = d.select("SELECT CONNECTION_ID() AS id").value(0, "id");
  other->execute("KILL CONNECTION " + d_id);
  // The server closes a killed link a moment later: wait until it is gone.
  const auto gone = [&] {
    return other
        ->select("SELECT id FROM information_schema.processlist WHERE id = :ID", {{"ID", d_id}})
        .empty();
  };
  for (int i = 0; i < 500 && !gone(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(gone());
  d.execute("INSERT INTO water_types (name) VALUES (:name)", {{"name", "AFTER DROP"}});
  EXPECT_EQ(d.select("SELECT COUNT(*) AS n FROM water_types").value(0, "n"), "1");
}

// A list of servers: the first that answers; after a drop the next, told once per move.
// The test server stands for every node (named twice, each entry its own place in the list).
TEST_F(Store, AServerListConnectsToTheFirstThatAnswersAndMovesOnWhenTheLinkDrops) {
  ConnectionSettings s = db->settings();
  s.socket.clear();
  const ServerAddress server{"127.0.0.1", s.port};
  const ServerAddress closed{"127.0.0.1", 1};  // nothing listens on port 1
  s.hosts = {closed, server, server};
  Connection c(s);
  QStringList notices;
  c.on_server_change([&](const QString& notice) { notices << notice; });
  EXPECT_EQ(c.select("SELECT 1 AS one").value(0, "one"), "1");
  EXPECT_EQ(c.current_server(), server.text());
  EXPECT_TRUE(notices.isEmpty());  // the first connection is no move

  db->open_another()->execute("KILL CONNECTION " +
                              c.select("SELECT CONNECTION_ID() AS id").value(0, "id"));
  EXPECT_EQ(c.select("SELECT 2 AS two").value(0, "two"), "2");
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0], "The database server " + server.text() +
                            " stopped answering; the program now uses " + server.text() + ".");
  c.execute("INSERT INTO water_types (name) VALUES ('MOVED')");
  EXPECT_EQ(notices.size(), 1);

  s.hosts = {closed};
  c.reset(s);
  try {
    c.select("SELECT 1");
    ADD_FAILURE() << "connected to a closed port";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().startsWith("The database server 127.0.0.1:1 stopped answering ("))
        << e.message().toStdString();
  }
}

// Two transactions that lock the same rows in opposite order deadlock on one server (1213,
// as a cluster's commit conflict): the loser is rolled back whole and runs again.
TEST_F(Store, AConflictingTransactionRunsAgainWholeAndBothChangesCount) {
  Connection& c = db->connection();
  c.execute("INSERT INTO syrups (name, bottle, box) VALUES ('A', '0', ''), ('B', '0', '')");
  std::atomic<int> both_locked_first{0};
  std::atomic<int> runs{0};
  auto transfer = [&](const char* first, const char* second) {
    auto link = db->open_another();
    in_transaction(*link, [&](Connection& t) {
      ++runs;
      const char* bump = "UPDATE syrups SET bottle = bottle + 1 WHERE name = :N";
      t.execute(bump, {{"N", first}});
      if (++both_locked_first <= 2)
        while (both_locked_first < 2) std::this_thread::yield();
      t.execute(bump, {{"N", second}});
    });
  };
  std::thread one(transfer, "A", "B"), two(transfer, "B", "A");
  one.join();
  two.join();
  EXPECT_GE(runs.load(), 3);  // one of them ran again
  const ResultSet rows = c.select("SELECT bottle FROM syrups ORDER BY name");
  EXPECT_EQ(rows.value(0, "bottle"), "2");
  EXPECT_EQ(rows.value(1, "bottle"), "2");
}

TEST_F(Store, TransactionRollsBackUnlessCommitted) {
  Connection& c = db->connection();
  {
    Transaction t(c);
    c.execute("INSERT INTO water_types (name) VALUES (:name)", {{"name", "LOST"}});
  }
  {
    Transaction t(c);
    c.execute("INSERT INTO water_types (name) VALUES (:name)", {{"name", "KEPT"}});
    t.commit();
  }
  const ResultSet r = c.select("SELECT name FROM water_types");
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.value(0, "name"), "KEPT");
}

TEST_F(Store, LotNumbersOrderNumericallyAndReadBackPadded) {
  Connection& c = db->connection();
  const char* insert =
      "INSERT INTO batches_blend (year,batch,date,product,size,time) VALUES (:year, :batch, :date, "
      ":product, :size, :time)";
  for (const char* lot : {"007", "999", "1000"})
    c.execute(insert, {{"year", "2026"},
                       {"batch", lot},
                       {"date", ""},
                       {"product", "P"},
                       {"size", "None"},
                       {"time", ""}});
  EXPECT_EQ(
      c.select("SELECT MAX(batch) as lot FROM batches_blend WHERE year = :YEAR", {{"YEAR", "2026"}})
          .value(0, "lot")
          .toInt(),
      1000);
  const ResultSet r = c.select("SELECT * FROM batches_blend WHERE year = :YEAR AND batch = :LOT",
                               {{"YEAR", "2026"}, {"LOT", "7"}});
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.value(0, "batch"), "007");
  EXPECT_THROW(c.execute(insert, {{"year", "2026"},
                                  {"batch", "7"},
                                  {"date", ""},
                                  {"product", "Q"},
                                  {"size", "None"},
                                  {"time", ""}}),
               AppError);
}

}  // namespace
