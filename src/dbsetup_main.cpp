// Sets up and looks after the recipe database. Without --check or --upgrade it prepares a
// database: creates it and its tables when they are missing, loads the templates row and,
// when asked, the demo data, and admits one login as Administrator. --check compares an
// existing database with db/schema.sql and changes nothing; --upgrade writes a backup and
// brings the database to that shape, refusing while rows block a key.
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "common/errors.h"
#include "common/program_files.h"
#include "store/connection.h"
#include "store/option_file_safety.h"
#include "store/option_files.h"
#include "store/schema_installer.h"
#include "store/schema_upgrade.h"
#include "store/schema_version.h"
#include "store/settings_file.h"

namespace {

// Exit codes: --check 0 nothing to do, 1 the upgrade would change something, 2 rows block
// it (--upgrade: 0 done or nothing to do, 2 refused); 3 when the tool could not run.
constexpr int kBlocked = 2;
constexpr int kFailed = 3;

constexpr const char* kUsage =
    "usage: mixwright-dbsetup [connection] [--database D] [--db-folder F]\n"
    "         [--demo] [--admin LOGIN]            prepare a database (created when missing)\n"
    "         --check                             compare it with db/schema.sql, change nothing\n"
    "         --upgrade [--backup-file FILE]      back it up, then bring it to db/schema.sql\n"
    "  connection: the option files and group the program reads, or\n"
    "    --option-file FILE  --option-group G  --no-defaults (no option file)\n"
    "    --host H  --port N  --socket S  --user U\n"
    "    --password   ask for the password (it is never taken from the command line)\n"
    "  exit codes of --check: 0 nothing to do, 1 the upgrade would change something,\n"
    "    2 rows block it; 3 the tool could not run\n";

// A command line the tool does not understand: the message and the usage.
class UsageError : public AppError {
 public:
  using AppError::AppError;
};

struct Arguments {
  std::map<QString, QString> values;
  QStringList flags;
  QString value(const QString& name) const {
    const auto it = values.find(name);
    return it == values.end() ? QString() : it->second;
  }
  bool has(const QString& name) const { return values.count(name) > 0; }
};

// Throws AppError for an unknown option, a missing value or a password on the line.
Arguments parse(const QStringList& args) {
  static const QStringList with_value = {
      "--host",        "--port",         "--socket",      "--user",      "--database",
      "--option-file", "--option-group", "--backup-file", "--db-folder", "--admin"};
  static const QStringList flags = {"--check",       "--upgrade",  "--demo",
                                    "--no-defaults", "--password", "-p"};
  Arguments out;
  for (qsizetype i = 1; i < args.size(); ++i) {
    QString arg = args[i], value;
    if (arg.startsWith("--password=") || (arg.startsWith("-p") && arg.size() > 2 && arg[2] != '-'))
      throw UsageError(
          "The password is never taken from the command line, where every user of the machine "
          "can read it: put it in an option file only you can read, or give --password alone "
          "to be asked for it.");
    if (const qsizetype eq = arg.indexOf('='); arg.startsWith("--") && eq > 0) {
      value = arg.mid(eq + 1);
      arg = arg.left(eq);
      if (!with_value.contains(arg)) throw UsageError("Unknown option " + arg);
    } else if (with_value.contains(arg)) {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      value = args[++i];
    } else if (flags.contains(arg)) {
      out.flags << (arg == "-p" ? QStringLiteral("--password") : arg);
      continue;
    } else {
      throw UsageError("Unknown option " + arg);
    }
    out.values[arg] = value;
  }
  if (out.flags.contains("--check") && out.flags.contains("--upgrade"))
    throw UsageError("--check and --upgrade are two runs: check first, then upgrade");
  return out;
}

QString ask_password() {
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) throw AppError("No terminal to ask for the password on: put it in an option file");
  // Echo off before the prompt shows, so that nothing typed after it is shown or dropped.
  termios old{};
  const bool quiet = tcgetattr(fileno(tty), &old) == 0;
  if (quiet) {
    termios silent = old;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(fileno(tty), TCSAFLUSH, &silent);
  }
  std::fputs("Password: ", tty);
  std::fflush(tty);
  char buffer[1024] = {};
  const bool read = std::fgets(buffer, sizeof buffer, tty) != nullptr;
  if (quiet) tcsetattr(fileno(tty), TCSAFLUSH, &old);
  std::fputs("\n", tty);
  std::fclose(tty);
  if (!read) throw AppError("No password was given");
  QString password = QString::fromLocal8Bit(buffer);
  while (password.endsWith('\n') || password.endsWith('\r')) password.chop(1);
  return password;
}

