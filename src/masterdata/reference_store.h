#pragma once

#include <QString>

#include "common/reference_data.h"
#include "masterdata/ingredients.h"
#include "masterdata/simple_lists.h"
#include "masterdata/suppliers.h"
#include "store/connection.h"

// The writes to the shared name lists. Each runs its statements (ingredients.h,
// simple_lists.h) and, once they are stored, changes the one holder (ReferenceData), which
// announces it: the windows follow the holder, the one that asked for the write too. A
// refused or failed write changes and announces nothing. The application owns it beside the
// holder; a new shared list joins both (CONTRIBUTING.md).
class ReferenceStore {
 public:
  ReferenceStore(Connection& db, ReferenceData& lists) : db_(db), lists_(lists) {}

  const ReferenceData& lists() const { return lists_; }

  IngredientWrite add_ingredient(const IngredientRecord& record);
  void update_ingredient(const IngredientRecord& record);
  // The rename reaches the recipes and the infusion list in the database; the holder
  // follows in both lists (the infusion list drops the old name where it held the new one).
  IngredientWrite rename_ingredient(const QString& from, const IngredientRecord& renamed,
                                    const RenameStamp& stamp = {});
  void delete_ingredient(const QString& name);

  // False (nothing written) when the table holds the name already.
  bool add_entry(SimpleListKind kind, const SimpleListEntry& entry);
  void delete_entry(SimpleListKind kind, const QString& name);

  // The suppliers' names, read when a window first needs them rather than at start, so that
  // a database the set-up tool has not upgraded yet starts as before (its list stays empty).
  void fill_suppliers();
  // False (nothing written) when the name is taken; a supplier that receipts name is not
  // deleted (the refusal says why).
  bool add_supplier(const SupplierRecord& entry);
  std::optional<MessageRequest> delete_supplier(const QString& name);

  // The shared list a small list's window edits.
  static NameList list_of(SimpleListKind kind);

 private:
  Connection& db_;
  ReferenceData& lists_;
  bool suppliers_filled_ = false;
};
