#include "documents/TPrint_preview.h"

TPrint_preview::TPrint_preview() {
  setWindowTitle("Print preview");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(800, 600);
}