struct Target {
  ConnectionSettings settings;
  ServerLogin login;  // the same, for the backup program
  QString database;
};

// The connection as the program makes it: the option file and group of its settings file
// (or MIXWRIGHT_OPTION_FILE / MIXWRIGHT_OPTION_GROUP), else the system's option files;
// what the command line names wins.
Target resolve(const Arguments& a, QStringList& warnings) {
  const SettingsFile opened = open_settings_file();
  const QSettings& program = *opened.settings;
  if (const QString notice = settings_file_notice(opened); !notice.isEmpty()) warnings << notice;
  auto setting = [&](const char* env, const char* key, const QString& fallback) {
    const QByteArray value = qgetenv(env);
    if (!value.isEmpty()) return QString::fromLocal8Bit(value);
    return program.value(key, fallback).toString();
  };
  ConnectionSettings s;
  s.read_option_files = !a.flags.contains("--no-defaults");
  s.option_file = a.has("--option-file")
                      ? a.value("--option-file")
                      : setting("MIXWRIGHT_OPTION_FILE", "database/option_file", {});
  s.option_group = a.has("--option-group")
                       ? a.value("--option-group")
                       : setting("MIXWRIGHT_OPTION_GROUP", "database/option_group", s.option_group);
  if (s.read_option_files) {
    SafeConnectionSettings safe = with_safe_option_files(s, default_option_files());
    warnings << safe.warnings;
    s = safe.settings;
  }
  // An upgrade of a large table may take minutes: the answer is waited for that long.
  s.read_timeout_s = s.write_timeout_s = 3600;
  const QStringList files =
      s.option_file.isEmpty() ? default_option_files() : QStringList{s.option_file};
  const QStringList groups = {"client", "client-server", "client-mariadb", s.option_group};
  auto pick = [&](const char* option, const char* key) {
    if (a.has(option)) return a.value(option);
    if (!s.read_option_files) return QString();
    return option_value(files, groups, key).value_or(QString());
  };
  Target t;
  s.host = pick("--host", "host");
  s.socket = pick("--socket", "socket");
  s.user = pick("--user", "user");
  const QString port = pick("--port", "port");
  s.port = 0;
  if (!port.isEmpty()) {
    bool ok = false;
    s.port = port.toUInt(&ok);
    if (!ok || s.port == 0 || s.port > 65535) throw AppError("The port " + port + " is not a port");
  }
  if (a.flags.contains("--password"))
    s.password = ask_password();
  else if (s.read_option_files)
    s.password = option_value(files, groups, "password").value_or(QString());
  t.database = pick("--database", "database");
  if (t.database.isEmpty()) t.database = QStringLiteral("kestrov_db");
  for (QChar c : t.database)
    if (!(c.isLetterOrNumber() || c == '_'))
      throw AppError("Database names are letters, digits and '_' only");
  s.database = t.database;
  t.settings = s;
  t.login = ServerLogin{s.host, s.port, s.socket, s.user, s.password};
  return t;
}

void print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

