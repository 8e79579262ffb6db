#pragma once

#include <QChar>
#include <QLocale>

// The workstation's regional settings, passed into the logic as a value so that
// every rule can be run under a comma-decimal locale as well as a point one. Every
// separator comes from here, from one locale (from_locale), never from another QLocale.
struct Regional {
  QChar decimal_separator = '.';
  QChar thousands_separator = ',';
  QChar date_separator = '/';
  QChar time_separator = ':';
  QLocale names = QLocale::c();  // day and month names

  static Regional c_locale() { return {}; }
  static Regional from_locale(const QLocale& locale);
  static Regional system();
};
