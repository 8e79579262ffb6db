#include "calculator/dispatch.h"

#include "calculator/ingredient_lots.h"
#include "common/errors.h"
#include "common/gs1.h"
#include "store/lot_quality.h"
#include "store/recipe_kind.h"

namespace {

struct Refused {
  MessageRequest message;
};

MessageRequest refused_pallet(const QString& why, const QString& sscc, const QString& detail) {
  return MessageRequest::plain(why, sscc, detail);
}

std::optional<MessageRequest> refusal_of(Connection& connection, const PalletRecord& pallet) {
  if (pallet.is_void)
    return refused_pallet(QStringLiteral("This pallet's card is void:"), pallet.sscc,
                          pallet.void_reason);
  if (!pallet.dispatch_id.isEmpty()) {
    const ResultSet rows = connection.select(
        QStringLiteral("SELECT customer, dispatch_date, reference FROM dispatches WHERE id = :ID"),
        {{"ID", pallet.dispatch_id}});
    const QString to = rows.empty()
                           ? QString()
                           : QStringLiteral("To %1 on %2, delivery %3.")
                                 .arg(rows.value(0, "customer"), rows.value(0, "dispatch_date"),
                                      rows.value(0, "reference"));
    return refused_pallet(QStringLiteral("This pallet has been dispatched already:"), pallet.sscc,
                          to);
  }
  if (const std::optional<QString> hold = lot_hold_reason(connection, pallet.lot))
    return refused_pallet(QStringLiteral("This pallet's lot is on hold:"), pallet.sscc,
                          lot_line(pallet.lot) + (hold->isEmpty() ? QString() : ": " + *hold));
  return std::nullopt;
}

}  // namespace

std::optional<QString> lot_hold_reason(Connection& connection, const ProductionLot& lot) {
  // A lot on hold is refused here, and only here, for dispatch: readings missing or out of
  // the limits of the version that made it, and no release since.
  return lot_hold(connection, {lot.lot_category, lot.year, lot.batch}, Regional::c_locale());
}

std::optional<MessageRequest> pallet_refusal(Connection& connection, const QString& sscc,
                                             const QStringList& listed) {
  if (listed.contains(sscc))
    return refused_pallet(QStringLiteral("This pallet is on the list already:"), sscc,
                          QStringLiteral("Each pallet is dispatched once."));
  const std::optional<PalletRecord> pallet = find_pallet(connection, sscc);
  if (!pallet)
    return refused_pallet(QStringLiteral("No pallet has this SSCC:"), sscc,
                          QStringLiteral("Only pallets whose card was printed here can be "
                                         "dispatched."));
  return refusal_of(connection, *pallet);
}

DispatchScan scan_pallet(Connection& connection, const QString& scanned, const QStringList& listed,
                         const QDate& today) {
  const ScannedSscc read = read_scanned_sscc(scanned, today);
  if (read.refusal) return {std::nullopt, read.refusal};
  if (listed.contains(read.sscc))
    return {std::nullopt,
            refused_pallet(QStringLiteral("This pallet is on the list already:"), read.sscc,
                           QStringLiteral("Each pallet is dispatched once."))};
  const std::optional<PalletRecord> pallet = find_pallet(connection, read.sscc);
  if (!pallet)
    return {std::nullopt, refused_pallet(QStringLiteral("No pallet has this SSCC:"), read.sscc,
                                         QStringLiteral("Only pallets whose card was printed "
                                                        "here can be dispatched."))};
  if (std::optional<MessageRequest> refusal = refusal_of(connection, *pallet))
    return {std::nullopt, refusal};
  return {pallet, std::nullopt};
}

