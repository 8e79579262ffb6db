#include "app/answer_routing.h"

#include <stdexcept>

#include "calculator/lot_numbers.h"

AnswerRouting::AnswerRouting(Routes routes) : routes_(std::move(routes)) {
  if (!routes_.build_sheets || !routes_.end_program || !routes_.notice_closed ||
      !routes_.dialog_busy)
    throw std::invalid_argument("AnswerRouting needs every route");
}

void AnswerRouting::build() { build_failed_ = !routes_.build_sheets(); }

void AnswerRouting::route(const MessageAnswer& answer) {
  switch (answer.button) {
    case MessageButton::EndProgram:
      routes_.end_program();
      return;
    case MessageButton::Continue:
      routes_.notice_closed();
      if (build_failed_) {
        build_failed_ = false;
        return;
      }
      build();
      return;
    case MessageButton::Yes:
      build_failed_ = false;
      routes_.dispatch.run(answer.action_code);
      return;
    case MessageButton::No:
      build_failed_ = false;
      if (answer.action_code != kLotQuestionAction) return;
      routes_.dialog_busy(true);
      build();
      routes_.dialog_busy(false);
      return;
    case MessageButton::Replace:
    case MessageButton::Close:
      return;
  }
}
