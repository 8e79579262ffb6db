#pragma once

#include <QElapsedTimer>
#include <cstdio>
#include <map>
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

// The session's status counters, by name.
inline std::map<QString, long long> session_counters(Connection& c) {
  std::map<QString, long long> values;
  const ResultSet r = c.select("SHOW SESSION STATUS");
  for (int i = 0; i < r.size(); ++i) values[r.value(i, 0)] = r.value(i, 1).toLongLong();
  return values;
}

// The server's work for one statement (row reads by kind, sorts, temporary tables), the
// counter reads themselves taken off; with `with_plan`, its EXPLAIN too.
inline void server_work(Connection& c, const char* what, const QString& statement,
                        const Params& params, bool with_plan = false) {
  const auto a = session_counters(c), b = session_counters(c);
  const int rows = c.select(statement, params).size();
  const auto after = session_counters(c);
  auto d = [&](const char* name) {
    return after.at(name) - b.at(name) - (b.at(name) - a.at(name));
  };
  std::printf(
      "%-52s rows %d: Handler_read_key %lld, read_next %lld, read_prev %lld, read_rnd_next %lld, "
      "Sort_rows %lld, Created_tmp_tables %lld\n",
      what, rows, d("Handler_read_key"), d("Handler_read_next"), d("Handler_read_prev"),
      d("Handler_read_rnd_next"), d("Sort_rows"), d("Created_tmp_tables"));
  if (!with_plan) return;
  const ResultSet plan = c.select("EXPLAIN " + statement, params);
  for (int i = 0; i < plan.size(); ++i)
    std::printf("    EXPLAIN %-12s type %-7s key %-10s rows %-6s %s\n",
                qPrintable(plan.value(i, "table")), qPrintable(plan.value(i, "type")),
                qPrintable(plan.value(i, "key")), qPrintable(plan.value(i, "rows")),
                qPrintable(plan.value(i, "Extra")));
}
