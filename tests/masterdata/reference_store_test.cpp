#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "common/errors.h"
#include "common/reference_data.h"
#include "masterdata/reference_store.h"
#include "shared_lists.h"
#include "test_database.h"

namespace {

const char* list_name(NameList list) {
  switch (list) {
    case NameList::ingredients:
      return "ingredients";
    case NameList::infusion_ingredients:
      return "infusions";
    case NameList::water_types:
      return "water types";
    case NameList::tanks:
      return "tanks";
    case NameList::sizes:
      return "sizes";
    case NameList::suppliers:
      return "suppliers";
    case NameList::folders:
      break;
  }
  return "folders";
}

// Every announcement of the holder, in order, as one line each. A change of the names is
// followed by the list as it then stands, which must be what the holder holds.
struct Announcements {
  explicit Announcements(const ReferenceData& lists) {
    const auto line = [this](const QString& text) { told << text; };
    QObject::connect(&lists, &ReferenceData::list_reset,
                     [=](NameList l) { line(QStringLiteral("reset %1").arg(list_name(l))); });
    QObject::connect(&lists, &ReferenceData::name_added, [=](NameList l, const QString& n) {
      line(QStringLiteral("added %1 %2").arg(list_name(l), n));
    });
    QObject::connect(&lists, &ReferenceData::name_changed, [=](NameList l, const QString& n) {
      line(QStringLiteral("changed %1 %2").arg(list_name(l), n));
    });
    QObject::connect(&lists, &ReferenceData::name_renamed,
                     [=](NameList l, const QString& from, const QString& to) {
                       line(QStringLiteral("renamed %1 %2 > %3").arg(list_name(l), from, to));
                     });
    QObject::connect(&lists, &ReferenceData::name_removed, [=](NameList l, const QString& n) {
      line(QStringLiteral("removed %1 %2").arg(list_name(l), n));
    });
    QObject::connect(&lists, &ReferenceData::names_changed,
                     [this, &lists](NameList l, const QStringList& names) {
                       EXPECT_EQ(names, lists.names(l)) << list_name(l);
                       ++whole_lists;
                     });
  }
  QStringList take() { return std::exchange(told, {}); }
  QStringList told;
  int whole_lists = 0;
};

class ReferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection& c = db.connection();
    for (const char* i : {"SUGAR", "GINGER", "WATER"})
      c.execute(
          "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
          "VALUES (:N, '', '0', '', '', '')",
          {{"N", i}});
    // MINT is offered for infusions without being an ingredient any more.
    c.execute("INSERT INTO hot_infusion (name) VALUES ('SUGAR'), ('GINGER'), ('MINT')");
    c.execute("INSERT INTO mixing_tanks (name, capacity) VALUES ('BETA', '2000'), ('IBC', '0')");
    c.execute("INSERT INTO bottle_sizes (name) VALUES ('330')");
    c.execute("INSERT INTO water_types (name) VALUES ('SOFT')");
    fill_shared_lists(c, lists);
  }
  static IngredientRecord ingredient(const QString& name, const QString& sku = {}) {
    return {name, sku, "0", "", "", ""};
  }

  TestDatabase db;
  ReferenceData lists;
  ReferenceStore store{db.connection(), lists};
};

