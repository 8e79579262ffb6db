#pragma once

#include <QWidget>

class TRecipe_history : public QWidget {
  Q_OBJECT
 public:
  TRecipe_history();
};
