#include "app/dialog_keys.h"

const std::vector<QuestionDefault>& question_defaults() {
  using B = MessageButton;
  static const std::vector<QuestionDefault> table = {
      {"RECIPE1", B::Yes, "the user has just pressed SAVE"},
      {"RECIPED", B::No, "a deleted recipe cannot be brought back"},
      {"INGREDIENTD", B::No, "a deleted ingredient cannot be brought back"},
      {"INGREDIENT1", B::Yes, "the user has just pressed SAVE"},
      {"INGREDIENT2", B::No, "the new name is written into every recipe that uses it"},
      {"LOT1", B::Yes, "a lot that goes into production is recorded, so no one takes it again"},
      {"TANK1", B::No, "a delete cannot be undone"},
      {"SIZE1", B::No, "a delete cannot be undone"},
      {"INGR1", B::No, "a delete cannot be undone"},
      {"WATE1", B::No, "a delete cannot be undone"},
      {"CUST1", B::No, "a delete cannot be undone"},
      // A scanner's Enter must not confirm a far weight, a second use or a discard.
      {"LOTKG1", B::No, "a weight far from the calculated one is checked first"},
      {"LOTSECOND1", B::No, "a supplier lot counts once unless it was used again"},
      {"LOTDISCARD1", B::No, "typed entries are kept unless discarding was meant"},
      {"PALLET1", B::Yes, "the user has just pressed PRINT and sees the count"},
      {"APPROVE1", B::No, "an approval names the user: one key alone does not give it"},
      {"SLOT1", B::No, "a supplier lot that was not received, is past its date or used up"},
      {"SUPP1", B::No, "a delete cannot be undone"},
  };
  return table;
}

MessageButton default_button(const MessageRequest& request, const QString& action_code) {
  if (request.end_program) return MessageButton::EndProgram;
  if (request.continue_ok) return MessageButton::Continue;
  if (request.close_ok) return MessageButton::Close;
  if (request.yes && request.no) {
    for (const QuestionDefault& d : question_defaults())
      if (action_code == QLatin1String(d.code)) return d.button;
    return MessageButton::No;
  }
  if (request.yes) return MessageButton::Yes;
  if (request.no) return MessageButton::No;
  return MessageButton::Continue;
}

MessageButton escape_button(const MessageRequest& request) {
  if (request.no) return MessageButton::No;
  if (request.end_program) return MessageButton::EndProgram;
  if (request.continue_ok) return MessageButton::Continue;
  if (request.close_ok) return MessageButton::Close;
  return MessageButton::Continue;
}
