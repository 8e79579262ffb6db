#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <chrono>
#include <optional>

#include "app/LinuxPlatform.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "eventually.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// An update location that accepts the connection and never says a word.
TEST(ReleaseCheck, ASilentUpdateLocationNeverHoldsTheWindowAndAnswersNoWithinItsTimeout) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  std::vector<QTcpSocket*> held;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = silent.nextPendingConnection()) held.push_back(s);
  });
  UpdateSetup setup;
  setup.location = QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort());
  setup.timeout_ms = 1000;
  LinuxPlatform platform(setup);
  QObject window;
  std::optional<bool> answer;
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(20);

  const auto start = Clock::now();
  platform.ask_for_newer_release(&window, [&](bool newer) { answer = newer; });
  EXPECT_LT(seconds_since(start), 0.2);  // the question returns at once

  ASSERT_EVENTUALLY_WITHIN(answer.has_value(), 5000);
  EXPECT_FALSE(*answer);
  EXPECT_FALSE(held.empty());  // it did reach the silent host
  EXPECT_GT(seconds_since(start), 0.8);
  EXPECT_GT(ticks, 20);  // the event loop ran all along
}

TEST(ReleaseCheck, TheMinuteCheckAsksOnceAtATimeAndUpdatesWhenANewerReleaseIsThere) {
  TestDatabase db(true);
  add_user(db.connection(), "john.smith", "admin", "NOT");
  AppHarness h(db);
  h.start();
  MixwrightApp& app = *h.app;
  ASSERT_TRUE(seam(app).release_timer().isActive());
  EXPECT_EQ(h.platform.release_questions, 1);  // start-up's own question, answered "no"
  h.platform.newer_release = true;
  QMetaObject::invokeMethod(&seam(app).release_timer(), "timeout");
  QMetaObject::invokeMethod(&seam(app).release_timer(),
                            "timeout");  // before the answer: no second question
  EXPECT_EQ(h.platform.release_questions, 2);
  EXPECT_TRUE(app.release_check_pending());
  ASSERT_EVENTUALLY_EQ(h.platform.updates, 1);
  EXPECT_FALSE(seam(app).release_timer().isActive());
  EXPECT_FALSE(app.release_check_pending());
}

// What became of a newer release is said once: it is acted on once a run.
TEST(ReleaseCheck, ANewerReleaseAtStartIsActedOnOnceAndItsOutcomeShownOnce) {
  TestDatabase db(true);
  add_user(db.connection(), "john.smith", "admin", "NOT");
  AppHarness h(db);
  h.platform.newer_release = true;
  h.platform.update_outcome = "Release 9.0.0.0 was not installed: it has no signature.";
  h.start();
  MixwrightApp& app = *h.app;
  ASSERT_TRUE(app.startup_done());
  ASSERT_EVENTUALLY_EQ(h.platform.updates, 1);
  ASSERT_EVENTUALLY_EQ(seam(app).calculator().statusBar()->currentMessage(), h.platform.update_outcome);
  EXPECT_FALSE(seam(app).release_timer().isActive());
  QMetaObject::invokeMethod(&seam(app).release_timer(), "timeout");
  EXPECT_EQ(h.platform.release_questions, 1);
  EXPECT_EQ(h.platform.updates, 1);
}

}  // namespace
