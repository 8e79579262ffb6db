#include "app/TSplashscreen.h"
#include "widgets/control_names.h"

#include <QGuiApplication>
#include <QScreen>

TSplashscreen::TSplashscreen() {
  setWindowTitle("Loading...");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(400, 400);
  setStyleSheet(
      "TSplashscreen { background: qlineargradient(x1:0,y1:0,x2:1,y2:1, stop:0 #e8f5e9, stop:1 "
      "#2e8b57); }");
  auto* title = new QLabel(
      "<span style='font-size:28pt; font-weight:bold; color:#1b5e3b'>Mixwright</span>", this);
  title->setGeometry(40, 150, 320, 60);
  title->setAlignment(Qt::AlignCenter);
  logo = new QLabel(this);
  logo->setGeometry(10, 10, 96, 32);
  logo->setScaledContents(true);
  busy = new QProgressBar(this);
  busy->setRange(0, 0);
  busy->setGeometry(300, 370, 90, 16);
  greeting = new QLabel(this);
  greeting->setGeometry(12, 340, 380, 24);
  greeting->setStyleSheet("color: white; font-weight: bold;");
  greeting->hide();
  Timer1.setSingleShot(true);
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &TSplashscreen::startup_due);
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
  name_controls({{greeting, "greeting"}, {logo, "logo"}, {busy, "busy"}});
}

void TSplashscreen::set_greeting(const QString& text) {
  greeting->setText(text);
  greeting->show();
}

void TSplashscreen::set_logo(const QPixmap& pixmap) { logo->setPixmap(pixmap); }

void TSplashscreen::open() {
  show();
  Timer1.start();
}

void TSplashscreen::set_fetching(bool fetching) {
  busy->setStyleSheet(fetching ? "QProgressBar::chunk { background: #c8e6c9; }" : QString());
  busy->repaint();
}
