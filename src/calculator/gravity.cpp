#include "calculator/gravity.h"

#include <cmath>

#include "common/errors.h"
#include "common/formats.h"

long double gravity_of_brix(long double brix) {
  return 5.785037196e-08L * brix * brix * brix + 1.261831344e-05L * brix * brix +
         0.003873042366L * brix + 0.9999994636L;
}

GravityAndSugar gravity_and_sugar(const QString& brix_text, const Regional& regional) {
  const double brix = parse_decimal(brix_text, regional);
  const double gravity = static_cast<double>(gravity_of_brix(brix));
  if (!std::isfinite(gravity))
    throw InputError(QStringLiteral("'%1' is not a usable Brix value").arg(brix_text));
  GravityAndSugar out;
  out.gravity_text = format_number(QStringLiteral("0.0000"), gravity, regional);
  const double sugar = brix * 10 * parse_decimal(out.gravity_text, regional);
  if (!std::isfinite(sugar))
    throw InputError(QStringLiteral("'%1' is not a usable Brix value").arg(brix_text));
  out.sugar_text = format_number(QStringLiteral("0.00"), sugar, regional);
  return out;
}
