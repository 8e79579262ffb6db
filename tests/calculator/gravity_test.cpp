#include "calculator/gravity.h"

#include <gtest/gtest.h>

#include "calculator/brix_calculator.h"
#include "calculator/calculation.h"
#include "common/errors.h"
#include "test_recipes.h"

namespace {

TEST(GravityAndSugar, WorkedExamplesUnderBothSeparators) {
  struct Case {
    const char *brix, *gravity, *sugar;
  } cases[] = {{"1", "1.0039", "10.04"},
               {"10", "1.0400", "104.00"},
               {"11", "1.0442", "114.86"},
               {"60", "1.2903", "774.18"},
               {"0", "1.0000", "0.00"}};
  for (const Case& c : cases) {
    const GravityAndSugar p = gravity_and_sugar(c.brix, point());
    EXPECT_EQ(p.gravity_text, c.gravity) << c.brix;
    EXPECT_EQ(p.sugar_text, c.sugar) << c.brix;
    const GravityAndSugar k = gravity_and_sugar(c.brix, comma());
    EXPECT_EQ(k.gravity_text, QString(c.gravity).replace('.', ',')) << c.brix;
    EXPECT_EQ(k.sugar_text, QString(c.sugar).replace('.', ',')) << c.brix;
  }
  EXPECT_EQ(gravity_and_sugar("12,5", comma()).gravity_text,
            gravity_and_sugar("12.5", point()).gravity_text.replace('.', ','));
}

TEST(GravityAndSugar, RefusesTextThatIsNoNumber) {
  for (const char* bad : {"", "abc", "1.2.3", "1e999"})
    EXPECT_THROW(gravity_and_sugar(bad, point()), InputError) << bad;
  EXPECT_THROW(gravity_and_sugar("12.5", comma()), InputError);
}

TEST(BrixCalculator, ShowsTheFiguresOrTheErrorKeepingThePreviousOnes) {
  const BrixReading b65 = read_brix("65", point());
  ASSERT_TRUE(b65.figures);
  EXPECT_FALSE(b65.refusal);
  EXPECT_EQ(b65.figures->gravity_text, "1.3209");
  EXPECT_EQ(read_brix("-5", point()).figures->gravity_text, "0.9809");

  for (const char* bad : {"", "x", "1,5"}) {
    const BrixReading r = read_brix(bad, point());
    EXPECT_FALSE(r.figures) << bad;  // no new figures: the window keeps what it shows
    EXPECT_EQ(r.refusal.value_or(""), "Please provide correct BRIX value.") << bad;
  }
}

TEST(TankCapacity, LastMatchingRowWinsAndNoneGivesZero) {
  const std::vector<TankRow> tanks = {
      {"T1", "100"}, {"T2", "250,5"}, {"T1", "300"}, {"BAD", "big"}};
  EXPECT_EQ(tank_capacity_for(tanks, "T1", comma()), 300);
  EXPECT_EQ(tank_capacity_for(tanks, "T2", comma()), 250.5);
  EXPECT_EQ(tank_capacity_for(tanks, "t1", comma()), 0);
  EXPECT_EQ(tank_capacity_for(tanks, "", comma()), 0);
  EXPECT_EQ(tank_capacity_for({}, "T1", comma()), 0);
  try {
    tank_capacity_for(tanks, "BAD", comma());
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_TRUE(e.message().contains("mixing tank BAD has the capacity \"big\""));
    EXPECT_TRUE(e.message().contains("\",\" as the decimal separator"));
  }
}

TEST(Mixes, RoundUpWithinTheSpinBoxLimits) {
  struct Case {
    double kg, capacity;
    int mixes;
  } cases[] = {{57.2, 100, 1}, {1000, 600, 2}, {1200, 600, 2}, {1200.01, 600, 3}, {57.2, 1, 25},
               {57.2, 0, 1},   {57.2, -5, 1},  {0, 100, 1},    {26000, 1000, 25}};
  for (const Case& c : cases)
    EXPECT_EQ(mixes_for(c.kg, c.capacity), c.mixes) << c.kg << " / " << c.capacity;
}

}  // namespace
