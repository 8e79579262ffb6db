#pragma once

#include <sys/types.h>
#include <QString>
#include <QTemporaryDir>

#include "store/connection_settings.h"

// A MariaDB server of the test's own, started from the project's server script in a
// folder of its own, so that a test may stop (SIGSTOP) and resume it without touching
// the server the other tests share. Stopped and removed when the object goes.
class PrivateServer {
 public:
  PrivateServer();
  ~PrivateServer();
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  // Root over TCP on 127.0.0.1 with short timeouts, so that waits stay brief.
  ConnectionSettings settings() const;
  // The server process stops answering (and resumes) without closing a connection.
  void freeze();
  void thaw();

 private:
  QTemporaryDir folder_;
  unsigned port_ = 0;
  pid_t pid_ = 0;
  bool frozen_ = false;
};
