// How long saving stops when a cluster node is killed (SIGKILL) or paused (SIGSTOP), for
// workstations naming all three nodes (`hosts=`) and for workstations behind HAProxy:
// 20 workstations (tests/cluster/lot_saver, one process each) save lots for 14 s, a short
// pause between saves; 3 s in, one node is killed or paused (the second node for the list,
// the first, which takes every connection, for the proxy). Figures: the longest time in
// which no workstation saved anything, the longest one workstation waited between two of
// its saves, and the errors the workstations met. Needs the cluster of scripts/cluster.sh.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include "instances.h"

namespace {

constexpr int kWorkstations = 20;
constexpr qint64 kRunMs = 14000, kFaultAfterMs = 3000;

struct Stall {
  qint64 plant_ms = 0;        // nobody saved
  qint64 workstation_ms = 0;  // the longest wait of one workstation
  int saves = 0, errors = 0;
};

Stall measure(const std::vector<QString>& outputs, qint64 fault_ms, qint64 end_ms) {
  Stall stall;
  std::vector<qint64> all{fault_ms};
  for (const QString& output : outputs) {
    qint64 last = fault_ms;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
      const QStringList w = line.split(' ');
      if (w[0] == "error") ++stall.errors;
      if (w[0] != "saved" || w.size() < 4) continue;
      const qint64 at = w[3].toLongLong();
      ++stall.saves;
      if (at < fault_ms) continue;
      all.push_back(at);
      stall.workstation_ms = std::max(stall.workstation_ms, at - last);
      last = at;
    }
    stall.workstation_ms = std::max(stall.workstation_ms, end_ms - last);
  }
  all.push_back(end_ms);
  std::sort(all.begin(), all.end());
  for (std::size_t i = 1; i < all.size(); ++i)
    stall.plant_ms = std::max(stall.plant_ms, all[i] - all[i - 1]);
  return stall;
}

pid_t node_pid(const ClusterNodes& nodes, int n) {
  QFile f(QStringLiteral("%1/node%2/mysqld.pid").arg(nodes.dir).arg(n));
  return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}

bool synced(const ClusterNodes& nodes, int n) {
  try {
    ConnectionSettings s = nodes.root(n);
    s.connect_timeout_s = s.read_timeout_s = 2;
    Connection c(s);
    return c.select("SHOW STATUS LIKE 'wsrep_local_state_comment'").value(0, "Value") == "Synced" &&
           c.select("SHOW STATUS LIKE 'wsrep_cluster_size'").value(0, "Value") == "3";
  } catch (const AppError&) {
    return false;
  }
}

void wait_all_synced(const ClusterNodes& nodes) {
  for (int i = 0; i < 600; ++i) {
    if (synced(nodes, 1) && synced(nodes, 2) && synced(nodes, 3)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::fprintf(stderr, "the cluster did not come back whole\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString why;
  const ClusterNodes nodes = ClusterNodes::find(&why);
  if (nodes.empty()) {
    std::printf("failover: not measured (%s)\n", qPrintable(why));
    return 0;
  }
  SharedDatabase shared(nodes.root(1), "'mixwright'@'127.0.0.1'");
  for (int n = 1; n <= 3; ++n) {
    Connection c(nodes.root(n, shared.name()));
    c.execute("SET SESSION wsrep_sync_wait = 1");
    c.select("SELECT * FROM batches_syrup");
  }
  QTemporaryDir folder;
  std::printf("%d workstations saving lots, one node killed or paused 3 s in (%lld s runs)\n",
              kWorkstations, kRunMs / 1000);
  std::printf("%-8s %-6s %14s %20s %7s %7s\n", "access", "fault", "nobody saved", "one workstation",
              "saves", "errors");
  int year = 2060;
  for (const bool proxy : {false, true}) {
    QStringList files;
    int victim = 2;
    if (proxy) {
      nodes.script({"proxy-start"});
      victim = 1;
      QFile cnf(nodes.dir + "/proxy.cnf");
      cnf.open(QIODevice::ReadOnly);
      QStringList lines;
      for (const QByteArray& line : cnf.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('[') && !line.startsWith("database="))
          lines << QString::fromUtf8(line);
      lines << "database=" + shared.name();
      for (int i = 0; i < kWorkstations; ++i)
        files << write_option_file(folder.path(), "proxy" + QString::number(i), lines);
      std::this_thread::sleep_for(std::chrono::seconds(3));  // the checks have seen the nodes
    } else {
      files = cluster_option_files(nodes, folder.path(), shared.name(), kWorkstations);
    }
    struct Run {
      int signal;
      QStringList timeouts;  // the workstations' own, when not the defaults
    };
    std::vector<Run> runs = {{SIGKILL, {}}, {SIGSTOP, {}}};
    // A workstation whose node is paused waits for its read timeout: shorter, with the lock
    // wait below it.
    if (!proxy) runs.push_back({SIGSTOP, {"--read-timeout", "4", "--lock-wait", "3"}});
    for (const auto& [signal, timeouts] : runs) {
      const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
      const qint64 fault = start + kFaultAfterMs, end = start + kRunMs;
      std::thread fault_thread([&] {
        std::this_thread::sleep_until(
            std::chrono::system_clock::time_point(std::chrono::milliseconds(fault)));
        ::kill(node_pid(nodes, victim), signal);
      });
      const std::vector<QString> outputs = run_lot_savers(
          files, shared.name(), QString::number(++year),
          QStringList{"--until-ms", QString::number(end), "--pause-ms", "50"} + timeouts);
      fault_thread.join();
      const Stall stall = measure(outputs, fault, end);
      std::printf("%-8s %-6s %11.1f s %17.1f s %7d %7d%s\n",
                  proxy ? "proxy" : "hosts=", signal == SIGKILL ? "kill" : "pause",
                  stall.plant_ms / 1000.0, stall.workstation_ms / 1000.0, stall.saves, stall.errors,
                  timeouts.isEmpty() ? "" : "  (read timeout 4 s, lock wait 3 s)");
      std::fflush(stdout);
      if (signal == SIGSTOP)
        ::kill(node_pid(nodes, victim), SIGCONT);
      else
        nodes.script({"start-node", QString::number(victim)});
      wait_all_synced(nodes);
      std::this_thread::sleep_for(std::chrono::seconds(5));  // the proxy's checks see it back
    }
    if (proxy) nodes.script({"proxy-stop"});
  }
  return 0;
}
