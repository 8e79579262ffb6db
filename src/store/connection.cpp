#include "store/connection.h"

#include <errmsg.h>
#include <mysql.h>

#include <chrono>
#include <cstring>

#include "common/errors.h"

namespace {

bool link_is_broken(unsigned code) {
  return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONN_HOST_ERROR ||
         code == CR_CONNECTION_ERROR || code == 1927 /* ER_CONNECTION_KILLED */ ||
         code == 4031 /* disconnected by the server for inactivity */;
}

QString text_of(const char* bytes, unsigned long length) {
  return QString::fromUtf8(bytes, static_cast<qsizetype>(length));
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
}

void Connection::close() {
  prepared_.clear();
  if (mysql_) {
    mysql_close(mysql_);
    mysql_ = nullptr;
  }
}

void Connection::fail_from_link() {
  const unsigned code = mysql_errno(mysql_);
  const QString message = QString::fromUtf8(mysql_error(mysql_));
  if (link_is_broken(code)) close();
  throw DatabaseError(message, code);
}

void Connection::open() {
  close();
  mysql_ = mysql_init(nullptr);
  if (!mysql_)
    throw AppError(QStringLiteral("Out of memory while opening the database connection"));
  mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (settings_.read_option_files) {
    const QByteArray group = settings_.option_group.toUtf8();
    if (!settings_.option_file.isEmpty()) {
      const QByteArray file = settings_.option_file.toLocal8Bit();
      mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_FILE, file.constData());
    }
    mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_GROUP, group.constData());
  }
  const QByteArray host = settings_.host.toUtf8(), user = settings_.user.toUtf8(),
                   password = settings_.password.toUtf8(), socket = settings_.socket.toLocal8Bit();
  auto or_null = [](const QByteArray& b) { return b.isEmpty() ? nullptr : b.constData(); };
  if (!mysql_real_connect(mysql_, or_null(host), or_null(user), or_null(password), nullptr,
                          settings_.port, or_null(socket), 0)) {
    const QString message = QString::fromUtf8(mysql_error(mysql_));
    close();
    throw AppError(message);
  }
  // The option files may name the database; otherwise the setting's own (default kestrov_db).
  const bool database_from_files = mysql_->db && *mysql_->db && settings_.database == "kestrov_db";
  if (!database_from_files && !settings_.database.isEmpty()) {
    const QByteArray db = settings_.database.toUtf8();
    if (mysql_select_db(mysql_, db.constData()) != 0) fail_from_link();
  }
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
      // Nothing has run yet, so a dropped link may be reopened and the statement tried again.
      if (link_is_broken(code)) {
        close();
        // Inside a transaction a fresh link would have lost the earlier statements.
        if (attempt == 0 && !in_transaction_) continue;
      }
      throw DatabaseError(message, code);
    }
    return *prepared_.emplace(statement, std::move(prepared)).first->second;
  }
}

ResultSet Connection::run(const QString& statement, const Params& params, bool wants_rows) {
  // A link that sat idle may have been dropped by the server (its wait timeout, a
  // restart): find out before sending a change whose fate would then be unknown.
  const auto now = std::chrono::steady_clock::now();
  if (mysql_ && !in_transaction_ && now - last_used_ > std::chrono::seconds(1) &&
      mysql_ping(mysql_) != 0)
    close();
  last_used_ = now;
  try {
    return run_once(statement, params, wants_rows);
  } catch (const LinkLost&) {
    // A read changes nothing, so it may be sent again over a new link.
    if (!wants_rows || in_transaction_) throw AppError(last_error_);
    return run_once(statement, params, wants_rows);
  }
}

ResultSet Connection::run_once(const QString& statement, const Params& params, bool wants_rows) {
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

  auto fail = [&]() -> void {
    const unsigned code = mysql_stmt_errno(stmt);
    const QString message = QString::fromUtf8(mysql_stmt_error(stmt));
    if (link_is_broken(code)) {
      close();
      last_error_ = message;
      throw LinkLost();
    }
    throw DatabaseError(message, code);
  };

  ++statements_sent_;
  if (mysql_stmt_execute(stmt) != 0) fail();
  last_insert_id_ = mysql_stmt_insert_id(stmt);
  affected_rows_ = mysql_stmt_affected_rows(stmt);

  ResultSet result;
  MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
  if (!meta) {
    if (wants_rows && mysql_stmt_errno(stmt) != 0) fail();
    return result;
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
  if (mysql_stmt_bind_result(stmt, out.data()) != 0) {
    mysql_free_result(meta);
    fail();
  }
  std::vector<std::vector<QString>> rows;
  std::vector<char> large;
  for (;;) {
    const int status = mysql_stmt_fetch(stmt);
    if (status == MYSQL_NO_DATA) break;
    if (status == 1) {
      mysql_free_result(meta);
      mysql_stmt_free_result(stmt);
      fail();
    }
    std::vector<QString> row(count);
    for (unsigned i = 0; i < count; ++i) {
      if (nulls[i]) continue;  // NULL reads as the empty text
      if (out_lengths[i] <= initial) {
        row[i] = text_of(buffers[i].data(), out_lengths[i]);
      } else {
        large.resize(out_lengths[i]);
        MYSQL_BIND whole;
        std::memset(&whole, 0, sizeof whole);
        unsigned long whole_length = 0;
        whole.buffer_type = MYSQL_TYPE_STRING;
        whole.buffer = large.data();
        whole.buffer_length = out_lengths[i];
        whole.length = &whole_length;
        if (mysql_stmt_fetch_column(stmt, &whole, i, 0) != 0) {
          mysql_free_result(meta);
          mysql_stmt_free_result(stmt);
          fail();
        }
        row[i] = text_of(large.data(), whole_length);
      }
    }
    rows.push_back(std::move(row));
  }
  mysql_free_result(meta);
  mysql_stmt_free_result(stmt);
  return ResultSet(std::move(columns), std::move(rows));
}

ResultSet Connection::select(const QString& statement, const Params& params) {
  return run(statement, params, true);
}

void Connection::execute(const QString& statement, const Params& params) {
  run(statement, params, false);
}

void Connection::begin() {
  ++statements_sent_;
  if (mysql_query(link(), "START TRANSACTION") != 0) fail_from_link();
  in_transaction_ = true;
}

void Connection::commit() {
  ++statements_sent_;
  in_transaction_ = false;
  if (!mysql_ || mysql_commit(mysql_) != 0) {
    if (!mysql_)
      throw AppError(QStringLiteral("The database connection was lost before the commit"));
    fail_from_link();
  }
}

void Connection::rollback() noexcept {
  in_transaction_ = false;
  if (mysql_) {
    ++statements_sent_;
    mysql_rollback(mysql_);
  }
}

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }

Transaction::~Transaction() {
  if (!done_) connection_.rollback();
}

void Transaction::commit() {
  connection_.commit();
  done_ = true;
}
