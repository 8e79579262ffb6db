#include "store/connection.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "common/errors.h"

namespace {

// 1047: a cluster node that is not part of the working cluster (joining, or cut off)
// refuses every statement before running it.
constexpr unsigned kNodeNotReady = 1047;

bool link_is_broken(unsigned code) {
  return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONN_HOST_ERROR ||
         code == CR_CONNECTION_ERROR || code == 1927 /* ER_CONNECTION_KILLED */ ||
         code == 4031 /* disconnected by the server for inactivity */ ||
         code == 1053 /* ER_SERVER_SHUTDOWN */ || code == kNodeNotReady;
}

// The server's "Table 'kestrov_db.lot_ingredients' doesn't exist" on a database the set-up
// tool has not brought to this version: what to do about it, with the table named.
QString missing_table(const QString& message) {
  const qsizetype open = message.indexOf(QLatin1Char('\''));
  const qsizetype close = message.indexOf(QLatin1Char('\''), open + 1);
  QString table = open >= 0 && close > open ? message.mid(open + 1, close - open - 1) : QString();
  table = table.section(QLatin1Char('.'), -1);
  return QStringLiteral(
             "This database has not been upgraded for this version of Mixwright: it lacks the "
             "table %1. Nothing was changed. An administrator runs mixwright-dbsetup --check, "
             "then mixwright-dbsetup --upgrade (README, \"Moving a plant's existing database "
             "over\").")
      .arg(table.isEmpty() ? message : table);
}

[[noreturn]] void throw_database_error(const QString& message, unsigned code) {
  if (code == DatabaseError::kConflict) throw ConflictError(message);
  if (code == DatabaseError::kNoSuchTable) throw DatabaseError(missing_table(message), code);
  throw DatabaseError(message, code);
}

QString busy_with_locks() {
  return QStringLiteral(
      "The database is busy: another workstation is using the same records. Nothing was "
      "changed; please try again in a moment.");
}

QString busy_without_answer(unsigned seconds) {
  return QStringLiteral(
             "The database is busy: the server did not answer within %1 seconds. Nothing was "
             "changed; please try again in a moment.")
      .arg(seconds);
}

// A server that refused the link or every statement before running it (stopped, not yet
// part of the cluster): nothing was sent that could have changed anything.
QString stopped_answering(const QStringList& servers, const QString& server_messages) {
  return QStringLiteral(
             "The database server%1 %2 stopped answering (%3). Nothing was changed; please try "
             "again in a moment.")
      .arg(servers.size() > 1 ? "s" : "", servers.join(", "), server_messages);
}

QString lost_in_transaction(const QString& server_message) {
  return QStringLiteral(
             "The connection to the database was lost in the middle of a change (%1). None of "
             "the change was saved; please try again.")
      .arg(server_message);
}

QString abandoned_transaction() {
  return QStringLiteral(
      "This change was abandoned when the connection to the database was lost; none of it "
      "was saved. Please try again.");
}

QString commit_unconfirmed(const QString& server_message) {
  return QStringLiteral(
             "The database did not confirm the save (%1): it may or may not have been stored. "
             "Please check before trying again.")
      .arg(server_message);
}

}  // namespace

QString ConnectionSettings::describe() const {
  QString where =
      socket.isEmpty()
          ? QStringLiteral("%1:%2").arg(host.isEmpty() ? "(option files)" : host).arg(port)
          : QStringLiteral("socket %1").arg(socket);
  return QStringLiteral("%1, database %2, user %3")
      .arg(where, database, user.isEmpty() ? "(option files)" : user);
}

