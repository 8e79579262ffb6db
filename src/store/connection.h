#pragma once

#include <QString>
#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "store/connection_settings.h"
#include "store/result_set.h"

typedef struct st_mysql MYSQL;
typedef struct st_mysql_stmt MYSQL_STMT;

// A statement the server refused, with the server's error number (1062: a unique key
// already holds the value), so that a caller can tell a lost race from a fault.
class DatabaseError : public AppError {
 public:
  DatabaseError(const QString& message, unsigned code) : AppError(message), code_(code) {}
  unsigned code() const { return code_; }
  static constexpr unsigned kDuplicateKey = 1062;

 private:
  unsigned code_;
};

// Named parameters of one statement, bound by name (case-insensitive, as written
// after the colon). A name may occur several times in the statement.
using Params = std::vector<std::pair<QString, QString>>;

// A statement's text with ":NAME" placeholders turned into "?" and the names in order.
struct TranslatedStatement {
  std::string sql;
  std::vector<QString> names;
};
TranslatedStatement translate_named_parameters(const QString& statement);

// The one connection of the program. Opened on first use, kept open for the whole
// run, and opened again when the server is found to have dropped it. Every value
// travels as a bound text parameter; results are read as text, NULL as "".
class Connection {
 public:
  explicit Connection(ConnectionSettings settings);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Replaces the settings and closes the current link; the next statement reconnects.
  void reset(ConnectionSettings settings);
  void close();

  ResultSet select(const QString& statement, const Params& params = {});
  void execute(const QString& statement, const Params& params = {});
  unsigned long long last_insert_id() const { return last_insert_id_; }
  // Rows the last statement changed (an UPDATE that matched a row but left every value
  // as it was counts 0).
  unsigned long long affected_rows() const { return affected_rows_; }

  // Statements sent to the server since the connection was made (for benchmarks).
  unsigned long long statements_sent() const { return statements_sent_; }

  void begin();
  void commit();
  void rollback() noexcept;

  const ConnectionSettings& settings() const { return settings_; }

 private:
  struct Prepared;
  MYSQL* link();
  void open();
  Prepared& prepare(const QString& statement);
  struct LinkLost {};
  ResultSet run(const QString& statement, const Params& params, bool wants_rows);
  ResultSet run_once(const QString& statement, const Params& params, bool wants_rows);
  [[noreturn]] void fail_from_link();

  ConnectionSettings settings_;
  MYSQL* mysql_ = nullptr;
  std::map<QString, std::unique_ptr<Prepared>> prepared_;
  unsigned long long last_insert_id_ = 0;
  unsigned long long affected_rows_ = 0;
  unsigned long long statements_sent_ = 0;
  bool in_transaction_ = false;
  std::chrono::steady_clock::time_point last_used_;
  QString last_error_;
};

// Rolls back unless committed, so that a multi-statement change is never left half done.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& connection_;
  bool done_ = false;
};
