#include "calculator/ingredient_receipts.h"

#include <QRegularExpression>
#include <algorithm>

#include "common/errors.h"
#include "common/gs1.h"
#include "common/weights.h"
#include "store/column_sizes.h"

namespace {

const QString kThanks = QStringLiteral("Nothing was stored.");

const QString kInsertReceipt = QStringLiteral(
    "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
    "best_before, delivery_ref, gtin, received_by, recorded_on, replaces) VALUES (:INGR, :SUP, "
    ":SLOT, :ON, :KG, NULLIF(:BB, ''), :REF, :GTIN, :BY, :AT, NULLIF(:REPL, ''))");

struct Refused {
  MessageRequest message;
};

MessageRequest refused_line(const QString& what, const QString& detail) {
  return MessageRequest::plain(what, detail, kThanks);
}

// A label's value that a person reads: "12.50" with AI 3102 is 12,50 on a comma workstation.
QString label_weight(const gs1::Element& element, const Regional& regional) {
  QString text = gs1::measure_text(element).value_or(QString());
  return text.replace('.', regional.decimal_separator);
}

// A scan that is meant as a label though it carries no symbology identifier or separator:
// a GTIN with its check digit first, then the rest reads as identifiers.
bool starts_with_gtin(const QString& scanned) {
  return scanned.size() > 16 && scanned.startsWith(QLatin1String("01")) &&
         gs1::is_valid_gtin(scanned.mid(2, 14));
}

// Another workstation corrected it first: one correction per receipt keeps the chain whole.
MessageRequest corrected_already(const QString& supplier_lot) {
  return MessageRequest::plain(
      QStringLiteral("The receipt to correct has been corrected already, or is gone:"),
      supplier_lot.trimmed(),
      QStringLiteral("Nothing was stored. Choose the ingredient again to see its latest "
                     "receipts."));
}

}  // namespace

ScanReading read_receipt_scan(const QString& scanned, const QDate& today,
                              const Regional& regional) {
  const QString text = scanned.trimmed();
  ScanReading reading;
  if (text.isEmpty()) {
    reading.refusal = refused_line(QStringLiteral("Nothing was scanned."),
                                   QStringLiteral("Scan the sack's label or type its lot."));
    return reading;
  }
  if (!gs1::looks_like_gs1(scanned) && !starts_with_gtin(text)) {
    reading.line = ReceiptLine{text, {}, {}, {}, {}};
    return reading;
  }
  const gs1::ParseResult label = gs1::parse(scanned, today);
  if (!label.ok()) {
    reading.refusal =
        MessageRequest::plain(QStringLiteral("This label cannot be read:"), label.error->message,
                              QStringLiteral("Nothing was added; scan it again "
                                             "or type the supplier lot."));
    return reading;
  }
  const std::optional<QString> lot = label.parsed.value(QStringLiteral("10"));
  if (!lot || lot->trimmed().isEmpty()) {
    reading.refusal = MessageRequest::plain(
        QStringLiteral("This label has no batch or lot number (10):"),
        gs1::human_readable(label.parsed.elements),
        QStringLiteral("Nothing was added; type the supplier lot from the sack."));
    return reading;
  }
  ReceiptLine line;
  line.supplier_lot = lot->trimmed();
  const std::optional<QString> use_by = label.parsed.value(QStringLiteral("17"));
  const std::optional<QString> best_before = label.parsed.value(QStringLiteral("15"));
  if (const std::optional<QString> date = use_by ? use_by : best_before)
    if (const std::optional<QDate> d = gs1::read_date(*date, today))
      line.best_before = d->toString(Qt::ISODate);
  if (const gs1::Element* weight = label.parsed.first_with_prefix(QStringLiteral("310")))
    line.kg = label_weight(*weight, regional);
  line.gtin = label.parsed.value(QStringLiteral("01")).value_or(QString());
  if (!line.kg.isEmpty())
    if (std::optional<MessageRequest> refusal = receipt_line_refusal(line, regional)) {
      reading.refusal = refusal;
      return reading;
    }
  reading.complete = !line.kg.isEmpty();
  reading.line = line;
  return reading;
}

LotScan read_lot_scan(const QString& scanned, const QDate& today) {
  const QString text = scanned.trimmed();
  if (!gs1::looks_like_gs1(scanned) && !starts_with_gtin(text)) return {text, std::nullopt};
  const gs1::ParseResult label = gs1::parse(scanned, today);
  if (!label.ok())
    return {
        {},
        MessageRequest::plain(QStringLiteral("This label cannot be read:"), label.error->message,
                              QStringLiteral("Scan it again or type the supplier lot."))};
  const std::optional<QString> lot = label.parsed.value(QStringLiteral("10"));
  if (!lot || lot->trimmed().isEmpty())
    return {{},
            MessageRequest::plain(QStringLiteral("This label has no batch or lot number (10):"),
                                  gs1::human_readable(label.parsed.elements),
                                  QStringLiteral("Type the supplier lot from the sack."))};
  return {lot->trimmed(), std::nullopt};
}

