// Lot saves per second and their latency for 1 to 20 workstations saving at once, each a
// process of its own (tests/cluster/lot_saver) with its own connection, all for the same
// category and year: on the throwaway single server and, when one runs, on the three-node
// cluster of scripts/cluster.sh. A refused save (the lot was taken meanwhile) is followed
// at once by the next free number, as a person would; only saved lots count as saves.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

#include "instances.h"
#include "test_database.h"

namespace {

// About 400 saved lots for every number of instances.
int saves_per_instance(int instances) { return std::max(20, 400 / instances); }

struct Figures {
  double saves_per_second = 0;
  // From asking for the next number to the lot saved, refused attempts on the way included.
  double median_ms = 0, p95_ms = 0;
  int refused = 0, errors = 0;
};

Figures measure(const QStringList& files, const QString& database, const QString& year) {
  const int saves = saves_per_instance(static_cast<int>(files.size()));
  qint64 start = 0;
  const std::vector<QString> outputs =
      run_lot_savers(files, database, year, {"--saves", QString::number(saves)}, &start);
  const double seconds = (QDateTime::currentMSecsSinceEpoch() - start) / 1000.0;
  Figures f;
  std::vector<double> latencies;
  int saved = 0;
  for (const QString& output : outputs) {
    double since_last_saved = 0;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
      const QStringList w = line.split(' ');
      if (w[0] == "saved" || w[0] == "refused") {
        since_last_saved += w[2].toDouble() / 1000.0;
        if (w[0] == "refused") {
          ++f.refused;
          continue;
        }
        ++saved;
        latencies.push_back(since_last_saved);
        since_last_saved = 0;
      } else if (w[0] == "error") {
        ++f.errors;
        std::fprintf(stderr, "%s\n", qPrintable(line));
      }
    }
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    f.median_ms = latencies[latencies.size() / 2];
    f.p95_ms = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
  }
  f.saves_per_second = saved / seconds;
  return f;
}

void print(const char* where, int n, const Figures& f) {
  std::printf("%-8s %3d instances  %8.1f saves/s  median %6.2f ms  p95 %6.2f ms  refused %4d%s\n",
              where, n, f.saves_per_second, f.median_ms, f.p95_ms, f.refused,
              f.errors ? "  ERRORS" : "");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::vector<int> counts = {1, 2, 5, 10, 20};
  QTemporaryDir folder;
  std::map<int, Figures> single, cluster;

  std::printf(
      "Lot saves for the same category and year, about 400 saved lots per row; latency: from\n"
      "asking for the next number to the lot saved, refused attempts on the way included\n");
  {
    const ConnectionSettings server = test_server_settings();
    SharedDatabase shared(server);
    // Over TCP, as the cluster's workstations connect.
    const QString file =
        write_option_file(folder.path(), "single",
                          {"host=127.0.0.1", "port=" + QString::number(server.port), "user=root"});
    for (int n : counts) {
      single[n] = measure(QStringList(n, file), shared.name(), QString::number(2040 + n));
      print("single", n, single[n]);
    }
  }
  QString why;
  const ClusterNodes nodes = ClusterNodes::find(&why);
  if (nodes.empty()) {
    std::printf("cluster: not measured (%s)\n", qPrintable(why));
    return 0;
  }
  SharedDatabase shared(nodes.root(1), "'mixwright'@'127.0.0.1'");
  for (int n = 1; n <= 3; ++n) {  // every node has the new tables before it is used
    Connection c(nodes.root(n, shared.name()));
    c.execute("SET SESSION wsrep_sync_wait = 1");
    c.select("SELECT * FROM batches_syrup");
  }
  for (int n : counts) {
    cluster[n] = measure(cluster_option_files(nodes, folder.path(), shared.name(), n),
                         shared.name(), QString::number(2040 + n));
    print("cluster", n, cluster[n]);
  }
  std::printf("\ncluster / single: saves per second, median latency\n");
  for (int n : counts)
    std::printf("%3d instances  %5.2f  %5.2f\n", n,
                cluster[n].saves_per_second / single[n].saves_per_second,
                cluster[n].median_ms / single[n].median_ms);
  return 0;
}
