#pragma once

#include <QApplication>
#include <functional>

// Every exception that reaches the event loop ends here and is shown, instead of
// ending the program.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
  std::function<void(const QString&)> on_error;
};