TranslatedStatement translate_named_parameters(const QString& statement) {
  TranslatedStatement out;
  const QByteArray bytes = statement.toUtf8();
  const qsizetype n = bytes.size();
  auto is_name_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\'' || c == '"' || c == '`') {
      // Copy a quoted literal or name as it stands: a colon inside it is no parameter.
      out.sql += c;
      for (++i; i < n; ++i) {
        out.sql += bytes[i];
        if (bytes[i] == '\\' && c != '`' && i + 1 < n) {
          out.sql += bytes[++i];
        } else if (bytes[i] == c) {
          if (i + 1 < n && bytes[i + 1] == c) {
            out.sql += bytes[++i];
          } else {
            break;
          }
        }
      }
    } else if (c == ':' && i + 1 < n && is_name_char(bytes[i + 1]) &&
               !(i > 0 && bytes[i - 1] == ':')) {
      qsizetype end = i + 1;
      while (end < n && is_name_char(bytes[end])) ++end;
      out.names.push_back(QString::fromUtf8(bytes.constData() + i + 1, end - i - 1));
      out.sql += '?';
      i = end - 1;
    } else {
      out.sql += c;
    }
  }
  return out;
}

int ResultSet::column(const QString& name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  throw AppError(QStringLiteral("Field '%1' not found").arg(name));
}

int RowView::column(const QString& name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  throw AppError(QStringLiteral("Field '%1' not found").arg(name));
}

