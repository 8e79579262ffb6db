#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "common/message_request.h"
#include "common/regional.h"

// Brix in, specific gravity and sugar content out, as the calculations work them.
class TDomke : public QWidget {
  Q_OBJECT
 public:
  TDomke(MessagePresenter& mess, const Regional& regional);

  // DomkeTable1Click: starts from a Brix of 1, converts and shows the window.
  void open(QWidget* centre_on = nullptr);

 public slots:
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The controls, named as on the window (their object names too).
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QLabel* Label6;  // the refusal of a Brix that cannot be read
  QLineEdit* Edit1;
  QPushButton* Button1;

  MessagePresenter& mess_;
  const Regional& regional_;
};
