#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

// The workstation's settings file, ~/.config/Mixwright/mixwright.conf (Qt's native format
// on Linux), read by the program and by the set-up tool alike.
struct SettingsFile {
  std::unique_ptr<QSettings> settings;
  // The file read: the documented one, or an older mixwright.ini when only that exists.
  QString path;
  bool legacy_ini = false;
};

// The documented path, whether or not the file exists.
QString settings_file_path();

// Opens the documented file; when it does not exist but a mixwright.ini of an earlier
// release lies beside it, that one is read instead (legacy_ini says so).
SettingsFile open_settings_file();

// Every key the program reads from the file ("database/option_file", ...).
const QStringList& known_settings_keys();

// The keys of the file that are not among the known ones, sorted.
QStringList unknown_settings_keys(const QSettings& file);

// One line for the status line or the console naming what the file holds that is not
// read, and an older file read in place of the documented one; empty when neither.
QString settings_file_notice(const SettingsFile& file);