bool ResultSet::has_column(const QString& name) const {
  for (const QString& c : columns_)
    if (c.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

struct Connection::Prepared {
  MYSQL_STMT* stmt = nullptr;
  std::vector<QString> names;
  ~Prepared() {
    if (stmt) mysql_stmt_close(stmt);
  }
};

Connection::Connection(ConnectionSettings settings) : settings_(std::move(settings)) {}

Connection::~Connection() { close(); }

void Connection::reset(ConnectionSettings settings) {
  close();
  settings_ = std::move(settings);
  file_hosts_.reset();
  next_start_ = 0;
  last_server_index_ = -1;
}

void Connection::close() {
  prepared_.clear();
  if (mysql_) {
    mysql_close(mysql_);
    mysql_ = nullptr;
  }
  // A deliberate close comes back to the same server.
  if (server_index_ >= 0) next_start_ = server_index_;
  server_index_ = -1;
  current_server_.clear();
}

// The server stopped answering: the next link is tried with the next server of the list.
void Connection::drop_link() {
  const int dropped = server_index_;
  if (mysql_) dropped_server_ = link_target();
  close();
  if (dropped >= 0) next_start_ = dropped + 1;
}

void Connection::fail_from_link() {
  raise(mysql_errno(mysql_), QString::fromUtf8(mysql_error(mysql_)));
}

void Connection::start_waiting() { waiting_since_ = std::chrono::steady_clock::now(); }

bool Connection::waited_past_timeout() const {
  // The client library reports a read or write timeout as a lost link; the time spent
  // waiting tells the two apart.
  const unsigned limit = std::min(settings_.read_timeout_s, settings_.write_timeout_s);
  return std::chrono::steady_clock::now() - waiting_since_ >=
         std::chrono::milliseconds(1000LL * limit - 250);
}

void Connection::raise(unsigned code, const QString& message) {
  const bool broken = link_is_broken(code);
  const bool timed_out = broken && waited_past_timeout();
  if (broken) {
    drop_link();
    if (in_transaction_) transaction_lost_ = true;
  }
  // A conflict ends the transaction on the server (it rolled it back whole).
  if (code == DatabaseError::kConflict) in_transaction_ = false;
  if (code == DatabaseError::kLockWaitTimeout) throw DatabaseBusy(busy_with_locks(), code);
  if (timed_out)
    throw DatabaseBusy(busy_without_answer(std::max(settings_.read_timeout_s, 1u)), code);
  if (broken && in_transaction_) throw TransactionLost(lost_in_transaction(message), code);
  if (broken) throw DatabaseError(stopped_answering({dropped_server_}, message), code);
  throw_database_error(message, code);
}

std::vector<ServerAddress> Connection::server_list() {
  if (!settings_.hosts.empty() || !settings_.read_option_files) return settings_.hosts;
  if (!file_hosts_) {
    const QStringList files = settings_.option_file.isEmpty() ? default_option_files()
                                                              : QStringList{settings_.option_file};
    const QStringList groups = {"client", "client-server", "client-mariadb",
                                settings_.option_group};
    const std::optional<QString> hosts = option_value(files, groups, "hosts");
    // A server named without its port takes the files' port, else the setting's, else 3306.
    unsigned port = settings_.port ? settings_.port : 3306;
    if (const std::optional<QString> p = option_value(files, groups, "port"); p && p->toUInt())
      port = p->toUInt();
    file_hosts_ = hosts ? parse_host_list(*hosts, port) : std::vector<ServerAddress>{};
  }
  return *file_hosts_;
}

namespace {
// Where the library connects for these arguments: each falls back to the option files'
// value, then to the library's default; "localhost" means the Unix socket.
QString server_tried(const MYSQL& mysql, const QByteArray& host, unsigned port,
                     const QByteArray& socket) {
  auto chosen = [](const QByteArray& given, const char* from_files, const char* fallback) {
    if (!given.isEmpty()) return QString::fromUtf8(given);
    if (from_files && *from_files) return QString::fromUtf8(from_files);
    return QString::fromUtf8(fallback);
  };
  const QString h = chosen(host, mysql.options.host, "localhost");
  if (h == QLatin1String("localhost"))
    return QStringLiteral("socket ") + chosen(socket, mysql.options.unix_socket, MARIADB_UNIX_ADDR);
  const unsigned p = port ? port : (mysql.options.port ? mysql.options.port : MYSQL_PORT);
  return QStringLiteral("%1:%2").arg(h).arg(p);
}
}  // namespace

void Connection::connect_to(const QByteArray& host, unsigned port) {
  mysql_ = mysql_init(nullptr);
  if (!mysql_)
    throw AppError(QStringLiteral("Out of memory while opening the database connection"));
  mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  const unsigned connect_s = settings_.connect_timeout_s, read_s = settings_.read_timeout_s,
                 write_s = settings_.write_timeout_s;
  mysql_optionsv(mysql_, MYSQL_OPT_CONNECT_TIMEOUT, &connect_s);
  mysql_optionsv(mysql_, MYSQL_OPT_READ_TIMEOUT, &read_s);
  mysql_optionsv(mysql_, MYSQL_OPT_WRITE_TIMEOUT, &write_s);
  // Both lock waits of the session: rows (InnoDB) and tables (metadata locks, a year by
  // default). The number is an unsigned setting written by us, not a text from outside.
  const QByteArray lock_waits = QStringLiteral(
                                    "SET SESSION innodb_lock_wait_timeout = %1, "
                                    "lock_wait_timeout = %1")
                                    .arg(std::max(settings_.lock_wait_timeout_s, 1u))
                                    .toLatin1();
  mysql_optionsv(mysql_, MYSQL_INIT_COMMAND, lock_waits.constData());
  if (settings_.read_option_files) {
    const QByteArray group = settings_.option_group.toUtf8();
    if (!settings_.option_file.isEmpty()) {
      const QByteArray file = settings_.option_file.toLocal8Bit();
      mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_FILE, file.constData());
    }
    mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_GROUP, group.constData());
  }
  const QByteArray user = settings_.user.toUtf8(), password = settings_.password.toUtf8(),
                   socket = settings_.socket.toLocal8Bit();
  auto or_null = [](const QByteArray& b) { return b.isEmpty() ? nullptr : b.constData(); };
  const auto connect_started = std::chrono::steady_clock::now();
  // The options the library read from the files are kept after a failure, so that the
  // refusal can name the server it tried.
  if (!mysql_real_connect(mysql_, or_null(host), or_null(user), or_null(password), nullptr, port,
                          or_null(socket), CLIENT_REMEMBER_OPTIONS)) {
    const unsigned code = mysql_errno(mysql_);
    const QString message = QString::fromUtf8(mysql_error(mysql_));
    attempted_server_ = server_tried(*mysql_, host, port, socket);
    dropped_server_ = link_target();
    mysql_close(mysql_);
    mysql_ = nullptr;
    // A server that accepts and never answers (stopped, overloaded) holds the connect up
    // to its timeout; say so rather than show the library's text alone.
    const unsigned limit = std::max(settings_.connect_timeout_s, 1u);
    if (std::chrono::steady_clock::now() - connect_started >=
        std::chrono::milliseconds(1000LL * limit - 250))
      throw DatabaseBusy(busy_without_answer(limit), code);
    throw DatabaseError(message, code);
  }
  // The option files may name the database; otherwise the setting's own (default kestrov_db).
  const bool database_from_files = mysql_->db && *mysql_->db && settings_.database == "kestrov_db";
  if (!database_from_files && !settings_.database.isEmpty()) {
    const QByteArray db = settings_.database.toUtf8();
    if (mysql_select_db(mysql_, db.constData()) != 0) {
      const unsigned code = mysql_errno(mysql_);
      const QString message = QString::fromUtf8(mysql_error(mysql_));
      dropped_server_ = link_target();
      mysql_close(mysql_);
      mysql_ = nullptr;
      throw_database_error(message, code);
    }
  }
}

