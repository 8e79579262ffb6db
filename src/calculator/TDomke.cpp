#include "calculator/TDomke.h"

TDomke::TDomke() {
  setWindowTitle("Brix/Gravity/Sugar Calculator");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(800, 600);
}
