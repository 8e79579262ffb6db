#pragma once

#include <QString>
#include <vector>

#include "common/message_request.h"

// The shared dialog from the keyboard. It opens with one button focused (Enter presses
// the focused button); Escape answers NO to a question and presses a notice's OK.

// A question's button that has the focus when it opens, and why.
struct QuestionDefault {
  const char* code;
  MessageButton button;
  const char* why;
};
// One entry per action code the program asks about, in dispatch order.
const std::vector<QuestionDefault>& question_defaults();

// The button focused when `request` opens; `action_code` is the dialog's code once the
// request is applied. A question whose code is not in the table opens on NO.
MessageButton default_button(const MessageRequest& request, const QString& action_code);

// The button Escape presses for `request`. A request with no button at all means the close
// box (the continuing OK's steps).
MessageButton escape_button(const MessageRequest& request);
