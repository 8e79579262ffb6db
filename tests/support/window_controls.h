#pragma once

// The kinds of control the tests reach, so that a test needs no window header's includes.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QStringList>
#include <stdexcept>
#include <string>

// A window's control, found by its object name (the name it has on the window), as the
// tests and benchmarks reach a window whose controls are private. A name the window does
// not have throws, which fails the test that asked.
template <typename Control>
Control* control(const QObject& window, const char* name) {
  auto* found = window.findChild<Control*>(QString::fromLatin1(name));
  if (!found)
    throw std::runtime_error(std::string("no control ") + name + " of type " +
                             Control::staticMetaObject.className() + " in " +
                             window.metaObject()->className());
  return found;
}

// The entries of a drop-down, top to bottom.
inline QStringList combo_items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}
