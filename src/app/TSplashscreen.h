#pragma once

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

class TSplashscreen : public QWidget {
  Q_OBJECT
 public:
  TSplashscreen();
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
  // The controls, named as on the window (their object names too).
  QLabel* greeting;
  QLabel* logo;
  QProgressBar* busy;
};
