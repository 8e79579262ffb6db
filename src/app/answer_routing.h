#pragma once

#include <functional>

#include "app/action_dispatch.h"
#include "common/message_request.h"

// Where the shared dialog's answers go. YES runs the operation of the question's code. The
// OK of a notice (and its frame) and NO to the lot question go on to the batch sheet of a
// calculated run; the OK that answers the error of a build started here does not build
// again, or the same error would come back. The OK of a refusal that ends the program
// ends it.
class AnswerRouting {
 public:
  struct Routes {
    ActionDispatch& dispatch;
    // Builds the sheets when there is a calculated run; false when the build failed (its
    // error is then in the dialog).
    std::function<bool()> build_sheets;
    std::function<void()> end_program;
    std::function<void()> notice_closed;     // the calculator's busy bar goes
    std::function<void(bool)> dialog_busy;  // the dialog's busy bar during NO's build
  };
  explicit AnswerRouting(Routes routes);

  void route(const MessageAnswer& answer);

 private:
  void build();
  Routes routes_;
  bool build_failed_ = false;  // the last build from an answer failed
};
