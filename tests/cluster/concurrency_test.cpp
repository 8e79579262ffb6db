// Many workstations at once, on one server and on a three-node Galera cluster: separate
// processes with their own connections, real servers, nothing stood in for.
#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include "calculator/ingredient_lots.h"
#include "calculator/lot_numbers.h"
#include "documents/pallets.h"
#include "instances.h"
#include "masterdata/ingredients.h"
#include "recipes/recipe_save.h"
#include "settings/users_management.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <csignal>

namespace {

constexpr int kInstances = 20;
constexpr int kRounds = 4;
const QString kYear = QStringLiteral("2031");
const QString kTaken = QStringLiteral("The specified Lot number is already in the database.");

// Every instance saved its lot or was refused with the message; no lot twice; the lot table
// and the report table hold exactly the saves reported.
void expect_every_save_accounted(const std::vector<QString>& outputs, Connection& db) {
  int refused = 0;
  QSet<QString> saved;
  QStringList errors;
  for (const QString& output : outputs) {
    int outcomes = 0;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
      const QStringList words = line.split(' ');
      if (words[0] == "saved") {
        ++outcomes;
        EXPECT_FALSE(saved.contains(words[1]))
            << "lot " << words[1].toStdString() << " saved twice";
        saved.insert(words[1]);
      } else if (words[0] == "refused") {
        ++outcomes;
        ++refused;
        EXPECT_EQ(words.mid(3).join(' '), kTaken);
      } else if (words[0] != "notice") {
        errors << line;
      }
    }
    EXPECT_EQ(outcomes, kRounds) << output.toStdString();
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  const ResultSet rows =
      db.select("SELECT batch FROM batches_syrup WHERE year = :YEAR", {{"YEAR", kYear}});
  QSet<QString> stored;
  for (int i = 0; i < rows.size(); ++i) stored.insert(rows.value(i, "batch"));
  EXPECT_EQ(rows.size(), saved.size());
  EXPECT_EQ(stored, saved);
  EXPECT_EQ(db.select("SELECT COUNT(*) AS n FROM reports WHERE year = :YEAR", {{"YEAR", kYear}})
                .value(0, "n"),
            QString::number(saved.size()));
  // The instances really met: every round saved one lot at least and refused others.
  EXPECT_GE(saved.size(), kRounds);
  EXPECT_GT(refused, 0);
  std::printf("%d instances x %d rounds: %lld saved, %d refused\n", kInstances, kRounds,
              static_cast<long long>(saved.size()), refused);
}

QStringList round_args() { return {"--rounds", QString::number(kRounds), "--interval-ms", "400"}; }

TEST(OneServer, TwentyInstancesSavingLotsAtTheSameMomentLeaveNoDuplicate) {
  SharedDatabase shared(test_server_settings());
  QTemporaryDir folder;
  const ConnectionSettings server = test_server_settings();
  QStringList files;
  for (int i = 0; i < kInstances; ++i)
    files << write_option_file(folder.path(), QString::number(i),
                               {"socket=" + server.socket, "user=root"});
  const std::vector<QString> outputs = run_lot_savers(files, shared.name(), kYear, round_args());
  Connection db(test_server_settings(shared.name()));
  expect_every_save_accounted(outputs, db);
}

constexpr int kCardsEach = 10;

// Every workstation's pallets at once: one pallet_printer per option file, all starting at
// the same moment; the syrup lot and the plant's prefix are set up first.
std::vector<QString> run_pallet_printers(const QStringList& option_files, Connection& db,
                                         const QString& database) {
  db.execute("INSERT INTO batches_syrup (year, batch, product) VALUES ('2031', 1, 'CLUSTER COLA')");
  store_gs1_settings(db, {"0614141", "3"});
  const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
  std::vector<std::unique_ptr<QProcess>> processes;
  for (const QString& file : option_files) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(PALLET_PRINTER_PATH, {"--option-file", file, "--database", database, "--start-ms",
                                   QString::number(start), "--cards", QString::number(kCardsEach)});
    processes.push_back(std::move(p));
  }
  std::vector<QString> outputs;
  for (auto& p : processes) {
    p->waitForFinished(120000);
    outputs.push_back(QString::fromUtf8(p->readAll()));
  }
  return outputs;
}