std::optional<MessageRequest> dispatch_refusal(const Dispatch& dispatch,
                                               const QStringList& customers) {
  auto missing = [](const QString& field, const QString& what) {
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"), field, what);
  };
  if (dispatch.customer.trimmed().isEmpty())
    return missing(QStringLiteral("Customer"), QStringLiteral("Please choose the customer."));
  if (!customers.contains(dispatch.customer.trimmed()))
    return MessageRequest::plain(QStringLiteral("This customer is not in the list:"),
                                 dispatch.customer.trimmed(),
                                 QStringLiteral("Please choose a customer of the list."));
  if (!QDate::fromString(dispatch.date.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid())
    return MessageRequest::plain(QStringLiteral("Date: '%1' is not a date.").arg(dispatch.date),
                                 QStringLiteral("Write the date as yyyy-mm-dd."),
                                 QStringLiteral("Nothing was stored."));
  if (dispatch.reference.trimmed().isEmpty())
    return missing(QStringLiteral("Delivery reference"),
                   QStringLiteral("Please type the delivery note's reference."));
  if (dispatch.reference.trimmed().size() > 191)
    return MessageRequest::plain(QStringLiteral("The delivery reference is too long:"),
                                 QStringLiteral("at most 191 characters."),
                                 QStringLiteral("Nothing was stored."));
  if (dispatch.ssccs.isEmpty())
    return MessageRequest::plain(QStringLiteral("There is no pallet to dispatch."),
                                 QStringLiteral("Scan the pallets' labels first."),
                                 QStringLiteral("Nothing was stored."));
  return std::nullopt;
}

DispatchOutcome save_dispatch(Connection& connection, const Dispatch& dispatch,
                              const QStringList& customers) {
  if (std::optional<MessageRequest> refusal = dispatch_refusal(dispatch, customers))
    return {false, {}, *refusal};
  try {
    const QString id = in_transaction(connection, [&](Connection& c) {
      c.execute(QStringLiteral("INSERT INTO dispatches (customer, dispatch_date, reference, "
                               "saved_by, saved_on) VALUES (:CUS, :DATE, :REF, :BY, :ON)"),
                {{"CUS", dispatch.customer.trimmed()},
                 {"DATE", dispatch.date.trimmed()},
                 {"REF", dispatch.reference.trimmed()},
                 {"BY", dispatch.saved_by},
                 {"ON", dispatch.now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
      const QString dispatch_id = QString::number(c.last_insert_id());
      QStringList seen;
      for (const QString& sscc : dispatch.ssccs) {
        if (std::optional<MessageRequest> refusal = pallet_refusal(c, sscc, seen))
          throw Refused{*refusal};
        seen << sscc;
        // Only a pallet neither void nor dispatched takes the dispatch: the row is the
        // meeting point of two workstations dispatching or voiding it at once.
        c.execute(QStringLiteral("UPDATE pallets SET dispatch_id = :ID WHERE sscc = :SSCC AND "
                                 "void = '0' AND dispatch_id IS NULL"),
                  {{"ID", dispatch_id}, {"SSCC", sscc}});
        if (c.affected_rows() != 1)
          throw Refused{refused_pallet(QStringLiteral("Another workstation took this pallet a "
                                                      "moment ago:"),
                                       sscc, QStringLiteral("Nothing was stored."))};
      }
      return dispatch_id;
    });
    return {
        true, id,
        MessageRequest::plain(QStringLiteral("The dispatch has been saved."),
                              QStringLiteral("%1 pallets to %2, delivery %3.")
                                  .arg(dispatch.ssccs.size())
                                  .arg(dispatch.customer.trimmed(), dispatch.reference.trimmed()),
                              QStringLiteral("Thank You."))};
  } catch (const Refused& refused) {
    MessageRequest message = refused.message;
    message.line3 = message.line3.isEmpty()
                        ? QStringLiteral("Nothing was stored.")
                        : message.line3 + QStringLiteral(" Nothing was stored.");
    return {false, {}, message};
  }
}

QStringList load_customers(Connection& connection) {
  const ResultSet rows =
      connection.select(QStringLiteral("SELECT name FROM customers ORDER BY name"));
  QStringList names;
  for (int i = 0; i < rows.size(); ++i) names << rows.value(i, 0);
  return names;
}
