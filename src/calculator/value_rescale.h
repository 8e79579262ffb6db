#pragma once

#include <QString>
#include <optional>

#include "common/message_request.h"
#include "common/regional.h"

// The value editor's OK: scale the calculator's active input so that a figure of the
// run comes out as the user typed it.
struct RescaleRequest {
  QString caption;       // the figure's name (`Label2`), used in a refusal
  QString reference;     // the figure as it was shown (`Label3`)
  QString value;         // what the user typed (`Edit1`)
  QString active_input;  // the text of the active page's input (se1, qty1 or Edit1)
  Regional regional;
};

struct RescaleDecision {
  enum class Kind {
    Unchanged,  // the value equals the reference: nothing changes, the editor stays open
    Rescaled,   // write `new_input` into the active input, press OK, hide the editor
    Refused,    // show `refusal` (closing OK only); the run stays as it was
  };
  Kind kind = Kind::Unchanged;
  QString value_field;  // the value field's text after the separators were put right
  QString new_input;    // Rescaled: input x value / reference, as a whole number
  std::optional<MessageRequest> refusal;
};

// Either "," or "." in the typed value is read as the decimal separator: it is rewritten
// to the workstation's own separator and shown so. A reference of 0 cannot be scaled
// from and is refused. Throws InputError when the value, the reference or the active
// input is not a number; nothing changes then.
RescaleDecision decide_rescale(const RescaleRequest& request);