// Every card got an SSCC, none twice, and the pallets table holds exactly those.
void expect_every_sscc_once(const std::vector<QString>& outputs, Connection& db) {
  QSet<QString> printed;
  QStringList errors;
  for (const QString& output : outputs) {
    int cards = 0;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
      const QStringList words = line.split(' ');
      if (words[0] == "sscc") {
        ++cards;
        EXPECT_FALSE(printed.contains(words[1])) << words[1].toStdString() << " printed twice";
        printed.insert(words[1]);
      } else if (words[0] != "notice") {
        errors << line;
      }
    }
    EXPECT_EQ(cards, kCardsEach) << output.toStdString();
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(printed.size(), kInstances * kCardsEach);
  const ResultSet rows = db.select("SELECT sscc FROM pallets");
  QSet<QString> stored;
  for (int i = 0; i < rows.size(); ++i) stored.insert(rows.value(i, "sscc"));
  EXPECT_EQ(stored, printed);
  EXPECT_EQ(db.select("SELECT COUNT(*) AS n FROM sscc_serials").value(0, "n"),
            QString::number(printed.size()));
}

TEST(OneServer, TwentyWorkstationsPrintingPalletCardsAtOnceGiveNoSsccTwice) {
  SharedDatabase shared(test_server_settings());
  QTemporaryDir folder;
  const ConnectionSettings server = test_server_settings();
  QStringList files;
  for (int i = 0; i < kInstances; ++i)
    files << write_option_file(folder.path(), QString::number(i),
                               {"socket=" + server.socket, "user=root"});
  Connection db(test_server_settings(shared.name()));
  expect_every_sscc_once(run_pallet_printers(files, db, shared.name()), db);
}

class Cluster : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    nodes = ClusterNodes::find(&why);
    if (nodes.empty()) GTEST_SKIP() << why.toStdString();
    shared = std::make_unique<SharedDatabase>(nodes.root(1), "'mixwright'@'127.0.0.1'");
    // Every node has applied the new tables before a workstation reads them there.
    for (int n = 1; n <= 3; ++n) node(n)->select("SELECT * FROM batches_infusion");
  }
  // A test that failed half-way leaves no node stopped for the next.
  void TearDown() override {
    if (nodes.empty()) return;
    for (int n = 1; n <= 3; ++n) {  // none left paused
      QFile pid_file(QStringLiteral("%1/node%2/mysqld.pid").arg(nodes.dir).arg(n));
      if (pid_file.open(QIODevice::ReadOnly)) ::kill(pid_file.readAll().trimmed().toInt(), SIGCONT);
    }
    nodes.script({"proxy-stop"});
    nodes.script({"start-node", "1"});
    nodes.script({"start-node", "2"});
    try {
      Connection(nodes.root(2)).execute("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'");
    } catch (const AppError&) {
    }
  }
  // A node's view once it has applied everything the cluster committed before.
  std::unique_ptr<Connection> node(int n) {
    auto c = std::make_unique<Connection>(nodes.root(n, shared->name()));
    c->execute("SET SESSION wsrep_sync_wait = 1");
    return c;
  }
  long long conflicts() {
    long long sum = 0;
    for (int n = 1; n <= 3; ++n) {
      Connection c(nodes.root(n));
      for (const char* counter : {"wsrep_local_cert_failures", "wsrep_local_bf_aborts"})
        sum += c.select(QStringLiteral("SHOW STATUS LIKE '%1'").arg(counter))
                   .value(0, "Value")
                   .toLongLong();
    }
    return sum;
  }
  ConnectionSettings workstation(const std::vector<int>& order) {
    ConnectionSettings s;
    s.read_option_files = false;
    s.user = nodes.user;
    s.password = nodes.password;
    s.database = shared->name();
    for (int n : order) s.hosts.push_back({"127.0.0.1", nodes.ports[n - 1]});
    return s;
  }
  ClusterNodes nodes;
  std::unique_ptr<SharedDatabase> shared;
};

