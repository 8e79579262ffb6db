#include "calculator/pallet_trace.h"

#include <algorithm>

#include "calculator/dispatch.h"
#include "calculator/ingredient_lots.h"
#include "common/errors.h"
#include "common/formats.h"
#include "store/recipe_kind.h"

namespace {

const QString kPalletColumns = QStringLiteral(
    "SELECT p.sscc, p.lot_category, p.year, p.batch, p.product, p.net_kg, d.customer, "
    "d.dispatch_date, d.reference ");

// LIKE reads "%" and "_" as wildcards: a scanned lot holding them is matched as written.
QString like_prefix(const QString& text) {
  QString escaped;
  for (QChar c : text) {
    if (c == '!' || c == '%' || c == '_') escaped += '!';
    escaped += c;
  }
  return escaped + '%';
}

std::vector<PalletTraceRow> read_rows(Connection& connection, const QString& statement,
                                      const Params& params) {
  const ResultSet rows = connection.select(statement, params);
  std::vector<PalletTraceRow> out;
  out.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    PalletTraceRow r;
    r.sscc = rows.value(i, "sscc");
    r.lot = {rows.value(i, "lot_category"), rows.value(i, "year"),
             lot_text(parse_integer(rows.value(i, "batch")))};
    r.product = rows.value(i, "product");
    r.net_kg = rows.value(i, "net_kg");
    r.customer = rows.value(i, "customer");
    r.dispatch_date = rows.value(i, "dispatch_date");
    r.reference = rows.value(i, "reference");
    out.push_back(std::move(r));
  }
  // Sorted and made distinct here rather than by the server (a lot that used two of the
  // traced supplier lots gives its pallets twice), so that the statement reads its keys only
  // and needs no temporary table.
  std::sort(out.begin(), out.end(), [](const PalletTraceRow& a, const PalletTraceRow& b) {
    if (a.dispatched() != b.dispatched()) return a.dispatched();
    return std::tie(a.customer, a.dispatch_date, a.sscc) <
           std::tie(b.customer, b.dispatch_date, b.sscc);
  });
  out.erase(std::unique(
                out.begin(), out.end(),
                [](const PalletTraceRow& a, const PalletTraceRow& b) { return a.sscc == b.sscc; }),
            out.end());
  return out;
}

}  // namespace

const QString& pallets_forward_statement(bool prefix) {
  // The latest entries of the supplier lot from the `forward` key, each lot's pallets from
  // the pallets' `lot` key, each pallet's dispatch by its primary key.
  static const QString body = QStringLiteral(
      "FROM lot_ingredients li LEFT JOIN lot_ingredients newer ON newer.replaces = li.id "
      "JOIN pallets p ON p.lot_category = li.lot_category AND p.year = li.year AND "
      "p.batch = li.batch LEFT JOIN dispatches d ON d.id = p.dispatch_id "
      "WHERE li.ingredient = :INGR AND %1 AND newer.id IS NULL AND p.void = '0'");
  static const QString exact = kPalletColumns + body.arg(QStringLiteral("li.supplier_lot = :SLOT"));
  static const QString beginning =
      kPalletColumns + body.arg(QStringLiteral("li.supplier_lot LIKE :SLOT ESCAPE '!'"));
  return prefix ? beginning : exact;
}

const QString& pallets_of_lot_statement() {
  static const QString statement =
      kPalletColumns + QStringLiteral(
                           "FROM pallets p LEFT JOIN dispatches d ON d.id = p.dispatch_id WHERE "
                           "p.lot_category = :CAT AND p.year = :YEAR AND p.batch = :LOT AND "
                           "p.void = '0'");
  return statement;
}

std::vector<PalletTraceRow> pallets_of_supplier_lot(Connection& connection,
                                                    const ForwardTrace& trace) {
  if (std::optional<MessageRequest> refusal = forward_trace_refusal(trace))
    throw InputError(refusal->line2 + ": " + refusal->line3);
  const QString lot = trace.supplier_lot.trimmed();
  return read_rows(
      connection, pallets_forward_statement(trace.prefix),
      {{"INGR", trace.ingredient.trimmed()}, {"SLOT", trace.prefix ? like_prefix(lot) : lot}});
}

std::vector<PalletTraceRow> pallets_of_lot(Connection& connection, const ProductionLot& lot) {
  lot_table_for(lot.lot_category);  // only the ten kinds
  return read_rows(connection, pallets_of_lot_statement(),
                   {{"CAT", lot.lot_category}, {"YEAR", lot.year}, {"LOT", lot.batch}});
}

const QString& pallet_statement() {
  static const QString statement = QStringLiteral(
      "SELECT p.*, d.customer, d.dispatch_date, d.reference FROM pallets p LEFT JOIN "
      "dispatches d ON d.id = p.dispatch_id WHERE p.sscc = :SSCC");
  return statement;
}

SsccTraceOutcome trace_from_sscc(Connection& connection, const QString& scanned,
                                 const QDate& today) {
  const ScannedSscc read = read_scanned_sscc(scanned, today);
  if (read.refusal) return {std::nullopt, read.refusal};
  const ResultSet rows = connection.select(pallet_statement(), {{"SSCC", read.sscc}});
  if (rows.empty())
    return {std::nullopt,
            MessageRequest::plain(QStringLiteral("No pallet has this SSCC:"), read.sscc,
                                  QStringLiteral("Only pallets whose card was printed here can "
                                                 "be traced."))};
  const std::optional<PalletRecord> pallet = find_pallet(connection, read.sscc);
  SsccTrace trace;
  trace.pallet = *pallet;
  trace.customer = rows.value(0, "customer");
  trace.dispatch_date = rows.value(0, "dispatch_date");
  trace.reference = rows.value(0, "reference");
  trace.ingredients = trace_backward(connection, trace.pallet.lot);
  return {trace, std::nullopt};
}

std::vector<CustomerToContact> customers_to_contact(const std::vector<PalletTraceRow>& rows) {
  std::vector<CustomerToContact> out;
  for (const PalletTraceRow& r : rows) {
    if (!r.dispatched()) continue;
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const CustomerToContact& c) { return c.customer == r.customer; });
    if (it == out.end()) it = out.insert(out.end(), CustomerToContact{r.customer, {}, 0});
    it->ssccs << r.sscc;
    it->net_kg += r.net_kg.toLongLong();
  }
  return out;
}

std::vector<PalletTraceRow> pallets_still_here(const std::vector<PalletTraceRow>& rows) {
  std::vector<PalletTraceRow> out;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
               [](const PalletTraceRow& r) { return !r.dispatched(); });
  return out;
}

TraceTable pallet_table(const std::vector<PalletTraceRow>& rows) {
  TraceTable table;
  table.headers = {"SSCC", "Lot", "Product", "kg", "Customer", "Dispatched on", "Delivery"};
  for (const PalletTraceRow& r : rows)
    table.cells.push_back({r.sscc, lot_line(r.lot), r.product, r.net_kg,
                           r.dispatched() ? r.customer : QStringLiteral("not dispatched"),
                           r.dispatch_date, r.reference});
  for (const CustomerToContact& c : customers_to_contact(rows))
    table.total_lines << QStringLiteral("%1: %2 pallets, %3 kg")
                             .arg(c.customer)
                             .arg(c.ssccs.size())
                             .arg(c.net_kg);
  const auto here = pallets_still_here(rows);
  if (!here.empty())
    table.total_lines << QStringLiteral("Not yet dispatched: %1 pallets").arg(here.size());
  return table;
}
