#pragma once

#include <QString>

// The run the value editor rescales: the calculator's active input page.
class RescaleTarget {
 public:
  virtual ~RescaleTarget() = default;
  virtual QString active_input() const = 0;
  virtual void set_active_input(const QString& text) = 0;
  virtual void recalculate() = 0;  // the calculator's OK
};
