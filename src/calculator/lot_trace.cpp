#include "calculator/lot_trace.h"

#include <algorithm>

#include "common/errors.h"
#include "common/formats.h"
#include "common/weights.h"
#include "store/ingredient_renames.h"
#include "store/recipe_kind.h"

namespace {

// The columns every trace reads: the entry, its lot from whichever of the ten lot tables
// holds its kind (each joined by its primary key, only for entries of its kind), and for
// syrup lots the production report's filled bottles. The LEFT JOIN on `replaces` keeps
// only entries no other entry replaces (one look-up in a unique key per entry). The
// table names come from the fixed list of kinds.
QString trace_statement(const QString& where, const QString& order_by, bool with_recorded_as = true,
                        const QString& source = QStringLiteral("lot_ingredients li")) {
  const std::vector<RecipeKind>& kinds = recipe_kinds();
  QString joins;
  QStringList product, date, size;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const QString alias = QStringLiteral("b%1").arg(i);
    const QString& code = kinds[i].lot_category;
    joins += QStringLiteral(
                 " LEFT JOIN %1 %2 ON li.lot_category = '%3' AND %2.year = li.year "
                 "AND %2.batch = li.batch")
                 .arg(lot_table_for(code), alias, code);
    product << alias + ".product";
    date << alias + ".date";
    size << alias + ".size";
  }
  const QString syrup_alias = QStringLiteral("b0");
  if (kinds.front().lot_category != QLatin1String("syrup"))
    throw std::logic_error("the syrup lot table must come first");
  return QStringLiteral(
             "SELECT li.id, li.lot_category, li.year, li.batch, li.ingredient, li.supplier_lot, "
             "li.lot_controlled, li.kg, li.recorded_by, li.recorded_on, li.replaces, q.status AS "
             "quality, %8"
             "COALESCE(%1) AS product, COALESCE(%2) AS lot_date, COALESCE(%3) AS size, "
             "%4.planned_bottles, "
             "(SELECT MAX(r.real_bottles) FROM reports r WHERE li.lot_category = 'syrup' AND "
             "r.year = li.year AND r.syrup_lot = CAST(li.batch AS CHAR CHARACTER SET utf8mb4) "
             "COLLATE utf8mb4_unicode_ci) AS filled_bottles "
             "FROM %9 "
             "LEFT JOIN lot_ingredients newer ON newer.replaces = li.id%5 "
             "LEFT JOIN lot_quality q ON q.lot_category = li.lot_category AND q.year = li.year AND "
             "q.batch = li.batch "
             "WHERE %6 AND newer.id IS NULL ORDER BY %7")
      .arg(product.join(", "), date.join(", "), size.join(", "), syrup_alias, joins, where,
           order_by,
           with_recorded_as ? QStringLiteral("li.recorded_as, ")
                            : QStringLiteral("'' AS recorded_as, "),
           source);
}

// LIKE reads "%" and "_" as wildcards: a scanned lot holding them is matched as written.
QString like_prefix(const QString& text) {
  QString escaped;
  for (QChar c : text) {
    if (c == '!' || c == '%' || c == '_') escaped += '!';
    escaped += c;
  }
  return escaped + '%';
}

// A lot's quality status as the trace shows it; a lot with no quality record has had no
// reading (its version is looked up at its first one), which holds it.
QString quality_caption(const QString& status) {
  if (status == QLatin1String("in limits")) return QStringLiteral("in limits");
  if (status == QLatin1String("released")) return QStringLiteral("released");
  if (status.isEmpty()) return QStringLiteral("on hold: no readings");
  return QStringLiteral("on hold");
}

double stored_kg(const QString& kg) {
  return parse_decimal_field(QStringLiteral("A stored weight"), kg, Regional::c_locale());
}

constexpr unsigned kUnknownColumn = 1054;