void Connection::open() {
  close();
  const std::vector<ServerAddress> servers = server_list();
  if (servers.empty()) {
    try {
      connect_to(settings_.host.toUtf8(), settings_.port);
    } catch (const DatabaseBusy&) {
      throw;
    } catch (const DatabaseError& error) {
      if (!link_is_broken(error.code())) throw;
      throw DatabaseError(stopped_answering({dropped_server_}, error.message()), error.code());
    }
    current_server_ = settings_.socket.isEmpty() ? QString::fromUtf8(mysql_get_host_info(mysql_))
                                                 : settings_.socket;
    return;
  }
  // The first that answers, starting after the one whose link dropped.
  const int count = static_cast<int>(servers.size());
  QStringList failures, stopped;
  unsigned last_code = CR_CONN_HOST_ERROR;
  bool all_stopped = true;  // every server refused the link or its statements
  for (int step = 0; step < count; ++step) {
    const int index = (next_start_ + step) % count;
    try {
      connect_to(servers[index].host.toUtf8(), servers[index].port);
    } catch (const DatabaseError& error) {
      failures << servers[index].text() + ": " + error.message();
      stopped << servers[index].text();
      last_code = error.code();
      all_stopped =
          all_stopped && link_is_broken(error.code()) && !dynamic_cast<const DatabaseBusy*>(&error);
      continue;
    }
    server_index_ = index;
    current_server_ = servers[index].text();
    if (last_server_index_ >= 0 && last_server_index_ != index && server_changed_)
      server_changed_(QStringLiteral("The database server %1 stopped answering; the program now "
                                     "uses %2.")
                          .arg(servers[last_server_index_].text(), current_server_));
    last_server_index_ = index;
    return;
  }
  QStringList tried;
  for (const ServerAddress& server : servers) tried << server.text();
  attempted_server_ = tried.join(QStringLiteral(", "));
  if (all_stopped)
    throw DatabaseError(
        stopped_answering(stopped, count == 1 ? failures[0].section(": ", 1) : failures.join("; ")),
        last_code);
  throw DatabaseError(QStringLiteral("No database server answered (%1)").arg(failures.join("; ")),
                      last_code);
}

QString Connection::link_target() const {
  if (server_index_ >= 0 && !current_server_.isEmpty()) return current_server_;
  if (!settings_.socket.isEmpty()) return settings_.socket;
  // The option files may have named the server; the library has read them by now.
  QString host = settings_.host;
  unsigned port = settings_.port;
  if (mysql_ && host.isEmpty() && mysql_->options.host) host = mysql_->options.host;
  if (mysql_ && !port) port = mysql_->options.port;
  return QStringLiteral("%1:%2")
      .arg(host.isEmpty() ? QStringLiteral("localhost") : host)
      .arg(port ? port : 3306);
}

