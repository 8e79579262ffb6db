#pragma once

#include <QWidget>

class TPallet_cards : public QWidget {
  Q_OBJECT
 public:
  TPallet_cards();
};
