#include <gtest/gtest.h>

#include <utility>

#include "masterdata/simple_lists.h"
#include "test_database.h"

namespace {

const SimpleListMember& member(SimpleListKind k) { return simple_list_member(k); }

TEST(SimpleListFamily, EachMemberHasItsCaptionsTableAndQuestion) {
  struct Case {
    SimpleListKind kind;
    const char *title, *panel, *field, *save, *question, *code, *table;
    int columns;
  };
  const Case cases[] = {
      {SimpleListKind::Tanks, "Mixing Tanks", "MIXING TANK", "Mixing tank name:", "SAVE",
       "Do you want to delete this mixing tank?", "TANK1", "mixing_tanks", 2},
      {SimpleListKind::Bottles, "Bottle/Can sizes", "BOTTLE/CAN SIZE", "Bottle/Can size:", "OK",
       "Do you want to delete this Bottle/Can size?", "SIZE1", "bottle_sizes", 1},
      {SimpleListKind::Infusions, "Hot/Cold infusion ingredients", "HOT/COLD INFUSION INGREDIENTS",
       "Ingredients:", "OK", "Do you want to delete this ingredient?", "INGR1", "hot_infusion", 1},
      {SimpleListKind::WaterTypes, "Water types", "WATER TYPE", "Water type:", "OK",
       "Do you want to delete this ingredient?", "WATE1", "water_types", 1},
      {SimpleListKind::Customers, "Customers", "CUSTOMER", "Name of the customer:", "OK",
       "Do you want to delete this customer?", "CUST1", "customers", 1},
  };
  for (const Case& c : cases) {
    const SimpleListMember& m = member(c.kind);
    SCOPED_TRACE(c.title);
    EXPECT_EQ(m.title, c.title);
    EXPECT_EQ(m.panel_title, c.panel);
    EXPECT_EQ(m.name_caption, c.field);
    EXPECT_EQ(m.save_caption, c.save);
    EXPECT_EQ(m.headers.size(), c.columns);
    EXPECT_EQ(m.has_capacity(), c.kind == SimpleListKind::Tanks);
    EXPECT_EQ(m.name_from_ingredients, c.kind == SimpleListKind::Infusions);
    const MessageRequest q = simple_list_delete_question(m, "NAME");
    EXPECT_EQ(q.line1, c.question);
    EXPECT_EQ(q.line2, "NAME");
    EXPECT_EQ(q.line3, "");
    EXPECT_EQ(q.action_code, QString(c.code));
    EXPECT_TRUE(q.yes && q.no && !q.close_ok && !q.continue_ok);
    EXPECT_TRUE(m.delete_statement.contains(QStringLiteral(" %1 ").arg(c.table)));
  }
}

const char* const kLongName =
    "A WATER TYPE WHOSE NAME RUNS ON AND ON PAST WHAT THE COLUMN HOLDS ............................"
    "............................................................................................"
    "......";  // 192 characters

TEST(SimpleListFamily, RefusesEmptyListedAndTooLongNamesAndTankCapacitiesNotWhole) {
  const QStringList listed = {"BETA", "GAMMA"};
  struct Case {
    SimpleListKind kind;
    const char *name, *capacity;
    const char* refused_field;  // line 2 of the refusal, or nullptr when accepted
  };
  const Case cases[] = {
      {SimpleListKind::Tanks, "ALPHA", "1500", nullptr},
      {SimpleListKind::Tanks, "", "1500", "Mixing tank name:"},
      {SimpleListKind::Tanks, "  ", "1500", "Mixing tank name:"},
      {SimpleListKind::Tanks, "BETA", "1500", "BETA"},
      {SimpleListKind::Tanks, "ALPHA", "0", nullptr},     // one mix: the whole run
      {SimpleListKind::Tanks, " BETA ", "1500", "BETA"},  // blanks around are no name
      {SimpleListKind::Tanks, "ALPHA", " 15 ", nullptr},
      {SimpleListKind::Tanks, "ALPHA", "", "Maximum Weight (Kg):"},
      {SimpleListKind::Tanks, "ALPHA", "-5", "Maximum Weight (Kg):"},
      {SimpleListKind::Tanks, "ALPHA", "12.5", "Maximum Weight (Kg):"},
      {SimpleListKind::Tanks, "ALPHA", "99999999999999999999", "Maximum Weight (Kg):"},
      {SimpleListKind::Bottles, "330", "", nullptr},
      {SimpleListKind::Bottles, "", "", "Bottle/Can size:"},
      {SimpleListKind::WaterTypes, "GAMMA", "", "GAMMA"},
      {SimpleListKind::Infusions, "", "", "Ingredients:"},
      {SimpleListKind::Infusions, "beta", "", nullptr},  // the table's own comparison decides
      {SimpleListKind::WaterTypes, kLongName, "", "Water type:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.name, c.capacity).toStdString());
    const auto refusal =
        refuse_simple_list_entry(member(c.kind), entry_to_store({c.name, c.capacity}), listed);
    ASSERT_EQ(refusal.has_value(), c.refused_field != nullptr);
    if (!refusal) continue;
    EXPECT_EQ(refusal->line2, c.refused_field);
    if (c.name == kLongName)
      EXPECT_TRUE(refusal->line1.contains("\"Water type:\"") && refusal->line1.contains("191"));
    EXPECT_TRUE(refusal->close_ok);
    EXPECT_FALSE(refusal->action_code.has_value());
  }
}

TEST(SimpleListFamily, ANameGoesInItsSortedPlaceAfterEqualNames) {
  const QStringList tanks = {"BETA", "BETA", "GAMMA"};
  const std::pair<const char*, qsizetype> cases[] = {{"ALPHA", 0}, {"BETA", 2},  {"DELTA", 2},
                                                     {"GAMMA", 3}, {"OMEGA", 3}, {"", 0}};
  for (const auto& [name, at] : cases) EXPECT_EQ(sorted_position(tanks, name), at) << name;
}

TEST(SimpleListFamily, InsertsAndDeletesInTheMembersTable) {
  TestDatabase db;
  Connection& c = db.connection();
  const SimpleListMember& tanks = member(SimpleListKind::Tanks);
  EXPECT_TRUE(insert_simple_list_entry(c, tanks, {"ALPHA", "1500"}));
  EXPECT_TRUE(simple_list_has(c, tanks, "ALPHA"));
  EXPECT_EQ(c.select("SELECT capacity FROM mixing_tanks WHERE name = 'ALPHA'").value(0, 0), "1500");
  // A name the table holds already, as the server compares it: nothing more is written.
  EXPECT_FALSE(insert_simple_list_entry(c, tanks, {"ALPHA", "900"}));
  EXPECT_FALSE(insert_simple_list_entry(c, tanks, {"alpha", "900"}));
  EXPECT_EQ(c.select("SELECT * FROM mixing_tanks").size(), 1);
  delete_simple_list_entry(c, tanks, "ALPHA");
  EXPECT_EQ(c.select("SELECT * FROM mixing_tanks").size(), 0);

  for (SimpleListKind k :
       {SimpleListKind::Bottles, SimpleListKind::Infusions, SimpleListKind::WaterTypes}) {
    EXPECT_TRUE(insert_simple_list_entry(c, member(k), {"ENTRY", ""}));
    // The unique key holds where the check cannot see (another workstation's insert).
    EXPECT_THROW(c.execute(member(k).insert_statement, {{"name", "ENTRY"}}), DatabaseError);
    EXPECT_TRUE(simple_list_has(c, member(k), "ENTRY"));
    EXPECT_FALSE(simple_list_has(c, member(k), "OTHER"));
    delete_simple_list_entry(c, member(k), "ENTRY");
    EXPECT_FALSE(simple_list_has(c, member(k), "ENTRY"));
  }
}

}  // namespace