std::optional<QDate> parse_best_before(const QString& text, const Regional& regional) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
  const QString sep = QRegularExpression::escape(QString(regional.date_separator));
  const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})%1(\\d{1,2})%1(\\d{4})$").arg(sep));
  QDate date;
  bool read = false;
  if (const auto m = iso.match(t); m.hasMatch()) {
    date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    read = true;
  } else if (const auto m2 = dmy.match(t); m2.hasMatch()) {
    date = QDate(m2.captured(3).toInt(), m2.captured(2).toInt(), m2.captured(1).toInt());
    read = true;
  }
  if (!read)
    throw InputError(
        QStringLiteral("Best before: '%1' is not a date (day%2month%2year, or year-month-day)")
            .arg(text, QString(regional.date_separator)));
  if (!date.isValid())
    throw InputError(QStringLiteral("Best before: '%1' is a date that does not exist").arg(text));
  return date;
}

std::optional<MessageRequest> receipt_line_refusal(const ReceiptLine& line,
                                                   const Regional& regional) {
  const QString lot = line.supplier_lot.trimmed();
  if (lot.isEmpty())
    return refused_line(QStringLiteral("A line has no supplier lot."),
                        QStringLiteral("Scan the label or type the lot printed on the sack."));
  if (std::optional<QString> r =
          too_long("ingredient_receipts", "supplier_lot", QStringLiteral("Supplier lot"), lot))
    return refused_line(*r, lot);
  try {
    parse_best_before(line.best_before, regional);
    parse_weight_field(QStringLiteral("kg received of lot %1").arg(lot), line.kg, regional,
                       kMaxReceiptKg, false);
  } catch (const InputError& e) {
    return refused_line(QStringLiteral("This line cannot be taken:"), e.message());
  }
  return std::nullopt;
}

std::optional<MessageRequest> receiving_refusal(const Receiving& receiving) {
  if (receiving.ingredient.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Ingredient"),
                                 QStringLiteral("Please choose the ingredient received."));
  if (receiving.supplier.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Supplier"),
                                 QStringLiteral("Please choose the supplier who delivered it."));
  if (!receiving.received_on.isValid())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Received on"),
                                 QStringLiteral("Please give the day it arrived."));
  if (std::optional<QString> r =
          too_long("ingredient_receipts", "delivery_ref", QStringLiteral("Delivery reference"),
                   receiving.delivery_ref.trimmed()))
    return refused_line(*r, receiving.delivery_ref);
  if (receiving.lines.empty())
    return MessageRequest::plain(QStringLiteral("There is nothing to receive."),
                                 receiving.ingredient,
                                 QStringLiteral("Scan a label (or type a lot) for each sack or "
                                                "pallet first."));
  for (const ReceiptLine& line : receiving.lines)
    if (std::optional<MessageRequest> r = receipt_line_refusal(line, receiving.regional)) return r;
  return std::nullopt;
}

