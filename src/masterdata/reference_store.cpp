#include "masterdata/reference_store.h"

IngredientWrite ReferenceStore::add_ingredient(const IngredientRecord& record) {
  const IngredientWrite write = insert_ingredient(db_, record);
  if (write == IngredientWrite::Done) lists_.add(NameList::ingredients, record.name);
  return write;
}

void ReferenceStore::update_ingredient(const IngredientRecord& record) {
  ::update_ingredient(db_, record);
  lists_.change(NameList::ingredients, record.name);
}

IngredientWrite ReferenceStore::rename_ingredient(const QString& from,
                                                  const IngredientRecord& renamed,
                                                  const RenameStamp& stamp) {
  const IngredientWrite write = ::rename_ingredient(db_, from, renamed, stamp);
  if (write != IngredientWrite::Done) return write;
  lists_.rename(NameList::ingredients, from, renamed.name);
  const QStringList& infusions = lists_.names(NameList::infusion_ingredients);
  if (infusions.contains(from)) {
    if (infusions.contains(renamed.name))
      lists_.remove(NameList::infusion_ingredients, from);
    else
      lists_.rename(NameList::infusion_ingredients, from, renamed.name);
  }
  return write;
}

void ReferenceStore::delete_ingredient(const QString& name) {
  ::delete_ingredient(db_, name);
  lists_.remove(NameList::ingredients, name);
}

bool ReferenceStore::add_entry(SimpleListKind kind, const SimpleListEntry& entry) {
  if (!insert_simple_list_entry(db_, simple_list_member(kind), entry)) return false;
  if (kind == SimpleListKind::Tanks)
    lists_.add_tank(entry.name, entry.capacity);
  else
    lists_.add(list_of(kind), entry.name);
  return true;
}

void ReferenceStore::delete_entry(SimpleListKind kind, const QString& name) {
  delete_simple_list_entry(db_, simple_list_member(kind), name);
  lists_.remove(list_of(kind), name);
}

NameList ReferenceStore::list_of(SimpleListKind kind) {
  switch (kind) {
    case SimpleListKind::Tanks:
      return NameList::tanks;
    case SimpleListKind::Bottles:
      return NameList::sizes;
    case SimpleListKind::Infusions:
      return NameList::infusion_ingredients;
    case SimpleListKind::Customers:
      return NameList::customers;
    case SimpleListKind::WaterTypes:
      break;
  }
  return NameList::water_types;
}

void ReferenceStore::fill_suppliers() {
  if (suppliers_filled_) return;
  QStringList names;
  try {
    for (const SupplierRecord& s : read_suppliers(db_)) names << s.name;
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kNoSuchTable) throw;
    return;
  }
  suppliers_filled_ = true;
  lists_.reset(NameList::suppliers, names);
}

bool ReferenceStore::add_supplier(const SupplierRecord& entry) {
  if (!insert_supplier(db_, entry)) return false;
  lists_.add(NameList::suppliers, entry.name);
  return true;
}

std::optional<MessageRequest> ReferenceStore::delete_supplier(const QString& name) {
  if (std::optional<MessageRequest> refusal = ::delete_supplier(db_, name)) return refusal;
  lists_.remove(NameList::suppliers, name);
  return std::nullopt;
}
