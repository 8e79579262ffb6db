#pragma once

#include <QString>
#include <optional>

// The buttons of the shared dialog, numbered as on the window.
enum class MessageButton {
  EndProgram = 1,  // "OK": ends the program
  Continue = 2,    // "OK": hides the dialog and builds the batch sheet
  Replace = 3,     // "REPLACE": no caller shows it
  Yes = 4,         // runs the action of the action code
  No = 5,          // declines
  Close = 6,       // "OK": only closes
};

// What a caller puts into the shared dialog: three lines, an action code and the
// visible buttons. An empty action_code leaves the dialog's code as it was.
struct MessageRequest {
  QString line1, line2, line3;
  std::optional<QString> action_code;
  bool end_program = false, continue_ok = false, replace = false, yes = false, no = false,
       close_ok = false;

  static MessageRequest lines(QString l1, QString l2, QString l3) {
    MessageRequest r;
    r.line1 = std::move(l1);
    r.line2 = std::move(l2);
    r.line3 = std::move(l3);
    return r;
  }
  // A notice that continues to the batch sheet (refusals, confirmations, errors).
  static MessageRequest notice(QString l1, QString l2, QString l3) {
    MessageRequest r = lines(std::move(l1), std::move(l2), std::move(l3));
    r.continue_ok = true;
    return r;
  }
  // A notice that only closes (missing input, warnings).
  static MessageRequest plain(QString l1, QString l2, QString l3) {
    MessageRequest r = lines(std::move(l1), std::move(l2), std::move(l3));
    r.close_ok = true;
    return r;
  }
  // A refusal whose OK ends the program.
  static MessageRequest fatal(QString l1, QString l2, QString l3) {
    MessageRequest r = lines(std::move(l1), std::move(l2), std::move(l3));
    r.end_program = true;
    return r;
  }
  // A yes/no question; YES later runs the operation of `code`.
  static MessageRequest question(QString code, QString l1, QString l2, QString l3 = {}) {
    MessageRequest r = lines(std::move(l1), std::move(l2), std::move(l3));
    r.action_code = std::move(code);
    r.yes = r.no = true;
    return r;
  }
};

// What the person answered in the shared dialog: the button, with the action code of the
// question it answers (empty when none was asked since the start).
struct MessageAnswer {
  MessageButton button;
  QString action_code;
};

// Anything that can show a request: the shared dialog, or a recorder in tests.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual void show_message(const MessageRequest& request) = 0;
};
