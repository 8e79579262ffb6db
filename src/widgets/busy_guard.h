#pragma once

#include <functional>
#include <utility>

// Undoes a handler's busy state (locked buttons, a wait cursor, a print run) when the
// handler leaves, by return or by an error, so no path forgets it. The handler marks itself
// busy before making the guard.
class BusyGuard {
 public:
  explicit BusyGuard(std::function<void()> undo) : undo_(std::move(undo)) {}
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  ~BusyGuard() { finish(); }

  // Undoes it now, before what the handler still shows.
  void finish() {
    if (undo_) std::exchange(undo_, nullptr)();
  }
  // What the handler showed has set the controls itself: nothing to undo.
  void keep() { undo_ = nullptr; }

 private:
  std::function<void()> undo_;
};
