#include "store/recipe_kind.h"

#include "common/errors.h"

const std::vector<RecipeKind>& recipe_kinds() {
  static const std::vector<RecipeKind> kinds = {
      {"Syrup", "Bottling", "syrup", false},
      {"Infusion", "EInfusion", "infusion", true},
      {"Org Infusion", "EInfusion", "oinfusion", true},
      {"Fresh Infusion", "EInfusion", "finfusion", true},
      {"Fresh Org Infusion", "EInfusion", "foinfusion", true},
      {"Fruit infusion", "FInfusion", "fruit", true},
      {"Blend", "Blend", "blend", false},
      {"Org Blend", "Blend", "oblend", false},
      {"Extract", "Einfusion", "extract", false},
      {"Ingredient", "Finfusion", "ingredient", false},
  };
  return kinds;
}

std::optional<RecipeKind> recipe_kind_for_category(const QString& lot_category) {
  for (const RecipeKind& k : recipe_kinds())
    if (k.lot_category == lot_category) return k;
  return std::nullopt;
}

QString kind_caption(const QString& lot_category) {
  const std::optional<RecipeKind> kind = recipe_kind_for_category(lot_category);
  return kind ? kind->caption : lot_category;
}

QString lot_table_for(const QString& lot_category) {
  if (const std::optional<RecipeKind> kind = recipe_kind_for_category(lot_category))
    return QStringLiteral("batches_") + kind->lot_category;
  throw AppError(QStringLiteral("Table 'batches_%1' doesn't exist: the recipe's lot category is "
                                "not one of the known kinds.")
                     .arg(lot_category));
}