// `statement` and the same without `recorded_as`, for a database whose entries were made
// before renames kept their earlier names (until the set-up tool upgrades it).
TraceResult read_trace(Connection& connection, const std::pair<QString, QString>& statement,
                       const Params& params, TraceDirection direction,
                       const QString& traced_ingredient = {}) {
  TraceResult result;
  result.direction = direction;
  ResultSet rows;
  try {
    rows = connection.select(statement.first, params);
  } catch (const DatabaseError& error) {
    if (error.code() != kUnknownColumn) throw;
    rows = connection.select(statement.second, params);
  }
  for (int i = 0; i < rows.size(); ++i) {
    TraceRow t;
    t.entry_id = rows.value(i, "id");
    t.lot.lot_category = rows.value(i, "lot_category");
    t.lot.year = rows.value(i, "year");
    t.lot.batch = lot_text(parse_integer(rows.value(i, "batch")));
    t.kind = kind_caption(t.lot.lot_category);
    t.recipe = rows.value(i, "product");
    t.saved_on = rows.value(i, "lot_date");
    t.size = rows.value(i, "size");
    t.planned_bottles = rows.value(i, "planned_bottles");
    t.filled_bottles = rows.value(i, "filled_bottles");
    t.ingredient = rows.value(i, "ingredient");
    t.supplier_lot = rows.value(i, "supplier_lot");
    t.lot_controlled = rows.value(i, "lot_controlled") != QLatin1String("0");
    t.kg = rows.value(i, "kg");
    if (const std::optional<qint64> units = weight_units(t.kg)) t.kg = weight_decimal(*units);
    t.corrected = !rows.value(i, "replaces").isEmpty();
    t.recorded_by = rows.value(i, "recorded_by");
    t.recorded_on = rows.value(i, "recorded_on");
    t.quality = quality_caption(rows.value(i, "quality"));
    // The name it was recorded under: kept by a rename, else still its own (also when a
    // workstation recorded it under the old name after the rename).
    QString recorded_as = rows.value(i, "recorded_as");
    if (recorded_as.isEmpty()) recorded_as = t.ingredient;
    const QString current = traced_ingredient.isEmpty() ? t.ingredient : traced_ingredient;
    if (recorded_as != current) t.recorded_as = recorded_as;
    const QString key = direction == TraceDirection::forward ? t.supplier_lot
                        : direction == TraceDirection::backward
                            ? t.ingredient
                            : t.ingredient + QStringLiteral(", supplier lot ") + t.supplier_lot;
    if (result.totals.empty() || result.totals.back().key != key) result.totals.push_back({key, 0});
    result.totals.back().kg += stored_kg(t.kg);
    result.rows.push_back(std::move(t));
  }
  return result;
}

}  // namespace

std::optional<MessageRequest> forward_trace_refusal(const ForwardTrace& trace) {
  if (trace.ingredient.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Ingredient"),
                                 QStringLiteral("Please choose the ingredient to trace."));
  if (trace.supplier_lot.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Supplier lot"),
                                 QStringLiteral("Please scan or type the supplier lot to trace."));
  return std::nullopt;
}

namespace {
// `names` placeholders for the ingredient: ":INGR" alone, or with ":EARLIER0", ... for the
// names it had before (only those fixed names are joined into the statement).
std::pair<QString, QString> forward_statements(bool prefix, int earlier_names) {
  QString ingredient = QStringLiteral("li.ingredient = :INGR");
  if (earlier_names > 0) {
    QStringList names{QStringLiteral(":INGR")};
    for (int i = 0; i < earlier_names; ++i) names << QStringLiteral(":EARLIER%1").arg(i);
    ingredient = QStringLiteral("li.ingredient IN (%1)").arg(names.join(QStringLiteral(", ")));
  }
  const QString where =
      ingredient + (prefix ? QStringLiteral(" AND li.supplier_lot LIKE :SLOT ESCAPE '!'")
                           : QStringLiteral(" AND li.supplier_lot = :SLOT"));
  // One supplier lot: its entries follow each other in the key by kind, year and lot.
  // (Naming the supplier lot in the ORDER BY would make the server sort them: the value
  // comes in the link's collation, so it does not take the column as constant.)
  const QString order =
      prefix ? QStringLiteral("li.supplier_lot, li.lot_category, li.year, li.batch, li.id")
             : QStringLiteral("li.lot_category, li.year, li.batch, li.id");
  return {trace_statement(where, order), trace_statement(where, order, false)};
}

const std::pair<QString, QString>& backward_statements() {
  static const auto statements = [] {
    const QString where =
        QStringLiteral("li.lot_category = :CAT AND li.year = :YEAR AND li.batch = :LOT");
    const QString order = QStringLiteral("li.ingredient, li.supplier_lot, li.id");
    return std::pair{trace_statement(where, order), trace_statement(where, order, false)};
  }();
  return statements;
}
}  // namespace

const QString& forward_trace_statement(bool prefix) {
  static const QString exact = forward_statements(false, 0).first;
  static const QString beginning = forward_statements(true, 0).first;
  return prefix ? beginning : exact;
}

