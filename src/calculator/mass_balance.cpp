#include "calculator/mass_balance.h"

#include "common/formats.h"
#include "common/weights.h"
#include "store/recipe_kind.h"

namespace {

QString percent_text(const QString& stored, const Regional& regional) {
  if (stored.isEmpty()) return QStringLiteral("not known");
  QString text = stored;
  if (!text.startsWith('-') && text != QLatin1String("0.00")) text.prepend('+');
  return text.replace('.', regional.decimal_separator) + " %";
}

}  // namespace

const QString& lot_receipts_statement() {
  static const QString statement = QStringLiteral(
      "SELECT r.id, r.supplier, r.received_on, r.kg, r.best_before, r.delivery_ref, r.gtin, "
      "r.received_by, r.recorded_on, r.replaces, s.contact, (SELECT SUM(t.kg) FROM "
      "ingredient_receipts t WHERE t.ingredient = :INGR AND t.supplier_lot = :SLOT AND NOT "
      "EXISTS (SELECT 1 FROM ingredient_receipts n WHERE n.replaces = t.id)) AS received_total "
      "FROM ingredient_receipts r "
      "LEFT JOIN suppliers s ON s.name = r.supplier "
      "WHERE r.ingredient = :INGR AND r.supplier_lot = :SLOT AND NOT EXISTS (SELECT 1 FROM "
      "ingredient_receipts n WHERE n.replaces = r.id) ORDER BY r.received_on, r.id");
  return statement;
}

const QString& lot_uses_statement() {
  // Along the key `forward` in its own order; the last row (ROLLUP) is the total.
  static const QString statement = QStringLiteral(
      "SELECT li.lot_category, li.year, li.batch, SUM(li.kg) AS kg FROM lot_ingredients li "
      "WHERE li.ingredient = :INGR AND li.supplier_lot = :SLOT AND NOT EXISTS (SELECT 1 FROM "
      "lot_ingredients n WHERE n.replaces = li.id) "
      "GROUP BY li.lot_category, li.year, li.batch WITH ROLLUP");
  return statement;
}

Params supplier_lot_params(const QString& ingredient, const QString& supplier_lot) {
  return {{QStringLiteral("INGR"), ingredient.trimmed()},
          {QStringLiteral("SLOT"), supplier_lot.trimmed()}};
}

SupplierLotBalance supplier_lot_balance(Connection& connection, const QString& ingredient,
                                        const QString& supplier_lot) {
  SupplierLotBalance b;
  b.ingredient = ingredient.trimmed();
  b.supplier_lot = supplier_lot.trimmed();
  const Params params = supplier_lot_params(ingredient, supplier_lot);
  const ResultSet receipts = connection.select(lot_receipts_statement(), params);
  for (int i = 0; i < receipts.size(); ++i) {
    ReceiptRecord r;
    r.id = receipts.value(i, "id");
    r.ingredient = b.ingredient;
    r.supplier_lot = b.supplier_lot;
    r.supplier = receipts.value(i, "supplier");
    r.received_on = receipts.value(i, "received_on");
    r.kg = receipts.value(i, "kg");
    r.best_before = receipts.value(i, "best_before");
    r.delivery_ref = receipts.value(i, "delivery_ref");
    r.gtin = receipts.value(i, "gtin");
    r.received_by = receipts.value(i, "received_by");
    r.recorded_on = receipts.value(i, "recorded_on");
    r.replaces = receipts.value(i, "replaces");
    r.contact = receipts.value(i, "contact");
    b.receipts.push_back(r);
  }
  b.received_kg = receipts.empty() ? QStringLiteral("0") : receipts.value(0, "received_total");
  b.used_kg = QStringLiteral("0");
  const ResultSet uses = connection.select(lot_uses_statement(), params);
  for (int i = 0; i < uses.size(); ++i) {
    if (uses.value(i, "lot_category").isEmpty()) {  // the ROLLUP's total
      if (uses.value(i, "year").isEmpty()) b.used_kg = uses.value(i, "kg");
      continue;
    }
    if (uses.value(i, "batch").isEmpty()) continue;  // a subtotal
    b.uses.push_back({{uses.value(i, "lot_category"), uses.value(i, "year"),
                       lot_text(parse_integer(uses.value(i, "batch")))},
                      uses.value(i, "kg")});
  }
  const qint64 left = weight_units(b.received_kg).value_or(0) - weight_units(b.used_kg).value_or(0);
  b.left_kg = weight_decimal(left);
  return b;
}

