#pragma once

// Registers the recipe list's images (":/recipes/images/...") with Qt's resource system.
// The images live in the static windows library, whose resource object the linker would
// otherwise drop; call this once before showing a cell (the Recipes window's constructor).
void register_recipe_images();
