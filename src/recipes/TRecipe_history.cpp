#include "recipes/TRecipe_history.h"

TRecipe_history::TRecipe_history() {
  setWindowTitle("Recipes history");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(800, 600);
}
