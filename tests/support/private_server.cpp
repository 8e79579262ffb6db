#include "private_server.h"

#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QThread>
#include <stdexcept>

namespace {
QString script(const char* name) { return QStringLiteral(MIXWRIGHT_SOURCE_DIR "/scripts/") + name; }

QString log_tail(const QString& folder) {
  QString text;
  for (const char* name : {"/install.log", "/error.log"}) {
    QFile f(folder + name);
    if (f.open(QIODevice::ReadOnly)) text += QString::fromLocal8Bit(f.readAll().right(2000));
  }
  return text;
}

QString run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
  QProcess p;
  if (!folder.isEmpty()) {
    // Servers set up at the same time must not share temporary files.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), folder);
    p.setProcessEnvironment(env);
  }
  p.start(program, arguments);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error(
        QStringLiteral("private server: %1 %2 failed (exit %3): %4 %5")
            .arg(program, arguments.join(' '))
            .arg(p.exitCode())
            .arg(QString::fromLocal8Bit(p.readAllStandardError()), log_tail(folder))
            .toStdString());
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
}  // namespace

PrivateServer::PrivateServer() {
  port_ = run("bash", {script("free-port.sh")}).toUInt();
  run("bash", {script("db-server.sh"), "start", folder_.path(), QString::number(port_)},
      folder_.path());
  QFile pid_file(folder_.path() + "/mysqld.pid");
  if (!pid_file.open(QIODevice::ReadOnly)) throw std::runtime_error("private server: no pid file");
  pid_ = static_cast<pid_t>(QString::fromLatin1(pid_file.readAll()).trimmed().toInt());
}

PrivateServer::~PrivateServer() {
  thaw();
  try {
    run("bash", {script("db-server.sh"), "stop", folder_.path()});
  } catch (...) {
  }
}

ConnectionSettings PrivateServer::settings() const {
  ConnectionSettings s;
  s.read_option_files = false;
  s.user = QStringLiteral("root");
  s.host = QStringLiteral("127.0.0.1");
  s.port = port_;
  s.database = QString();
  s.connect_timeout_s = 2;
  s.read_timeout_s = 2;
  s.write_timeout_s = 2;
  s.lock_wait_timeout_s = 1;
  return s;
}

void PrivateServer::freeze() {
  if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0)
    throw std::runtime_error("private server: could not stop the server process");
  frozen_ = true;
  // The signal takes effect asynchronously: wait (bounded) until the process shows stopped.
  const QString stat_path = QStringLiteral("/proc/%1/stat").arg(pid_);
  for (int i = 0; i < 200; ++i) {
    QFile stat(stat_path);
    if (stat.open(QIODevice::ReadOnly)) {
      const QByteArray text = stat.readAll();
      const qsizetype close = text.lastIndexOf(')');
      if (close > 0 && close + 2 < text.size() && text[close + 2] == 'T') return;
    }
    QThread::msleep(10);
  }
  throw std::runtime_error("private server: the server process did not stop");
}

void PrivateServer::thaw() {
  if (frozen_ && ::kill(pid_, SIGCONT) == 0) frozen_ = false;
}
