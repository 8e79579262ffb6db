#pragma once

#include <QWidget>

class TPrint_preview : public QWidget {
  Q_OBJECT
 public:
  TPrint_preview();
};