TEST_F(Cluster, TwentyInstancesOnThreeNodesSavingLotsAtTheSameMomentLeaveNoDuplicate) {
  QTemporaryDir folder;
  const long long conflicts_before = conflicts();
  const std::vector<QString> outputs =
      run_lot_savers(cluster_option_files(nodes, folder.path(), shared->name(), kInstances),
                     shared->name(), kYear, round_args());
  std::printf("commit conflicts between nodes during the run: %lld\n",
              conflicts() - conflicts_before);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    expect_every_save_accounted(outputs, *node(n));
  }
}

TEST_F(Cluster, TwentyWorkstationsOnThreeNodesPrintingPalletCardsAtOnceGiveNoSsccTwice) {
  QTemporaryDir folder;
  const long long conflicts_before = conflicts();
  const std::vector<QString> outputs = run_pallet_printers(
      cluster_option_files(nodes, folder.path(), shared->name(), kInstances), *node(1),
      shared->name());
  std::printf("commit conflicts between nodes while printing: %lld\n",
              conflicts() - conflicts_before);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    expect_every_sscc_once(outputs, *node(n));
  }
}

LotSave lot(const QString& number) {
  LotSave save;
  save.lot_category = "infusion";
  save.b_num = number;
  save.recipe_name = "FAILOVER TEA";
  save.now = QDateTime(QDate(2031, 3, 1), QTime(8, 0));
  return save;
}

TEST_F(Cluster, AStoppedNodeIsLeftForTheNextOneAndCatchesUpWhenBack) {
  Connection workstation_link(workstation({2, 3, 1}));
  QStringList notices;
  workstation_link.on_server_change([&](const QString& notice) { notices << notice; });
  ASSERT_TRUE(save_lot_number(workstation_link, lot("1")).saved);
  EXPECT_EQ(workstation_link.current_server(), nodes.address(2));

  ASSERT_TRUE(nodes.script({"stop-node", "2"}));
  const LotSaveOutcome after_stop = save_lot_number(workstation_link, lot("2"));
  EXPECT_TRUE(after_stop.saved) << after_stop.message.line1.toStdString();
  EXPECT_EQ(workstation_link.current_server(), nodes.address(3));
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0], "The database server " + nodes.address(2) +
                            " stopped answering; the program now uses " + nodes.address(3) + ".");
  EXPECT_TRUE(save_lot_number(workstation_link, lot("3")).saved);
  EXPECT_EQ(generate_lot_number(workstation_link, "infusion", "2031"), "004");
  EXPECT_EQ(notices.size(), 1);  // told once

  const QString saved_lots =
      "SELECT GROUP_CONCAT(batch ORDER BY batch) AS lots FROM "
      "batches_infusion WHERE year = '2031'";
  for (int n : {1, 3}) EXPECT_EQ(node(n)->select(saved_lots).value(0, "lots"), "001,002,003");

  ASSERT_TRUE(nodes.script({"start-node", "2"}));
  EXPECT_EQ(node(2)->select(saved_lots).value(0, "lots"), "001,002,003");
  EXPECT_EQ(workstation_link.current_server(), nodes.address(3));
}

// A node cut off from the other two (a network fault) stays up but refuses statements, as
// it is no longer part of the working cluster: the workstation moves to the next node.
TEST_F(Cluster, ANodeCutOffFromTheOthersIsLeftForTheNextOne) {
  Connection workstation_link(workstation({2, 3, 1}));
  QStringList notices;
  workstation_link.on_server_change([&](const QString& notice) { notices << notice; });
  ASSERT_TRUE(save_lot_number(workstation_link, lot("1")).saved);
  ASSERT_EQ(workstation_link.current_server(), nodes.address(2));

  Connection node2(nodes.root(2));
  auto cluster_status = [&] {
    return node2.select("SHOW STATUS LIKE 'wsrep_cluster_status'").value(0, "Value");
  };
  auto wait_for = [](const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) QThread::msleep(100);
    return done();
  };
  node2.execute("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'");
  ASSERT_TRUE(wait_for([&] { return cluster_status() != "Primary"; }));

  const LotSaveOutcome cut_off = save_lot_number(workstation_link, lot("2"));
  EXPECT_TRUE(cut_off.saved) << cut_off.message.line1.toStdString();
  EXPECT_EQ(workstation_link.current_server(), nodes.address(3));
  EXPECT_EQ(notices.size(), 1);

  node2.execute("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'");
  ASSERT_TRUE(wait_for([&] {
    return cluster_status() == "Primary" &&
           node2.select("SHOW STATUS LIKE 'wsrep_local_state_comment'").value(0, "Value") ==
               "Synced";
  }));
  EXPECT_EQ(node(2)
                ->select("SELECT GROUP_CONCAT(batch ORDER BY batch) AS lots FROM batches_infusion")
                .value(0, "lots"),
            "001,002");
}

