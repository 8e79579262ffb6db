#include <gtest/gtest.h>

#include <QTest>
#include <chrono>

#include "calculator/TCalculator.h"
#include "calculator_window_fixture.h"
#include "private_server.h"
#include "window_controls.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The calculator alone over a server of the test's own, which the test may stop (SIGSTOP) or
// lock from a second session. Short timeouts (2 s to answer, 1 s lock wait).
class BusyDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    alone.start();
    control<QComboBox>(calc(), "recipe_list")
        ->setCurrentIndex(
            control<QComboBox>(calc(), "recipe_list")->findText("ORANGE SQUASH VARNO"));
    emit control<QComboBox>(calc(), "recipe_list")
        ->activated(control<QComboBox>(calc(), "recipe_list")->currentIndex());
    QTest::mouseClick(control<QLineEdit>(calc(), "se1"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(calc(), "se1"), "1000");
  }
  void TearDown() override { server.thaw(); }

  TCalculator& calc() { return alone.window; }
  int lot_rows() {
    return db.connection().select("SELECT COUNT(*) AS n FROM batches_syrup").value(0, "n").toInt() +
           db.connection().select("SELECT COUNT(*) AS n FROM reports").value(0, "n").toInt();
  }
  void expect_busy_message() {
    EXPECT_EQ(alone.shown().line1, "Ops! Something went wrong:");
    EXPECT_TRUE(alone.shown().line2.startsWith("The database is busy"))
        << alone.shown().line2.toStdString();
    EXPECT_TRUE(alone.shown().line2.contains("try again"));
  }

  PrivateServer server;
  TestDatabase db{server.settings(), true};
  CalculatorAlone alone{db.connection()};
};

TEST_F(BusyDatabase, OkWithTheServerStoppedGivesUpWithinTheTimeoutAndWorksOnceItAnswers) {
  server.freeze();
  const auto start = Clock::now();
  QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton);
  EXPECT_LT(seconds_since(start), 5.0);
  expect_busy_message();
  EXPECT_FALSE(calc().calculated());
  EXPECT_TRUE(control<QWidget>(calc(), "Panel5")->isVisible());

  server.thaw();
  QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton);
  EXPECT_TRUE(calc().calculated());
}

TEST_F(BusyDatabase, ALotSavedWhileAnotherSessionLocksTheLotTableIsRefusedBusyAndWritesNothing) {
  QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton);
  ASSERT_TRUE(calc().calculated());
  auto other = db.open_another();
  other->execute("LOCK TABLES batches_syrup WRITE");
  QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
  ASSERT_EQ(alone.shown().action_code.value_or(""), "LOT1");
  const auto start = Clock::now();
  alone.answer([&] { calc().lot_question_yes(); });  // YES
  EXPECT_LT(seconds_since(start), 4.0);
  expect_busy_message();

  other.reset();
  EXPECT_EQ(lot_rows(), 0);
  QTest::mouseClick(control<QPushButton>(calc(), "button3"), Qt::LeftButton);
  alone.answer([&] { calc().lot_question_yes(); });
  EXPECT_EQ(alone.shown().line1, "Lot number below has been saved to database.");
  EXPECT_EQ(lot_rows(), 2);
}

}  // namespace
