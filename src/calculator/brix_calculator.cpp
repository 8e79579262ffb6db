#include "calculator/brix_calculator.h"

#include "common/errors.h"

BrixReading read_brix(const QString& brix_text, const Regional& regional) {
  BrixReading reading;
  try {
    reading.figures = gravity_and_sugar(brix_text, regional);
  } catch (const InputError&) {
    reading.error =
        MessageRequest::plain(QStringLiteral("Ops! Something went wrong:"),
                              QStringLiteral("Please provide correct BRIX value."),
                              QStringLiteral("Please contact Administrator or try again."));
  }
  return reading;
}
