#include <gtest/gtest.h>

#include "common/errors.h"
#include "documents/print_plan.h"

namespace {

BatchPrintRequest request(bool summary, int mixes) {
  BatchPrintRequest r;
  r.settings = {"0.9", "1", "1.5", "2", "2.5", true};
  r.make_sheet_tab_visible = true;
  r.summary_tab_visible = summary;
  r.mixes = mixes;
  return r;
}

TEST(PrintPlan, SyrupRunPrintsAMakeSheetPerMixAndOneSummary) {
  const PrintPlan plan = plan_batch_sheet_print(request(true, 3), {});
  EXPECT_EQ(plan.make_sheet_copies, 3);
  EXPECT_EQ(plan.summary_sheet_copies, 1);
  EXPECT_TRUE(plan.ask_for_printer);
  EXPECT_EQ(plan.orientation, PageOrientation::portrait);
  EXPECT_DOUBLE_EQ(plan.format.scale, 0.9);
  EXPECT_DOUBLE_EQ(plan.format.left_cm, 1);
  EXPECT_DOUBLE_EQ(plan.format.right_cm, 1.5);
  EXPECT_DOUBLE_EQ(plan.format.bottom_cm, 2);
  EXPECT_DOUBLE_EQ(plan.format.top_cm, 2.5);
}

TEST(PrintPlan, BlendRunPrintsItsMakeSheetsOnlyAndCarriesTheChoices) {
  BatchPrintRequest r = request(false, 2);
  r.settings.select_printer_every_time = false;
  r.checklist_checked = true;
  const PrintPlan plan = plan_batch_sheet_print(r, {});
  EXPECT_EQ(plan.make_sheet_copies, 2);
  EXPECT_EQ(plan.summary_sheet_copies, 0);
  EXPECT_FALSE(plan.ask_for_printer);
  EXPECT_TRUE(plan.print_checklist);
}

TEST(PrintPlan, SettingsAreReadWithTheWorkstationsSeparator) {
  Regional comma;
  comma.decimal_separator = ',';
  BatchPrintRequest r = request(true, 1);
  r.settings = {"1,35", "0,5", "1", "1", "1", true};
  const PrintPlan plan = plan_batch_sheet_print(r, comma);
  EXPECT_DOUBLE_EQ(plan.format.scale, 1.35);
  EXPECT_DOUBLE_EQ(plan.format.left_cm, 0.5);
  EXPECT_THROW(plan_batch_sheet_print(request(true, 1), comma), InputError);  // "0.9"
}

TEST(PrintPlan, APrintSettingThatIsNotANumberStopsWithItsName) {
  struct Case {
    PrintSettingsTexts settings;
    const char* message;
  };
  const Case cases[] = {
      {{"1", "1", "1", "1", "", true}, "\"Margin Top:\" holds \"\", which is not a number"},
      {{"1", "1cm", "1", "1", "1", true}, "\"Margin Left:\" holds \"1cm\", which is not a number"},
      {{"1", "1", "x", "y", "1", true}, "\"Margin Right:\" holds \"x\""},
      {{"1", "1", "1", "?", "1", true}, "\"Margin Bottom:\" holds \"?\""},
      {{"90%", "1", "1", "1", "1", true}, "\"Print Scale:\" holds \"90%\""},
      {{"0", "1", "1", "1", "1", true}, "\"Print Scale:\" must be above 0"},
      {{"1", "-1", "1", "1", "1", true}, "\"Margin Left:\" must not be below 0"},
  };
  for (const Case& c : cases) {
    BatchPrintRequest r = request(true, 3);
    r.settings = c.settings;
    try {
      plan_batch_sheet_print(r, {});
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const InputError& e) {
      EXPECT_TRUE(e.message().contains(c.message)) << e.what();
    }
  }
}

}  // namespace
