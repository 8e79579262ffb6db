#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

// Keeps the program's windows in the order they were last active. When the active one hides
// (closed, or its work done), the one that was active before it and is still shown becomes
// the active window, so the keys go to the window the user sees in front, never to one
// behind it (the calculator under a covering window).
class ActivationOrder : public QObject {
 public:
  void watch(QWidget& window);
  // The watched windows, the most recently active first.
  std::vector<QWidget*> order() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QPointer<QWidget>> order_;
};