const QString& production_lot_balance_statement() {
  // Per ingredient: the latest entries' weights and the run's calculated weight (each entry
  // of an ingredient carries the same); ROLLUP gives the totals, the calculated one only
  // over ingredients whose weight is known.
  static const QString statement = QStringLiteral(
      "SELECT t.ingredient, SUM(t.recorded) AS recorded, SUM(t.calculated) AS calculated, "
      "SUM(IF(t.calculated IS NULL, NULL, t.recorded)) AS recorded_known, "
      "ROUND((SUM(IF(t.calculated IS NULL, NULL, t.recorded)) - SUM(t.calculated)) * 100 / "
      "NULLIF(SUM(t.calculated), 0), 2) AS difference FROM (SELECT li.ingredient, SUM(li.kg) AS "
      "recorded, MAX(li.calculated_kg) AS calculated FROM lot_ingredients li WHERE "
      "li.lot_category = :CAT AND li.year = :YEAR AND li.batch = :LOT AND NOT EXISTS (SELECT 1 "
      "FROM lot_ingredients n WHERE n.replaces = li.id) GROUP BY li.ingredient) t "
      "GROUP BY t.ingredient WITH ROLLUP");
  return statement;
}

ProductionLotBalance production_lot_balance(Connection& connection, const ProductionLot& lot) {
  ProductionLotBalance b;
  const ResultSet rows =
      connection.select(production_lot_balance_statement(),
                        {{"CAT", lot.lot_category}, {"YEAR", lot.year}, {"LOT", lot.batch}});
  b.recorded_total_kg = QStringLiteral("0");
  b.total.recorded_kg = QStringLiteral("0");
  for (int i = 0; i < rows.size(); ++i) {
    ProductionLotBalance::Line line{rows.value(i, "ingredient"), rows.value(i, "recorded"),
                                    rows.value(i, "calculated"), rows.value(i, "difference")};
    if (i == rows.size() - 1) {  // the ROLLUP's total
      b.recorded_total_kg = line.recorded_kg;
      line.ingredient.clear();
      line.recorded_kg = rows.value(i, "recorded_known");
      b.total = line;
      continue;
    }
    b.lines.push_back(line);
  }
  return b;
}

BalanceTable supplier_lot_balance_table(const SupplierLotBalance& b, const Regional& regional) {
  BalanceTable t;
  t.title =
      QStringLiteral("Mass balance of supplier lot %1 of %2").arg(b.supplier_lot, b.ingredient);
  t.headers = {"Movement", "Supplier", "Date", "Delivery", "Best before", "Production lot", "kg"};
  for (const ReceiptRecord& r : b.receipts)
    t.cells.push_back({QStringLiteral("received"), r.supplier, r.received_on, r.delivery_ref,
                       r.best_before, QString(), shown_kg(r.kg, regional)});
  for (const SupplierLotBalance::Use& u : b.uses)
    t.cells.push_back({QStringLiteral("used"), QString(), QString(), QString(), QString(),
                       QStringLiteral("%1 lot %2 of %3")
                           .arg(kind_caption(u.lot.lot_category), u.lot.batch, u.lot.year),
                       shown_kg(u.kg, regional)});
  t.lines << QStringLiteral("Received: %1 kg").arg(shown_kg(b.received_kg, regional))
          << QStringLiteral("Used: %1 kg").arg(shown_kg(b.used_kg, regional))
          << QStringLiteral("Left: %1 kg").arg(shown_kg(b.left_kg, regional));
  return t;
}

BalanceTable production_lot_balance_table(const ProductionLotBalance& b, const Regional& regional) {
  BalanceTable t;
  t.title = QStringLiteral("Mass balance of the production lot");
  t.headers = {"Ingredient", "kg recorded", "kg calculated", "Difference"};
  for (const ProductionLotBalance::Line& l : b.lines)
    t.cells.push_back({l.ingredient, shown_kg(l.recorded_kg, regional),
                       l.calculated_kg.isEmpty() ? QStringLiteral("not known")
                                                 : shown_kg(l.calculated_kg, regional),
                       percent_text(l.difference_percent, regional)});
  t.lines << QStringLiteral("Recorded in: %1 kg").arg(shown_kg(b.recorded_total_kg, regional));
  if (!b.total.calculated_kg.isEmpty())
    t.lines << QStringLiteral(
                   "Against the run's calculation: %1 kg recorded for %2 kg "
                   "calculated, %3")
                   .arg(shown_kg(b.total.recorded_kg, regional),
                        shown_kg(b.total.calculated_kg, regional),
                        percent_text(b.total.difference_percent, regional));
  return t;
}

namespace {
RecallReport::Section section_of(const BalanceTable& b) {
  return {b.title, TraceTable{b.headers, b.cells, b.lines}};
}
}  // namespace

std::vector<RecallReport::Section> trace_sections(const TraceResult& result,
                                                  const ProductionLotBalance* lot_balance,
                                                  const SupplierLotBalance* supplier_lot_balance,
                                                  const Regional& regional) {
  std::vector<RecallReport::Section> sections;
  if (result.direction == TraceDirection::backward)
    sections.push_back({QStringLiteral("Suppliers and receipts of these supplier lots"),
                        trace_receipts_table(result, regional)});
  if (lot_balance)
    sections.push_back(section_of(production_lot_balance_table(*lot_balance, regional)));
  if (supplier_lot_balance)
    sections.push_back(section_of(supplier_lot_balance_table(*supplier_lot_balance, regional)));
  return sections;
}
