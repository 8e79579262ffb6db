#include "app/GuardedApplication.h"

#include <exception>

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    if (on_error) on_error(QString::fromUtf8(e.what()));
  } catch (...) {
    if (on_error) on_error(QStringLiteral("Unknown error"));
  }
  return false;
}