// The recipe save's guard is its version-checked UPDATE in one transaction with the history
// copy. On two nodes both updates run (no lock is shared between nodes); the second commit
// meets the first and fails as a conflict, with nothing of it kept.
TEST_F(Cluster, TwoNodesSavingTheSameRecipeVersionKeepOneAndReportTheOtherAsConflict) {
  Connection first(workstation({1})), second(workstation({2}));
  first.execute("INSERT INTO recipes (folder, name, version) VALUES ('standard', 'COLA', '3')");
  const QString id = QString::number(first.last_insert_id());
  node(2)->select("SELECT 1");  // the row has reached node 2
  auto save = [&](Connection& c, const QString& by) {
    c.execute("UPDATE recipes SET version = '4', saved_by = :BY WHERE id = :ID AND version = '3'",
              {{"BY", by}, {"ID", id}});
    c.execute(
        "INSERT INTO history (folder, name, version, saved_by) VALUES "
        "('standard', 'COLA', '4', :BY)",
        {{"BY", by}});
  };
  Transaction one(first), two(second);
  save(first, "anna");
  save(second, "boris");
  one.commit();
  EXPECT_THROW(two.commit(), ConflictError);

  for (int n = 1; n <= 3; ++n) {
    auto c = node(n);
    EXPECT_EQ(
        c->select("SELECT saved_by FROM recipes WHERE id = :ID", {{"ID", id}}).value(0, "saved_by"),
        "anna");
    EXPECT_EQ(c->select("SELECT GROUP_CONCAT(saved_by) AS who FROM history").value(0, "who"),
              "anna");
  }
}

// Two workstations on two nodes open the same version and press SAVE at the same moment,
// through the program's recipe save. Whether the second meets the first at commit (a
// conflict) or finds the version already raised, it is told the recipe is stale, and the
// history holds one new version per round.
TEST_F(Cluster, TwoNodesSavingTheSameRecipeVersionAtOnceSaveOneAndReportTheOtherStale) {
  Connection first(workstation({1})), second(workstation({2}));
  RecipeRecord cola;
  cola.folder = "standard";
  cola.name = "COLA";
  cola.type = "Bottling";
  cola.lot_category = "syrup";
  cola.ingredients = {{"SUGAR", "100"}};
  cola.hot_inf = "0";
  cola.hot_inf_ingr_perc = cola.hot_inf_water_perc = "0";
  cola.version = "1";
  insert_recipe(first, cola);
  const long long conflicts_before = conflicts();
  constexpr int kRoundsOfSaves = 5;
  for (int round = 1; round <= kRoundsOfSaves; ++round) {
    SCOPED_TRACE(round);
    auto open = [&](Connection& c, const QString& percentage) {
      c.execute("SET SESSION wsrep_sync_wait = 1");  // both open the same, latest version
      const ResultSet rows = c.select("SELECT * FROM recipes WHERE name = 'COLA'");
      c.execute("SET SESSION wsrep_sync_wait = 0");
      RecipeForm form = RecipeForm::from_record(RecipeRecord::from_row(rows, 0));
      form.rows[0].percentage = percentage;
      return plan_recipe_save(form, "anna", QDateTime(QDate(2031, 1, 1), QTime(9, round)),
                              Regional::c_locale());
    };
    const RecipeSavePlan mine = open(first, "99"), theirs = open(second, "98");
    std::atomic<int> ready{0};
    SaveResult results[2];
    auto press_save = [&](int who, Connection& c, const RecipeSavePlan& plan) {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      results[who] = run_recipe_save(c, plan);
    };
    std::thread a(press_save, 0, std::ref(first), std::cref(mine));
    std::thread b(press_save, 1, std::ref(second), std::cref(theirs));
    a.join();
    b.join();
    EXPECT_EQ((results[0] == SaveResult::Saved) + (results[1] == SaveResult::Saved), 1);
    EXPECT_EQ((results[0] == SaveResult::Stale) + (results[1] == SaveResult::Stale), 1);
    for (int n = 1; n <= 3; ++n) {
      auto c = node(n);
      EXPECT_EQ(c->select("SELECT version FROM recipes WHERE name = 'COLA'").value(0, "version"),
                QString::number(round + 1));
      EXPECT_EQ(c->select("SELECT COUNT(*) AS n FROM history").value(0, "n"),
                QString::number(round));
    }
  }
  std::printf("commit conflicts between the nodes over %d rounds of recipe saves: %lld\n",
              kRoundsOfSaves, conflicts() - conflicts_before);
}

