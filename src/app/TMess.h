#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/dialog_keys.h"
#include "common/message_request.h"

class QPushButton;
namespace Ui {
class TMess;
}

// The one dialog for every message, refusal, error and question. Not modal: a caller
// fills it and returns; the answer comes later, by `answered`, and the application
// routes it to the window the question belongs to.
class TMess : public QWidget, public MessagePresenter {
  Q_OBJECT
 public:
  TMess();
  ~TMess() override;

  void show_message(const MessageRequest& request) override;

  // The code of the last question asked (a request without one leaves it as it was).
  QString action_code() const { return state_.action_code; }
  // The request shown last: its lines and buttons.
  const MessageRequest& shown_request() const { return state_.request; }
  // The window the dialog is centred on while it is shown (else the screen).
  void centre_on(QWidget* window) { anchor_ = window; }
  // The busy bar beside the buttons, while an answer's operation runs.
  void set_busy(bool busy);

 public slots:
  void button1Click();
  void button2Click();
  void button4Click();
  void button5Click();
  void button6Click();

 signals:
  // A button was pressed (or the frame closed, which answers as OK does). The dialog is
  // already hidden, except after NO: it stays up while NO's operation runs and is hidden
  // afterwards unless that operation put a message of its own into it.
  void answered(const MessageAnswer& answer);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Enter presses the default button, Escape answers NO to a question and OK to a notice.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::TMess> ui_;

  struct State {
    QString action_code;     // of the question pending an answer
    int shown = 0;           // requests shown so far
    MessageRequest request;  // the request shown
  };
  void answer(MessageButton button) { emit answered({button, state_.action_code}); }
  QPushButton* button_for(MessageButton button) const;

  State state_;
  QPushButton* default_ = nullptr;  // Enter presses it when no button has the focus
  QPointer<QWidget> anchor_;
};
