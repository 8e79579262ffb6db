#include "app/file_opening.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

std::vector<OpenCommand> spreadsheet_open_commands(const QString& file,
                                                   const QString& search_path) {
  struct Known {
    const char* program;
    QStringList arguments_before_file;
  };
  const Known known[] = {
      {"xdg-open", {}},
      {"gio", {"open"}},
      {"libreoffice", {"--calc"}},
      {"localc", {}},
      {"soffice", {"--calc"}},
      {"gnumeric", {}},
      {"onlyoffice-desktopeditors", {}},
      {"calligrasheets", {}},
  };
  const QStringList folders = search_path.split(':', Qt::SkipEmptyParts);
  std::vector<OpenCommand> commands;
  for (const Known& k : known) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(k.program), folders);
    if (path.isEmpty()) continue;
    commands.push_back({path, k.arguments_before_file + QStringList{file}});
  }
  return commands;
}

namespace {

constexpr int kPollMs = 50;
// Runs the program and writes its exit code into the file named first. Once the watch is
// over that file's folder is gone, and the late write fails quietly.
constexpr char kWrapper[] =
    "status=$1; shift; \"$@\"; code=$?; { echo $code >\"$status\"; } 2>/dev/null";

// One opening, from the first command to the outcome; a child of the caller's context,
// so it ends (and never answers) with it.
class OpeningRun : public QObject {
 public:
  OpeningRun(std::vector<OpenCommand> commands, int watch_ms,
             std::function<void(const FileOpening&)> done, QObject* context)
      : QObject(context),
        commands_(std::move(commands)),
        watch_ms_(watch_ms),
        done_(std::move(done)) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &OpeningRun::poll);
    QTimer::singleShot(0, this, &OpeningRun::start_next);
  }

 private:
  void start_next() {
    while (next_ < commands_.size()) {
      const OpenCommand& command = commands_[next_++];
      name_ = QFileInfo(command.program).fileName();
      status_dir_ = std::make_unique<QTemporaryDir>();
      if (!status_dir_->isValid()) {
        finish({false, QStringLiteral("%1 could not be watched: no temporary folder").arg(name_)});
        return;
      }
      QStringList arguments = {"-c", kWrapper, "sh", status_dir_->filePath("status"),
                               command.program};
      arguments += command.arguments;
      if (QProcess::startDetached("/bin/sh", arguments)) {
        watched_.start();
        poll_.start();
        return;
      }
      last_failure_ = QStringLiteral("%1 could not be started").arg(name_);
    }
    finish({false, last_failure_});
  }

  void poll() {
    QFile status(status_dir_->filePath("status"));
    const QByteArray code =
        status.open(QIODevice::ReadOnly) ? status.readAll().trimmed() : QByteArray();
    if (code.isEmpty()) {  // not ended yet (or the shell is still writing)
      if (watched_.elapsed() >= watch_ms_) finish({true, {}});
      return;
    }
    poll_.stop();
    if (code == "0") {
      finish({true, {}});
      return;
    }
    last_failure_ =
        QStringLiteral("%1 ended with exit code %2").arg(name_, QString::fromLatin1(code));
    start_next();
  }

  void finish(const FileOpening& outcome) {
    poll_.stop();
    status_dir_.reset();
    const auto done = std::move(done_);
    deleteLater();
    if (done) done(outcome);
  }

  std::vector<OpenCommand> commands_;
  std::size_t next_ = 0;
  int watch_ms_;
  std::function<void(const FileOpening&)> done_;
  QString name_;
  QString last_failure_;
  std::unique_ptr<QTemporaryDir> status_dir_;
  QElapsedTimer watched_;
  QTimer poll_;
};

}  // namespace

void open_with_first_that_works(std::vector<OpenCommand> commands, int watch_ms, QObject* context,
                                std::function<void(const FileOpening&)> done) {
  new OpeningRun(std::move(commands), watch_ms, std::move(done), context);
}
