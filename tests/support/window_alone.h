#pragma once
// Stand-ins for the services a window takes by reference, so that a window test can build
// the one window it is about over a small real database, without the rest of the program.

#include <QDateTime>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <vector>

#include "common/clock.h"
#include "common/file_opener.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/signed_in_user.h"
#include "documents/document_printer.h"

// Keeps every message a window asks to show, in order.
struct RecordedMessages : MessagePresenter {
  std::vector<MessageRequest> shown;
  void show_message(const MessageRequest& r) override { shown.push_back(r); }
  QStringList last() const {
    return shown.empty() ? QStringList{}
                         : QStringList{shown.back().line1, shown.back().line2, shown.back().line3};
  }
};

struct FixedClock : Clock {
  explicit FixedClock(QDateTime at = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))) : at(at) {}
  QDateTime now() const override { return at; }
  QDateTime at;
};

struct TestUser : SignedInUser {
  QString login = QStringLiteral("floor.operator");
  QString caption = QStringLiteral("Technical");
  QString login_name() const override { return login; }
  QString level_caption() const override { return caption; }
};

struct FixedSettings : PersonalSettings {
  QString rounding = QStringLiteral("0.00");
  PrintSettingsTexts print{"1", "1", "1", "1", "1", false};
  bool default_printer = true;
  QString rounding_pattern() const override { return rounding; }
  PrintSettingsTexts print_settings() const override { return print; }
  bool uses_default_printer() const override { return default_printer; }
};

// A printer setup dialog the user always cancels.
struct CancelledPrinterDialog : PrinterChooser {
  std::optional<QString> choose_printer(const QString&) override { return std::nullopt; }
};

// Keeps the files a window asks to open; every open succeeds, on the next turn of the
// event loop.
struct RecordingOpener : FileOpener {
  std::vector<QString> opened;
  void open_file(const QString& path, QObject* context,
                 std::function<void(const FileOpening&)> done) override {
    opened.push_back(path);
    QTimer::singleShot(0, context, [done] { done({true, {}}); });
  }
};
