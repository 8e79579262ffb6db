#include "app/TValue_editor.h"

TValue_editor::TValue_editor() {
  setWindowTitle("");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(800, 600);
}
