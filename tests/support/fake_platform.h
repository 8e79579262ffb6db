#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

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
  void fetch(const std::vector<FetchItem>& items) override {
    for (const FetchItem& item : items) fetched.push_back(item.source);
  }
  bool newer_release_available() override { return false; }
  void ask_for_newer_release(QObject* context, std::function<void(bool)> answer) override {
    ++release_questions;
    QTimer::singleShot(0, context, [this, answer] { answer(newer_release); });
  }
  void perform_update() override { ++updates; }
  bool start_program(const QString& path) override {
    started.push_back(path);
    return true;
  }

  bool open_file(const QString& path) override {
    opened.push_back(path);
    return open_succeeds;
  }

  QString login = QStringLiteral("john.smith");
  QSize screen{1920, 1080};
  QString version = QStringLiteral("3.1.0.7");
  QDateTime clock{QDate(2024, 3, 4), QTime(9, 30)};
  std::vector<QString> fetched, started, opened;
  bool open_succeeds = true;
  bool newer_release = false;
  int release_questions = 0;
  int updates = 0;
  QTemporaryDir folder;
};
