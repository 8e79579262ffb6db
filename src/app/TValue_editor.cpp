#include "app/TValue_editor.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "calculator/value_rescale.h"
#include "common/guarded.h"
#include "widgets/control_names.h"

TValue_editor::TValue_editor(RescaleTarget& target, MessagePresenter& mess,
                             const Regional& regional)
    : target_(target), mess_(mess), regional_(regional) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setWindowTitle("Value editor");
  setFixedSize(416, 409);
  auto* layout = new QVBoxLayout(this);
  auto* band = new QLabel(this);
  band->setFixedHeight(90);
  band->setStyleSheet(
      "background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #2e8b57, stop:1 #7fc97f);");
  layout->addWidget(band);
  Label1 = new QLabel("Please enter new &value for:", this);
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel(this);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  Label2->setStyleSheet("font-size: 14pt; font-weight: bold; color: #1b5e9b;");
  Edit1 = new QLineEdit(this);
  Edit1->setAlignment(Qt::AlignCenter);
  Edit1->setStyleSheet("font-size: 22pt;");
  Edit1->setAccessibleName("New value");
  Label1->setBuddy(Edit1);
  Label3 = new QLabel(this);
  Label3->hide();
  button1 = new QPushButton("OK", this);
  button1->setMinimumHeight(44);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(Edit1);
  layout->addStretch();
  layout->addWidget(button1);
  Edit1->installEventFilter(this);
  connect(button1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TValue_editor::Button1Click));
  name_controls({{Label1, "Label1"},
                 {Label2, "Label2"},
                 {Label3, "Label3"},
                 {Edit1, "Edit1"},
                 {button1, "button1"}});
}

void TValue_editor::open(const QString& caption, const QString& value, QWidget* centre_on) {
  Label2->setText(caption);
  Edit1->setText(value);
  Label3->setText(value);
  if (centre_on) move(centre_on->frameGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
  Edit1->setFocus();
  Edit1->selectAll();
}

void TValue_editor::Button1Click() {
  const RescaleDecision decision = decide_rescale(
      {Label2->text(), Label3->text(), Edit1->text(), target_.active_input(), regional_});
  Edit1->setText(decision.value_field);
  switch (decision.kind) {
    case RescaleDecision::Kind::Unchanged:
      return;
    case RescaleDecision::Kind::Refused:
      if (decision.refusal) mess_.show_message(*decision.refusal);
      return;
    case RescaleDecision::Kind::Rescaled:
      target_.set_active_input(decision.new_input);
      hide();
      target_.recalculate();
      return;
  }
}

void TValue_editor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TValue_editor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      run_guarded(mess_, [this] { Button1Click(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
