#pragma once

#include <QString>

#include "calculator/lot_weight_limits.h"
#include "store/connection_settings.h"

// What the workstation is configured with, from ~/.config/Mixwright/mixwright.conf
// (and MIXWRIGHT_* environment variables, which win). Per-user settings live in the
// database instead.
struct AppSettings {
  QString option_file;  // a MySQL option file read after the system's own
  QString option_group = QStringLiteral("mixwright");
  QString update_location;   // HTTPS folder; empty: nothing is fetched
  QString print_pdf_folder;  // when set, every print job becomes a PDF file there
  QString export_folder;     // spreadsheet exports; empty: the user's Documents folder
  QString companion_sha256;  // a fetched lot-number program starts only with this checksum
  // The key line of the plant's release key; empty: the one installed with the program.
  QString release_key;
  // The settings file the key line was read from (empty: from the environment, or none):
  // a key in a file that others may change is not trusted.
  QString release_key_file;
  // Seconds; a missing, zero or unreadable value keeps the default.
  unsigned connect_timeout_s = ConnectionSettings{}.connect_timeout_s;
  unsigned read_timeout_s = ConnectionSettings{}.read_timeout_s;
  unsigned write_timeout_s = ConnectionSettings{}.write_timeout_s;
  unsigned lock_wait_timeout_s = ConnectionSettings{}.lock_wait_timeout_s;

  // What "Record ingredient lots" accepts as a weight used, and when it asks first.
  LotWeightLimits lot_limits;
  // For the status line once at start: keys of the file the program does not read, or an
  // older file read in place of the documented one; empty when all is well.
  QString file_notice;

  static AppSettings load();
  ConnectionSettings connection_settings() const;
};