// Each write, once stored, is announced by the holder of its list and only then: the same
// write refused (the name is taken) is neither stored nor announced. The lists stay sorted.
TEST_F(ReferenceStoreTest, EveryStoredWriteIsAnnouncedAndARefusedOneIsNot) {
  struct Case {
    const char* what;
    std::function<bool()> write;  // false: refused
    QStringList announced;
  };
  using Entry = SimpleListEntry;
  const Case cases[] = {
      {"new ingredient",
       [&] { return store.add_ingredient(ingredient("ALOE")) == IngredientWrite::Done; },
       {"added ingredients ALOE"}},
      {"new ingredient, name taken",
       [&] { return store.add_ingredient(ingredient("ALOE")) == IngredientWrite::Done; },
       {}},
      {"ingredient rewritten under its name",
       [&] {
         store.update_ingredient(ingredient("ALOE", "SKU-7"));
         return true;
       },
       {"changed ingredients ALOE"}},
      {"rename of an infusion ingredient",
       [&] {
         return store.rename_ingredient("SUGAR", ingredient("CANE SUGAR")) == IngredientWrite::Done;
       },
       {"renamed ingredients SUGAR > CANE SUGAR", "renamed infusions SUGAR > CANE SUGAR"}},
      {"rename onto a name the infusion list holds",
       [&] {
         return store.rename_ingredient("GINGER", ingredient("MINT")) == IngredientWrite::Done;
       },
       {"renamed ingredients GINGER > MINT", "removed infusions GINGER"}},
      {"rename onto a taken name",
       [&] {
         return store.rename_ingredient("WATER", ingredient("ALOE")) == IngredientWrite::Done;
       },
       {}},
      {"ingredient deleted",
       [&] {
         store.delete_ingredient("ALOE");
         return true;
       },
       {"removed ingredients ALOE"}},
      {"new tank",
       [&] {
         return store.add_entry(SimpleListKind::Tanks, Entry{"ALPHA", "1250"});
       },
       {"added tanks ALPHA"}},
      {"new tank, name taken",
       [&] {
         return store.add_entry(SimpleListKind::Tanks, Entry{"ALPHA", "10"});
       },
       {}},
      {"new size",
       [&] {
         return store.add_entry(SimpleListKind::Bottles, Entry{"250", {}});
       },
       {"added sizes 250"}},
      {"new water type",
       [&] {
         return store.add_entry(SimpleListKind::WaterTypes, Entry{"HARD", {}});
       },
       {"added water types HARD"}},
      {"new infusion ingredient",
       [&] {
         return store.add_entry(SimpleListKind::Infusions, Entry{"WATER", {}});
       },
       {"added infusions WATER"}},
      {"tank deleted",
       [&] {
         store.delete_entry(SimpleListKind::Tanks, "BETA");
         return true;
       },
       {"removed tanks BETA"}},
  };
  Announcements heard(lists);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int whole_before = heard.whole_lists;
    const bool stored = c.write();
    EXPECT_EQ(stored, !c.announced.isEmpty());
    EXPECT_EQ(heard.take(), c.announced);
    // Each change of names is followed by its list whole; a text change keeps the names.
    const bool changes_names = stored && !c.announced.first().startsWith("changed");
    EXPECT_EQ(heard.whole_lists - whole_before, changes_names ? int(c.announced.size()) : 0);
  }
  EXPECT_EQ(lists.names(NameList::ingredients), (QStringList{"CANE SUGAR", "MINT", "WATER"}));
  EXPECT_EQ(lists.names(NameList::infusion_ingredients),
            (QStringList{"CANE SUGAR", "MINT", "WATER"}));
  EXPECT_EQ(lists.names(NameList::tanks), (QStringList{"ALPHA", "IBC"}));
  EXPECT_EQ(lists.tank_capacity("ALPHA"), "1250");
  EXPECT_EQ(lists.tank_capacity("BETA"), "");
  EXPECT_EQ(lists.names(NameList::sizes), (QStringList{"250", "330"}));
  // What is announced is what is stored.
  Connection& c = db.connection();
  EXPECT_EQ(first_column(c, "SELECT name FROM ingredients ORDER BY name"),
            lists.names(NameList::ingredients));
  EXPECT_EQ(first_column(c, "SELECT name FROM hot_infusion ORDER BY name"),
            lists.names(NameList::infusion_ingredients));
  EXPECT_EQ(first_column(c, "SELECT capacity FROM mixing_tanks WHERE name = 'ALPHA'"),
            QStringList{"1250"});
}

