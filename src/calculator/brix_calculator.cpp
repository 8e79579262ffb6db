#include "calculator/brix_calculator.h"

#include "common/errors.h"

BrixReading read_brix(const QString& brix_text, const Regional& regional) {
  BrixReading reading;
  try {
    reading.figures = gravity_and_sugar(brix_text, regional);
  } catch (const InputError&) {
    reading.refusal = QStringLiteral("Please provide correct BRIX value.");
  }
  return reading;
}
