#include "documents/pallets.h"

#include <QRandomGenerator>
#include <chrono>
#include <thread>

#include "common/errors.h"
#include "common/formats.h"
#include "store/connection.h"
#include "store/recipe_kind.h"

namespace {

bool all_digits(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return !text.isEmpty();
}

const QString kPalletColumns = QStringLiteral(
    "sscc, lot_category, year, batch, product, gtin, card_number, batch_number, item_count, "
    "net_kg, production_date, best_before, element_string, printed_by, printed_on, void, "
    "void_reason, voided_by, voided_on, dispatch_id");

PalletRecord pallet_from_row(const ResultSet& rows, int i) {
  PalletRecord p;
  p.sscc = rows.value(i, "sscc");
  p.lot = {rows.value(i, "lot_category"), rows.value(i, "year"),
           lot_text(parse_integer(rows.value(i, "batch")))};
  p.product = rows.value(i, "product");
  p.gtin = rows.value(i, "gtin");
  p.card_number = rows.value(i, "card_number");
  p.batch_number = rows.value(i, "batch_number");
  p.item_count = rows.value(i, "item_count");
  p.net_kg = rows.value(i, "net_kg");
  p.production_date = rows.value(i, "production_date");
  p.best_before = rows.value(i, "best_before");
  p.element_string = rows.value(i, "element_string");
  p.printed_by = rows.value(i, "printed_by");
  p.printed_on = rows.value(i, "printed_on");
  p.is_void = rows.value(i, "void") == QLatin1String("1");
  p.void_reason = rows.value(i, "void_reason");
  p.voided_by = rows.value(i, "voided_by");
  p.voided_on = rows.value(i, "voided_on");
  p.dispatch_id = rows.value(i, "dispatch_id");
  return p;
}

QString stamp(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// A serial another workstation took at the same moment: the key refused it (one server),
// or the commit met the other one (a cluster). Either way nothing of this try was kept.
bool lost_the_serial(const DatabaseError& error) {
  return error.code() == DatabaseError::kDuplicateKey || error.code() == DatabaseError::kConflict;
}

constexpr int kSerialAttempts = 200;

}  // namespace

Gs1Settings load_gs1_settings(Connection& connection) {
  const ResultSet rows = connection.select(QStringLiteral(
      "SELECT company_prefix, extension_digit FROM gs1_settings WHERE setting_row = 1"));
  if (rows.empty()) return {};
  return {rows.value(0, "company_prefix"), rows.value(0, "extension_digit")};
}

std::optional<MessageRequest> gs1_settings_refusal(const Gs1Settings& settings) {
  const QString prefix = settings.company_prefix.trimmed();
  if (!all_digits(prefix) || prefix.size() < 6 || prefix.size() > 12)
    return MessageRequest::plain(
        QStringLiteral("GS1 company prefix: '%1' is not a company prefix.").arg(prefix),
        QStringLiteral("A GS1 company prefix has 6 to 12 digits."),
        QStringLiteral("Nothing was stored."));
  const QString digit = settings.extension_digit.trimmed();
  if (digit.size() != 1 || !all_digits(digit))
    return MessageRequest::plain(
        QStringLiteral("SSCC extension digit: '%1' is not one digit.").arg(digit),
        QStringLiteral("The extension digit is one digit, 0 to 9."),
        QStringLiteral("Nothing was stored."));
  return std::nullopt;
}

void store_gs1_settings(Connection& connection, const Gs1Settings& settings) {
  if (std::optional<MessageRequest> refusal = gs1_settings_refusal(settings))
    throw InputError(refusal->line1 + ' ' + refusal->line2);
  connection.execute(
      QStringLiteral("INSERT INTO gs1_settings (setting_row, company_prefix, extension_digit) "
                     "VALUES (1, :PREFIX, :DIGIT) ON DUPLICATE KEY UPDATE company_prefix = "
                     "VALUES(company_prefix), extension_digit = VALUES(extension_digit)"),
      {{"PREFIX", settings.company_prefix.trimmed()},
       {"DIGIT", settings.extension_digit.trimmed()}});
}

QString load_pallet_gtin(Connection& connection, const QString& product) {
  const ResultSet rows =
      connection.select(QStringLiteral("SELECT gtin FROM pallet_cards WHERE product = :PRO"),
                        {{"PRO", product.trimmed()}});
  return rows.empty() ? QString() : rows.value(0, "gtin");
}

std::optional<MessageRequest> gtin_refusal(const QString& gtin) {
  const QString digits = gtin.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  if (!all_digits(digits) || !gs1::is_valid_gtin(digits))
    return MessageRequest::plain(
        QStringLiteral("GTIN: '%1' is not a GTIN.").arg(digits),
        QStringLiteral("A GTIN has 8, 12, 13 or 14 digits, the last its check digit."),
        QStringLiteral("Nothing was stored."));
  return std::nullopt;
}

void store_pallet_gtin(Connection& connection, const QString& product, const QString& gtin) {
  if (std::optional<MessageRequest> refusal = gtin_refusal(gtin))
    throw InputError(refusal->line1 + ' ' + refusal->line2);
  connection.execute(QStringLiteral("UPDATE pallet_cards SET gtin = :GTIN WHERE product = :PRO"),
                     {{"GTIN", gtin.trimmed()}, {"PRO", product.trimmed()}});
}

std::vector<gs1::Element> label_elements(const PalletLabel& label) {
  std::vector<gs1::Element> elements = {
      {QStringLiteral("00"), label.sscc},
      {QStringLiteral("02"), gs1::gtin14(label.gtin)},
      {QStringLiteral("37"), QString::number(label.item_count)},
      {QStringLiteral("10"), lot_code(label.lot)},
      {QStringLiteral("11"), gs1::write_date(label.production_date)},
  };
  if (label.best_before)
    elements.push_back({QStringLiteral("15"), gs1::write_date(*label.best_before)});
  elements.push_back(
      {QStringLiteral("3100"), QString::number(label.net_kg).rightJustified(6, '0')});
  return elements;
}

std::optional<QDate> best_before(const QDate& production_date, const QString& shelf_life_days) {
  const QString days = shelf_life_days.trimmed();
  if (days.isEmpty()) return std::nullopt;
  const long long n = parse_integer_field(QStringLiteral("Shelf life (days)"), days);
  if (n < 0 || n > 36500)
    throw InputError(
        QStringLiteral("Shelf life (days): '%1' is not a number of days from 0 to 36500")
            .arg(days));
  return production_date.addDays(n);
}

QString shelf_life_of_lot(Connection& connection, const ProductionLot& lot) {
  const QString table = lot_table_for(lot.lot_category);
  if (lot.lot_category == QLatin1String("syrup")) {
    const ResultSet rows = connection.select(
        QStringLiteral(
            "SELECT r.shelf_life_days FROM recipes r JOIN batches_syrup b ON r.id = "
            "b.recipe_id WHERE b.year = :YEAR AND b.batch = :LOT AND r.name = b.product"),
        {{"YEAR", lot.year}, {"LOT", lot.batch}});
    if (!rows.empty()) return rows.value(0, "shelf_life_days");
  }
  const ResultSet rows = connection.select(
      "SELECT r.shelf_life_days FROM " + table +
          " b JOIN recipes r ON r.name = b.product WHERE b.year = :YEAR AND b.batch = :LOT "
          "ORDER BY r.folder LIMIT 1",
      {{"YEAR", lot.year}, {"LOT", lot.batch}});
  return rows.empty() ? QString() : rows.value(0, "shelf_life_days");
}

std::optional<MessageRequest> label_refusal(Connection& connection, const Gs1Settings& settings,
                                            const QString& gtin, const ProductionLot& lot) {
  if (gs1_settings_refusal(settings))
    return MessageRequest::plain(
        QStringLiteral("The plant's GS1 company prefix is not set."),
        QStringLiteral("No pallet card can get its SSCC."),
        QStringLiteral("An Administrator sets it in Settings, \"GS1 labels\"."));
  if (gtin.isEmpty() || gtin_refusal(gtin))
    return MessageRequest::plain(QStringLiteral("This product has no GTIN:"), QString(),
                                 QStringLiteral("An Administrator sets it in Settings, \"GS1 "
                                                "labels\". Nothing was printed."));
  if (lot_code(lot).size() > 20)
    return MessageRequest::plain(QStringLiteral("This lot does not fit a GS1 label:"),
                                 lot_code(lot), QStringLiteral("Nothing was printed."));
  const ResultSet rows =
      connection.select("SELECT product FROM " + lot_table_for(lot.lot_category) +
                            " WHERE year = :YEAR AND batch = :LOT",
                        {{"YEAR", lot.year}, {"LOT", lot.batch}});
  if (rows.empty()) {
    const std::optional<RecipeKind> kind = recipe_kind_for_category(lot.lot_category);
    return MessageRequest::plain(
        QStringLiteral("This production lot has not been saved:"),
        QStringLiteral("%1 lot %2 of %3")
            .arg(kind ? kind->caption : lot.lot_category, lot.batch, lot.year),
        QStringLiteral("Nothing was printed."));
  }
  return std::nullopt;
}

PalletRecord record_printed_pallet(Connection& connection, const Gs1Settings& settings,
                                   const QString& gtin, const PalletToPrint& pallet,
                                   const std::optional<QDate>& best_before_date) {
  if (std::optional<MessageRequest> refusal = gs1_settings_refusal(settings))
    throw InputError(refusal->line1 + ' ' + refusal->line2);
  lot_table_for(pallet.lot.lot_category);  // only the ten kinds
  const QString prefix = settings.company_prefix.trimmed();
  const QString digit = settings.extension_digit.trimmed();
  const int serial_digits = 16 - static_cast<int>(prefix.size());
  long long last_serial = 1;
  for (int i = 0; i < serial_digits; ++i) last_serial *= 10;
  --last_serial;

  for (int attempt = 1;; ++attempt) {
    try {
      return in_transaction(
          connection,
          [&](Connection& c) {
            // The locking read waits for a workstation taking a serial on this server,
            // so that one takes the next; across a cluster's nodes the key decides.
            const ResultSet rows = c.select(
                QStringLiteral("SELECT MAX(serial_reference) AS last FROM sscc_serials WHERE "
                               "extension_digit = :DIGIT AND company_prefix = :PREFIX FOR UPDATE"),
                {{"DIGIT", digit}, {"PREFIX", prefix}});
            const QString last = rows.empty() ? QString() : rows.value(0, "last");
            const long long serial = last.isEmpty() ? 1 : parse_integer(last) + 1;
            if (serial > last_serial)
              throw AppError(QStringLiteral("Every SSCC of the company prefix %1 with extension "
                                            "digit %2 has been used: set another extension digit.")
                                 .arg(prefix, digit));
            c.execute(QStringLiteral("INSERT INTO sscc_serials (extension_digit, company_prefix, "
                                     "serial_reference) VALUES (:DIGIT, :PREFIX, :SERIAL)"),
                      {{"DIGIT", digit}, {"PREFIX", prefix}, {"SERIAL", QString::number(serial)}});
            PalletRecord p;
            p.sscc = gs1::make_sscc(digit.toInt(), prefix, serial);
            p.lot = pallet.lot;
            p.product = pallet.product.trimmed();
            p.gtin = gs1::gtin14(gtin.trimmed());
            p.card_number = pallet.card_number;
            p.batch_number = pallet.batch_number;
            p.item_count = QString::number(pallet.item_count);
            p.net_kg = QString::number(pallet.net_kg);
            p.production_date = pallet.production_date.toString(Qt::ISODate);
            if (best_before_date) p.best_before = best_before_date->toString(Qt::ISODate);
            p.element_string = gs1::bracketed(label_elements(label_of(p)));
            p.printed_by = pallet.printed_by;
            p.printed_on = stamp(pallet.now);
            c.execute(QStringLiteral("INSERT INTO pallets (sscc, lot_category, year, batch, "
                                     "product, gtin, card_number, batch_number, item_count, "
                                     "net_kg, production_date, best_before, element_string, "
                                     "printed_by, printed_on) VALUES (:SSCC, :CAT, :YEAR, :LOT, "
                                     ":PRO, :GTIN, :CARD, :BATCH, :COUNT, :KG, :PD, :BB, :ES, "
                                     ":BY, :ON)"),
                      {{"SSCC", p.sscc},
                       {"CAT", p.lot.lot_category},
                       {"YEAR", p.lot.year},
                       {"LOT", p.lot.batch},
                       {"PRO", p.product},
                       {"GTIN", p.gtin},
                       {"CARD", p.card_number},
                       {"BATCH", p.batch_number},
                       {"COUNT", p.item_count},
                       {"KG", p.net_kg},
                       {"PD", p.production_date},
                       {"BB", p.best_before},
                       {"ES", p.element_string},
                       {"BY", p.printed_by},
                       {"ON", p.printed_on}});
            return p;
          },
          1);
    } catch (const DatabaseError& error) {
      if (!lost_the_serial(error) || attempt >= kSerialAttempts) throw;
      // Another workstation's serial is being applied; try again after a short, uneven
      // pause so that the same ones do not meet again at once.
      std::this_thread::sleep_for(std::chrono::microseconds(
          200 + QRandomGenerator::global()->bounded(2000 * std::min(attempt, 10))));
    }
  }
}

ScannedSscc read_scanned_sscc(const QString& scanned, const QDate& today) {
  const QString text = scanned.trimmed();
  if (text.size() == 18 && !gs1::looks_like_gs1(text)) {
    bool digits = true;
    for (QChar c : text) digits = digits && c.unicode() >= '0' && c.unicode() <= '9';
    if (digits) {
      if (gs1::is_valid_sscc(text)) return {text, std::nullopt};
      return {{},
              MessageRequest::plain(QStringLiteral("This SSCC's check digit is wrong:"), text,
                                    QStringLiteral("Please scan the label again."))};
    }
  }
  const gs1::ParseResult parsed = gs1::parse(text, today);
  if (!parsed.ok() && !parsed.parsed.elements.empty() &&
      parsed.parsed.elements.front().ai == QLatin1String("00"))
    return {parsed.parsed.elements.front().value, std::nullopt};
  if (!parsed.ok())
    return {{},
            MessageRequest::plain(QStringLiteral("The scan is not a pallet label:"),
                                  parsed.error->message,
                                  QStringLiteral("Please scan the label again."))};
  if (const std::optional<QString> sscc = parsed.parsed.value(QStringLiteral("00")))
    return {*sscc, std::nullopt};
  return {{},
          MessageRequest::plain(QStringLiteral("The scan holds no SSCC:"), text,
                                QStringLiteral("Please scan the pallet's SSCC label."))};
}

std::optional<PalletRecord> find_pallet(Connection& connection, const QString& sscc) {
  const ResultSet rows = connection.select(
      "SELECT " + kPalletColumns + " FROM pallets WHERE sscc = :SSCC", {{"SSCC", sscc}});
  if (rows.empty()) return std::nullopt;
  return pallet_from_row(rows, 0);
}

std::optional<MessageRequest> void_pallet(Connection& connection, const QString& sscc,
                                          const QString& reason, const QString& voided_by,
                                          const QDateTime& now) {
  if (reason.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Reason"),
                                 QStringLiteral("Say why the card is void. Nothing was stored."));
  return in_transaction(connection, [&](Connection& c) -> std::optional<MessageRequest> {
    c.execute(QStringLiteral("UPDATE pallets SET void = '1', void_reason = :WHY, voided_by = :BY, "
                             "voided_on = :ON WHERE sscc = :SSCC AND void = '0' AND dispatch_id "
                             "IS NULL"),
              {{"WHY", reason.trimmed()}, {"BY", voided_by}, {"ON", stamp(now)}, {"SSCC", sscc}});
    if (c.affected_rows() == 1) return std::nullopt;
    const std::optional<PalletRecord> pallet = find_pallet(c, sscc);
    if (!pallet)
      return MessageRequest::plain(QStringLiteral("No pallet has this SSCC:"), sscc,
                                   QStringLiteral("Nothing was stored."));
    if (pallet->is_void)
      return MessageRequest::plain(QStringLiteral("This card is void already:"), sscc,
                                   pallet->void_reason);
    return MessageRequest::plain(QStringLiteral("This pallet has been dispatched:"), sscc,
                                 QStringLiteral("A dispatched pallet's card cannot be made void."));
  });
}

PalletLabel label_of(const PalletRecord& pallet) {
  PalletLabel label;
  label.sscc = pallet.sscc;
  label.gtin = pallet.gtin;
  label.item_count = pallet.item_count.toInt();
  label.lot = pallet.lot;
  label.production_date = QDate::fromString(pallet.production_date, Qt::ISODate);
  if (!pallet.best_before.isEmpty())
    label.best_before = QDate::fromString(pallet.best_before, Qt::ISODate);
  label.net_kg = pallet.net_kg.toLongLong();
  return label;
}
