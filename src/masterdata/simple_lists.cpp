#include "masterdata/simple_lists.h"

#include <QRegularExpression>
#include <algorithm>

#include "store/column_sizes.h"

namespace {
SimpleListMember one_column(SimpleListKind kind, const QString& title, const QString& table,
                            const QString& header, const QString& panel_title,
                            const QString& name_caption, bool from_ingredients,
                            const QString& delete_question, const QString& code) {
  return {kind,
          title,
          {header},
          panel_title,
          name_caption,
          {},
          from_ingredients,
          QStringLiteral("OK"),
          delete_question,
          code,
          QStringLiteral("INSERT INTO %1 (name) VALUES (:name)").arg(table),
          QStringLiteral("DELETE FROM %1 WHERE name = :NAM").arg(table),
          QStringLiteral("SELECT name FROM %1 WHERE name = :name").arg(table),
          table};
}

const QString kThanks = QStringLiteral("Thank You");
}  // namespace

const SimpleListMember& simple_list_member(SimpleListKind kind) {
  static const SimpleListMember tanks{
      SimpleListKind::Tanks,
      "Mixing Tanks",
      {"Tank name", "Capacity (kg)"},
      "MIXING TANK",
      "Mixing tank name:",
      "Maximum Weight (Kg):",
      false,
      "SAVE",
      "Do you want to delete this mixing tank?",
      "TANK1",
      "INSERT INTO mixing_tanks (name, capacity) VALUES (:name, :capacity)",
      "DELETE FROM mixing_tanks WHERE name = :NAM",
      "SELECT name FROM mixing_tanks WHERE name = :name",
      "mixing_tanks"};
  static const SimpleListMember bottles =
      one_column(SimpleListKind::Bottles, "Bottle/Can sizes", "bottle_sizes", "Bottle/Can size",
                 "BOTTLE/CAN SIZE", "Bottle/Can size:", false,
                 "Do you want to delete this Bottle/Can size?", "SIZE1");
  static const SimpleListMember infusions =
      one_column(SimpleListKind::Infusions, "Hot/Cold infusion ingredients", "hot_infusion",
                 "Ingredient name", "HOT/COLD INFUSION INGREDIENTS", "Ingredients:", true,
                 "Do you want to delete this ingredient?", "INGR1");
  static const SimpleListMember water = one_column(
      SimpleListKind::WaterTypes, "Water types", "water_types", "Water type", "WATER TYPE",
      "Water type:", false, "Do you want to delete this ingredient?", "WATE1");
  // Where the plant's pallets are dispatched to.
  static const SimpleListMember customers =
      one_column(SimpleListKind::Customers, "Customers", "customers", "Customer", "CUSTOMER",
                 "Name of the customer:", false, "Do you want to delete this customer?", "CUST1");
  switch (kind) {
    case SimpleListKind::Customers:
      return customers;
    case SimpleListKind::Tanks:
      return tanks;
    case SimpleListKind::Bottles:
      return bottles;
    case SimpleListKind::Infusions:
      return infusions;
    case SimpleListKind::WaterTypes:
      break;
  }
  return water;
}

SimpleListEntry entry_to_store(const SimpleListEntry& typed) {
  return {typed.name.trimmed(), typed.capacity.trimmed()};
}

std::optional<MessageRequest> refuse_simple_list_entry(const SimpleListMember& member,
                                                       const SimpleListEntry& entry,
                                                       const QStringList& listed) {
  if (entry.name.trimmed().isEmpty())
    return MessageRequest::plain(
        "The entry cannot be saved without a name. Please fill in the "
        "field and try again.",
        member.name_caption, kThanks);
  if (const std::optional<QString> refusal =
          too_long(member.table, QStringLiteral("name"), member.name_caption, entry.name))
    return MessageRequest::plain(*refusal, member.name_caption, kThanks);
  if (listed.contains(entry.name)) return simple_list_name_taken(member, entry.name);
  if (member.has_capacity()) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool fits = false;
    entry.capacity.toLongLong(&fits);
    if (!digits.match(entry.capacity).hasMatch() || !fits ||
        too_long(member.table, QStringLiteral("capacity"), {}, entry.capacity))
      return MessageRequest::plain(
          "The maximum weight must be a whole number of kilograms, 0 or more. Please "
          "correct the field and try again.",
          member.capacity_caption, kThanks);
  }
  return std::nullopt;
}

MessageRequest simple_list_name_taken(const SimpleListMember&, const QString& name) {
  return MessageRequest::plain(
      "The name cannot be used because it is already listed. Please "
      "enter a different name and try again.",
      name, kThanks);
}

bool simple_list_has(Connection& db, const SimpleListMember& member, const QString& name) {
  return !db.select(member.exists_statement, {{"name", name}}).empty();
}

bool insert_simple_list_entry(Connection& db, const SimpleListMember& member,
                              const SimpleListEntry& entry) {
  Params params = {{"name", entry.name}};
  if (member.has_capacity()) params.emplace_back("capacity", entry.capacity);
  struct Taken {};
  try {
    in_transaction(db, [&](Connection& db) {
      if (simple_list_has(db, member, entry.name)) throw Taken{};
      db.execute(member.insert_statement, params);
    });
  } catch (const Taken&) {
    return false;
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kDuplicateKey) throw;
    return false;
  }
  return true;
}

void delete_simple_list_entry(Connection& db, const SimpleListMember& member, const QString& name) {
  db.execute(member.delete_statement, {{"NAM", name}});
}

MessageRequest simple_list_delete_question(const SimpleListMember& member, const QString& name) {
  return MessageRequest::question(member.action_code, member.delete_question, name, "");
}

qsizetype sorted_position(const QStringList& sorted, const QString& name) {
  return std::upper_bound(sorted.begin(), sorted.end(), name) - sorted.begin();
}
