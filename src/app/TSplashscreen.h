#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

class TSplashscreen : public QWidget {
  Q_OBJECT
 public:
  TSplashscreen();
  void set_greeting(const QString& text);
  void set_fetching(bool fetching);

  QLabel* greeting;
  QLabel* logo;
  QProgressBar* busy;
  QTimer Timer1;  // the one-shot start-up timer
};
