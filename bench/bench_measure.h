#pragma once

#include <QElapsedTimer>
#include <cstdio>
#include <type_traits>

#include "store/connection.h"

// The server's count of executed prepared statements for this session.
inline long long com_stmt_execute(Connection& c) {
  return c.select("SHOW SESSION STATUS LIKE 'Com_stmt_execute'").value(0, "Value").toLongLong();
}

// Runs `step` `repeats` times (a step may take the run's index); prints the time per run and
// the statements per run, as this program counts them and as the server does, the
// counter reads themselves taken off.
template <typename Step>
void measure(Connection& c, const char* what, int repeats, Step step) {
  const unsigned long long sent0 = c.statements_sent();
  const long long server0 = com_stmt_execute(c);
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < repeats; ++i) {
    if constexpr (std::is_invocable_v<Step, int>)
      step(i);
    else
      step();
  }
  const double ms = timer.nsecsElapsed() / 1e6 / repeats;
  const double sent = double(c.statements_sent() - sent0 - 1) / repeats;
  const double server = double(com_stmt_execute(c) - server0 - 1) / repeats;
  std::printf("%-52s %9.2f ms   statements sent %.1f, Com_stmt_execute %.1f\n", what, ms, sent,
              server);
}
