#include <gtest/gtest.h>

#include <functional>

#include "calculation_examples.h"
#include "calculator/lot_numbers.h"
#include "calculator/value_rescale.h"
#include "common/errors.h"
#include "documents/pallet_cards.h"

namespace {

// What the person would be shown: a refusal's three lines, or the text of a thrown error.
QString shown(const std::optional<MessageRequest>& m) {
  return m ? m->line1 + " | " + m->line2 + " | " + m->line3 : QStringLiteral("(accepted)");
}

struct BadField {
  const char* what;
  std::function<QString()> refuse;
  const char* caption;  // the field the refusal must name
  const char* typed;    // and the value it must quote
};

class BadFieldValue : public ::testing::TestWithParam<BadField> {};

// A value that cannot be read is refused with the field's caption and the value beside it,
// whichever input of the calculator (or the windows it opens) it was typed into.
TEST_P(BadFieldValue, RefusalNamesTheField) {
  QString text;
  try {
    text = GetParam().refuse();
  } catch (const InputError& e) {
    text = e.message();
  }
  EXPECT_TRUE(text.contains(GetParam().caption)) << text.toStdString();
  EXPECT_TRUE(text.contains(GetParam().typed)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadFieldValue,
    ::testing::Values(
        BadField{"bottles",
                 [] {
                   RunResults r;
                   SyrupInputs in = worked_example();
                   in.bottles = "12x";
                   return shown(calculate_syrup(in, r).problem);
                 },
                 "Number of Bottles/Cans", "12x"},
        BadField{"size",
                 [] {
                   RunResults r;
                   SyrupInputs in = worked_example();
                   in.size = "33O";
                   return shown(calculate_syrup(in, r).problem);
                 },
                 "Size (ml)", "33O"},
        BadField{"flowers",
                 [] {
                   RunResults r;
                   InfusionInputs in = infusion_example();
                   in.flowers_kg = "ten";
                   return shown(calculate_infusion(in, r).problem);
                 },
                 "KG of Flowers", "ten"},
        BadField{"quantity",
                 [] {
                   RunResults r;
                   BlendInputs in = blend_example();
                   in.quantity_kg = "1e";
                   return shown(calculate_blend(in, r).problem);
                 },
                 "Quantity needed", "1e"},
        BadField{"lot_number",
                 [] { return shown(check_lot_for_ok(8, QStringLiteral("7a")).refusal); },
                 "Lot number", "7a"},
        BadField{
            "value_editor",
            [] {
              const RescaleDecision d = decide_rescale({"SUGAR", "250.00", "abc", "1000", point()});
              return shown(d.refusal);
            },
            "SUGAR", "abc"},
        BadField{"pallet_from",
                 [] {
                   plan_pallet_print("x1", "5");
                   return QStringLiteral("(accepted)");
                 },
                 "From:", "x1"},
        BadField{"pallet_to_at_the_largest_number",
                 [] {
                   plan_pallet_print("1", "9223372036854775807");
                   return QStringLiteral("(accepted)");
                 },
                 "To:", "9223372036854775807"},
        BadField{"drum_weight",
                 [] {
                   summarise_drums({"10", "", "5", "0"});
                   return QStringLiteral("(accepted)");
                 },
                 "Drum 2 weight", "\"\""}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
