#include "app/TMess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

#include "common/guarded.h"
#include "ui_TMess.h"
#include "widgets/form.h"

TMess::TMess() : ui_(set_up_form<Ui::TMess>(this)) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  default_ = ui_->button2;
  connect(ui_->button1, &QPushButton::clicked, this,
          guarded_slot(*this, this, &TMess::button1Click));
  connect(ui_->button2, &QPushButton::clicked, this,
          guarded_slot(*this, this, &TMess::button2Click));
  connect(ui_->button4, &QPushButton::clicked, this,
          guarded_slot(*this, this, &TMess::button4Click));
  connect(ui_->button5, &QPushButton::clicked, this,
          guarded_slot(*this, this, &TMess::button5Click));
  connect(ui_->button6, &QPushButton::clicked, this,
          guarded_slot(*this, this, &TMess::button6Click));
}

TMess::~TMess() = default;

void TMess::show_message(const MessageRequest& request) {
  ui_->Label1->setText(request.line1);
  ui_->Label2->setText(request.line2);
  ui_->Label3->setText(request.line3);
  if (request.action_code) state_.action_code = *request.action_code;
  ++state_.shown;
  ui_->button1->setVisible(request.end_program);
  ui_->button2->setVisible(request.continue_ok);
  ui_->button3->setVisible(request.replace);
  ui_->button4->setVisible(request.yes);
  ui_->button5->setVisible(request.no);
  ui_->button6->setVisible(request.close_ok);
  state_.request = request;
  default_ = button_for(default_button(request, state_.action_code));
  for (QPushButton* b :
       {ui_->button1, ui_->button2, ui_->button3, ui_->button4, ui_->button5, ui_->button6})
    b->setDefault(b == default_);
  show();
  raise();
  activateWindow();
  default_->setFocus();
}

QPushButton* TMess::button_for(MessageButton button) const {
  switch (button) {
    case MessageButton::EndProgram:
      return ui_->button1;
    case MessageButton::Continue:
      return ui_->button2;
    case MessageButton::Replace:
      return ui_->button3;
    case MessageButton::Yes:
      return ui_->button4;
    case MessageButton::No:
      return ui_->button5;
    case MessageButton::Close:
      return ui_->button6;
  }
  return ui_->button2;
}

void TMess::keyPressEvent(QKeyEvent* event) {
  // A focused button takes Enter itself; elsewhere Enter presses the default button.
  QPushButton* pressed = nullptr;
  if (event->key() == Qt::Key_Escape) {
    const MessageButton meaning = escape_button(state_.request);
    pressed = button_for(meaning);
    if (!pressed->isVisibleTo(this)) {
      // No button stands for it: the close box's meaning.
      event->accept();
      close();
      return;
    }
  } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
             default_->isVisibleTo(this)) {
    pressed = default_;
  }
  if (!pressed) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  pressed->click();
}

void TMess::set_busy(bool busy) {
  ui_->pb1->setVisible(busy);
  // Painted now: the operation runs without the event loop turning.
  if (busy) ui_->pb1->repaint();
}

void TMess::showEvent(QShowEvent* event) {
  // Centred on the main window while it is shown, else on the screen.
  const bool on_window = anchor_ && anchor_->isVisible();
  const QRect area = on_window
                         ? anchor_->frameGeometry()
                         : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720));
  move(area.center() - rect().center());
  QWidget::showEvent(event);
}

void TMess::button1Click() { answer(MessageButton::EndProgram); }

void TMess::button2Click() {
  hide();
  answer(MessageButton::Continue);
}

void TMess::button4Click() {
  ui_->button4->hide();
  ui_->button5->hide();
  hide();
  answer(MessageButton::Yes);
}

void TMess::button5Click() {
  const int shown_before = state_.shown;
  answer(MessageButton::No);
  set_busy(false);
  if (state_.shown != shown_before) return;  // its operation's message stands in the dialog
  ui_->button4->hide();
  ui_->button5->hide();
  hide();
}

void TMess::button6Click() {
  ui_->button4->hide();
  ui_->button5->hide();
  ui_->button6->hide();
  hide();
  answer(MessageButton::Close);
}

void TMess::closeEvent(QCloseEvent* event) {
  // The close box continues like the OK of a notice.
  event->ignore();
  if (state_.request.end_program) {
    // A refusal that ends the program ends it through the frame too.
    answer(MessageButton::EndProgram);
    return;
  }
  button2Click();
}
