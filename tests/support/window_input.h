#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Chooses `text` in a drop-down as a click on the entry does: the index and the
// activation signal the window listens to.
inline void choose(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// A click empties a run input; then the text is typed.
inline void type_into(QLineEdit* input, const QString& text) {
  QTest::mouseClick(input, Qt::LeftButton);
  QTest::keyClicks(input, text);
}