// Two ingredients renamed at the same moment on two nodes, both named in one recipe: both
// renames rewrite its row and meet at commit. On one server the second would wait and then
// run; here the loser runs again, so both renames are in the recipe and nothing is half done.
TEST_F(Cluster, TwoRenamesOnTwoNodesRewritingOneRecipeBothTakeEffect) {
  Connection first(workstation({1})), second(workstation({2}));
  for (const char* name : {"SUGAR", "WATER"}) insert_ingredient(first, {name, "", "0", "", "", ""});
  RecipeRecord cola;
  cola.folder = "standard";
  cola.name = "COLA";
  cola.ingredients = {{"SUGAR", "60"}, {"WATER", "40"}};
  insert_recipe(first, cola);
  const long long conflicts_before = conflicts();
  for (int round = 0; round < 3; ++round) {
    const QString sugar = round ? QString("SUGAR %1").arg(round) : "SUGAR";
    const QString water = round ? QString("WATER %1").arg(round) : "WATER";
    node(2)->select("SELECT 1");  // node 2 has the names it renames
    std::atomic<int> ready{0};
    auto rename = [&](Connection& c, const QString& from, const QString& to) {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      rename_ingredient(c, from, {to, "", "0", "", "", ""});
    };
    std::thread a(rename, std::ref(first), sugar, QString("SUGAR %1").arg(round + 1));
    std::thread b(rename, std::ref(second), water, QString("WATER %1").arg(round + 1));
    a.join();
    b.join();
  }
  std::printf("commit conflicts between the nodes over 3 rounds of renames: %lld\n",
              conflicts() - conflicts_before);
  for (int n = 1; n <= 3; ++n) {
    auto c = node(n);
    EXPECT_EQ(c->select("SELECT CONCAT(ingr1, ',', ingr2) AS names FROM recipes").value(0, "names"),
              "SUGAR 3,WATER 3");
    EXPECT_EQ(c->select("SELECT GROUP_CONCAT(name ORDER BY name) AS names FROM ingredients")
                  .value(0, "names"),
              "SUGAR 3,WATER 3");
  }
}

