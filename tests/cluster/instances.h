#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <vector>

#include "store/connection.h"
#include "store/schema_installer.h"

// The three-node cluster started by scripts/cluster.sh in $MIXWRIGHT_CLUSTER_DIR, and the
// throwaway single server of the test command, as seen by the tests and the benchmark.
struct ClusterNodes {
  QString dir;
  std::vector<unsigned> ports;  // client port of node 1, 2, 3
  QString user, password;

  // Empty when no cluster runs here; `why` then says so.
  static ClusterNodes find(QString* why) {
    ClusterNodes nodes;
    nodes.dir = qEnvironmentVariable("MIXWRIGHT_CLUSTER_DIR");
    QFile ports(nodes.dir + "/ports");
    if (nodes.dir.isEmpty() || !ports.open(QIODevice::ReadOnly)) {
      if (why) *why = "no cluster: MIXWRIGHT_CLUSTER_DIR names no started cluster";
      return {};
    }
    for (const QByteArray& line : ports.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) nodes.ports.push_back(line.trimmed().split(' ')[0].toUInt());
    QFile cnf(nodes.dir + "/client.cnf");
    if (cnf.open(QIODevice::ReadOnly))
      for (const QByteArray& line : cnf.readAll().split('\n')) {
        if (line.startsWith("user=")) nodes.user = QString::fromUtf8(line.mid(5));
        if (line.startsWith("password=")) nodes.password = QString::fromUtf8(line.mid(9));
      }
    return nodes;
  }
  bool empty() const { return ports.size() != 3; }
  QString socket(int node) const {
    return QStringLiteral("%1/node%2/mysqld.sock").arg(dir).arg(node);
  }
  QString address(int node) const { return QStringLiteral("127.0.0.1:%1").arg(ports[node - 1]); }

  // Root on one node, over its socket.
  ConnectionSettings root(int node, const QString& database = {}) const {
    ConnectionSettings s;
    s.read_option_files = false;
    s.user = "root";
    s.socket = socket(node);
    s.database = database;
    return s;
  }
  // scripts/cluster.sh with this cluster's folder; true when it succeeded.
  bool script(const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MIXWRIGHT_CLUSTER_DIR", dir);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // A benchmark may compare with another version of the script.
    const QString script = qEnvironmentVariable("MIXWRIGHT_CLUSTER_SCRIPT",
                                                MIXWRIGHT_SOURCE_DIR "/scripts/cluster.sh");
    p.start("bash", QStringList{script} + args);
    return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
};

// A fresh database from the project's schema, made through `admin` (the cluster replicates
// it to every node), open to `grant_to` when given; dropped again at the end.
class SharedDatabase {
 public:
  SharedDatabase(const ConnectionSettings& admin, const QString& grant_to = {}) : admin_(admin) {
    name_ = "mixwright_many_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    admin_.execute("CREATE DATABASE " + name_ +
                   " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    if (!grant_to.isEmpty())
      admin_.execute("GRANT ALL PRIVILEGES ON " + name_ + ".* TO " + grant_to);
    ConnectionSettings s = admin;
    s.database = name_;
    Connection db(s);
    install_schema(db, QStringLiteral(MIXWRIGHT_SOURCE_DIR "/db"), false);
  }
  ~SharedDatabase() {
    try {
      admin_.execute("DROP DATABASE IF EXISTS " + name_);
    } catch (...) {
    }
  }
  const QString& name() const { return name_; }

 private:
  Connection admin_;
  QString name_;
};

// An option file as a workstation has it, in `folder`.
inline QString write_option_file(const QString& folder, const QString& name,
                                 const QStringList& lines) {
  const QString path = folder + "/" + name + ".cnf";
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(("[mixwright]\n" + lines.join('\n') + "\n").toUtf8());
  return path;
}

// Option files for `count` workstations spread over the three nodes: each names all three,
// starting with a different one.
inline QStringList cluster_option_files(const ClusterNodes& nodes, const QString& folder,
                                        const QString& database, int count) {
  QStringList files;
  for (int i = 0; i < count; ++i) {
    QStringList hosts;
    for (int k = 0; k < 3; ++k) hosts << nodes.address((i + k) % 3 + 1);
    files << write_option_file(folder, QString::number(i),
                               {"hosts=" + hosts.join(','), "user=" + nodes.user,
                                "password=" + nodes.password, "database=" + database});
  }
  return files;
}

// Starts one lot_saver process per option file, all aimed at the same moment (given back in
// `start_ms`), and returns what each printed.
inline std::vector<QString> run_lot_savers(const QStringList& option_files, const QString& database,
                                           const QString& year, const QStringList& mode_args,
                                           qint64* start_ms = nullptr) {
  const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
  if (start_ms) *start_ms = start;
  std::vector<std::unique_ptr<QProcess>> processes;
  for (const QString& file : option_files) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(LOT_SAVER_PATH, QStringList{"--option-file", file, "--database", database, "--year",
                                         year, "--start-ms", QString::number(start)} +
                                 mode_args);
    processes.push_back(std::move(p));
  }
  std::vector<QString> outputs;
  for (auto& p : processes) {
    p->waitForFinished(120000);
    outputs.push_back(QString::fromUtf8(p->readAll()));
  }
  return outputs;
}
