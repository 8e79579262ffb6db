#pragma once
// The shared dialog alone, its answers routed as the application routes them, over a
// dispatch of its own and a batch-sheet build the test supplies: for a test of the dialog's
// own behaviour with the operations a window registers for its questions.

#include <QObject>
#include <functional>

#include "app/TMess.h"
#include "app/action_dispatch.h"
#include "app/answer_routing.h"
#include "common/guarded.h"

struct RoutedDialog {
  explicit RoutedDialog(std::function<bool()> build = [] { return true; })
      : routing({.dispatch = dispatch,
                 .build_sheets = std::move(build),
                 .end_program = [this] { ended = true; },
                 .notice_closed = [] {},
                 .dialog_busy = [this](bool busy) { m.set_busy(busy); }}) {
    QObject::connect(&m, &TMess::answered, [this](const MessageAnswer& answer) {
      run_guarded(m, [&] { routing.route(answer); });
    });
  }
  ActionDispatch dispatch;
  TMess m;
  AnswerRouting routing;
  bool ended = false;
};
