#include <gtest/gtest.h>

#include "common/errors.h"
#include "documents/batch_sheet.h"
#include "store/connection.h"
#include "test_database.h"

namespace {

class SheetStore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db = new TestDatabase(); }
  static void TearDownTestSuite() { delete db; }
  void SetUp() override {
    Connection& c = db->connection();
    c.execute("DELETE FROM ingredients");
    c.execute("DELETE FROM templates_recipe");
    c.execute(
        "INSERT INTO templates_recipe (syrup, blend, infusion, summary, pallet_card) VALUES "
        "(:S, '', '', :SUM, '')",
        {{"S", "<h1>#P_NAME</h1>\n<!-- TABLE -->#INAME: #IN1/#IN2/#IN3\n<!-- FOOTER -->"},
         {"SUM", "#P_NAME #B_NUM"}});
    c.execute(
        "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) VALUES "
        "(:N, 'SKU1', 'none', :I1, 'BBE 12/2025', 'keep dry')",
        {{"N", "Sugar"}, {"I1", "Lot 'A' \"7\""}});
  }
  static TestDatabase* db;
};
TestDatabase* SheetStore::db = nullptr;

SheetInputs run_of(std::vector<IngredientRow> rows) {
  SheetInputs in;
  in.recipe_name = "Orange Squash";
  in.rows = std::move(rows);
  in.lot_number_text = "12";
  in.tank = "T1";
  return in;
}

TEST_F(SheetStore, OneTemplateStatementAndOneStatementPerIngredientRow) {
  Connection& c = db->connection();
  const SheetInputs in = run_of({{"Sugar", "10", "50"}, {"Water", "9", "45"}, {"sugar", "1", "5"}});
  const auto before = c.statements_sent();
  const BatchSheets sheets = build_batch_sheets(c, in, QDateTime::currentDateTime(), {});
  EXPECT_EQ(c.statements_sent() - before, 4u);
  EXPECT_EQ(sheets.make_sheet,
            "<h1>Orange Squash</h1>\r\n"
            "<!-- TABLE -->Sugar: Lot 'A' &quot;7&quot;/BBE 12/2025/keep dry\r\n"
            "<!-- TABLE -->Water: //\r\n"
            "<!-- TABLE -->sugar: Lot 'A' &quot;7&quot;/BBE 12/2025/keep dry\r\n"
            "<!-- FOOTER -->\r\n");
  EXPECT_EQ(sheets.summary_sheet, "Orange Squash 012");
}

TEST_F(SheetStore, LookUpReadsEveryColumnAndGivesEmptyTextsForAnUnknownName) {
  const IngredientLookup lookup = database_ingredient_lookup(db->connection());
  const IngredientInfo sugar = lookup("Sugar");
  EXPECT_EQ(sugar.mr_code, "SKU1");
  EXPECT_EQ(sugar.allergen, "none");
  EXPECT_EQ(sugar.info1, "Lot 'A' \"7\"");
  EXPECT_EQ(sugar.info3, "keep dry");
  const IngredientInfo hostile = lookup("x' OR '1'='1");
  EXPECT_TRUE(hostile.info1.isEmpty() && hostile.mr_code.isEmpty());
}

TEST_F(SheetStore, BadInputStopsBeforeAnyStatement) {
  Connection& c = db->connection();
  SheetInputs in = run_of({{"Sugar", "10", "50"}});
  in.lot_number_text = "twelve";
  const auto before = c.statements_sent();
  EXPECT_THROW(build_batch_sheets(c, in, QDateTime::currentDateTime(), {}), InputError);
  EXPECT_EQ(c.statements_sent(), before);
}

TEST_F(SheetStore, MissingTemplateRowIsAClearError) {
  db->connection().execute("DELETE FROM templates_recipe");
  try {
    read_document_templates(db->connection());
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().contains("document templates are missing")) << e.what();
  }
}

TEST_F(SheetStore, InstalledSchemaHoldsTheDefaultTemplates) {
  TestDatabase fresh;
  const DocumentTemplates t = read_document_templates(fresh.connection());
  for (const QString* make_sheet : {&t.syrup, &t.blend, &t.infusion}) {
    EXPECT_TRUE(make_sheet->contains("<!-- TABLE -->"));
    EXPECT_TRUE(make_sheet->contains("<!-- FOOTER -->"));
  }
  EXPECT_TRUE(t.summary.contains("#TSLI"));
  EXPECT_TRUE(t.pallet_card.contains("#pn"));
}

}  // namespace
