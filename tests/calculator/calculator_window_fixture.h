#pragma once
// The calculator window over the demo data with john.smith (NPD) logged in, and the
// ways the window tests work it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/TMess.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "window_controls.h"
#include "window_input.h"

class CalculatorWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    add_user(db.connection(), "john.smith", "npd", "NOT");
    seed(db.connection());
    h.start();
    ASSERT_TRUE(h.app->startup_done());
  }
  // What a test adds to the demo data before the program starts.
  virtual void seed(Connection&) {}

  TCalculator& calc() { return *h.app->calculator; }
  TMess& mess() { return *h.app->mess; }

  void press_ok() { QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton); }

  TestDatabase db{true};
  AppHarness h{db};
};
