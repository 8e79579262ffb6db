#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "common/errors.h"
#include "private_server.h"
#include "store/connection.h"
#include "test_database.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

QString my_id(Connection& c) { return c.select("SELECT CONNECTION_ID() AS id").value(0, "id"); }

// The server drops our link, as after a restart or its own idle timeout.
void drop_link(const TestDatabase& db, Connection& c) {
  const QString id = my_id(c);
  db.open_another()->execute("KILL CONNECTION " + id);  // a number the server gave us
}

int rows_in(Connection& c, const char* table) {
  return c.select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).value(0, "n").toInt();
}

class LinkFailure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db = new TestDatabase(); }
  static void TearDownTestSuite() { delete db; }
  void SetUp() override { db->connection().execute("DELETE FROM water_types"); }
  static TestDatabase* db;
};
TestDatabase* LinkFailure::db = nullptr;

void insert_water(Connection& c, const QString& name) {
  c.execute("INSERT INTO water_types (name) VALUES (:name)", {{"name", name}});
}

// Where the link breaks inside a transaction whose caller carries on regardless: every
// later statement and the commit are refused, nothing is stored, and once rolled back
// the connection works again.
struct DropCase {
  const char* where;
  int statements_before_drop;  // of the three inserts the caller means to make
};

class LostTransaction : public LinkFailure, public ::testing::WithParamInterface<DropCase> {};

TEST_P(LostTransaction, RefusesEveryLaterStatementAndTheCommit) {
  Connection& c = db->connection();
  const DropCase& drop = GetParam();
  {
    Transaction t(c);
    int refused = 0;
    for (int i = 0; i < 3; ++i) {
      if (i == drop.statements_before_drop) drop_link(*db, c);
      try {
        insert_water(c, QString("ROW %1").arg(i));
      } catch (const TransactionLost& e) {
        ++refused;
        EXPECT_FALSE(e.message().isEmpty());
      }
    }
    if (drop.statements_before_drop == 3) drop_link(*db, c);
    EXPECT_EQ(refused, 3 - drop.statements_before_drop);
    EXPECT_THROW(t.commit(), DatabaseError);
    if (drop.statements_before_drop < 3) EXPECT_TRUE(c.transaction_lost());
  }
  EXPECT_FALSE(c.transaction_lost());
  EXPECT_EQ(rows_in(c, "water_types"), 0);
  insert_water(c, "AFTER");
  EXPECT_EQ(rows_in(c, "water_types"), 1);
}

INSTANTIATE_TEST_SUITE_P(WhereTheLinkBreaks, LostTransaction,
                         ::testing::Values(DropCase{"before the first statement", 0},
                                           DropCase{"after the first statement", 1},
                                           DropCase{"after the last statement", 3}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(LinkFailure, ABeginAfterTheLinkDroppedWhileIdleSucceeds) {
  Connection& c = db->connection();
  drop_link(*db, c);
  Transaction t(c);
  insert_water(c, "SAVED");
  t.commit();
  EXPECT_EQ(rows_in(c, "water_types"), 1);
}

TEST_F(LinkFailure, AnErrorWhileRowsAreFetchedCarriesTheServersMessage) {
  // The third row's value fails on the server after two rows have been sent.
  try {
    db->connection().select(
        "SELECT IF(seq = 3, (SELECT 1 UNION SELECT 2), seq) AS v FROM seq_1_to_5");
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_NE(e.message().indexOf("Subquery returns more than 1 row"), -1)
        << e.message().toStdString();
  }
  EXPECT_EQ(db->connection().select("SELECT 1 AS one").value(0, "one"), "1");
}

TEST_F(LinkFailure, AReadWhoseRetryLosesTheLinkTooRaisesTheStoresOwnError) {
  // Another session kills every link running the read, first try and retry alike, as a
  // cluster does whose nodes drop away one after another.
  const QString read = QStringLiteral("SELECT SLEEP(5) AS marker");
  std::atomic<int> killed{0};
  std::thread killer([&] {
    const std::unique_ptr<Connection> other = db->open_another();
    std::set<QString> seen;
    const auto start = Clock::now();
    while (seen.size() < 2 && seconds_since(start) < 10) {
      const ResultSet rows = other->select(
          "SELECT id FROM information_schema.processlist WHERE info = :READ", {{"READ", read}});
      for (int r = 0; r < rows.size(); ++r) {
        if (!seen.insert(rows.value(r, "id")).second) continue;
        try {
          other->execute("KILL CONNECTION " + rows.value(r, "id"));  // a number the server gave
          ++killed;
        } catch (const DatabaseError&) {
        }
      }
    }
  });
  Connection& c = db->connection();
  try {
    c.select(read);
    ADD_FAILURE() << "no error";
  } catch (const DatabaseError& e) {
    EXPECT_FALSE(e.message().isEmpty());
  } catch (...) {
    ADD_FAILURE() << "an error of another kind than the store's";
  }
  killer.join();
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(c.select("SELECT 1 AS one").value(0, "one"), "1");
}

// The server process stopped (SIGSTOP): it accepts bytes and never answers.
class FrozenServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new PrivateServer();
    db = new TestDatabase(server->settings(), false);
  }
  static void TearDownTestSuite() {
    delete db;
    delete server;
  }
  void TearDown() override { server->thaw(); }
  static PrivateServer* server;
  static TestDatabase* db;
};
PrivateServer* FrozenServer::server = nullptr;
TestDatabase* FrozenServer::db = nullptr;

TEST_F(FrozenServer, ReadsWritesAndSavesGiveUpBusyWithinTheTimeoutAndWorkOnceItAnswers) {
  Connection& c = db->connection();
  insert_water(c, "BEFORE");
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"read", [&] { c.select("SELECT * FROM water_types"); }},
      {"write", [&] { insert_water(c, "FROZEN WRITE"); }},
      {"save",
       [&] {
         Transaction t(c);
         insert_water(c, "FROZEN SAVE");
         t.commit();
       }},
  };
  for (const auto& [what, operation] : operations) {
    server->freeze();
    const auto start = Clock::now();
    try {
      operation();
      ADD_FAILURE() << what << ": no error";
    } catch (const DatabaseBusy& e) {
      EXPECT_TRUE(e.message().startsWith("The database is busy")) << what;
      EXPECT_NE(e.message().indexOf("did not answer within 2 seconds"), -1)
          << e.message().toStdString();
    }
    // One timeout for the request, at most one more for a reconnect: never without end.
    EXPECT_LT(seconds_since(start), 5.0) << what;
    server->thaw();
  }
  // Once the server answers again the next statement reconnects. A write that was sent
  // before the freeze may still land when the server resumes; the save never does.
  EXPECT_EQ(
      c.select("SELECT COUNT(*) AS n FROM water_types WHERE name = 'FROZEN SAVE'").value(0, "n"),
      "0");
  insert_water(c, "AFTER");
}

TEST_F(FrozenServer, AConnectToAServerThatNeverAnswersGivesUpBusy) {
  server->freeze();
  Connection fresh(db->settings());
  const auto start = Clock::now();
  EXPECT_THROW(fresh.select("SELECT 1 AS one"), DatabaseBusy);
  EXPECT_LT(seconds_since(start), 5.0);
}

}  // namespace
