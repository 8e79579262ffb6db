#include "calculator/lot_numbers.h"

#include "common/errors.h"
#include "common/formats.h"
#include "store/lot_quality.h"
#include "store/recipe_kind.h"

namespace {

constexpr unsigned kNoSuchTable = 1146;
constexpr unsigned kNoSuchColumn = 1054;

QString stored_lot_text(const QString& b_num) {
  const long long lot = parse_integer_field(QStringLiteral("Lot number"), b_num);
  if (lot < 1)
    throw InputError(
        QStringLiteral("Lot number: '%1' cannot be saved; lot numbers start at 1").arg(b_num));
  return lot_text(lot);
}

MessageRequest already_saved(const QString& lot, const QString& third_line) {
  MessageRequest m = MessageRequest::plain(
      QStringLiteral("The specified Lot number is already in the database."), lot, third_line);
  m.action_code = QString();
  return m;
}

}  // namespace

QString lot_year(const QDateTime& now) {
  return QString::number(now.date().year()).rightJustified(4, '0');
}

long long next_lot_number(Connection& connection, const QString& lot_category,
                          const QString& year) {
  const ResultSet rows = connection.select(
      "SELECT MAX(batch) as lot FROM " + lot_table_for(lot_category) + " WHERE year = :YEAR",
      {{QStringLiteral("YEAR"), year}});
  const QString highest = rows.empty() ? QString() : rows.value(0, QStringLiteral("lot"));
  if (highest.isEmpty()) return 1;
  return parse_integer_field(
             QStringLiteral("The highest lot number stored for %1 in %2").arg(lot_category, year),
             highest) +
         1;
}

QString generate_lot_number(Connection& connection, const QString& lot_category,
                            const QString& year) {
  return lot_text(next_lot_number(connection, lot_category, year));
}

LotCheck check_lot_for_ok(long long next, const QString& b_num) {
  LotCheck check;
  if (b_num.isEmpty()) {
    check.fill_b_num = lot_text(next);
    return check;
  }
  const long long typed = parse_integer_field(QStringLiteral("Lot number"), b_num);
  if (typed < 1) {
    check.refusal = MessageRequest::plain(
        QStringLiteral("This field is out of range:"), QStringLiteral("Lot number: %1").arg(b_num),
        QStringLiteral("Lot numbers start at 1. Please try again."));
    return check;
  }
  if (next < typed)
    check.refusal = MessageRequest::plain(QStringLiteral("Next lot number should be:"),
                                          lot_text(next), QStringLiteral("Please try again."));
  return check;
}

LotCheck check_lot_for_ok(Connection& connection, const QString& lot_category, const QString& year,
                          const QString& b_num) {
  return check_lot_for_ok(next_lot_number(connection, lot_category, year), b_num);
}

std::optional<MessageRequest> duplicate_lot(Connection& connection, const LotSave& save) {
  const QString lot = stored_lot_text(save.b_num);
  const ResultSet rows = connection.select(
      "SELECT * FROM " + lot_table_for(save.lot_category) + " WHERE year = :YEAR AND batch = :LOT",
      {{QStringLiteral("YEAR"), lot_year(save.now)}, {QStringLiteral("LOT"), lot}});
  if (rows.empty()) return std::nullopt;
  return already_saved(
      lot,
      QStringLiteral("Lot numbers cannot be overwritten. Please enter a different Lot number."));
}

LotSaveOutcome insert_lot(Connection& connection, const LotSave& save) {
  const QString lot = stored_lot_text(save.b_num);
  const QString table = lot_table_for(save.lot_category);
  const QString year = lot_year(save.now);
  const QString date = format_datetime(QStringLiteral("yyyy-mm-dd"), save.now, save.regional);
  const QString time = format_datetime(QStringLiteral("hh:mm:ss"), save.now, save.regional);
  try {
    // A save that meets another workstation's save of the same lot at commit (a cluster
    // node's conflict) runs again, and then finds the lot taken as on one server.
    in_transaction(connection, [&](Connection& connection) {
      if (save.lot_category == QLatin1String("syrup")) {
        connection.execute(
            QStringLiteral("INSERT INTO reports (filling_date, syrup_lot, planned_bottles, "
                           "real_bottles, planned_litres, real_litres, syrup_name, year) VALUES "
                           "(:FD, :SL, :PB, :RB, :PL, :RL, :SN, :YEAR)"),
            {{"FD", "0000-00-00"},
             {"SL", lot},
             {"PB", save.bottles},
             {"RB", "0"},
             {"PL", format_number(QStringLiteral("0.00"), save.batch_litres, save.regional)},
             {"RL", "0"},
             {"SN", save.recipe_name},
             {"YEAR", year}});
        connection.execute(
            "INSERT INTO " + table +
                " (year, batch, date, product, size, time, planned_bottles, real_bottles, "
                "real_litres, planned_litres, recipe_id) VALUES (:year, :batch, :date, :product, "
                ":size, :time, :planned_bottles, :real_bottles, :real_litres, :planned_litres, "
                ":recipe_id)",
            {{"year", year},
             {"batch", lot},
             {"date", date},
             {"product", save.recipe_name},
             {"size", save.size},
             {"time", time},
             {"planned_bottles", save.bottles},
             {"real_bottles", "0"},
             {"real_litres", "0"},
             {"planned_litres",
              format_number(save.rounding_pattern, save.batch_litres, save.regional)},
             {"recipe_id", save.recipe_id}});
      } else {
        connection.execute("INSERT INTO " + table +
                               " (year,batch,date,product,size,time) VALUES (:year, :batch, :date, "
                               ":product, :size, :time)",
                           {{"year", year},
                            {"batch", lot},
                            {"date", date},
                            {"product", save.recipe_name},
                            {"size", "None"},
                            {"time", time}});
      }
      // The version that made the lot, whose limits its readings are judged by. A database
      // not yet brought to the quality tables saves its lots as before.
      try {
        record_lot_version(connection, {save.lot_category, year, lot}, save.folder,
                           save.recipe_name, save.now.toString("yyyy-MM-dd HH:mm:ss"),
                           save.regional);
      } catch (const DatabaseError& e) {
        if (e.code() != kNoSuchTable && e.code() != kNoSuchColumn) throw;
      }
    });
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kDuplicateKey) throw;
    return {false, already_saved(lot, QStringLiteral("Another workstation saved it a moment ago. "
                                                     "Please enter a different Lot number."))};
  }
  return {true,
          MessageRequest::notice(QStringLiteral("Lot number below has been saved to database."),
                                 lot, QStringLiteral("Thank You."))};
}

LotSaveOutcome save_lot_number(Connection& connection, const LotSave& save) {
  if (std::optional<MessageRequest> refusal = duplicate_lot(connection, save))
    return {false, *refusal};
  return insert_lot(connection, save);
}
