#include "app/TSplashscreen.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui_TSplashscreen.h"
#include "widgets/form.h"

TSplashscreen::TSplashscreen() : ui_(set_up_form<Ui::TSplashscreen>(this)) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  Timer1.setSingleShot(true);
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &TSplashscreen::startup_due);
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

TSplashscreen::~TSplashscreen() = default;

void TSplashscreen::set_greeting(const QString& text) {
  ui_->greeting->setText(text);
  ui_->greeting->show();
}

void TSplashscreen::set_logo(const QPixmap& pixmap) { ui_->logo->setPixmap(pixmap); }

void TSplashscreen::open() {
  show();
  Timer1.start();
}

void TSplashscreen::set_fetching(bool fetching) {
  ui_->busy->setStyleSheet(fetching ? "QProgressBar::chunk { background: #c8e6c9; }" : QString());
  ui_->busy->repaint();
}