Params forward_trace_params(const ForwardTrace& trace) {
  const QString lot = trace.supplier_lot.trimmed();
  return {{QStringLiteral("INGR"), trace.ingredient.trimmed()},
          {QStringLiteral("SLOT"), trace.prefix ? like_prefix(lot) : lot}};
}

const QString& backward_trace_statement() { return backward_statements().first; }

Params backward_trace_params(const ProductionLot& lot) {
  return {{QStringLiteral("CAT"), lot.lot_category},
          {QStringLiteral("YEAR"), lot.year},
          {QStringLiteral("LOT"), lot.batch}};
}

TraceResult trace_forward(Connection& connection, const ForwardTrace& trace) {
  if (std::optional<MessageRequest> refusal = forward_trace_refusal(trace))
    throw InputError(refusal->line2 + ": " + refusal->line3);
  const QString ingredient = trace.ingredient.trimmed();
  const QStringList earlier = earlier_ingredient_names(connection, ingredient);
  Params params = forward_trace_params(trace);
  for (int i = 0; i < earlier.size(); ++i)
    params.push_back({QStringLiteral("EARLIER%1").arg(i), earlier[i]});
  return read_trace(connection, forward_statements(trace.prefix, static_cast<int>(earlier.size())),
                    params, TraceDirection::forward, ingredient);
}

const QString& backward_receipts_statement() {
  // The lot's latest entries along `backward`, each supplier lot's latest receipts along
  // `lot`, and the supplier's contact by its name.
  static const QString statement = QStringLiteral(
      "SELECT li.ingredient, li.supplier_lot, r.supplier, s.contact, r.received_on, "
      "r.delivery_ref, r.best_before, r.kg FROM lot_ingredients li "
      "JOIN ingredient_receipts r ON r.ingredient = li.ingredient AND "
      "r.supplier_lot = li.supplier_lot "
      "LEFT JOIN suppliers s ON s.name = r.supplier "
      "WHERE li.lot_category = :CAT AND li.year = :YEAR AND li.batch = :LOT AND "
      "li.lot_controlled = '1' AND NOT EXISTS (SELECT 1 FROM lot_ingredients n WHERE "
      "n.replaces = li.id) AND NOT EXISTS (SELECT 1 FROM ingredient_receipts rn WHERE "
      "rn.replaces = r.id) ORDER BY li.ingredient, li.supplier_lot, r.received_on, r.id");
  return statement;
}

TraceResult trace_backward(Connection& connection, const ProductionLot& lot) {
  lot_table_for(lot.lot_category);  // only the ten kinds
  TraceResult result = read_trace(connection, backward_statements(), backward_trace_params(lot),
                                  TraceDirection::backward);
  if (result.rows.empty()) return result;
  connection.select_each(
      backward_receipts_statement(), backward_trace_params(lot), [&](const RowView& row) {
        result.receipts.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                                   row.text(5), row.text(6), row.text(7)});
      });
  return result;
}

namespace {
const std::pair<QString, QString>& supplier_statements() {
  // The supplier's latest receipts in the range along `supplier`, each of its lots once,
  // then their entries along `forward`.
  static const auto statements = [] {
    const QString order =
        QStringLiteral("li.ingredient, li.supplier_lot, li.lot_category, li.year, li.batch, li.id");
    const QString source = QStringLiteral(
        "(SELECT DISTINCT r.ingredient, r.supplier_lot FROM ingredient_receipts r WHERE "
        "r.supplier = :SUP AND r.received_on BETWEEN :FROM AND :TO AND NOT EXISTS (SELECT 1 "
        "FROM ingredient_receipts rn WHERE rn.replaces = r.id)) delivered "
        "JOIN lot_ingredients li ON li.ingredient = delivered.ingredient AND "
        "li.supplier_lot = delivered.supplier_lot");
    return std::pair{trace_statement(QStringLiteral("1 = 1"), order, true, source),
                     trace_statement(QStringLiteral("1 = 1"), order, false, source)};
  }();
  return statements;
}
}  // namespace

const QString& supplier_trace_statement() { return supplier_statements().first; }

Params supplier_trace_params(const SupplierTrace& trace) {
  return {{QStringLiteral("SUP"), trace.supplier.trimmed()},
          {QStringLiteral("FROM"), trace.from.toString(Qt::ISODate)},
          {QStringLiteral("TO"), trace.to.toString(Qt::ISODate)}};
}

