#include "store/production_lot.h"

#include <QStringList>

#include "common/errors.h"
#include "common/formats.h"
#include "store/recipe_kind.h"

ProductionLot production_lot(const QString& lot_category, const QString& year,
                             const QString& lot_number) {
  if (!recipe_kind_for_category(lot_category))
    throw InputError(
        QStringLiteral("Kind: '%1' is not one of the kinds of recipe").arg(lot_category));
  const QString y = year.trimmed();
  bool digits = y.size() == 4;
  for (QChar c : y) digits = digits && c.unicode() < 128 && c.isDigit();
  if (!digits) throw InputError(QStringLiteral("Year: '%1' is not a four-digit year").arg(year));
  const long long lot = parse_integer_field(QStringLiteral("Lot number"), lot_number.trimmed());
  if (lot < 1)
    throw InputError(QStringLiteral("Lot number: '%1' is not a lot number; lot numbers start at 1")
                         .arg(lot_number));
  return {lot_category, y, lot_text(lot)};
}

QString lot_code(const ProductionLot& lot) {
  return QStringLiteral("%1-%2-%3").arg(lot.lot_category.toUpper(), lot.year, lot.batch);
}

std::optional<ProductionLot> parse_lot_code(const QString& scanned) {
  const QStringList parts = scanned.trimmed().split('-');
  if (parts.size() != 3) return std::nullopt;
  try {
    return production_lot(parts[0].toLower(), parts[1], parts[2]);
  } catch (const InputError&) {
    return std::nullopt;
  }
}
