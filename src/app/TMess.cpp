#include "app/TMess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "common/guarded.h"
#include "widgets/control_names.h"

TMess::TMess() {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setFixedSize(454, 531);
  setAccessibleName("Message");
  auto* layout = new QVBoxLayout(this);
  auto* band = new QLabel(this);
  band->setFixedHeight(90);
  band->setStyleSheet(
      "background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #2e8b57, stop:1 #7fc97f);");
  layout->addWidget(band);
  auto make_line = [this, layout](int point_size, const char* colour) {
    auto* l = new QLabel(this);
    // The lines carry names, lot numbers and the server's words: shown as typed.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setStyleSheet(QStringLiteral("font-size: %1pt; color: %2;").arg(point_size).arg(colour));
    layout->addWidget(l, 1);
    return l;
  };
  Label1 = make_line(13, "#333333");
  Label2 = make_line(16, "#1b5e9b");
  Label3 = make_line(13, "#333333");
  // A screen reader reads each line's text as its name; the role is its description.
  Label1->setAccessibleDescription("Message");
  Label2->setAccessibleDescription("Subject");
  Label3->setAccessibleDescription("Closing line");

  auto* row = new QHBoxLayout;
  button1 = new QPushButton("OK", this);
  button2 = new QPushButton("OK", this);
  button3 = new QPushButton("REPLACE", this);
  button4 = new QPushButton("YES", this);
  button5 = new QPushButton("NO", this);
  button6 = new QPushButton("OK", this);
  default_ = button2;
  button1->setAccessibleName("OK, close the application");
  button2->setAccessibleName("OK");
  button6->setAccessibleName("OK, close");
  row->addStretch();
  row->addWidget(button4);
  for (QPushButton* b : {button1, button2, button3, button6}) row->addWidget(b);
  row->addWidget(button5);
  row->addStretch();
  for (QPushButton* b : {button1, button2, button3, button4, button5, button6}) {
    b->setMinimumSize(110, 40);
    // Enter presses the focused button, as in any dialog.
    b->setAutoDefault(true);
    b->hide();
  }
  pb1 = new QProgressBar(this);
  pb1->setRange(0, 0);
  pb1->setMaximumWidth(80);
  pb1->hide();
  row->addWidget(pb1);
  layout->addLayout(row);

  connect(button1, &QPushButton::clicked, this, guarded_slot(*this, this, &TMess::Button1Click));
  connect(button2, &QPushButton::clicked, this, guarded_slot(*this, this, &TMess::Button2Click));
  connect(button4, &QPushButton::clicked, this, guarded_slot(*this, this, &TMess::Button4Click));
  connect(button5, &QPushButton::clicked, this, guarded_slot(*this, this, &TMess::Button5Click));
  connect(button6, &QPushButton::clicked, this, guarded_slot(*this, this, &TMess::Button6Click));
  name_controls({{Label1, "Label1"},
                 {Label2, "Label2"},
                 {Label3, "Label3"},
                 {button1, "button1"},
                 {button2, "button2"},
                 {button3, "button3"},
                 {button4, "button4"},
                 {button5, "button5"},
                 {button6, "button6"},
                 {pb1, "pb1"}});
}

void TMess::show_message(const MessageRequest& request) {
  Label1->setText(request.line1);
  Label2->setText(request.line2);
  Label3->setText(request.line3);
  if (request.action_code) state_.action_code = *request.action_code;
  ++state_.shown;
  button1->setVisible(request.end_program);
  button2->setVisible(request.continue_ok);
  button3->setVisible(request.replace);
  button4->setVisible(request.yes);
  button5->setVisible(request.no);
  button6->setVisible(request.close_ok);
  state_.request = request;
  default_ = button_for(default_button(request, state_.action_code));
  for (QPushButton* b : {button1, button2, button3, button4, button5, button6})
    b->setDefault(b == default_);
  show();
  raise();
  activateWindow();
  default_->setFocus();
}

QPushButton* TMess::button_for(MessageButton button) const {
  switch (button) {
    case MessageButton::EndProgram:
      return button1;
    case MessageButton::Continue:
      return button2;
    case MessageButton::Replace:
      return button3;
    case MessageButton::Yes:
      return button4;
    case MessageButton::No:
      return button5;
    case MessageButton::Close:
      return button6;
  }
  return button2;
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
  pb1->setVisible(busy);
  // Painted now: the operation runs without the event loop turning.
  if (busy) pb1->repaint();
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

void TMess::Button1Click() { answer(MessageButton::EndProgram); }

void TMess::Button2Click() {
  hide();
  answer(MessageButton::Continue);
}

void TMess::Button4Click() {
  button4->hide();
  button5->hide();
  hide();
  answer(MessageButton::Yes);
}

void TMess::Button5Click() {
  const int shown_before = state_.shown;
  answer(MessageButton::No);
  set_busy(false);
  if (state_.shown != shown_before) return;  // its operation's message stands in the dialog
  button4->hide();
  button5->hide();
  hide();
}

void TMess::Button6Click() {
  button4->hide();
  button5->hide();
  button6->hide();
  hide();
  answer(MessageButton::Close);
}

void TMess::closeEvent(QCloseEvent* event) {
  // The close box continues like the OK of a notice.
  event->ignore();
  if (button1->isVisible()) {
    // A refusal that ends the program ends it through the frame too.
    answer(MessageButton::EndProgram);
    return;
  }
  Button2Click();
}
