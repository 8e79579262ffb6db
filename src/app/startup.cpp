#include "app/startup.h"

#include "common/formats.h"
#include "recipes/recipe_list.h"
#include "store/connection.h"

QString greeting_word(int hour) {
  return hour < 12 ? QStringLiteral("Good morning ") : QStringLiteral("Good afternoon ");
}

QString splash_greeting(const QString& greeting, const QString& login) {
  return (greeting + login + ".").toUpper();
}

QString calculator_greeting(const QString& greeting, const QString& login) {
  return (greeting + QString(login).replace('.', ' ') + ".").toUpper();
}

QString date_line(const QDate& today, const Regional& regional) {
  return ("TODAY IS " +
          format_datetime("dddd, dd mmmm yyyy", QDateTime(today, QTime(0, 0)), regional))
      .toUpper();
}

std::optional<QString> resolution_warning(const QSize& screen) {
  if (screen.width() >= 1280 && screen.height() >= 720) return std::nullopt;
  return QStringLiteral("Your screen resolution is %1 x %2. It is too low for Mixwright.")
      .arg(screen.width())
      .arg(screen.height())
      .toUpper();
}

QString window_title(const QString& file_version) {
  const QStringList parts = file_version.split('.');
  auto part = [&](int i) { return i < parts.size() ? parts[i] : QStringLiteral("0"); };
  return QStringLiteral("Mixwright v: %1.%2.%3 build %4").arg(part(0), part(1), part(2), part(3));
}

MessageRequest new_user_refusal(const QString& login) {
  return MessageRequest::fatal(
      "You do not have permission to use the application. To obtain permissions, contact the "
      "administrator and provide your name:",
      login, "Application will now close.");
}

MessageRequest connection_refusal(const QString& error, const QString& server_tried,
                                  const QStringList& option_files_read,
                                  const QStringList& option_files_looked_for,
                                  const QString& option_group) {
  const QString first =
      server_tried.isEmpty()
          ? QStringLiteral("Mixwright could not connect to its database server:")
          : QStringLiteral("Mixwright could not connect to its database server %1:")
                .arg(server_tried);
  const QString groups = QStringLiteral("[client] and [%1]").arg(option_group);
  QString files;
  if (!option_files_read.isEmpty())
    files = QStringLiteral("Settings read from the %1 groups of %2.")
                .arg(groups, option_files_read.join(QStringLiteral(", ")));
  else if (!option_files_looked_for.isEmpty())
    files = QStringLiteral("No option file was found (looked for %1), so the defaults were used.")
                .arg(option_files_looked_for.join(QStringLiteral(", ")));
  else
    files = QStringLiteral("No option file was read.");
  return MessageRequest::fatal(
      first, error,
      files + QStringLiteral(" To point the program at a server, see \"Configuring a real "
                             "database server\" in the README. Application will now close."));
}

MessageRequest no_server_refusal(const QString& option_group, const QString& settings_file,
                                 const QString& readme) {
  return MessageRequest::fatal(
      QStringLiteral("No database server is configured for Mixwright on this workstation."),
      QStringLiteral("Name it in the [%1] group of an option file (host, port, user, password, "
                     "database), in ~/.my.cnf for one, or name an option file of your own as "
                     "option_file in the [database] group of %2.")
          .arg(option_group, settings_file),
      QStringLiteral("See \"Configuring a real database server\" in the README%1. Application "
                     "will now close.")
          .arg(readme.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(readme)));
}

MessageRequest start_failure(const QString& error) {
  return MessageRequest::fatal(QStringLiteral("Mixwright could not start:"), error,
                               QStringLiteral("Application will now close."));
}

namespace {
std::optional<UserRecord> find_user(Connection& db, const QString& login) {
  const ResultSet found =
      db.select("SELECT * FROM users_recipe WHERE name = :USER", {{"USER", login}});
  if (found.empty()) return std::nullopt;
  return UserRecord::from_row(found, 0);
}
}  // namespace

SignIn sign_in(Connection& db, const QString& login) {
  if (std::optional<UserRecord> user = find_user(db, login)) {
    const auto outcome =
        is_blocked(user->blocked) ? SignIn::Outcome::Blocked : SignIn::Outcome::Admitted;
    return {outcome, std::move(*user)};
  }
  const UserRecord fresh{login, "view", "1.35", "1", "1", "1", "1", "0.00", "YES", "cho"};
  try {
    db.execute(
        "INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, blocked, "
        "def_printer) "
        "VALUES (:NAME, :LEVEL, :SCALE, :ML, :MR, :MT, :MB, :DPOINT, :BLOCKED, :DEFPRINTER)",
        {{"NAME", fresh.name},
         {"LEVEL", fresh.level},
         {"SCALE", fresh.scale},
         {"ML", fresh.ml},
         {"MR", fresh.mr},
         {"MT", fresh.mt},
         {"MB", fresh.mb},
         {"DPOINT", fresh.d_point},
         {"BLOCKED", fresh.blocked},
         {"DEFPRINTER", fresh.def_printer}});
  } catch (const DatabaseError& error) {
    // Another workstation signed the same login in first: the key refused a second row, and
    // the row it added is this login's. Still blocked, it is a new user here as well.
    if (error.code() != DatabaseError::kDuplicateKey) throw;
    std::optional<UserRecord> user = find_user(db, login);
    if (!user) throw;
    const auto outcome =
        is_blocked(user->blocked) ? SignIn::Outcome::NewUser : SignIn::Outcome::Admitted;
    return {outcome, std::move(*user)};
  }
  return {SignIn::Outcome::NewUser, fresh};
}

namespace {
QStringList column(const ResultSet& rows, const QString& name) {
  QStringList out;
  out.reserve(rows.size());
  const int c = rows.empty() ? 0 : rows.column(name);
  for (int i = 0; i < rows.size(); ++i) out << rows.value(i, c);
  return out;
}
}  // namespace

ReferenceLists load_reference_lists(Connection& db) {
  ReferenceLists lists;
  // Each list reads only the columns it keeps: the ingredients' long texts, for one, stay
  // on the server. The name lists come from their key, already in order.
  const ResultSet users = db.select("SELECT * FROM users_recipe");
  for (int i = 0; i < users.size(); ++i) lists.users.push_back(UserRecord::from_row(users, i));
  lists.folders = read_recipe_folders(db);
  lists.sizes = column(db.select("SELECT name FROM bottle_sizes ORDER BY name"), "name");
  const ResultSet tanks = db.select("SELECT name, capacity FROM mixing_tanks ORDER BY name");
  for (int i = 0; i < tanks.size(); ++i)
    lists.tanks.emplace_back(tanks.value(i, "name"), tanks.value(i, "capacity"));
  lists.infusion_ingredients =
      column(db.select("SELECT name FROM hot_infusion ORDER BY name"), "name");
  lists.water_types = column(db.select("SELECT name FROM water_types ORDER BY name"), "name");
  lists.customers = column(db.select("SELECT name FROM customers ORDER BY name"), "name");
  lists.ingredients = column(db.select("SELECT name FROM ingredients ORDER BY name"), "name");
  const ResultSet syrups = db.select("SELECT name, bottle, box FROM syrups ORDER BY name");
  for (int i = 0; i < syrups.size(); ++i)
    lists.syrups.push_back(
        {syrups.value(i, "name"), syrups.value(i, "bottle"), syrups.value(i, "box")});
  return lists;
}
