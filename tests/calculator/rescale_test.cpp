#include "calculator/value_rescale.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "test_recipes.h"

namespace {

RescaleRequest request(const char* reference, const char* value, const char* input,
                       Regional regional = point()) {
  return {"SUGAR", reference, value, input, regional};
}

using Kind = RescaleDecision::Kind;

TEST(ValueEditor, CommaAndPointAgree) {
  const RescaleDecision with_comma = decide_rescale(request("10.00", "12,5", "100"));
  const RescaleDecision with_point = decide_rescale(request("10.00", "12.5", "100"));
  EXPECT_EQ(with_comma.kind, Kind::Rescaled);
  EXPECT_EQ(with_comma.value_field, "12.5");
  EXPECT_EQ(with_comma.new_input, "125");
  EXPECT_EQ(with_point.value_field, "12.5");
  EXPECT_EQ(with_point.new_input, "125");

  // On a comma workstation both are read with its own separator too.
  for (const char* typed : {"12,5", "12.5"}) {
    const RescaleDecision d = decide_rescale(request("10,00", typed, "100", comma()));
    EXPECT_EQ(d.value_field, "12,5") << typed;
    EXPECT_EQ(d.new_input, "125") << typed;
  }
}

TEST(ValueEditor, ScalesTheActiveInputToAWholeNumber) {
  struct Case {
    const char *reference, *value, *input, *new_input;
  } cases[] = {
      {"250.00", "200", "1000", "800"},   // the SUGAR example
      {"250.00", "205.8", "500", "412"},  // 411.6 bottles
      {"44.33", "0", "1000", "0"},        // typing 0 empties the run
      {"40.00", "50", "10", "13"},        // 12.5 kg of flowers, half away from zero
  };
  for (const Case& c : cases) {
    const RescaleDecision d = decide_rescale(request(c.reference, c.value, c.input));
    EXPECT_EQ(d.kind, Kind::Rescaled) << c.value;
    EXPECT_EQ(d.new_input, c.new_input) << c.value;
  }
}

TEST(ValueEditor, TheShownValueAgainChangesNothing) {
  for (const char* typed : {"250.00", "250", "250,0"}) {
    const RescaleDecision d = decide_rescale(request("250.00", typed, "not even read"));
    EXPECT_EQ(d.kind, Kind::Unchanged) << typed;
    EXPECT_TRUE(d.new_input.isEmpty());
    EXPECT_FALSE(d.refusal);
  }
}

TEST(ValueEditor, AReferenceOfZeroIsRefused) {
  const RescaleDecision d = decide_rescale(request("0.00", "5", "1000"));
  EXPECT_EQ(d.kind, Kind::Refused);
  EXPECT_TRUE(d.new_input.isEmpty());
  ASSERT_TRUE(d.refusal);
  EXPECT_EQ(lines(*d.refusal), QStringList({"The value cannot be rescaled:", "SUGAR",
                                            "It was 0 in the calculation."}));
  EXPECT_TRUE(d.refusal->close_ok);
  EXPECT_EQ(decide_rescale(request("0.00", "0", "1000")).kind, Kind::Unchanged);
}

TEST(ValueEditor, ANegativeValueIsRefusedNamingTheFigure) {
  for (const char* value : {"-140", "-0.5"}) {
    const RescaleDecision d = decide_rescale(request("35.75", value, "1000"));
    EXPECT_EQ(d.kind, Kind::Refused) << value;
    EXPECT_TRUE(d.new_input.isEmpty());
    ASSERT_TRUE(d.refusal);
    EXPECT_EQ(d.refusal->line2, QString("SUGAR: ") + value);
  }
}

TEST(ValueEditor, TextThatIsNoNumberIsAConversionError) {
  EXPECT_THROW(decide_rescale(request("250.00", "", "1000")), InputError);
  EXPECT_THROW(decide_rescale(request("250.00", "abc", "1000")), InputError);
  EXPECT_THROW(decide_rescale(request("250.00", "1,2.3", "1000")), InputError);
  EXPECT_THROW(decide_rescale(request("250.00", "200", "")), InputError);
}

}  // namespace
