#include "calculator/recall_exercises.h"

#include "common/errors.h"
#include "common/formats.h"
#include "store/column_sizes.h"

namespace {

QString moment(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

struct Closed {};

// The next step's number and the step itself in one transaction; the unique key
// (exercise, step) turns two workstations taking one number into a second try.
bool insert_step(Connection& connection, const QString& exercise, StepKind kind,
                 const QString& what, int rows_found, const QString& done_by,
                 const QDateTime& now) {
  for (int attempt = 0;; ++attempt) {
    try {
      in_transaction(connection, [&](Connection& c) {
        if (!c.select(QStringLiteral("SELECT exercise FROM recall_exercise_steps WHERE closes = "
                                     ":EX"),
                      {{"EX", exercise}})
                 .empty())
          throw Closed{};
        const QString next =
            c.select(QStringLiteral("SELECT COALESCE(MAX(step), 0) + 1 FROM recall_exercise_steps "
                                    "WHERE exercise = :EX"),
                     {{"EX", exercise}})
                .value(0, 0);
        c.execute(QStringLiteral("INSERT INTO recall_exercise_steps (exercise, step, kind, what, "
                                 "rows_found, done_by, done_on, closes) VALUES (:EX, :STEP, "
                                 ":KIND, :WHAT, :ROWS, :BY, :ON, NULLIF(:CLOSES, ''))"),
                  {{"EX", exercise},
                   {"STEP", next},
                   {"KIND", step_kind_text(kind)},
                   {"WHAT", what.left(255)},
                   {"ROWS", QString::number(rows_found)},
                   {"BY", done_by},
                   {"ON", moment(now)},
                   {"CLOSES", kind == StepKind::close ? exercise : QString()}});
      });
      return true;
    } catch (const Closed&) {
      return false;
    } catch (const DatabaseError& error) {
      if (error.code() != DatabaseError::kDuplicateKey || attempt >= 5) throw;
    }
  }
}

}  // namespace

std::optional<MessageRequest> exercise_refusal(const ExerciseRequest& request) {
  if (request.asked_by.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Asked by"),
                                 QStringLiteral("Please name who asked for the recall."));
  if (request.question.trimmed().isEmpty())
    return MessageRequest::plain(QStringLiteral("You need to fill field below:"),
                                 QStringLiteral("Question"),
                                 QStringLiteral("Please write down what was asked."));
  if (auto r = too_long("recall_exercises", "asked_by", QStringLiteral("Asked by"),
                        request.asked_by.trimmed()))
    return MessageRequest::plain(*r, QStringLiteral("Asked by"), QStringLiteral("Thank You."));
  if (auto r = too_long("recall_exercises", "question", QStringLiteral("Question"),
                        request.question.trimmed()))
    return MessageRequest::plain(*r, QStringLiteral("Question"), QStringLiteral("Thank You."));
  return std::nullopt;
}

QString start_exercise(Connection& connection, const ExerciseRequest& request,
                       const QString& started_by, const QDateTime& now) {
  if (std::optional<MessageRequest> r = exercise_refusal(request))
    throw InputError(r->line1 + " " + r->line2);
  connection.execute(QStringLiteral("INSERT INTO recall_exercises (asked_by, question, "
                                    "started_by, started_on) VALUES (:ASKED, :Q, :BY, :ON)"),
                     {{"ASKED", request.asked_by.trimmed()},
                      {"Q", request.question.trimmed()},
                      {"BY", started_by},
                      {"ON", moment(now)}});
  return QString::number(connection.last_insert_id());
}

QString step_kind_text(StepKind kind) {
  switch (kind) {
    case StepKind::trace:
      return QStringLiteral("trace");
    case StepKind::report:
      return QStringLiteral("report printed");
    case StepKind::exported:
      return QStringLiteral("report exported");
    case StepKind::close:
      break;
  }
  return QStringLiteral("closed");
}

bool add_exercise_step(Connection& connection, const QString& exercise, StepKind kind,
                       const QString& what, int rows_found, const QString& done_by,
                       const QDateTime& now) {
  return insert_step(connection, exercise, kind, what, rows_found, done_by, now);
}

bool close_exercise(Connection& connection, const QString& exercise, const QString& done_by,
                    const QDateTime& now) {
  try {
    return insert_step(connection, exercise, StepKind::close, QStringLiteral("answer given"), 0,
                       done_by, now);
  } catch (const DatabaseError& error) {
    // Closed by another workstation at the same moment: the key `closes` refused it.
    if (error.code() == DatabaseError::kDuplicateKey) return false;
    throw;
  }
}

const QString& exercises_statement() {
  static const QString statement = QStringLiteral(
      "SELECT e.id, e.asked_by, e.question, e.started_by, e.started_on, c.done_on AS closed_on, "
      "TIMESTAMPDIFF(SECOND, e.started_on, c.done_on) AS seconds, (SELECT COUNT(*) FROM "
      "recall_exercise_steps s WHERE s.exercise = e.id AND s.closes IS NULL) AS steps FROM "
      "recall_exercises e "
      "LEFT JOIN recall_exercise_steps c ON c.closes = e.id ORDER BY e.started_on DESC, e.id DESC");
  return statement;
}

namespace {
ExerciseRecord record_of(const RowView& row) {
  ExerciseRecord e;
  e.id = row.text(0);
  e.asked_by = row.text(1);
  e.question = row.text(2);
  e.started_by = row.text(3);
  e.started_on = row.text(4);
  e.closed_on = row.text(5);
  if (!row.text(6).isEmpty()) e.seconds = row.text(6).toInt();
  e.steps = row.text(7).toInt();
  return e;
}
}  // namespace

std::vector<ExerciseRecord> list_exercises(Connection& connection) {
  std::vector<ExerciseRecord> out;
  connection.select_each(exercises_statement(), {},
                         [&](const RowView& row) { out.push_back(record_of(row)); });
  return out;
}

std::optional<ExerciseRecord> exercise(Connection& connection, const QString& id) {
  std::optional<ExerciseRecord> found;
  connection.select_each(
      QStringLiteral("SELECT e.id, e.asked_by, e.question, e.started_by, e.started_on, "
                     "c.done_on, TIMESTAMPDIFF(SECOND, e.started_on, c.done_on), (SELECT "
                     "COUNT(*) FROM recall_exercise_steps s WHERE s.exercise = e.id AND s.closes "
                     "IS NULL) FROM "
                     "recall_exercises e LEFT JOIN recall_exercise_steps c ON c.closes = e.id "
                     "WHERE e.id = :ID"),
      {{"ID", id}}, [&](const RowView& row) { found = record_of(row); });
  if (!found) return found;
  connection.select_each(
      QStringLiteral("SELECT step, kind, what, done_by, done_on, rows_found FROM "
                     "recall_exercise_steps WHERE exercise = :ID ORDER BY step"),
      {{"ID", id}}, [&](const RowView& row) {
        found->step_list.push_back({row.text(0).toInt(), row.text(1), row.text(2), row.text(3),
                                    row.text(4), row.text(5).toInt()});
      });
  return found;
}

QString duration_text(int seconds) {
  const int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  if (h > 0)
    return QStringLiteral("%1 h %2 min %3 s")
        .arg(h)
        .arg(m, 2, 10, QChar('0'))
        .arg(s, 2, 10, QChar('0'));
  if (m > 0) return QStringLiteral("%1 min %2 s").arg(m).arg(s);
  return QStringLiteral("%1 s").arg(s);
}

QString exercises_html(const std::vector<ExerciseRecord>& exercises, const QString& made_by,
                       const QDateTime& made_at, const Regional& regional) {
  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: sans-serif;\">"
      "<h2>Recall exercises</h2>");
  html +=
      "<p>Listed by " + made_by.toHtmlEscaped() + " on " +
      format_datetime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), made_at, regional).toHtmlEscaped() +
      ". The time to answer runs from the start of an exercise to its close.</p>";
  if (exercises.empty()) return html + QStringLiteral("<p>No exercise yet.</p></body></html>");
  html += QStringLiteral(
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>"
      "<th align=\"left\">Started</th><th align=\"left\">Asked by</th><th align=\"left\">"
      "Question</th><th align=\"left\">Started by</th><th align=\"left\">Steps</th>"
      "<th align=\"left\">Closed</th><th align=\"left\">Time to answer</th></tr></thead><tbody>");
  for (const ExerciseRecord& e : exercises) {
    html += "<tr><td>" + e.started_on.toHtmlEscaped() + "</td><td>" + e.asked_by.toHtmlEscaped() +
            "</td><td>" + e.question.toHtmlEscaped() + "</td><td>" + e.started_by.toHtmlEscaped() +
            "</td><td>" + QString::number(e.steps) + "</td><td>" +
            (e.closed_on.isEmpty() ? QStringLiteral("open") : e.closed_on.toHtmlEscaped()) +
            "</td><td>" + (e.seconds ? duration_text(*e.seconds) : QString()) + "</td></tr>";
  }
  return html + QStringLiteral("</tbody></table></body></html>");
}
