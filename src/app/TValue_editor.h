#pragma once

#include <QWidget>

class TValue_editor : public QWidget {
  Q_OBJECT
 public:
  TValue_editor();
};
