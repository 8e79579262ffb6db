#include "calculator/lot_trace.h"

#include "common/errors.h"
#include "common/formats.h"
#include "store/recipe_kind.h"

namespace {

// The columns every trace reads: the entry, its lot from whichever of the ten lot tables
// holds its kind (each joined by its primary key, only for entries of its kind), and for
// syrup lots the production report's filled bottles. The LEFT JOIN on `replaces` keeps
// only entries no other entry replaces (one look-up in a unique key per entry). The
// table names come from the fixed list of kinds.
QString trace_statement(const QString& where, const QString& order_by) {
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
             "li.lot_controlled, li.kg, li.recorded_by, li.recorded_on, li.replaces, "
             "COALESCE(%1) AS product, COALESCE(%2) AS lot_date, COALESCE(%3) AS size, "
             "%4.planned_bottles, "
             "(SELECT MAX(r.real_bottles) FROM reports r WHERE li.lot_category = 'syrup' AND "
             "r.year = li.year AND r.syrup_lot = CAST(li.batch AS CHAR CHARACTER SET utf8mb4) "
             "COLLATE utf8mb4_unicode_ci) AS filled_bottles "
             "FROM lot_ingredients li "
             "LEFT JOIN lot_ingredients newer ON newer.replaces = li.id%5 "
             "WHERE %6 AND newer.id IS NULL ORDER BY %7")
      .arg(product.join(", "), date.join(", "), size.join(", "), syrup_alias, joins, where,
           order_by);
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

double stored_kg(const QString& kg) {
  return parse_decimal_field(QStringLiteral("A stored weight"), kg, Regional::c_locale());
}

TraceResult read_trace(Connection& connection, const QString& statement, const Params& params,
                       TraceDirection direction) {
  TraceResult result;
  result.direction = direction;
  const ResultSet rows = connection.select(statement, params);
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
    t.corrected = !rows.value(i, "replaces").isEmpty();
    t.recorded_by = rows.value(i, "recorded_by");
    t.recorded_on = rows.value(i, "recorded_on");
    const QString key = direction == TraceDirection::forward ? t.supplier_lot : t.ingredient;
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

const QString& forward_trace_statement(bool prefix) {
  // One supplier lot: its entries follow each other in the key by kind, year and lot.
  // (Naming the supplier lot in the ORDER BY would make the server sort them: the value
  // comes in the link's collation, so it does not take the column as constant.)
  static const QString exact =
      trace_statement(QStringLiteral("li.ingredient = :INGR AND li.supplier_lot = :SLOT"),
                      QStringLiteral("li.lot_category, li.year, li.batch, li.id"));
  static const QString beginning = trace_statement(
      QStringLiteral("li.ingredient = :INGR AND li.supplier_lot LIKE :SLOT ESCAPE '!'"),
      QStringLiteral("li.supplier_lot, li.lot_category, li.year, li.batch, li.id"));
  return prefix ? beginning : exact;
}

Params forward_trace_params(const ForwardTrace& trace) {
  const QString lot = trace.supplier_lot.trimmed();
  return {{QStringLiteral("INGR"), trace.ingredient.trimmed()},
          {QStringLiteral("SLOT"), trace.prefix ? like_prefix(lot) : lot}};
}

const QString& backward_trace_statement() {
  static const QString statement = trace_statement(
      QStringLiteral("li.lot_category = :CAT AND li.year = :YEAR AND li.batch = :LOT"),
      QStringLiteral("li.ingredient, li.supplier_lot, li.id"));
  return statement;
}

Params backward_trace_params(const ProductionLot& lot) {
  return {{QStringLiteral("CAT"), lot.lot_category},
          {QStringLiteral("YEAR"), lot.year},
          {QStringLiteral("LOT"), lot.batch}};
}

TraceResult trace_forward(Connection& connection, const ForwardTrace& trace) {
  if (std::optional<MessageRequest> refusal = forward_trace_refusal(trace))
    throw InputError(refusal->line2 + ": " + refusal->line3);
  return read_trace(connection, forward_trace_statement(trace.prefix), forward_trace_params(trace),
                    TraceDirection::forward);
}

TraceResult trace_backward(Connection& connection, const ProductionLot& lot) {
  lot_table_for(lot.lot_category);  // only the ten kinds
  return read_trace(connection, backward_trace_statement(), backward_trace_params(lot),
                    TraceDirection::backward);
}

TraceTable trace_table(const TraceResult& result, const Regional& regional) {
  TraceTable table;
  auto kg_text = [&](double kg) { return general_format(kg, regional); };
  const bool forward = result.direction == TraceDirection::forward;
  if (forward)
    table.headers = {"Kind",   "Year", "Lot",          "Recipe", "Saved on", "Bottles",
                     "Filled", "Size", "Supplier lot", "kg",     "Entry"};
  else
    table.headers = {"Ingredient", "Supplier lot", "kg", "Recorded by", "Recorded on", "Entry"};
  for (const TraceRow& r : result.rows) {
    const QString supplier_lot =
        r.lot_controlled ? r.supplier_lot : QStringLiteral("not lot-controlled");
    const QString kg = shown_kg(r.kg, regional);
    const QString mark = r.corrected ? kCorrectedMark : QString();
    if (forward)
      table.cells.push_back({r.kind, r.lot.year, r.lot.batch, r.recipe, r.saved_on,
                             r.planned_bottles, r.filled_bottles, r.size, supplier_lot, kg, mark});
    else
      table.cells.push_back({r.ingredient, supplier_lot, kg, r.recorded_by, r.recorded_on, mark});
  }
  for (const TraceTotal& t : result.totals)
    table.total_lines << (forward ? QStringLiteral("Total of supplier lot %1: %2 kg")
                                  : QStringLiteral("Total of %1: %2 kg"))
                             .arg(t.key.isEmpty() ? QStringLiteral("(not lot-controlled)") : t.key,
                                  kg_text(t.kg));
  return table;
}
