#pragma once

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "common/clock.h"
#include "common/file_opener.h"

// One file to fetch: source address, target folder, target file name.
struct FetchItem {
  QString source;
  QString folder;
  QString file_name;
};

// What the program asks of the operating system and the network. The program gets
// one at start; tests supply their own.
class PlatformServices : public Clock, public FileOpener {
 public:
  virtual ~PlatformServices() = default;
  virtual QString login_name() const = 0;
  virtual QSize screen_size() const = 0;
  // The program folder, with a trailing separator: where the logo and the companion
  // program are (share/mixwright of an installed program, else the executable's folder).
  virtual QString program_folder() const = 0;
  // The program file's version, four numbers "major.minor.release.build".
  virtual QString file_version() const = 0;
  QDateTime now() const override = 0;
  // Fetches without waiting and without a dialog. Each file is written to its place only
  // once it arrived whole, so a failed fetch leaves the file there as it was. `done` runs
  // later on this thread with the items that arrived, and never once `context` is gone.
  virtual void fetch(const std::vector<FetchItem>& items, QObject* context,
                     std::function<void(const std::vector<FetchItem>& arrived)> done) = 0;
  // The update component's two operations, neither of which waits. The question's
  // `answer` runs later on this thread (false when the update location did not answer in
  // time), and never once `context` is gone.
  virtual void ask_for_newer_release(QObject* context, std::function<void(bool)> answer) = 0;
  // Installs the newer release for the next start when it may be installed; `done` gets
  // the one line to tell the user (what was installed, or why nothing was), or nothing.
  virtual void perform_update(QObject* context, std::function<void(const QString&)> done) = 0;
  // The program reached its calculator: a release kept from before an update may go.
  virtual void program_started() {}
  // Starts another program without waiting; false when it could not be started.
  virtual bool start_program(const QString& path) = 0;
  // Opens a file in the desktop's application for its kind, answering through `done`.
  void open_file(const QString& path, QObject* context,
                 std::function<void(const FileOpening&)> done) override = 0;
};
