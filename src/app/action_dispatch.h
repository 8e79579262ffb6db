#pragma once

#include <QString>
#include <functional>
#include <vector>

// YES of the shared dialog: one table from action code to operation, searched in the
// order the codes were registered; the first exact match runs, a code that matches
// none runs nothing. Owners of the operations register them at start.
class ActionDispatch {
 public:
  using Operation = std::function<void()>;

  void add(const QString& code, Operation operation, Operation then = {});
  // Runs the code's operation and its follow-up step; false when no code matched.
  bool run(const QString& code) const;
  bool knows(const QString& code) const;

  // The codes of every question the program asks, in dispatch order.
  static const std::vector<QString>& known_codes();

 private:
  struct Entry {
    QString code;
    Operation operation, then;
  };
  std::vector<Entry> entries_;
};
