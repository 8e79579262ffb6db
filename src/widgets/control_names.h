#pragma once

#include <QLatin1String>
#include <QObject>
#include <initializer_list>
#include <utility>

// Gives each control the name it has on the window as its object name: the window's
// members are private, and accessibility tools and the tests find a control by that name.
// A control a window does not have (null) is passed over.
inline void name_controls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
  for (const auto& [control, name] : controls)
    if (control) control->setObjectName(QLatin1String(name));
}
