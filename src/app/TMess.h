#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "app/action_dispatch.h"
#include "common/message_request.h"

// The one dialog for every message, refusal, error and question. Not modal: a caller
// fills it and returns; YES later runs the operation its action code names.
class TMess : public QWidget, public MessagePresenter {
  Q_OBJECT
 public:
  explicit TMess(ActionDispatch& dispatch);

  void show_message(const MessageRequest& request) override;

  // Hooks into the calculator, set by the application.
  std::function<void()> batch_sheet_build;    // builds the sheet and opens the preview
  std::function<bool()> batch_sheet_can_run;  // false: a build would only fail
  std::function<void()> hide_calculator_busy;
  std::function<void()> end_program;

  QString action_code() const { return Label4->text(); }

  QLabel *Label1, *Label2, *Label3, *Label4;
  QPushButton *button1, *button2, *button3, *button4, *button5, *button6;
  QProgressBar* pb1;

 public slots:
  void Button1Click();
  void Button2Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build_batch_sheet_after_notice();
  ActionDispatch& dispatch_;
  bool build_failed_ = false;  // the last build from here failed: its error's OK must not retry
};
