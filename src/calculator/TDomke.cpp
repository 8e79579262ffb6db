#include "calculator/TDomke.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "calculator/brix_calculator.h"
#include "common/guarded.h"
#include "widgets/control_names.h"

TDomke::TDomke(MessagePresenter& mess, const Regional& regional)
    : mess_(mess), regional_(regional) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setWindowTitle("Brix/Gravity/Sugar Calculator");
  setMinimumWidth(400);
  setMaximumWidth(480);
  setFixedHeight(260);
  resize(400, 260);
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel("&Enter Brix value:", this);
  Label1->setStyleSheet("font-weight: bold; color: darkgreen;");
  Edit1 = new QLineEdit(kBrixStartText, this);
  Edit1->setAlignment(Qt::AlignRight);
  Label1->setBuddy(Edit1);
  Label2 = new QLabel("Specific Gravity:", this);
  Label4 = new QLabel(kBrixFigureStartText, this);
  Label3 = new QLabel("Sugar Content (g/L):", this);
  Label5 = new QLabel(kBrixFigureStartText, this);
  for (QLabel* l : {Label4, Label5}) {
    l->setStyleSheet("font-weight: bold; font-size: 14pt;");
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  Label4->setAccessibleName("Specific gravity");
  Label5->setAccessibleName("Sugar content");
  // A Brix that cannot be read is refused here, beside the field, which keeps the keys.
  Label6 = new QLabel(this);
  Label6->setStyleSheet("color: #b00020;");
  Label6->setWordWrap(true);
  Label6->setAccessibleDescription("Brix refusal");
  Button1 = new QPushButton("Calculate", this);
  Button1->hide();
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Label4, 1, 1);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(Label5, 2, 1);
  grid->addWidget(Label6, 3, 0, 1, 2);
  connect(Edit1, &QLineEdit::textChanged, this, guarded_slot(mess_, this, &TDomke::Button1Click));
  connect(Button1, &QPushButton::clicked, this, guarded_slot(mess_, this, &TDomke::Button1Click));
  name_controls({{Label1, "Label1"},
                 {Label2, "Label2"},
                 {Label3, "Label3"},
                 {Label4, "Label4"},
                 {Label5, "Label5"},
                 {Label6, "Label6"},
                 {Edit1, "Edit1"},
                 {Button1, "Button1"}});
}

void TDomke::open(QWidget* centre_on) {
  {
    // Setting the start text must not convert twice.
    const QSignalBlocker quiet(Edit1);
    Edit1->setText(kBrixStartText);
  }
  Button1Click();
  if (centre_on) move(centre_on->frameGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
}

void TDomke::Button1Click() {
  const BrixReading reading = read_brix(Edit1->text(), regional_);
  if (reading.figures) {
    Label4->setText(reading.figures->gravity_text);
    Label5->setText(reading.figures->sugar_text);
  }
  Label6->setText(reading.refusal.value_or(QString()));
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
