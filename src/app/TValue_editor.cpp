#include "app/TValue_editor.h"

#include <QKeyEvent>

#include "calculator/value_rescale.h"
#include "common/guarded.h"
#include "ui_TValue_editor.h"
#include "widgets/form.h"

TValue_editor::TValue_editor(RescaleTarget& target, MessagePresenter& mess,
                             const Regional& regional)
    : ui_(set_up_form<Ui::TValue_editor>(this)), target_(target), mess_(mess), regional_(regional) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  ui_->Edit1->installEventFilter(this);
  connect(ui_->button1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TValue_editor::button1Click));
}

TValue_editor::~TValue_editor() = default;

void TValue_editor::open(const QString& caption, const QString& value, QWidget* centre_on) {
  state_ = {caption, value};
  ui_->Label2->setText(caption);
  ui_->Label3->setText(value);
  ui_->Edit1->setText(value);
  if (centre_on) move(centre_on->frameGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
  ui_->Edit1->setFocus();
  ui_->Edit1->selectAll();
}

void TValue_editor::button1Click() {
  const RescaleDecision decision = decide_rescale(
      {state_.caption, state_.old_value, ui_->Edit1->text(), target_.active_input(), regional_});
  ui_->Edit1->setText(decision.value_field);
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
  if (watched == ui_->Edit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      run_guarded(mess_, [this] { button1Click(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