// Two administrators, each the other's only colleague, on two nodes, lower (or block) each
// other at the same moment. The row locks each change takes hold on its own node only; the
// guard row both changes write makes the later commit fail certification, and its re-run
// finds the other change made and refuses.
TEST_F(Cluster, TwoAdministratorsOnTwoNodesRemovingEachOtherAtOnceLeaveOneAdministrator) {
  Connection first(workstation({1})), second(workstation({2}));
  for (const char* name : {"anna", "boris"})
    first.execute("INSERT INTO users_recipe (name, level, blocked) VALUES (:NAME, 'admin', 'NOT')",
                  {{"NAME", name}});
  constexpr int kAdminRounds = 30;
  constexpr int kAdmin = 0, kNpd = 1, kBlockYes = 0, kBlockNot = 1;
  int refused = 0;
  for (int round = 0; round < kAdminRounds; ++round) {
    SCOPED_TRACE(round);
    // Both start from two unblocked administrators, as every node sees them.
    first.execute("UPDATE users_recipe SET level = 'admin', blocked = 'NOT'");
    for (Connection* c : {&first, &second}) c->execute("SET SESSION wsrep_sync_wait = 1");
    ASSERT_EQ(second
                  .select("SELECT COUNT(*) AS n FROM users_recipe WHERE level = 'admin' AND "
                          "blocked = 'NOT'")
                  .value(0, "n"),
              "2");
    for (Connection* c : {&first, &second}) c->execute("SET SESSION wsrep_sync_wait = 0");
    const bool block = round % 2 == 1;
    const int level = block ? kAdmin : kNpd, blocked = block ? kBlockYes : kBlockNot;
    std::atomic<int> ready{0};
    UserSaveDecision decisions[2];
    auto remove_other = [&](int who, Connection& c, const char* acting, const char* other) {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      decisions[who] = save_user(c, acting, other, level, blocked);
    };
    std::thread a(remove_other, 0, std::ref(first), "anna", "boris");
    std::thread b(remove_other, 1, std::ref(second), "boris", "anna");
    a.join();
    b.join();
    refused += decisions[0].refusal.has_value() + decisions[1].refusal.has_value();
    EXPECT_EQ(decisions[0].refusal.has_value() + decisions[1].refusal.has_value(), 1);
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(node(n)
                    ->select("SELECT COUNT(*) AS n FROM users_recipe WHERE level = 'admin' AND "
                             "blocked = 'NOT'")
                    .value(0, "n"),
                "1")
          << "node " << n;
  }
  std::printf("%d rounds of two administrators removing each other on two nodes: %d refused\n",
              kAdminRounds, refused);
}

// A node's server process, paused or resumed as a stalled machine would be.
void signal_node(const ClusterNodes& nodes, int n, int signal) {
  QFile pid_file(QStringLiteral("%1/node%2/mysqld.pid").arg(nodes.dir).arg(n));
  ASSERT_TRUE(pid_file.open(QIODevice::ReadOnly));
  ASSERT_EQ(::kill(pid_file.readAll().trimmed().toInt(), signal), 0);
}

// The proxy's view of each node, from `cluster.sh proxy-status`: "node1 UP" lines.
QString proxy_state(const ClusterNodes& nodes, int n) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MIXWRIGHT_CLUSTER_DIR", nodes.dir);
  p.setProcessEnvironment(env);
  p.start("bash", {MIXWRIGHT_SOURCE_DIR "/scripts/cluster.sh", "proxy-status"});
  p.waitForFinished(10000);
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (line.startsWith(QStringLiteral("node%1 ").arg(n))) return line.section(' ', 1);
  return {};
}