int prepare(const Arguments& a, Target& t, const QString& folder) {
  ConnectionSettings server_settings = t.settings;
  server_settings.database.clear();
  Connection server(server_settings);
  // The name was checked: letters, digits and '_' only.
  server.execute("CREATE DATABASE IF NOT EXISTS `" + t.database +
                 "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
  Connection db(t.settings);
  const bool fresh = db.select("SHOW TABLES LIKE 'recipes'").empty();
  if (fresh) {
    install_schema(db, folder, a.flags.contains("--demo"));
    analyze_loaded_tables(db);
  }
  const QString admin = a.value("--admin");
  if (!admin.isEmpty()) {
    if (db.select("SELECT * FROM users_recipe WHERE name = :USER", {{"USER", admin}}).empty())
      db.execute(
          "INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, blocked, "
          "def_printer) "
          "VALUES (:NAME, 'admin', '1.35', '1', '1', '1', '1', '0.00', 'NOT', 'def')",
          {{"NAME", admin}});
    else
      db.execute("UPDATE users_recipe SET level = 'admin', blocked = 'NOT' WHERE name = :NAME",
                 {{"NAME", admin}});
  }
  print(QString(fresh ? "Database %1 created.\n" : "Database %1 reused.\n").arg(t.database));
  if (!fresh && recorded_schema_version(db) != schema_version_of_file(folder + "/schema.sql"))
    print(
        "Its tables are not recorded as db/schema.sql's shape: mixwright-dbsetup --check "
        "tells what differs.\n");
  return 0;
}

// The database the link is in must be the one named: the backup and the check go by name.
void expect_database(Connection& db, const Target& t) {
  const ResultSet rows = db.select("SELECT DATABASE()");
  if (rows.empty() || rows.value(0, 0) != t.database)
    throw AppError("The connection uses the database " +
                   (rows.empty() ? QString() : rows.value(0, 0)) + ", not " + t.database +
                   " (an option file names another): give --database "
                   "as the option file has it, or leave it out");
}

int check(Target& t, const QString& folder) {
  Connection db(t.settings);
  expect_database(db, t);
  const SchemaCheck result = check_schema(db, folder);
  print(result.report());
  return result.exit_code();
}

int upgrade(const Arguments& a, Target& t, const QString& folder) {
  Connection db(t.settings);
  expect_database(db, t);
  const SchemaCheck result = check_schema(db, folder);
  print(result.report());
  if (!result.blockers.isEmpty()) {
    print("Nothing was changed.\n");
    return kBlocked;
  }
  if (!result.has_changes()) return 0;
  const QString backup =
      a.has("--backup-file")
          ? a.value("--backup-file")
          : QStringLiteral("%1-backup-%2.sql")
                .arg(t.database, QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
  ServerLogin login = t.login;
  // A cluster's list of servers: the backup reads the one the tool is connected to.
  const QString server = db.current_server();
  if (login.host.isEmpty() && server.contains(':')) {
    login.host = server.section(':', 0, -2);
    login.port = server.section(':', -1).toUInt();
  }
  BackupWatch watch;
  watch.progress = [&backup](qint64 bytes) {
    std::fprintf(stderr, "Backup: %.1f MB written to %s so far...\n", bytes / 1e6,
                 backup.toUtf8().constData());
  };
  write_backup(login, t.database, backup, watch);
  print("Backup written to " + backup + ".\n");
  upgrade_schema(db, result, folder);
  print(QStringLiteral("Upgraded: the database has the shape of db/schema.sql (version %1).\n")
            .arg(result.schema_version));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    const Arguments a = parse(app.arguments());
    // Without --db-folder: the schema, templates and demo data installed with the program.
    const QString folder = a.has("--db-folder")
                               ? a.value("--db-folder")
                               : program_files_folder(app.applicationDirPath()) + "db";
    QStringList warnings;
    Target t = resolve(a, warnings);
    for (const QString& w : warnings) std::fprintf(stderr, "%s\n", w.toUtf8().constData());
    if (a.flags.contains("--check")) return check(t, folder);
    if (a.flags.contains("--upgrade")) return upgrade(a, t, folder);
    return prepare(a, t, folder);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s\n%s", e.what(), kUsage);
    return kFailed;
  } catch (const AppError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return kFailed;
  }
}
