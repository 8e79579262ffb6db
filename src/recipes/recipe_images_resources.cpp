#include "recipes/recipe_images_resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void init_recipe_images_resource() { Q_INIT_RESOURCE(recipe_images); }

void register_recipe_images() {
  static const bool registered = (init_recipe_images_resource(), true);
  (void)registered;
}
