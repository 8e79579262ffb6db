#pragma once

#include <QString>

#include "common/regional.h"

enum class PageOrientation { portrait, landscape };

// The user's print settings as the settings window's fields hold them:
// numbers as typed, read at each print.
struct PrintSettingsTexts {
  QString scale;                          // "Print Scale:"
  QString margin_left;                    // "Margin Left:", centimetres
  QString margin_right;                   // "Margin Right:"
  QString margin_bottom;                  // "Margin Bottom:"
  QString margin_top;                     // "Margin Top:"
  bool select_printer_every_time = true;  // false: "Use system's default printer"
};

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