// A paused node still accepts connections; the proxy's check logs in and asks whether the
// node is synced, so it takes the node out of service within two failed checks (at most
// 1 s apart after the first, 1 s each): 4 s. Saves through the proxy go on meanwhile, and
// the node comes back once it has caught up.
TEST_F(Cluster, TheProxyTakesAPausedNodeOutOfServiceAndSavesGoOnThroughItMeanwhile) {
  ASSERT_TRUE(nodes.script({"proxy-start"}));
  ConnectionSettings s;
  s.option_file = nodes.dir + "/proxy.cnf";
  s.port = 0;
  s.database = shared->name();
  for (int i = 0; i < 100 && proxy_state(nodes, 1) != "UP"; ++i) QThread::msleep(100);
  ASSERT_EQ(proxy_state(nodes, 1), "UP");
  Connection through_proxy(s);
  ASSERT_EQ(through_proxy.select("SELECT @@port AS p").value(0, "p"),
            QString::number(nodes.ports[0]));
  ASSERT_TRUE(save_lot_number(through_proxy, lot("1")).saved);

  signal_node(nodes, 1, SIGSTOP);
  QElapsedTimer paused;
  paused.start();
  while (proxy_state(nodes, 1) != "DOWN" && paused.elapsed() < 15000) QThread::msleep(100);
  const qint64 out_after_ms = paused.elapsed();
  std::printf("the proxy took the paused node out of service after %lld ms\n",
              static_cast<long long>(out_after_ms));
  EXPECT_LE(out_after_ms, 4000 + 500);  // the stated time, and this loop's own steps

  // The link to the paused node was cut when it was marked down; the save goes to a backup
  // node (once the cluster has left the paused node out, a second or two).
  const LotSaveOutcome meanwhile = save_lot_number(through_proxy, lot("2"));
  EXPECT_TRUE(meanwhile.saved) << meanwhile.message.line1.toStdString();
  EXPECT_NE(through_proxy.select("SELECT @@port AS p").value(0, "p"),
            QString::number(nodes.ports[0]));
  signal_node(nodes, 1, SIGCONT);
  through_proxy.close();

  for (int i = 0; i < 600 && proxy_state(nodes, 1) != "UP"; ++i) QThread::msleep(100);
  EXPECT_EQ(proxy_state(nodes, 1), "UP");
  // Back in service, it has the lot saved while it was paused.
  QString lots;
  for (int i = 0; i < 100 && lots != "001,002"; ++i) {
    try {
      lots = Connection(nodes.root(1, shared->name()))
                 .select("SELECT GROUP_CONCAT(batch ORDER BY batch) AS lots FROM batches_infusion")
                 .value(0, "lots");
    } catch (const DatabaseError& e) {
      lots = e.message();
    }
    if (lots != "001,002") QThread::msleep(100);
  }
  EXPECT_EQ(lots, "001,002");
  nodes.script({"proxy-stop"});
}

// Two workstations on two nodes recording for the same lot at the same moment both keep
// their entries, and every entry reaches every node; two corrections of one entry at once
// keep one, the other refused whole.
TEST_F(Cluster, TwoNodesRecordingOneLotAtOnceKeepEveryEntryOnEveryNode) {
  Connection first(workstation({1})), second(workstation({2}));
  LotSave lot_save;
  lot_save.lot_category = "blend";
  lot_save.b_num = "1";
  lot_save.recipe_name = "ELDER BLEND";
  lot_save.now = QDateTime(QDate(2026, 3, 7), QTime(9, 0));
  lot_save.regional = Regional::c_locale();
  ASSERT_TRUE(save_lot_number(first, lot_save).saved);
  const ProductionLot lot = production_lot("blend", "2026", "1");
  node(2)->select("SELECT 1");  // node 2 has the lot
  auto rows = [](const QString& prefix) {
    std::vector<LotRecordingRow> out;
    for (int i = 0; i < 10; ++i)
      out.push_back(
          {QString("INGREDIENT %1").arg(i), {}, "1.5", prefix + QString::number(i), false, {}});
    return out;
  };
  for (int round = 0; round < 3; ++round) {
    std::atomic<int> ready{0};
    RecordingOutcome a_out, b_out;
    auto record = [&](Connection& c, const QString& who, RecordingOutcome& out) {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      out = record_ingredient_lots(c, {lot, rows(QString("%1-%2-").arg(who).arg(round)), who,
                                       lot_save.now, Regional::c_locale()});
    };
    std::thread a(record, std::ref(first), "ann", std::ref(a_out));
    std::thread b(record, std::ref(second), "bob", std::ref(b_out));
    a.join();
    b.join();
    EXPECT_TRUE(a_out.saved && b_out.saved) << round;
  }
  const QString replaced = first.select("SELECT MIN(id) AS id FROM lot_ingredients").value(0, "id");
  node(2)->select("SELECT 1");
  std::atomic<int> ready{0};
  RecordingOutcome fixes[2];
  auto correct = [&](Connection& c, RecordingOutcome& out) {
    ++ready;
    while (ready < 2) std::this_thread::yield();
    out = record_ingredient_lots(c, {lot,
                                     {{"INGREDIENT 0", {}, "1.4", "FIXED", false, replaced}},
                                     "ann",
                                     lot_save.now,
                                     Regional::c_locale()});
  };
  std::thread a(correct, std::ref(first), std::ref(fixes[0]));
  std::thread b(correct, std::ref(second), std::ref(fixes[1]));
  a.join();
  b.join();
  EXPECT_EQ(int(fixes[0].saved) + int(fixes[1].saved), 1);
  for (int n = 1; n <= 3; ++n) {
    auto c = node(n);
    EXPECT_EQ(c->select("SELECT COUNT(*) AS n FROM lot_ingredients").value(0, "n"), "61") << n;
    EXPECT_EQ(latest_entries(recorded_entries(*c, lot)).size(), 60u) << n;
  }
}

