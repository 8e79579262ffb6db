#include "calculator/value_rescale.h"

#include "common/formats.h"

RescaleDecision decide_rescale(const RescaleRequest& request) {
  RescaleDecision decision;
  const QChar separator = request.regional.decimal_separator;
  decision.value_field = request.value;
  decision.value_field.replace(',', separator).replace('.', separator);

  const double reference =
      parse_decimal_field(request.caption, request.reference, request.regional);
  const double value = parse_decimal_field(request.caption, decision.value_field, request.regional);
  if (value == reference) {
    decision.kind = RescaleDecision::Kind::Unchanged;
    return decision;
  }
  if (reference == 0) {
    decision.kind = RescaleDecision::Kind::Refused;
    decision.refusal =
        MessageRequest::plain(QStringLiteral("The value cannot be rescaled:"), request.caption,
                              QStringLiteral("It was 0 in the calculation."));
    return decision;
  }
  if (!(value >= 0)) {
    // The inputs hold digits only: a negative run cannot be typed there either.
    decision.kind = RescaleDecision::Kind::Refused;
    decision.refusal = MessageRequest::plain(QStringLiteral("The value cannot be below 0:"),
                                             request.caption + ": " + decision.value_field,
                                             QStringLiteral("Please type the amount again."));
    return decision;
  }
  const double input = parse_decimal_field(request.caption, request.active_input, request.regional);
  decision.kind = RescaleDecision::Kind::Rescaled;
  decision.new_input =
      format_number(QStringLiteral("0"), input * value / reference, request.regional);
  return decision;
}
