#pragma once

#include <QDateTime>

// The time the program goes by: the workstation's clock, or a fixed one in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};
