#pragma once

#include <QWidget>

class TDomke : public QWidget {
  Q_OBJECT
 public:
  TDomke();
};
