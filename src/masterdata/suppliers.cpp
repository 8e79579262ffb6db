#include "masterdata/suppliers.h"

#include "store/column_sizes.h"

namespace {
const QString kThanks = QStringLiteral("Thank You");
}

std::vector<SupplierRecord> read_suppliers(Connection& db) {
  std::vector<SupplierRecord> out;
  db.select_each(QStringLiteral("SELECT name, contact FROM suppliers ORDER BY name"), {},
                 [&](const RowView& row) { out.push_back({row.text(0), row.text(1)}); });
  return out;
}

SupplierRecord supplier_to_store(const SupplierRecord& typed) {
  return {typed.name.trimmed(), typed.contact.trimmed()};
}

std::optional<MessageRequest> supplier_refusal(const SupplierRecord& entry,
                                               const std::vector<SupplierRecord>& listed) {
  if (entry.name.isEmpty())
    return MessageRequest::plain(
        "The entry cannot be saved without a name. Please fill in the field and try again.",
        QStringLiteral("Supplier name:"), kThanks);
  if (auto r = too_long("suppliers", "name", QStringLiteral("Supplier name:"), entry.name))
    return MessageRequest::plain(*r, QStringLiteral("Supplier name:"), kThanks);
  if (auto r = too_long("suppliers", "contact", QStringLiteral("Contact:"), entry.contact))
    return MessageRequest::plain(*r, QStringLiteral("Contact:"), kThanks);
  for (const SupplierRecord& s : listed)
    if (s.name.compare(entry.name, Qt::CaseInsensitive) == 0)
      return MessageRequest::plain(
          "The name cannot be used because it is already listed. Please enter a different name "
          "and try again.",
          entry.name, kThanks);
  return std::nullopt;
}

bool insert_supplier(Connection& db, const SupplierRecord& entry) {
  struct Taken {};
  try {
    in_transaction(db, [&](Connection& c) {
      if (!c.select(QStringLiteral("SELECT name FROM suppliers WHERE name = :N"),
                    {{"N", entry.name}})
               .empty())
        throw Taken{};
      c.execute(QStringLiteral("INSERT INTO suppliers (name, contact) VALUES (:N, :C)"),
                {{"N", entry.name}, {"C", entry.contact}});
    });
  } catch (const Taken&) {
    return false;
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kDuplicateKey) throw;
    return false;
  }
  return true;
}

MessageRequest supplier_delete_question(const QString& name) {
  return MessageRequest::question(kSupplierDeleteCode,
                                  QStringLiteral("Do you want to delete this supplier?"), name, "");
}

std::optional<MessageRequest> delete_supplier(Connection& db, const QString& name) {
  struct Named {};
  try {
    in_transaction(db, [&](Connection& c) {
      if (!c.select(QStringLiteral("SELECT id FROM ingredient_receipts WHERE supplier = :N LIMIT 1"),
                    {{"N", name}})
               .empty())
        throw Named{};
      c.execute(QStringLiteral("DELETE FROM suppliers WHERE name = :N"), {{"N", name}});
    });
  } catch (const Named&) {
    return MessageRequest::plain(
        QStringLiteral("This supplier cannot be deleted: receipts name it."), name,
        QStringLiteral("A recall needs its contact; it stays listed."));
  }
  return std::nullopt;
}
