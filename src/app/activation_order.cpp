#include "app/activation_order.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

void ActivationOrder::watch(QWidget& window) {
  window.installEventFilter(this);
  order_.push_back(&window);
}

std::vector<QWidget*> ActivationOrder::order() const {
  std::vector<QWidget*> out;
  for (const QPointer<QWidget>& w : order_)
    if (w) out.push_back(w);
  return out;
}

bool ActivationOrder::eventFilter(QObject* watched, QEvent* event) {
  auto* window = qobject_cast<QWidget*>(watched);
  const auto at = std::find(order_.begin(), order_.end(), window);
  if (!window || at == order_.end()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::WindowActivate) {
    order_.erase(at);
    order_.insert(order_.begin(), window);
  } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
    // The hidden window goes to the back. When it had the keys, the first one still shown
    // takes them, asked for at once: a window the same handler opens next asks later and
    // wins.
    // Some platforms take the keys from the hidden window before its hide event arrives:
    // no active window then means it had them.
    const QWidget* active = QApplication::activeWindow();
    const bool had_keys = active == window || active == nullptr;
    order_.erase(at);
    order_.push_back(window);
    if (had_keys)
      for (const QPointer<QWidget>& next : order_)
        if (next && next != window && next->isVisible() && !next->isMinimized()) {
          next->raise();
          next->activateWindow();
          break;
        }
  }
  return QObject::eventFilter(watched, event);
}
