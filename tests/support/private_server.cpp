#include "private_server.h"

#include <signal.h>

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace {
QString script(const char* name) { return QStringLiteral(MIXWRIGHT_SOURCE_DIR "/scripts/") + name; }

QString run(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(120000) || p.exitCode() != 0)
    throw std::runtime_error(("private server: " + program +
                              " failed: " + QString::fromLocal8Bit(p.readAllStandardError()))
                                 .toStdString());
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
}  // namespace

PrivateServer::PrivateServer() {
  port_ = run("bash", {script("free-port.sh")}).toUInt();
  run("bash", {script("db-server.sh"), "start", folder_.path(), QString::number(port_)});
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
  if (pid_ > 0 && ::kill(pid_, SIGSTOP) == 0) frozen_ = true;
}

void PrivateServer::thaw() {
  if (frozen_ && ::kill(pid_, SIGCONT) == 0) frozen_ = false;
}
