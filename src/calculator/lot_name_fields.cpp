#include "calculator/lot_name_fields.h"

#include <QComboBox>
#include <QLineEdit>

#include "store/recipe_kind.h"

LotNameFields::LotNameFields(QComboBox& kind, QLineEdit& year, QLineEdit& lot_number)
    : kind_(kind), year_(year), lot_number_(lot_number) {
  for (const RecipeKind& k : recipe_kinds()) kind_.addItem(k.caption, k.lot_category);
}

LotName LotNameFields::typed() const {
  return {kind_.currentData().toString(), year_.text(), lot_number_.text()};
}

void LotNameFields::show(const ProductionLot& lot) {
  kind_.setCurrentIndex(kind_.findData(lot.lot_category));
  year_.setText(lot.year);
  lot_number_.setText(lot.batch);
}

void LotNameFields::start_over(const QString& year) {
  year_.setText(year);
  lot_number_.clear();
}

std::optional<ProductionLot> LotNameFields::read(MessagePresenter& mess, const QString& done,
                                                 const QString& button) const {
  // A batch sheet's lot bar code scanned into the lot number names the whole lot.
  if (const std::optional<ProductionLot> scanned = parse_lot_code(lot_number_.text())) {
    kind_.setCurrentIndex(kind_.findData(scanned->lot_category));
    year_.setText(scanned->year);
    lot_number_.setText(scanned->batch);
    return scanned;
  }
  LotNameReading reading = read_lot_name(typed(), done, button);
  if (reading.refusal) mess.show_message(*reading.refusal);
  return reading.lot;
}
