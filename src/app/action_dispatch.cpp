#include "app/action_dispatch.h"

#include "calculator/ingredient_lots.h"
#include "calculator/lot_numbers.h"
#include "documents/pallet_cards.h"
#include "recipes/recipe_save.h"

const std::vector<QString>& ActionDispatch::known_codes() {
  static const std::vector<QString> codes = {"RECIPE1",
                                             "RECIPED",
                                             "INGREDIENTD",
                                             "INGREDIENT1",
                                             "INGREDIENT2",
                                             kLotQuestionAction,
                                             "TANK1",
                                             "SIZE1",
                                             "INGR1",
                                             "WATE1",
                                             "CUST1",
                                             kLotWeightQuestion,
                                             kLotSecondUseQuestion,
                                             kLotDiscardQuestion,
                                             kPalletRangeQuestion,
                                             kRecipeApproveAction,
                                             "SLOT1",
                                             "SUPP1"};
  return codes;
}

void ActionDispatch::add(const QString& code, Operation operation, Operation then) {
  entries_.push_back({code, std::move(operation), std::move(then)});
}

bool ActionDispatch::knows(const QString& code) const {
  for (const Entry& e : entries_)
    if (e.code == code) return true;
  return false;
}

bool ActionDispatch::run(const QString& code) const {
  for (const Entry& e : entries_) {
    if (e.code != code) continue;
    if (e.operation) e.operation();
    if (e.then) e.then();
    return true;
  }
  return false;
}
