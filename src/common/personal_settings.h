#pragma once

#include <QString>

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

// The signed-in user's settings as they stand at this moment (a typed but unsaved value
// counts at once): what calculations and printing read from the settings window.
class PersonalSettings {
 public:
  virtual ~PersonalSettings() = default;
  // "Rounding:"; throws InputError naming the field when it cannot write a number.
  virtual QString rounding_pattern() const = 0;
  virtual PrintSettingsTexts print_settings() const = 0;
  virtual bool uses_default_printer() const = 0;  // "Use system's default printer"
};
