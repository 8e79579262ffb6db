#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "app/file_opening.h"
#include "app/platform.h"

// The operating system as a test wants it: a chosen login, screen and clock, a program
// folder of its own with the logo in it, and no network.
class FakePlatform : public PlatformServices {
 public:
  FakePlatform() {
    QFile::copy(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/lgo.jpg"),
                program_folder() + "lgo.jpg");
  }
  QString login_name() const override { return login; }
  QSize screen_size() const override { return screen; }
  QString program_folder() const override { return folder.path() + "/"; }
  QString file_version() const override { return version; }
  QDateTime now() const override { return clock; }
  // Nothing arrives unless a test serves it: `served` is written as each file fetched.
  void fetch(const std::vector<FetchItem>& items, QObject* context,
             std::function<void(const std::vector<FetchItem>&)> done) override {
    std::vector<FetchItem> arrived;
    for (const FetchItem& item : items) {
      fetched.push_back(item.source);
      const auto body = served.find(item.source);
      if (body == served.end()) continue;
      QFile file(item.folder + item.file_name);
      if (file.open(QIODevice::WriteOnly) && file.write(body->second) == body->second.size())
        arrived.push_back(item);
    }
    QTimer::singleShot(0, context, [done, arrived] { done(arrived); });
  }
  // A question that is never answered when `release_answers` is false.
  void ask_for_newer_release(QObject* context, std::function<void(bool)> answer) override {
    ++release_questions;
    if (release_answers) QTimer::singleShot(0, context, [this, answer] { answer(newer_release); });
  }
  void perform_update(QObject* context, std::function<void(const QString&)> done) override {
    ++updates;
    QTimer::singleShot(0, context, [this, done] { done(update_outcome); });
  }
  bool start_program(const QString& path) override {
    started.push_back(path);
    return true;
  }

  // Answers on the next turn of the event loop with `opening`; with a folder of
  // `spreadsheet_programs`, opens as the workstation does with that folder as the PATH.
  void open_file(const QString& path, QObject* context,
                 std::function<void(const FileOpening&)> done) override {
    opened.push_back(path);
    if (!spreadsheet_programs.isEmpty()) {
      open_with_first_that_works(spreadsheet_open_commands(path, spreadsheet_programs),
                                 opening_watch_ms, context, std::move(done));
      return;
    }
    QTimer::singleShot(0, context, [done, outcome = opening] { done(outcome); });
  }

  QString login = QStringLiteral("john.smith");
  QSize screen{1920, 1080};
  QString version = QStringLiteral("3.1.0.7");
  QDateTime clock{QDate(2024, 3, 4), QTime(9, 30)};
  std::vector<QString> fetched, started, opened;
  FileOpening opening{true, {}};  // how the next opening ends
  QString spreadsheet_programs;
  int opening_watch_ms = kOpeningWatchMs;
  bool newer_release = false;
  bool release_answers = true;
  QString update_outcome;
  std::map<QString, QByteArray> served;  // source address: body
  int release_questions = 0;
  int updates = 0;
  QTemporaryDir folder;
};
