#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class TSplashscreen;
}

class TSplashscreen : public QWidget {
  Q_OBJECT
 public:
  TSplashscreen();
  ~TSplashscreen() override;
  void set_greeting(const QString& text);
  void set_fetching(bool fetching);
  void set_logo(const QPixmap& pixmap);
  // Shows the screen and arms the one-shot start-up timer (startup_due when it fires).
  void open();

 signals:
  void startup_due();

 public:
  QTimer Timer1;  // the one-shot start-up timer
 private:
  std::unique_ptr<Ui::TSplashscreen> ui_;
};