std::optional<MessageRequest> supplier_trace_refusal(const SupplierTrace& trace) {
  if (trace.supplier.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Supplier"),
                                 QStringLiteral("Please choose the supplier to trace."));
  if (!trace.from.isValid() || !trace.to.isValid() || trace.to < trace.from)
    return MessageRequest::plain(
        QStringLiteral("The days to trace are not a range:"),
        QStringLiteral("%1 to %2")
            .arg(trace.from.toString(Qt::ISODate), trace.to.toString(Qt::ISODate)),
        QStringLiteral("Please give the first and the last day of deliveries to trace."));
  return std::nullopt;
}

TraceResult trace_from_supplier(Connection& connection, const SupplierTrace& trace) {
  if (std::optional<MessageRequest> refusal = supplier_trace_refusal(trace))
    throw InputError(refusal->line2 + ": " + refusal->line3);
  return read_trace(connection, supplier_statements(), supplier_trace_params(trace),
                    TraceDirection::from_supplier);
}

TraceTable trace_receipts_table(const TraceResult& result, const Regional& regional) {
  TraceTable table;
  table.headers = {"Ingredient", "Supplier lot", "Supplier",    "Contact",
                   "Received",   "Delivery",     "Best before", "kg received"};
  QStringList unreceived;
  for (const TraceRow& r : result.rows) {
    if (!r.lot_controlled) continue;
    const bool found =
        std::any_of(result.receipts.begin(), result.receipts.end(), [&](const TraceReceipt& t) {
          return t.ingredient == r.ingredient && t.supplier_lot == r.supplier_lot;
        });
    if (!found) unreceived << r.ingredient + " " + r.supplier_lot;
  }
  for (const TraceReceipt& t : result.receipts)
    table.cells.push_back({t.ingredient, t.supplier_lot, t.supplier, t.contact, t.received_on,
                           t.delivery_ref, t.best_before, shown_kg(t.kg, regional)});
  unreceived.removeDuplicates();
  if (!unreceived.isEmpty())
    table.total_lines << QStringLiteral("No receipt recorded for: %1").arg(unreceived.join(", "));
  return table;
}

TraceTable trace_table(const TraceResult& result, const Regional& regional) {
  TraceTable table;
  auto kg_text = [&](double kg) { return general_format(kg, regional); };
  const bool forward = result.direction != TraceDirection::backward;
  const bool from_supplier = result.direction == TraceDirection::from_supplier;
  if (from_supplier)
    table.headers = {"Ingredient", "Supplier lot", "Kind", "Year", "Lot",     "Recipe", "Saved on",
                     "Bottles",    "Filled",       "Size", "kg",   "Quality", "Entry"};
  else if (forward)
    table.headers = {"Kind",   "Year", "Lot",          "Recipe", "Saved on", "Bottles",
                     "Filled", "Size", "Supplier lot", "kg",     "Quality",  "Entry"};
  else
    table.headers = {"Ingredient", "Supplier lot", "kg", "Recorded by", "Recorded on", "Entry"};
  for (const TraceRow& r : result.rows) {
    const QString supplier_lot =
        r.lot_controlled ? r.supplier_lot : QStringLiteral("not lot-controlled");
    const QString kg = shown_kg(r.kg, regional);
    QStringList marks;
    if (r.corrected) marks << kCorrectedMark;
    if (!r.recorded_as.isEmpty()) marks << kRecordedAsMark.arg(r.recorded_as);
    const QString mark = marks.join(QStringLiteral("; "));
    if (from_supplier)
      table.cells.push_back({r.ingredient, supplier_lot, r.kind, r.lot.year, r.lot.batch, r.recipe,
                             shown_date(r.saved_on, regional), r.planned_bottles, r.filled_bottles,
                             r.size, kg, r.quality, mark});
    else if (forward)
      table.cells.push_back({r.kind, r.lot.year, r.lot.batch, r.recipe,
                             shown_date(r.saved_on, regional), r.planned_bottles, r.filled_bottles,
                             r.size, supplier_lot, kg, r.quality, mark});
    else
      table.cells.push_back({r.ingredient, supplier_lot, kg, r.recorded_by,
                             shown_date(r.recorded_on, regional), mark});
  }
  for (const TraceTotal& t : result.totals)
    table.total_lines << (forward && !from_supplier
                              ? QStringLiteral("Total of supplier lot %1: %2 kg")
                              : QStringLiteral("Total of %1: %2 kg"))
                             .arg(t.key.isEmpty() ? QStringLiteral("(not lot-controlled)") : t.key,
                                  kg_text(t.kg));
  if (!forward && !result.rows.empty())
    table.total_lines << QStringLiteral("Quality of the lot: %1").arg(result.rows.front().quality);
  return table;
}
