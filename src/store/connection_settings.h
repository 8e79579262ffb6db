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

  // Nothing waits without end. Seconds before the client gives up on connecting, on an
  // answer, on sending; and how long a statement waits for a lock another session holds
  // (rows and tables alike). The answer must be allowed longer than a lock wait, so that
  // the server's own "busy" answer arrives first.
  unsigned connect_timeout_s = 5;
  unsigned read_timeout_s = 15;
  unsigned write_timeout_s = 15;
  unsigned lock_wait_timeout_s = 5;

  // Safe to log: everything but the password.
  QString describe() const;
};
