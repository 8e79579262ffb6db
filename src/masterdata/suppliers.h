#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "store/connection.h"

// The businesses that supply the ingredients: a reference list like the small lists, a
// unique name (trimmed) and a line of contact details for a recall.
struct SupplierRecord {
  QString name, contact;
  bool operator==(const SupplierRecord&) const = default;
};

// The shared dialog's code of the delete question.
inline const QString kSupplierDeleteCode = QStringLiteral("SUPP1");

std::vector<SupplierRecord> read_suppliers(Connection& db);
// The entry as it is checked and stored: both fields trimmed.
SupplierRecord supplier_to_store(const SupplierRecord& typed);
// No name, a name already listed (by the database's comparison, as the key decides), a
// field too long: the refusal naming the field.
std::optional<MessageRequest> supplier_refusal(const SupplierRecord& entry,
                                               const std::vector<SupplierRecord>& listed);
// In one transaction with the check; false (nothing written) when the name is taken,
// also by another workstation at the same moment.
bool insert_supplier(Connection& db, const SupplierRecord& entry);
MessageRequest supplier_delete_question(const QString& name);
// Deletes it, or refuses while receipts name it (a recall needs its contact).
std::optional<MessageRequest> delete_supplier(Connection& db, const QString& name);
