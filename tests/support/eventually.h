#pragma once

#include <QtTest/QTest>
#include <gtest/gtest.h>

// Waits for a condition as QTest's QTRY_ macros do, but fails the GoogleTest case when it
// never comes: the QTRY_ macros report to QTest's own log, which a GoogleTest run never
// reads, so a condition that never came would pass.
#define ASSERT_EVENTUALLY_WITHIN(condition, timeout_ms)                                     \
  ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return static_cast<bool>(condition); },     \
                              timeout_ms))                                                 \
      << "never came within " << (timeout_ms) << " ms: " #condition

#define ASSERT_EVENTUALLY(condition) ASSERT_EVENTUALLY_WITHIN(condition, 5000)

#define ASSERT_EVENTUALLY_EQ(actual, expected) \
  ASSERT_EVENTUALLY_WITHIN((actual) == (expected), 5000)
