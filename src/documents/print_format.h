#pragma once

#include <QString>

#include "common/personal_settings.h"
#include "common/regional.h"

enum class PageOrientation { portrait, landscape };

// Margins in centimetres and a scale factor (1 is actual size); a viewer's defaults.
struct PrintFormat {
  double top_cm = 2;
  double left_cm = 2;
  double right_cm = 2;
  double bottom_cm = 2;
  double scale = 1;
};

// Reads top, left, right, bottom and scale in that order, with the workstation's decimal
// separator. Throws InputError naming the first setting that is not a number, a margin
// below 0 or a scale not above 0.
PrintFormat read_print_format(const PrintSettingsTexts& settings, const Regional& regional);