// The suppliers are read when a window first needs them, once; an added one is announced,
// one taken or one that receipts name and that is kept is not.
TEST_F(ReferenceStoreTest, SuppliersAreFilledOnceAndTheirStoredWritesAnnounced) {
  Connection& c = db.connection();
  c.execute("INSERT INTO suppliers (name, contact) VALUES ('CANE & CO', 'Anna')");
  Announcements heard(lists);
  store.fill_suppliers();
  store.fill_suppliers();
  EXPECT_EQ(heard.take(), QStringList{"reset suppliers"});
  EXPECT_TRUE(store.add_supplier({"ACIDS LTD", "orders@acids.example"}));
  EXPECT_FALSE(store.add_supplier({"acids ltd", ""}));
  EXPECT_EQ(heard.take(), QStringList{"added suppliers ACIDS LTD"});
  c.execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "received_by, recorded_on) VALUES ('SUGAR', 'CANE & CO', 'S1', '2027-01-01', 5, 'x', "
      "'2027-01-01 08:00:00')");
  EXPECT_TRUE(store.delete_supplier("CANE & CO"));
  EXPECT_FALSE(store.delete_supplier("ACIDS LTD"));
  EXPECT_EQ(heard.take(), QStringList{"removed suppliers ACIDS LTD"});
  EXPECT_EQ(lists.names(NameList::suppliers), QStringList{"CANE & CO"});
  EXPECT_EQ(first_column(c, "SELECT name FROM suppliers"), QStringList{"CANE & CO"});
}

// A write the database refuses throws and leaves the holder as it was, unannounced.
TEST_F(ReferenceStoreTest, AFailedWriteIsNotAnnounced) {
  Connection& c = db.connection();
  c.execute(
      "CREATE TRIGGER fault BEFORE INSERT ON water_types FOR EACH ROW "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
  c.execute(
      "CREATE TRIGGER fault2 BEFORE UPDATE ON hot_infusion FOR EACH ROW "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
  Announcements heard(lists);
  EXPECT_THROW(store.add_entry(SimpleListKind::WaterTypes, {"HARD", {}}), AppError);
  EXPECT_THROW(store.rename_ingredient("SUGAR", ingredient("CANE SUGAR")), AppError);
  EXPECT_EQ(heard.take(), QStringList{});
  EXPECT_EQ(lists.names(NameList::water_types), QStringList{"SOFT"});
  EXPECT_TRUE(lists.names(NameList::ingredients).contains("SUGAR"));
}

// The holder keeps each list sorted by name whatever order it is given, and a tank's
// capacity with its name.
TEST(ReferenceData, KeepsEachListSortedAndATanksCapacityWithIt) {
  ReferenceData lists;
  lists.reset(NameList::sizes, {"500", "250", "330"});
  EXPECT_EQ(lists.names(NameList::sizes), (QStringList{"250", "330", "500"}));
  lists.add(NameList::sizes, "1000");
  lists.add(NameList::sizes, "750");
  EXPECT_EQ(lists.names(NameList::sizes), (QStringList{"1000", "250", "330", "500", "750"}));
  lists.rename(NameList::sizes, "250", "950");
  EXPECT_EQ(lists.names(NameList::sizes), (QStringList{"1000", "330", "500", "750", "950"}));

  lists.reset_tanks({{"PILOT", "100"}, {"BETA", "2000"}});
  EXPECT_EQ(lists.names(NameList::tanks), (QStringList{"BETA", "PILOT"}));
  lists.add_tank("ALPHA", "0");
  EXPECT_EQ(lists.names(NameList::tanks), (QStringList{"ALPHA", "BETA", "PILOT"}));
  EXPECT_EQ(lists.tank_capacity("ALPHA"), "0");
  EXPECT_EQ(lists.tank_capacity("PILOT"), "100");
  lists.remove(NameList::tanks, "PILOT");
  EXPECT_EQ(lists.tank_capacity("PILOT"), "");
  // A fill by names alone keeps the capacities of the tanks still listed.
  lists.reset(NameList::tanks, {"BETA"});
  EXPECT_EQ(lists.tank_capacity("BETA"), "2000");
  EXPECT_EQ(lists.tank_capacity("ALPHA"), "");
}

}  // namespace
