#pragma once

#include <QWidget>
#include <memory>

#include "common/message_request.h"
#include "common/regional.h"

namespace Ui {
class TDomke;
}

// Brix in, specific gravity and sugar content out, as the calculations work them.
class TDomke : public QWidget {
  Q_OBJECT
 public:
  TDomke(MessagePresenter& mess, const Regional& regional);
  ~TDomke() override;

  // DomkeTable1Click: starts from a Brix of 1, converts and shows the window.
  void open(QWidget* centre_on = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Button1Click();  // every change of the Brix too

  std::unique_ptr<Ui::TDomke> ui_;
  MessagePresenter& mess_;
  const Regional& regional_;
};
