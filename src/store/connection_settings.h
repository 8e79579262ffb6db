#pragma once

#include <QString>
#include <vector>

#include "store/option_files.h"

// Where the database is. Read the way MySQL programs read it: the [client] and
// [mixwright] groups of the option files, then an optional file of our own.
// The password lives only here and in the client library; it is never logged or shown.
struct ConnectionSettings {
  QString host;
  unsigned port = 3306;
  QString user;
  QString password;
  QString database = QStringLiteral("kestrov_db");
  QString socket;       // a Unix socket, used instead of TCP when set
  QString option_file;  // read after the system's option files; empty: none
  QString option_group = QStringLiteral("mixwright");
  bool read_option_files = true;  // tests set every value themselves
  // Several servers, the nodes of a cluster: the program connects to the first that
  // answers and, when its link drops, to the next. Empty: `host` and `port` as above, or
  // the `hosts` key of the option group ("h1:p1,h2:p2,...") when the files are read.
  std::vector<ServerAddress> hosts;

  // Safe to log: everything but the password.
  QString describe() const;
};
