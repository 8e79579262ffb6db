#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <functional>

// Chooses `text` in a drop-down as a person does by keys: the list opened from the
// keyboard, the arrow keys to the entry, Enter. The window sees what it sees then: one
// activation of the entry chosen.
inline void choose(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  ASSERT_TRUE(box->isEnabled()) << "a disabled drop-down cannot be chosen in";
  box->showPopup();
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(list->isVisible()) << "the drop-down's list did not open";
  for (int step = 0; step <= box->count() && list->currentIndex().row() != index; ++step)
    QTest::keyClick(list, list->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(list->currentIndex().row(), index) << "the arrow keys did not reach " << text.toStdString();
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_FALSE(list->isVisible()) << "Enter did not close the drop-down's list";
  ASSERT_EQ(box->currentIndex(), index);
}

// A click empties a run input; then the text is typed.
inline void type_into(QLineEdit* input, const QString& text) {
  QTest::mouseClick(input, Qt::LeftButton);
  QTest::keyClicks(input, text);
}

// Puts a second click on `button` in the event queue, then clicks it: how much `runs`
// grows during that one click. A handler that lets the event loop turn inside itself runs
// the queued click in the middle of the first and counts two. The queued click is then
// taken out again unless `keep_queued`.
inline int runs_during_one_click(QAbstractButton* button, const std::function<int()>& runs,
                                 bool keep_queued = false) {
  const QPointF at = QRectF(button->rect()).center();
  const QPointF global = button->mapToGlobal(at);
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                      Qt::LeftButton, Qt::LeftButton, {}));
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                      Qt::LeftButton, Qt::NoButton, {}));
  const int before = runs();
  QTest::mouseClick(button, Qt::LeftButton);
  const int during = runs() - before;
  if (!keep_queued) QCoreApplication::removePostedEvents(button);
  return during;
}