MYSQL* Connection::link() {
  if (!mysql_) open();
  return mysql_;
}

Connection::Prepared& Connection::prepare(const QString& statement) {
  if (auto it = prepared_.find(statement); it != prepared_.end()) return *it->second;
  const TranslatedStatement translated = translate_named_parameters(statement);
  for (int attempt = 0;; ++attempt) {
    auto prepared = std::make_unique<Prepared>();
    prepared->names = translated.names;
    prepared->stmt = mysql_stmt_init(link());
    if (!prepared->stmt) fail_from_link();
    if (mysql_stmt_prepare(prepared->stmt, translated.sql.data(), translated.sql.size()) != 0) {
      const unsigned code = mysql_stmt_errno(prepared->stmt);
      const QString message = QString::fromUtf8(mysql_stmt_error(prepared->stmt));
      prepared.reset();
      // Nothing has run yet, so a dropped link may be reopened and the statement tried
      // again; not inside a transaction (a fresh link would have lost the earlier
      // statements) and not after a timeout (the server is not answering).
      if (link_is_broken(code) && attempt == 0 && !in_transaction_ && !waited_past_timeout()) {
        drop_link();
        continue;
      }
      raise(code, message);
    }
    return *prepared_.emplace(statement, std::move(prepared)).first->second;
  }
}

void Connection::check_link(bool always) {
  // A link that sat idle may have been dropped by the server (its wait timeout, a
  // restart): find out before sending a change whose fate would then be unknown.
  const auto now = std::chrono::steady_clock::now();
  const bool idle = now - last_used_ > settings_.idle_before_ping;
  last_used_ = now;
  if (!mysql_ || !(always || idle)) return;
  start_waiting();
  if (mysql_ping(mysql_) == 0) return;
  const unsigned code = mysql_errno(mysql_);
  if (link_is_broken(code) && !waited_past_timeout()) {
    drop_link();
    return;
  }
  fail_from_link();
}

std::vector<QString> Connection::run(const QString& statement, const Params& params,
                                     bool wants_rows, const RowSink* sink,
                                     const std::function<bool()>& may_retry) {
  if (transaction_lost_) throw TransactionLost(abandoned_transaction(), CR_SERVER_LOST);
  if (!in_transaction_) check_link(false);
  // A conflict ends the transaction, so whether one was open is taken before the statement.
  const bool in_transaction = in_transaction_;
  for (int attempt = 1;; ++attempt) {
    start_waiting();
    try {
      try {
        return run_once(statement, params, wants_rows, sink);
      } catch (const LinkLost&) {
        // A read changes nothing, and a refused statement never ran: either may be sent
        // again over a new link, to the next server when there are several.
        if ((!wants_rows && !last_refused_) || in_transaction_ || (may_retry && !may_retry()))
          throw DatabaseError(last_error_, last_code_);
        start_waiting();
        try {
          return run_once(statement, params, wants_rows, sink);
        } catch (const LinkLost&) {
          // The next server dropped the link too (on a cluster with most nodes away, or
          // behind a proxy that sent it to a node not yet ready): nothing was changed.
          throw DatabaseError(stopped_answering({dropped_server_}, last_error_), last_code_);
        }
      }
    } catch (const ConflictError&) {
      // A single statement outside a transaction was rolled back whole: send it again,
      // as one server would have run it after waiting for the other change.
      if (in_transaction || attempt >= 3 || (may_retry && !may_retry())) throw;
    }
  }
}

