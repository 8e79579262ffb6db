#pragma once
// The shared name lists as start-up fills them from the tables, for a test that builds the
// windows that follow them without the rest of the program.

#include "app/startup.h"
#include "common/reference_data.h"
#include "store/connection.h"

inline void fill_shared_lists(Connection& db, ReferenceData& lists) {
  const ReferenceLists loaded = load_reference_lists(db);
  lists.reset(NameList::folders, loaded.folders);
  lists.reset(NameList::ingredients, loaded.ingredients);
  lists.reset(NameList::infusion_ingredients, loaded.infusion_ingredients);
  lists.reset(NameList::water_types, loaded.water_types);
  lists.reset(NameList::customers, loaded.customers);
  lists.reset_tanks(loaded.tanks);
  lists.reset(NameList::sizes, loaded.sizes);
}
