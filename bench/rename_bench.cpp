// Times the ingredient rename and the recipe finder over a folder of 10,000 recipes of
// which 2,000 name the ingredient (in a slot, an infusion column or as the hot/cold
// infusion ingredient), with the statements each sends. Beside the rename: the same
// change made with one UPDATE per column, as 24 statements in one transaction.
#include <QStringList>
#include <cstdio>

#include "bench_measure.h"
#include "masterdata/ingredients.h"
#include "test_database.h"

namespace {

constexpr int kRecipes = 10000;
constexpr int kUsers = 2000;  // every fifth recipe names the ingredient

void add_folder(Connection& c) {
  RecipeRecord r = example_recipe({}, "Bottling", "syrup", {}, {}, {});
  r.folder = "standard";
  Transaction t(c);
  for (int i = 0; i < kRecipes; ++i) {
    r.name = QStringLiteral("SYRUP %1").arg(i, 5, 10, QChar('0'));
    r.ingredients.clear();
    for (int s = 0; s < 12; ++s)
      r.ingredients.push_back({QStringLiteral("INGREDIENT %1").arg((i + s) % 400), "5"});
    r.infusion2.clear();
    r.hot_inf_ingr.clear();
    if (i % 5 == 0) {
      // The users name it in one of 14 places, so every kind of column is rewritten.
      const int place = (i / 5) % 14;
      if (place < 12)
        r.ingredients[place].name = "SUGAR";
      else if (place == 12)
        r.infusion2 = "SUGAR";
      else
        r.hot_inf_ingr = "SUGAR";
    }
    insert_recipe(c, r);
  }
  c.execute(
      "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
      "VALUES ('SUGAR', 'SKU-1', '0', 'LOT', 'BBE', 'NOTE')");
  c.execute("INSERT INTO hot_infusion (name) VALUES ('SUGAR')");
  t.commit();
}

// The same rename with one statement per column.
void rename_per_column(Connection& c, const QString& from, const IngredientRecord& to) {
  const Params names = {{"OLD", from}, {"NEW", to.name}};
  Transaction t(c);
  c.execute("DELETE FROM ingredients WHERE name = :NAM", {{"NAM", from}});
  for (const QString& column : ingredient_name_columns())
    c.execute(QStringLiteral("UPDATE recipes SET %1 = :NEW WHERE %1 = :OLD").arg(column), names);
  c.execute("UPDATE hot_infusion SET name = :NEW WHERE name = :OLD", names);
  c.execute(
      "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
      "VALUES (:NAME, :SKU, :ALL, :I1, :I2, :I3)",
      to.to_params());
  t.commit();
}

}  // namespace

int main() {
  TestDatabase db;
  Connection& c = db.connection();
  add_folder(c);
  const IngredientRecord cane{"CANE SUGAR", "SKU-1", "0", "LOT", "BBE", "NOTE"};
  const IngredientRecord sugar{"SUGAR", "SKU-1", "0", "LOT", "BBE", "NOTE"};
  const auto users = [&](const char* name) { return find_recipes_using(c, name).size(); };
  std::printf("%d recipes, %zu of them name SUGAR\n", kRecipes, users("SUGAR"));

  constexpr int kRuns = 6;  // there and back three times
  measure(c, "rename, one statement over the 24 columns", kRuns, [&](int i) {
    if (i % 2 == 0)
      rename_ingredient(c, "SUGAR", cane);
    else
      rename_ingredient(c, "CANE SUGAR", sugar);
  });
  measure(c, "rename, one statement per column (24)", kRuns, [&](int i) {
    if (i % 2 == 0)
      rename_per_column(c, "SUGAR", cane);
    else
      rename_per_column(c, "CANE SUGAR", sugar);
  });
  measure(c, "find all recipes that use SUGAR", 20, [&] { find_recipes_using(c, "SUGAR"); });
  if (users("SUGAR") != static_cast<size_t>(kUsers) || users("CANE SUGAR") != 0) {
    std::fprintf(stderr, "the renames did not come back to SUGAR in %d recipes\n", kUsers);
    return 1;
  }
  return 0;
}