std::vector<QString> Connection::run_once(const QString& statement, const Params& params,
                                          bool wants_rows, const RowSink* sink) {
  Prepared& prepared = prepare(statement);
  MYSQL_STMT* stmt = prepared.stmt;

  std::vector<QByteArray> values;
  values.reserve(prepared.names.size());
  for (const QString& name : prepared.names) {
    const QString* found = nullptr;
    for (const auto& [key, value] : params)
      if (key.compare(name, Qt::CaseInsensitive) == 0) found = &value;
    if (!found) throw AppError(QStringLiteral("Parameter '%1' not found").arg(name));
    values.push_back(found->toUtf8());
  }
  std::vector<MYSQL_BIND> binds(values.size());
  std::vector<unsigned long> lengths(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::memset(&binds[i], 0, sizeof(MYSQL_BIND));
    lengths[i] = static_cast<unsigned long>(values[i].size());
    binds[i].buffer_type = MYSQL_TYPE_STRING;
    binds[i].buffer = const_cast<char*>(values[i].constData());
    binds[i].buffer_length = lengths[i];
    binds[i].length = &lengths[i];
  }
  if (!binds.empty() && mysql_stmt_bind_param(stmt, binds.data()) != 0)
    throw AppError(QString::fromUtf8(mysql_stmt_error(stmt)));

  // The error is read before anything is freed (freeing the result clears it). An error
  // the server sends while rows are being fetched is held by the connection, not the
  // statement.
  MYSQL_RES* meta = nullptr;
  auto fail = [&]() -> void {
    const bool on_statement = mysql_stmt_errno(stmt) != 0;
    const unsigned code = on_statement ? mysql_stmt_errno(stmt) : mysql_errno(mysql_);
    const QString message =
        QString::fromUtf8(on_statement ? mysql_stmt_error(stmt) : mysql_error(mysql_));
    if (meta) {
      mysql_free_result(meta);
      mysql_stmt_free_result(stmt);
    }
    // Outside a transaction a lost link may be tried again (see run()); inside one, or
    // after a timeout, the error stands.
    if (link_is_broken(code) && !in_transaction_ && !waited_past_timeout()) {
      drop_link();
      last_error_ = message;
      last_code_ = code;
      last_refused_ = code == kNodeNotReady;
      throw LinkLost();
    }
    raise(code, message);
  };

  ++statements_sent_;
  if (mysql_stmt_execute(stmt) != 0) fail();
  last_insert_id_ = mysql_stmt_insert_id(stmt);
  affected_rows_ = mysql_stmt_affected_rows(stmt);

  meta = mysql_stmt_result_metadata(stmt);
  if (!meta) {
    if (wants_rows && mysql_stmt_errno(stmt) != 0) fail();
    return {};
  }
  const unsigned count = mysql_num_fields(meta);
  MYSQL_FIELD* fields = mysql_fetch_fields(meta);
  std::vector<QString> columns;
  for (unsigned i = 0; i < count; ++i) columns.push_back(QString::fromUtf8(fields[i].name));

  constexpr unsigned long initial = 256;
  std::vector<std::vector<char>> buffers(count, std::vector<char>(initial));
  std::vector<MYSQL_BIND> out(count);
  std::vector<unsigned long> out_lengths(count);
  std::vector<my_bool> nulls(count), errors(count);
  for (unsigned i = 0; i < count; ++i) {
    std::memset(&out[i], 0, sizeof(MYSQL_BIND));
    out[i].buffer_type = MYSQL_TYPE_STRING;
    out[i].buffer = buffers[i].data();
    out[i].buffer_length = initial;
    out[i].length = &out_lengths[i];
    out[i].is_null = &nulls[i];
    out[i].error = &errors[i];
  }
  if (mysql_stmt_bind_result(stmt, out.data()) != 0) fail();
  // The values of a longer column are fetched whole into a buffer of their own.
  std::vector<std::vector<char>> large(count);
  std::vector<QByteArrayView> fetched(count);
  const RowView view(columns, fetched);
  for (;;) {
    const int status = mysql_stmt_fetch(stmt);
    if (status == MYSQL_NO_DATA) break;
    if (status == 1) fail();
    for (unsigned i = 0; i < count; ++i) {
      if (nulls[i]) {
        fetched[i] = {};  // NULL reads as the empty text
      } else if (out_lengths[i] <= initial) {
        fetched[i] = QByteArrayView(buffers[i].data(), out_lengths[i]);
      } else {
        large[i].resize(out_lengths[i]);
        MYSQL_BIND whole;
        std::memset(&whole, 0, sizeof whole);
        unsigned long whole_length = 0;
        whole.buffer_type = MYSQL_TYPE_STRING;
        whole.buffer = large[i].data();
        whole.buffer_length = out_lengths[i];
        whole.length = &whole_length;
        if (mysql_stmt_fetch_column(stmt, &whole, i, 0) != 0) fail();
        fetched[i] = QByteArrayView(large[i].data(), whole_length);
      }
    }
    if (!sink) continue;
    try {
      (*sink)(view);
    } catch (...) {
      // The rows not yet read are discarded, so that the link takes the next statement.
      mysql_free_result(meta);
      mysql_stmt_free_result(stmt);
      throw;
    }
  }
  mysql_free_result(meta);
  mysql_stmt_free_result(stmt);
  return columns;
}

