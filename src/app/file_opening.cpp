#include "app/file_opening.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

std::vector<OpenCommand> spreadsheet_open_commands(const QString& file,
                                                   const QString& search_path) {
  struct Known {
    const char* program;
    QStringList arguments_before_file;
    bool desktop_opener;
  };
  const Known known[] = {
      {"xdg-open", {}, true},
      {"gio", {"open"}, true},
      {"libreoffice", {"--calc"}, false},
      {"localc", {}, false},
      {"soffice", {"--calc"}, false},
      {"gnumeric", {}, false},
      {"onlyoffice-desktopeditors", {}, false},
      {"calligrasheets", {}, false},
  };
  const QStringList folders = search_path.split(':', Qt::SkipEmptyParts);
  std::vector<OpenCommand> commands;
  for (const Known& k : known) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(k.program), folders);
    if (path.isEmpty()) continue;
    commands.push_back({path, k.arguments_before_file + QStringList{file}, k.desktop_opener});
  }
  return commands;
}

namespace {

// Runs a desktop opener detached (so that an application it runs in the foreground
// outlives this program) and reads its exit code from a file its shell writes.
bool desktop_opener_succeeds(const OpenCommand& command, int wait_ms) {
  QTemporaryDir dir;
  if (!dir.isValid()) return false;
  const QString status_file = dir.filePath("status");
  QStringList arguments = {"-c", "status=$1; shift; \"$@\"; echo $? >\"$status\"", "sh",
                           status_file, command.program};
  arguments += command.arguments;
  if (!QProcess::startDetached("/bin/sh", arguments)) return false;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < wait_ms) {
    QFile status(status_file);
    if (status.open(QIODevice::ReadOnly)) {
      const QByteArray code = status.readAll().trimmed();
      if (!code.isEmpty()) return code == "0";
    }
    QThread::msleep(20);
  }
  dir.setAutoRemove(false);  // the opener still runs and writes its status there later
  return true;
}

}  // namespace

bool open_with_first_that_works(const std::vector<OpenCommand>& commands, int opener_wait_ms) {
  for (const OpenCommand& c : commands) {
    const bool opened = c.reports_by_exit_code ? desktop_opener_succeeds(c, opener_wait_ms)
                                               : QProcess::startDetached(c.program, c.arguments);
    if (opened) return true;
  }
  return false;
}
