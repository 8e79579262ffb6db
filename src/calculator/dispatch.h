#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "documents/pallets.h"
#include "store/connection.h"

// Dispatch: pallets scanned by their labels leave for one customer on one date under one
// delivery reference, stored in one transaction.

// A production lot on hold may not leave the plant: the hold's reason, or nothing.
std::optional<QString> lot_hold_reason(Connection& connection, const ProductionLot& lot);

// Why a pallet may not join this dispatch: unknown, void, dispatched already (to whom and
// when), its lot held, or scanned twice on this list. Nothing when it may.
std::optional<MessageRequest> pallet_refusal(Connection& connection, const QString& sscc,
                                             const QStringList& listed);

// A scan: the pallet to add to the list, or the refusal.
struct DispatchScan {
  std::optional<PalletRecord> pallet;
  std::optional<MessageRequest> refusal;
};
DispatchScan scan_pallet(Connection& connection, const QString& scanned, const QStringList& listed,
                         const QDate& today);

struct Dispatch {
  QString customer;
  QString date;  // yyyy-mm-dd as typed
  QString reference;
  QStringList ssccs;
  QString saved_by;
  QDateTime now;
};

// The refusal of the dispatch's own fields: no customer or one not in the list, a date
// that is not a date, no delivery reference, no pallet.
std::optional<MessageRequest> dispatch_refusal(const Dispatch& dispatch,
                                               const QStringList& customers);

struct DispatchOutcome {
  bool saved = false;
  QString dispatch_id;
  MessageRequest message;
};

// Checks the fields, then in one transaction stores the dispatch and marks each pallet
// dispatched, checking each again (another workstation may have dispatched or voided it
// meanwhile, on a cluster met at commit and run again). One refused pallet stores nothing.
DispatchOutcome save_dispatch(Connection& connection, const Dispatch& dispatch,
                              const QStringList& customers);

// The customers' list (names in order).
QStringList load_customers(Connection& connection);