// The alternative to a list of servers: one address, HAProxy's, in front of the nodes.
TEST_F(Cluster, WorkstationsMayConnectThroughHAProxy) {
  ASSERT_TRUE(nodes.script({"proxy-start"}));
  ConnectionSettings s;
  s.option_file = nodes.dir + "/proxy.cnf";
  s.port = 0;  // as the program: from the option file
  s.database = shared->name();
  Connection through_proxy(s);
  const QString port = through_proxy.select("SELECT @@port AS p").value(0, "p");
  EXPECT_EQ(port, QString::number(nodes.ports[0]));  // the first node takes the connections
  EXPECT_TRUE(save_lot_number(through_proxy, lot("1")).saved);

  // The first node stops under the open link: once the proxy has marked it down, the next
  // save goes through to a backup node.
  ASSERT_TRUE(nodes.script({"stop-node", "1"}));
  auto proxy_moved = [&] {
    try {
      return Connection(s).select("SELECT @@port AS p").value(0, "p") != port;
    } catch (const AppError&) {
      return false;
    }
  };
  for (int i = 0; i < 100 && !proxy_moved(); ++i) QThread::msleep(100);
  const LotSaveOutcome after_stop = save_lot_number(through_proxy, lot("2"));
  EXPECT_TRUE(after_stop.saved) << after_stop.message.line1.toStdString();
  EXPECT_NE(through_proxy.select("SELECT @@port AS p").value(0, "p"), port);
  EXPECT_EQ(node(3)->select("SELECT COUNT(*) AS n FROM batches_infusion").value(0, "n"), "2");
  through_proxy.close();
  nodes.script({"proxy-stop"});
  ASSERT_TRUE(nodes.script({"start-node", "1"}));
}

// Stopping is bounded whatever state a node is in: right after a node was paused and
// resumed, and with a node still paused (which can never shut down cleanly and is ended by
// its pid file). Runs last: it stops the cluster, and starts it again for what follows.
TEST_F(Cluster, StopEndsRightAfterANodeWasPausedAndResumedAndWithANodeStillPaused) {
  auto cluster_processes_running = [&] {
    int running = 0;
    for (int n = 1; n <= 3; ++n) {
      QFile pid_file(QStringLiteral("%1/node%2/mysqld.pid").arg(nodes.dir).arg(n));
      if (pid_file.open(QIODevice::ReadOnly))
        running += ::kill(pid_file.readAll().trimmed().toInt(), 0) == 0;
    }
    return running;
  };
  shared.reset();  // its database is dropped while the cluster runs
  signal_node(nodes, 3, SIGSTOP);
  QThread::msleep(4000);  // the others leave it out of the cluster
  signal_node(nodes, 3, SIGCONT);
  QElapsedTimer stopping;
  stopping.start();
  ASSERT_TRUE(nodes.script({"stop"}));
  std::printf("stop right after a node was paused and resumed: %lld ms\n",
              static_cast<long long>(stopping.elapsed()));
  EXPECT_EQ(cluster_processes_running(), 0);

  ASSERT_TRUE(nodes.script({"start"}));
  signal_node(nodes, 2, SIGSTOP);
  qputenv("MIXWRIGHT_STOP_WAIT_S", "5");
  const bool stopped = nodes.script({"stop-node", "2"});
  qunsetenv("MIXWRIGHT_STOP_WAIT_S");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(cluster_processes_running(), 2);
  ASSERT_TRUE(nodes.script({"start-node", "2"}));
}

}  // namespace
