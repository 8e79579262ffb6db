#include "calculator/TDomke.h"

#include <QKeyEvent>

#include "calculator/brix_calculator.h"
#include "common/guarded.h"
#include "ui_TDomke.h"
#include "widgets/form.h"

TDomke::TDomke(MessagePresenter& mess, const Regional& regional)
    : ui_(set_up_form<Ui::TDomke>(this)), mess_(mess), regional_(regional) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  ui_->Edit1->setText(kBrixStartText);
  ui_->Label4->setText(kBrixFigureStartText);
  ui_->Label5->setText(kBrixFigureStartText);
  // A Brix that cannot be read is refused in Label6, beside the field, which keeps the keys.
  connect(ui_->Edit1, &QLineEdit::textChanged, this,
          guarded_slot(mess_, this, &TDomke::Button1Click));
  connect(ui_->Button1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TDomke::Button1Click));
}

TDomke::~TDomke() = default;

void TDomke::open(QWidget* centre_on) {
  {
    // Setting the start text must not convert twice.
    const QSignalBlocker quiet(ui_->Edit1);
    ui_->Edit1->setText(kBrixStartText);
  }
  Button1Click();
  if (centre_on) move(centre_on->frameGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
  // The start figure is selected, so the Brix typed replaces it.
  ui_->Edit1->setFocus();
  ui_->Edit1->selectAll();
}

void TDomke::Button1Click() {
  const BrixReading reading = read_brix(ui_->Edit1->text(), regional_);
  if (reading.figures) {
    ui_->Label4->setText(reading.figures->gravity_text);
    ui_->Label5->setText(reading.figures->sugar_text);
  }
  ui_->Label6->setText(reading.refusal.value_or(QString()));
}

void TDomke::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TDomke::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  raise();  // FormActivate: to the front
}