ResultSet Connection::select(const QString& statement, const Params& params) {
  std::vector<std::vector<QString>> rows;
  const RowSink collect = [&rows](const RowView& row) {
    std::vector<QString>& texts = rows.emplace_back(row.columns().size());
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = row.text(static_cast<int>(i));
  };
  // A second attempt starts the rows again.
  std::vector<QString> columns = run(statement, params, true, &collect, [&rows] {
    rows.clear();
    return true;
  });
  return ResultSet(std::move(columns), std::move(rows));
}

void Connection::select_each(const QString& statement, const Params& params,
                             const std::function<void(const RowView&)>& row) {
  bool handed_over = false;
  const RowSink sink = [&](const RowView& view) {
    handed_over = true;
    row(view);
  };
  run(statement, params, true, &sink, [&handed_over] { return !handed_over; });
}

void Connection::execute(const QString& statement, const Params& params) {
  run(statement, params, false, nullptr, {});
}

void Connection::begin() {
  if (transaction_lost_) throw TransactionLost(abandoned_transaction(), CR_SERVER_LOST);
  // Every begin checks the link: a save is rare, a ping cheap, and a link that dropped
  // while idle would otherwise fail the first statement of the save.
  check_link(true);
  for (int attempt = 0;; ++attempt) {
    ++statements_sent_;
    start_waiting();
    if (mysql_query(link(), "START TRANSACTION") == 0) break;
    const unsigned code = mysql_errno(mysql_);
    // Nothing has run in the transaction yet: a link found dead may be reopened once.
    if (attempt == 0 && link_is_broken(code) && !waited_past_timeout()) {
      drop_link();
      continue;
    }
    fail_from_link();
  }
  in_transaction_ = true;
}

void Connection::commit() {
  if (transaction_lost_) throw TransactionLost(abandoned_transaction(), CR_SERVER_LOST);
  ++statements_sent_;
  start_waiting();
  if (mysql_commit(link()) == 0) {
    in_transaction_ = false;
    return;
  }
  // The transaction is over either way: the server committed it or rolled it back.
  const unsigned code = mysql_errno(mysql_);
  const QString message = QString::fromUtf8(mysql_error(mysql_));
  in_transaction_ = false;
  if (link_is_broken(code)) {
    drop_link();
    throw DatabaseError(commit_unconfirmed(message), code);
  }
  raise(code, message);
}

void Connection::rollback() noexcept {
  in_transaction_ = false;
  transaction_lost_ = false;
  if (mysql_) {
    ++statements_sent_;
    mysql_rollback(mysql_);
  }
}

DatabaseError nothing_saved(const DatabaseError& refused) {
  return DatabaseError(QStringLiteral("Nothing was saved: the database refused the change (%1).")
                           .arg(refused.message()),
                       refused.code());
}

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }

Transaction::~Transaction() {
  if (!done_) connection_.rollback();
}

void Transaction::commit() {
  connection_.commit();
  done_ = true;
}
