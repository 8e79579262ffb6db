#include <gtest/gtest.h>

#include <QStringList>
#include <set>

#include "store/column_sizes.h"
#include "store/recipe_kind.h"
#include "store/recipe_record.h"
#include "test_database.h"

namespace {

// The visible columns of a table in the server's order; columns the program never sees
// (invisible keys added for replication) are left out.
QStringList columns_of(Connection& c, const QString& table) {
  const ResultSet rows = c.select(
      "SELECT column_name AS name FROM information_schema.columns WHERE table_schema = "
      "DATABASE() AND table_name = :T AND extra NOT LIKE '%INVISIBLE%' "
      "ORDER BY ordinal_position",
      {{"T", table}});
  QStringList names;
  for (int i = 0; i < rows.size(); ++i) names << rows.value(i, "name");
  return names;
}

QStringList record_columns(const QString& key_column) {
  QStringList names{key_column};
  for (const QString& name : RecipeRecord::column_names()) names << name;
  return names;
}

// db/schema.sql writes the recipe columns twice and the lot tables by hand: the created
// schema must match the record's column table and the kind table.
TEST(SchemaColumns, RecipesAndHistoryHoldExactlyTheRecordsColumns) {
  TestDatabase db;
  EXPECT_EQ(columns_of(db.connection(), "recipes"), record_columns("id"));
  EXPECT_EQ(columns_of(db.connection(), "history"), record_columns("history_id"));
}

TEST(SchemaColumns, OneLotTablePerKindWithTheColumnsALotSaveWrites) {
  TestDatabase db;
  Connection& c = db.connection();
  std::set<QString> expected;
  for (const RecipeKind& kind : recipe_kinds()) expected.insert(lot_table_for(kind.lot_category));
  const ResultSet tables = c.select(
      "SELECT table_name AS name FROM information_schema.tables WHERE table_schema = "
      "DATABASE() AND table_name LIKE 'batches\\_%'");
  std::set<QString> created;
  for (int i = 0; i < tables.size(); ++i) created.insert(tables.value(i, "name"));
  EXPECT_EQ(created, expected);

  const QStringList lot = {"year", "batch", "date", "product", "size", "time"};
  const QStringList syrup = lot + QStringList{"planned_bottles", "real_bottles", "real_litres",
                                              "planned_litres", "recipe_id"};
  for (const QString& table : expected)
    EXPECT_EQ(columns_of(c, table), table == lot_table_for("syrup") ? syrup : lot)
        << table.toStdString();
}

// The lengths checked before a save are the ones the created schema holds.
TEST(SchemaColumns, TheDeclaredColumnSizesAreTheSchemas) {
  TestDatabase db;
  for (const ColumnSize& size : column_sizes()) {
    const ResultSet rows = db.connection().select(
        "SELECT data_type AS type, character_maximum_length AS chars, character_octet_length AS "
        "bytes FROM information_schema.columns WHERE table_schema = DATABASE() AND table_name "
        "= :T AND column_name = :C",
        {{"T", size.table}, {"C", size.column}});
    const std::string where = (size.table + "." + size.column).toStdString();
    ASSERT_EQ(rows.size(), 1) << where;
    EXPECT_EQ(rows.value(0, "type"), size.in_bytes ? "text" : "varchar") << where;
    EXPECT_EQ(rows.value(0, size.in_bytes ? "bytes" : "chars"), QString::number(size.limit))
        << where;
  }
  EXPECT_EQ(column_size("ingredients", "name").limit, 191);
  EXPECT_THROW(column_size("ingredients", "colour"), AppError);
  // Characters, not UTF-16 units or bytes: 191 of a character outside the BMP fit.
  const QString clefs = QString::fromUcs4(std::u32string(191, U'\U0001D11E').c_str(), 191);
  EXPECT_FALSE(too_long("ingredients", "name", "Ingredient name:", clefs));
  const std::optional<QString> refusal =
      too_long("ingredients", "name", "Ingredient name:", clefs + "X");
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(refusal->contains("\"Ingredient name:\"") && refusal->contains("191"))
      << refusal->toStdString();
  EXPECT_TRUE(too_long("ingredients", "info1", "Comment:", QString(65536, 'a')));
  EXPECT_FALSE(too_long("ingredients", "info1", "Comment:", QString(65535, 'a')));
}

}  // namespace
