#include "documents/print_format.h"

#include "common/errors.h"
#include "common/formats.h"

namespace {

double read_setting(const QString& caption, const QString& text, const Regional& regional) {
  try {
    return parse_decimal(text, regional);
  } catch (const InputError&) {
    throw InputError(QStringLiteral("The print setting \"%1\" holds \"%2\", which is not a number. "
                                    "Please correct it in Settings.")
                         .arg(caption, text));
  }
}

double read_margin(const QString& caption, const QString& text, const Regional& regional) {
  const double cm = read_setting(caption, text, regional);
  if (cm < 0)
    throw InputError(QStringLiteral("The print setting \"%1\" must not be below 0, it is \"%2\".")
                         .arg(caption, text));
  return cm;
}

}  // namespace

PrintFormat read_print_format(const PrintSettingsTexts& settings, const Regional& regional) {
  PrintFormat format;
  format.top_cm = read_margin(QStringLiteral("Margin Top:"), settings.margin_top, regional);
  format.left_cm = read_margin(QStringLiteral("Margin Left:"), settings.margin_left, regional);
  format.right_cm = read_margin(QStringLiteral("Margin Right:"), settings.margin_right, regional);
  format.bottom_cm =
      read_margin(QStringLiteral("Margin Bottom:"), settings.margin_bottom, regional);
  format.scale = read_setting(QStringLiteral("Print Scale:"), settings.scale, regional);
  if (format.scale <= 0)
    throw InputError(
        QStringLiteral("The print setting \"Print Scale:\" must be above 0, it is \"%1\".")
            .arg(settings.scale));
  return format;
}
