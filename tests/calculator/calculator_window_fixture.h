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

  static void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // A click empties the input; then the run is typed.
  static void type_into(QLineEdit* input, const QString& text) {
    QTest::mouseClick(input, Qt::LeftButton);
    QTest::keyClicks(input, text);
  }
  void press_ok() { QTest::mouseClick(calc().button1, Qt::LeftButton); }

  TestDatabase db{true};
  AppHarness h{db};
};
