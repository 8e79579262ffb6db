#include "documents/TPallet_cards.h"

TPallet_cards::TPallet_cards() {
  setWindowTitle("Pallet cards");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(800, 600);
}
