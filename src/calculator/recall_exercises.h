#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"
#include "store/connection.h"

// Timed mock recalls: an exercise records who asked what and when; the traces run and the
// reports printed or exported while it is open are its steps; closing it records the time
// the answer took. Nothing of an exercise is changed afterwards.

struct ExerciseRequest {
  QString asked_by;  // the auditor or whoever asked
  QString question;  // what was asked, as they put it
};
// No one who asked, no question, or a text too long: the refusal naming the field.
std::optional<MessageRequest> exercise_refusal(const ExerciseRequest& request);

// Starts an exercise (its id), timed from `now`. Throws InputError for a refused request.
QString start_exercise(Connection& connection, const ExerciseRequest& request,
                       const QString& started_by, const QDateTime& now);

enum class StepKind { trace, report, exported, close };
QString step_kind_text(StepKind kind);

// Adds a step to an open exercise: false (nothing written) when it is closed already. Two
// workstations adding steps at once get the next numbers in turn.
bool add_exercise_step(Connection& connection, const QString& exercise, StepKind kind,
                       const QString& what, int rows_found, const QString& done_by,
                       const QDateTime& now);
// Closes it: false when it was closed already (by another workstation).
bool close_exercise(Connection& connection, const QString& exercise, const QString& done_by,
                    const QDateTime& now);

struct ExerciseStep {
  int step = 0;
  QString kind, what, done_by, done_on;
  int rows_found = 0;
};
struct ExerciseRecord {
  QString id, asked_by, question, started_by, started_on;
  QString closed_on;           // empty while open
  std::optional<int> seconds;  // the time to answer, once closed (the server's difference)
  int steps = 0;
  std::vector<ExerciseStep> step_list;  // only from exercise()
};
// Every exercise, the newest first, with its duration and its number of steps.
const QString& exercises_statement();
std::vector<ExerciseRecord> list_exercises(Connection& connection);
// One exercise with its steps in order.
std::optional<ExerciseRecord> exercise(Connection& connection, const QString& id);

// "1 h 02 min 05 s", "3 min 20 s", "45 s".
QString duration_text(int seconds);

// The list for the auditor: each exercise with its question, who asked, when, its steps
// and the time to answer. Every stored text is escaped.
QString exercises_html(const std::vector<ExerciseRecord>& exercises, const QString& made_by,
                       const QDateTime& made_at, const Regional& regional);
