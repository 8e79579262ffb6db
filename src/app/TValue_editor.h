#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "calculator/rescale_target.h"
#include "common/message_request.h"
#include "common/regional.h"

// Takes the amount a figure of the run should have and scales the run to it.
class TValue_editor : public QWidget {
  Q_OBJECT
 public:
  TValue_editor(RescaleTarget& target, MessagePresenter& mess, const Regional& regional);

  // Caption, value and the same value as reference; focused with the text selected.
  void open(const QString& caption, const QString& value, QWidget* centre_on = nullptr);

 public slots:
  void Button1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape closes the editor; the run stays as it was.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The controls, named as on the window (their object names too).
  QLabel *Label1, *Label2, *Label3;
  QLineEdit* Edit1;
  QPushButton* button1;

  RescaleTarget& target_;
  MessagePresenter& mess_;
  const Regional& regional_;
};
