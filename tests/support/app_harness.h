#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/GuardedApplication.h"
#include "app/MixwrightApp.h"
#include "app/TSplashscreen.h"
#include "app_seam.h"
#include "fake_platform.h"
#include "test_database.h"
#include "window_controls.h"

// The program's whole object graph over a test database and a fake platform, the way
// main() builds it. Every handler shows its own errors: one that reaches the event loop's
// last net fails the test.
struct AppHarness {
  explicit AppHarness(TestDatabase& db, AppSettings settings = {},
                      Regional regional = Regional::c_locale()) {
    app = std::make_unique<MixwrightApp>(platform, settings, db.settings(), regional);
    app->end_program = [this] { ended = true; };
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp))
      guarded->on_error = [](const QString& m) {
        ADD_FAILURE() << "an error crossed Qt's event code: " << m.toStdString();
      };
  }
  ~AppHarness() {
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp)) guarded->on_error = nullptr;
  }
  // The windows of the program, as a test reaches them.
  AppSeam seam() const { return AppSeam(*app); }
  // Starts as the program does and waits until the start-up timer (shortened for tests)
  // has fired and its sequence has run, however it ended.
  void start() { start_and_wait(*app); }
  static void start_and_wait(MixwrightApp& app) {
    QSignalSpy due(&AppSeam(app).splash(), &TSplashscreen::startup_due);
    AppSeam(app).splash().Timer1.setInterval(1);
    app.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return due.count() > 0; }, 10000))
        << "the start-up timer never fired";
    QCoreApplication::processEvents();
  }

  FakePlatform platform;
  std::unique_ptr<MixwrightApp> app;
  bool ended = false;
};

inline void add_user(Connection& db, const QString& name, const QString& level,
                     const QString& blocked, const QString& printer = "cho") {
  db.execute(
      "INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, blocked, "
      "def_printer) "
      "VALUES (:N, :L, '1.35', '1', '1', '1', '1', '0.00', :B, :P)",
      {{"N", name}, {"L", level}, {"B", blocked}, {"P", printer}});
}
