#include "store/column_sizes.h"

#include "common/errors.h"
#include "store/recipe_record.h"

namespace {
constexpr int kName = 191;  // the schema's VARCHAR(191): a full-length key in utf8mb4
constexpr int kText = 65535;

std::vector<ColumnSize> declared() {
  std::vector<ColumnSize> sizes;
  for (const char* table : {"recipes", "history"})
    for (const QString& column : RecipeRecord::column_names()) {
      const bool percentage = column.startsWith("ingr") && column.endsWith("_per");
      const int limit = percentage ? 32 : column == "info" ? 1000 : kName;
      sizes.push_back({table, column, limit, false});
    }
  for (const char* column : {"name", "mr_code", "allergen"})
    sizes.push_back({"ingredients", column, kName, false});
  for (const char* column : {"info1", "info2", "info3"})
    sizes.push_back({"ingredients", column, kText, true});
  for (const char* table : {"hot_infusion", "mixing_tanks", "bottle_sizes", "water_types"})
    sizes.push_back({table, "name", kName, false});
  sizes.push_back({"mixing_tanks", "capacity", kName, false});
  for (const char* column : {"name", "bottle", "box"})
    sizes.push_back({"syrups", column, kName, false});
  sizes.push_back({"suppliers", "name", kName, false});
  sizes.push_back({"suppliers", "contact", 255, false});
  sizes.push_back({"ingredient_receipts", "supplier_lot", kName, false});
  sizes.push_back({"ingredient_receipts", "delivery_ref", 64, false});
  sizes.push_back({"recall_exercises", "asked_by", kName, false});
  sizes.push_back({"recall_exercises", "question", 255, false});
  return sizes;
}
}  // namespace

const std::vector<ColumnSize>& column_sizes() {
  static const std::vector<ColumnSize> sizes = declared();
  return sizes;
}

const ColumnSize& column_size(const QString& table, const QString& column) {
  for (const ColumnSize& size : column_sizes())
    if (size.table == table && size.column == column) return size;
  throw AppError(QStringLiteral("The size of %1.%2 is not known.").arg(table, column));
}

std::optional<QString> too_long(const QString& table, const QString& column, const QString& caption,
                                const QString& value) {
  const ColumnSize& size = column_size(table, column);
  const qsizetype length = size.in_bytes ? value.toUtf8().size() : value.toUcs4().size();
  if (length <= size.limit) return std::nullopt;
  return QStringLiteral("\"%1\" is too long: it holds at most %2 %3, and this has %4.")
      .arg(caption)
      .arg(size.limit)
      .arg(size.in_bytes ? QStringLiteral("bytes") : QStringLiteral("characters"))
      .arg(length);
}
