#include <gtest/gtest.h>

#include "store/connection.h"
#include "test_database.h"

namespace {

// A replicated cluster copies rows by primary key and cannot delete safely without one;
// the keys that are no column of the program's must stay out of its sight.
TEST(Schema, EveryTableHasAPrimaryKeyAndTheProgramSeesNoAddedColumn) {
  TestDatabase db;
  Connection& c = db.connection();
  const ResultSet tables = c.select(
      "SELECT t.table_name AS name, COUNT(k.constraint_name) AS keys_found "
      "FROM information_schema.tables t LEFT JOIN information_schema.table_constraints k "
      "ON k.table_schema = t.table_schema AND k.table_name = t.table_name "
      "AND k.constraint_type = 'PRIMARY KEY' WHERE t.table_schema = :DB GROUP BY t.table_name",
      {{"DB", db.name()}});
  ASSERT_GE(tables.size(), 22);  // the 22 tables of the system, and any added since
  for (int i = 0; i < tables.size(); ++i) {
    const QString table = tables.value(i, "name");
    EXPECT_EQ(tables.value(i, "keys_found"), "1") << table.toStdString();
    // recipes has its own visible id; history its history_id; lot_ingredients, the receipts
    // and the readings the entry's id, which a correction names; an exercise and a dispatch
    // the id their steps and pallets name.
    if (table != "recipes" && table != "lot_ingredients" && table != "ingredient_receipts" &&
        table != "recall_exercises" && table != "dispatches" && table != "lot_readings")
      EXPECT_FALSE(c.select("SELECT * FROM " + table + " WHERE 1 = 0").has_column("id"))
          << table.toStdString();
  }
}

// The program's statements name their columns and read by name: they work unchanged.
TEST(Schema, ReferenceRowsInsertAndReadAsBefore) {
  TestDatabase db(true);
  Connection& c = db.connection();
  c.execute(
      "INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, blocked, "
      "def_printer) VALUES (:NAME, :LEVEL, :SCALE, :ML, :MR, :MT, :MB, :DPOINT, :BLOCKED, "
      ":DEFPRINTER)",
      {{"NAME", "anna"},
       {"LEVEL", "view"},
       {"SCALE", "1.35"},
       {"ML", "1"},
       {"MR", "1"},
       {"MT", "1"},
       {"MB", "1"},
       {"DPOINT", "0.00"},
       {"BLOCKED", "YES"},
       {"DEFPRINTER", "cho"}});
  // One row per login: a second one is refused by the key.
  EXPECT_THROW(c.execute("INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, "
                         "blocked, def_printer) VALUES ('anna', 'view', '1', '1', '1', '1', "
                         "'1', '0.00', 'YES', 'cho')"),
               DatabaseError);
  const ResultSet users =
      c.select("SELECT * FROM users_recipe WHERE name = :USER", {{"USER", "anna"}});
  ASSERT_EQ(users.size(), 1);
  EXPECT_EQ(users.columns().size(), 10u);
  EXPECT_EQ(users.value(0, "def_printer"), "cho");
  c.execute("DELETE FROM users_recipe WHERE name = :USER", {{"USER", "anna"}});
  EXPECT_TRUE(c.select("SELECT * FROM users_recipe WHERE name = 'anna'").empty());
  EXPECT_EQ(c.select("SELECT * FROM templates_recipe").columns().size(), 5u);
}

}  // namespace
