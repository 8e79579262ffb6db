#pragma once

#include <QString>
#include <chrono>
#include <vector>

#include "store/option_files.h"

// Where the database is. Read the way MySQL programs read it: the [client] and
// [mixwright] groups of the system's option files, or of one file of our own instead.
// The password is never logged or shown (describe() leaves it out).
struct ConnectionSettings {
  QString host;
  unsigned port = 3306;
  QString user;
  QString password;
  QString database = QStringLiteral("kestrov_db");
  QString socket;       // a Unix socket, used instead of TCP when set
  QString option_file;  // read instead of the system's option files; empty: those
  QString option_group = QStringLiteral("mixwright");
  bool read_option_files = true;  // tests set every value themselves
  // Several servers, the nodes of a cluster: the program connects to the first that
  // answers and, when its link drops, to the next. Empty: `host` and `port` as above, or
  // the `hosts` key of the option group ("h1:p1,h2:p2,...") when the files are read.
  std::vector<ServerAddress> hosts;

  // A link unused for longer is pinged before the next statement (and reopened when the
  // server dropped it), so that a change is never sent into a dead link.
  std::chrono::milliseconds idle_before_ping{1000};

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
