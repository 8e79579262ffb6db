#pragma once

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "common/access_levels.h"
#include "common/message_request.h"
#include "common/regional.h"
#include "store/recipe_record.h"

class Connection;

QString greeting_word(int hour);  // "Good morning " before noon, else "Good afternoon "
QString splash_greeting(const QString& greeting, const QString& login);
QString calculator_greeting(const QString& greeting, const QString& login);
QString date_line(const QDate& today, const Regional& regional);
// The warning for a screen below 1280 x 720, or nothing.
std::optional<QString> resolution_warning(const QSize& screen);
QString window_title(const QString& file_version);

MessageRequest new_user_refusal(const QString& login);

// The refusal of a start that cannot reach its database: the library's error, the server
// it tried, the option files it read (never a value from them) and where the README says
// how to name a server. Its OK ends the program.
MessageRequest connection_refusal(const QString& error, const QString& server_tried,
                                  const QStringList& option_files_read,
                                  const QStringList& option_files_looked_for,
                                  const QString& option_group);
// The refusal of a start on a workstation where no server is configured at all (no option
// file named, none of the system's naming a server): what to write where.
MessageRequest no_server_refusal(const QString& option_group, const QString& settings_file,
                                 const QString& readme);
// Any other start that fails before the calculator is shown; its OK ends the program.
MessageRequest start_failure(const QString& error);

struct SignIn {
  enum class Outcome { NewUser, Blocked, Admitted } outcome;
  UserRecord user;  // the first row found; for a new user the row inserted
};
// Looks the login up and, for an unknown login, inserts the blocked new-user row.
SignIn sign_in(Connection& db, const QString& login);

// Every reference list that start-up fills, one statement per list.
struct ReferenceLists {
  std::vector<UserRecord> users;
  QStringList folders;
  QStringList sizes;
  std::vector<std::pair<QString, QString>> tanks;  // name, capacity
  QStringList infusion_ingredients;
  QStringList water_types;
  QStringList customers;
  QStringList ingredients;
  struct Syrup {
    QString name, bottle, box;
  };
  std::vector<Syrup> syrups;
};
ReferenceLists load_reference_lists(Connection& db);
