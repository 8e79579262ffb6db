#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "app/action_dispatch.h"
#include "app/dialog_keys.h"
#include "common/message_request.h"

// The one dialog for every message, refusal, error and question. Not modal: a caller
// fills it and returns; YES later runs the operation its action code names.
class TMess : public QWidget, public MessagePresenter {
  Q_OBJECT
 public:
  // The OK of a notice (and NO to "LOT1") go on to the batch sheet: `build_batch_sheet`
  // builds it and opens the preview when there is a calculated run, and returns false
  // when the build failed (its error then stands in this dialog).
  using BatchSheetBuild = std::function<bool()>;
  TMess(ActionDispatch& dispatch, BatchSheetBuild build_batch_sheet);

  void show_message(const MessageRequest& request) override;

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

 signals:
  // The OK of a refusal that ends the program.
  void end_requested();
  // A notice was closed: the calculator's busy indicator goes.
  void notice_closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Enter presses the default button, Escape answers NO to a question and OK to a notice.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* button_for(MessageButton button) const;
  MessageRequest shown_request_;
  QPushButton* default_ = nullptr;  // Enter presses it when no button has the focus
  void build_batch_sheet_after_notice();
  ActionDispatch& dispatch_;
  BatchSheetBuild build_batch_sheet_;
  bool build_failed_ = false;  // the last build from here failed: its error's OK must not retry
};
