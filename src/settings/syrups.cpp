#include "settings/syrups.h"

#include <QRegularExpression>

#include "store/connection.h"

const QStringList& bottle_choices() {
  static const QStringList choices = {"000", "150", "200", "250", "275", "330", "500", "750"};
  return choices;
}

const QStringList& box_choices() {
  static const QStringList choices = {"0", "6", "12", "24"};
  return choices;
}

QString syrup_name(const SyrupParts& p) {
  return p.stock_code + " " + p.product + " " + p.box + "x" + p.bottle + "ml";
}

SyrupParts split_syrup(const SyrupRow& row) {
  static const QRegularExpression code(QStringLiteral("^[1-9][0-9]{3} "));
  static const QRegularExpression tail(QStringLiteral(" [0-9]*x[0-9]*ml$"));
  SyrupParts p;
  p.bottle = row.bottle;
  p.box = row.box;
  QString product = row.name;
  if (code.match(product).hasMatch()) {
    p.stock_code = product.left(4);
    product = product.mid(5);
  } else if (product.startsWith(' ')) {
    product = product.mid(1);  // composed without a stock code
  }
  if (const QRegularExpressionMatch m = tail.match(product); m.hasMatch())
    product.truncate(m.capturedStart());
  p.product = product;
  return p;
}

std::optional<MessageRequest> syrup_refusal(const SyrupParts& parts) {
  static const QRegularExpression code(QStringLiteral("^([1-9][0-9]{3})?$"));
  if (!code.match(parts.stock_code).hasMatch())
    return MessageRequest::plain(
        QStringLiteral("\"Syrup SKU:\" must be four digits not beginning with 0, or empty."),
        QStringLiteral("\"%1\"").arg(parts.stock_code), QStringLiteral("Nothing was stored."));
  if (parts.product.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("\"Product name:\" cannot be empty."),
                                 QStringLiteral("Please enter the product's name."),
                                 QStringLiteral("Nothing was stored."));
  return std::nullopt;
}

SyrupSave syrup_to_store(const std::optional<SyrupRow>& edited, SyrupParts entered) {
  entered.product = entered.product.trimmed();
  if (edited) {
    // As the panel shows the row: a size or box that is none of the choices shows as none.
    SyrupParts shown = split_syrup(*edited);
    shown.product = shown.product.trimmed();
    if (!bottle_choices().contains(shown.bottle)) shown.bottle.clear();
    if (!box_choices().contains(shown.box)) shown.box.clear();
    if (entered == shown) return {std::nullopt, false, *edited};
  }
  if (auto refused = syrup_refusal(entered))
    return {refused, syrup_refusal({{}, entered.product, {}, {}}).has_value(), {}};
  return {std::nullopt, false, {syrup_name(entered), entered.bottle, entered.box}};
}

std::vector<SyrupRow> load_syrups(Connection& db) {
  const ResultSet rows = db.select("SELECT * FROM syrups ORDER BY name");
  std::vector<SyrupRow> syrups;
  syrups.reserve(rows.size());
  const int name = rows.empty() ? 0 : rows.column("name");
  const int bottle = rows.empty() ? 0 : rows.column("bottle");
  const int box = rows.empty() ? 0 : rows.column("box");
  for (int i = 0; i < rows.size(); ++i)
    syrups.push_back({rows.value(i, name), rows.value(i, bottle), rows.value(i, box)});
  return syrups;
}

void add_syrup(Connection& db, const SyrupRow& row) {
  db.execute("INSERT INTO syrups (name, bottle, box) VALUES (:NAME, :BOTTLE, :BOX)",
             {{"NAME", row.name}, {"BOTTLE", row.bottle}, {"BOX", row.box}});
}

void update_syrup(Connection& db, const QString& old_name, const SyrupRow& row) {
  db.execute("UPDATE syrups SET name = :NAME, bottle = :BOTTLE, box = :BOX WHERE name = :ONAME",
             {{"NAME", row.name}, {"BOTTLE", row.bottle}, {"BOX", row.box}, {"ONAME", old_name}});
}

void delete_syrup(Connection& db, const QString& name) {
  db.execute("DELETE FROM syrups WHERE name = :NAM", {{"NAM", name}});
}
