#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "store/connection_settings.h"

// What the permissions of one option file allow, as the MySQL client programs judge it.
struct OptionFileSafety {
  bool ignore = false;             // others may change it: what it says cannot be trusted
  std::optional<QString> warning;  // for the user, once
};

// A file that others may write is ignored; one that others may read while it holds a
// password is used, with a warning. A missing file: neither.
OptionFileSafety judge_option_file(const QString& path);

// The connection settings with the configured option file left out when it must be
// ignored, and the warnings for it and for the files the client library reads itself.
struct SafeConnectionSettings {
  ConnectionSettings settings;
  QStringList warnings;
};
SafeConnectionSettings with_safe_option_files(ConnectionSettings settings,
                                              const QStringList& library_files);