ReceivingOutcome record_receipts(Connection& connection, const Receiving& receiving) {
  if (std::optional<MessageRequest> refusal = receiving_refusal(receiving))
    return {false, 0, *refusal};
  const QString ingredient = receiving.ingredient.trimmed();
  const QString supplier = receiving.supplier.trimmed();
  try {
    in_transaction(connection, [&](Connection& c) {
      if (c.select(QStringLiteral("SELECT name FROM ingredients WHERE name = :N"),
                   {{"N", ingredient}})
              .empty())
        throw Refused{MessageRequest::plain(QStringLiteral("This ingredient is not listed:"),
                                            ingredient, kThanks)};
      if (c.select(QStringLiteral("SELECT name FROM suppliers WHERE name = :N"), {{"N", supplier}})
              .empty())
        throw Refused{MessageRequest::plain(QStringLiteral("This supplier is not listed:"),
                                            supplier,
                                            QStringLiteral("Nothing was stored. Add it to "
                                                           "the suppliers first."))};
      for (const ReceiptLine& line : receiving.lines) {
        if (!line.replaces.isEmpty()) {
          const ResultSet old = c.select(
              QStringLiteral("SELECT r.ingredient = :INGR AS same, EXISTS (SELECT 1 FROM "
                             "ingredient_receipts n WHERE n.replaces = r.id) AS corrected, "
                             "r.ingredient FROM ingredient_receipts r WHERE r.id = :ID"),
              {{"ID", line.replaces}, {"INGR", ingredient}});
          if (old.empty() || old.value(0, 1) != QLatin1String("0"))
            throw Refused{corrected_already(line.supplier_lot)};
          if (old.value(0, 0) != QLatin1String("1"))
            throw Refused{MessageRequest::plain(
                QStringLiteral("The receipt to correct is of another ingredient:"), old.value(0, 2),
                QStringLiteral("Nothing was stored. Choose that ingredient "
                               "to correct it."))};
        }
        const std::optional<QDate> best_before =
            parse_best_before(line.best_before, receiving.regional);
        const qint64 units = parse_weight_field(QStringLiteral("kg"), line.kg, receiving.regional,
                                                kMaxReceiptKg, false);
        c.execute(kInsertReceipt,
                  {{"INGR", ingredient},
                   {"SUP", supplier},
                   {"SLOT", line.supplier_lot.trimmed()},
                   {"ON", receiving.received_on.toString(Qt::ISODate)},
                   {"KG", weight_decimal(units)},
                   {"BB", best_before ? best_before->toString(Qt::ISODate) : QString()},
                   {"REF", receiving.delivery_ref.trimmed()},
                   {"GTIN", line.gtin},
                   {"BY", receiving.received_by},
                   {"AT", receiving.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                   {"REPL", line.replaces}});
      }
    });
  } catch (const Refused& refused) {
    return {false, 0, refused.message};
  } catch (const DatabaseError& error) {
    // Two workstations correcting one receipt at once: the second meets the key.
    if (error.code() != DatabaseError::kDuplicateKey) throw;
    const auto fix = std::find_if(receiving.lines.begin(), receiving.lines.end(),
                                  [](const ReceiptLine& l) { return !l.replaces.isEmpty(); });
    return {false, 0,
            corrected_already(fix == receiving.lines.end() ? QString() : fix->supplier_lot)};
  }
  const int n = static_cast<int>(receiving.lines.size());
  return {true, n,
          MessageRequest::plain(
              QStringLiteral("Receipts have been saved to database."),
              QStringLiteral("%1 %2 of %3 from %4.")
                  .arg(n)
                  .arg(n == 1 ? QStringLiteral("receipt") : QStringLiteral("receipts"), ingredient,
                       supplier),
              QStringLiteral("Thank You."))};
}

const QString& pick_list_statement() {
  // The newest receipts along the key (ingredient, received_on), then one line per lot.
  static const QString statement = QStringLiteral(
      "SELECT t.supplier_lot, t.supplier, MAX(t.received_on) AS received_on, "
      "MIN(t.best_before) AS best_before, SUM(t.kg) AS kg, COUNT(*) AS receipts, MAX(t.id) AS "
      "newest FROM (SELECT r.id, r.supplier_lot, r.supplier, r.received_on, r.best_before, r.kg "
      "FROM ingredient_receipts r WHERE r.ingredient = :INGR AND NOT EXISTS (SELECT 1 FROM "
      "ingredient_receipts n WHERE n.replaces = r.id) ORDER BY r.received_on DESC, r.id DESC "
      "LIMIT 40) t GROUP BY t.supplier_lot, t.supplier ORDER BY received_on DESC, newest DESC");
  return statement;
}

Params pick_list_params(const QString& ingredient) {
  return {{QStringLiteral("INGR"), ingredient}};
}

std::vector<ReceivedLot> received_lots(Connection& connection, const QString& ingredient) {
  std::vector<ReceivedLot> lots;
  connection.select_each(
      pick_list_statement(), pick_list_params(ingredient), [&](const RowView& row) {
        lots.push_back(
            {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5).toInt()});
      });
  return lots;
}

const QString& recent_receipts_statement() {
  static const QString statement = QStringLiteral(
      "SELECT r.id, r.supplier, r.supplier_lot, r.received_on, r.kg, r.best_before, "
      "r.delivery_ref, r.gtin, r.received_by, r.recorded_on, r.replaces FROM ingredient_receipts "
      "r WHERE r.ingredient = :INGR AND NOT EXISTS (SELECT 1 FROM ingredient_receipts n WHERE "
      "n.replaces = r.id) ORDER BY r.received_on DESC, r.id DESC LIMIT 40");
  return statement;
}

std::vector<ReceiptRecord> recent_receipts(Connection& connection, const QString& ingredient) {
  std::vector<ReceiptRecord> receipts;
  connection.select_each(recent_receipts_statement(), {{QStringLiteral("INGR"), ingredient}},
                         [&](const RowView& row) {
                           ReceiptRecord r;
                           r.id = row.text(0);
                           r.ingredient = ingredient;
                           r.supplier = row.text(1);
                           r.supplier_lot = row.text(2);
                           r.received_on = row.text(3);
                           r.kg = row.text(4);
                           r.best_before = row.text(5);
                           r.delivery_ref = row.text(6);
                           r.gtin = row.text(7);
                           r.received_by = row.text(8);
                           r.recorded_on = row.text(9);
                           r.replaces = row.text(10);
                           receipts.push_back(r);
                         });
  return receipts;
}
