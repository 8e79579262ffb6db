#pragma once

#include <QString>
#include <optional>
#include <vector>

// The ten kinds a recipe can be. `type` selects the calculation, `lot_category`
// names the lot series (table "batches_" + code).
struct RecipeKind {
  QString caption;
  QString type;
  QString lot_category;
  bool infusion_panel;  // the editor's infusion-ingredient panel is shown
};

const std::vector<RecipeKind>& recipe_kinds();
std::optional<RecipeKind> recipe_kind_for_category(const QString& lot_category);
// The caption of a lot category ("Syrup"), or the code itself for one the program does not know.
QString kind_caption(const QString& lot_category);

// The lot table of a category, only for the ten known codes: the one piece of a
// statement that is not a constant comes from this fixed list, never from stored text.
// Throws AppError for any other code.
QString lot_table_for(const QString& lot_category);
