#pragma once

#include <QString>
#include <chrono>
#include <functional>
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
  static constexpr unsigned kLockWaitTimeout = 1205;

 private:
  unsigned code_;
};

// A statement that gave up waiting: on a lock another session holds, or on a server that
// did not answer within the connection's timeouts. What it was part of was not kept.
class DatabaseBusy : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// A transaction whose link broke: nothing of it is stored, and every further statement
// and the commit are refused until it is rolled back.
class TransactionLost : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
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
  // Reads the rows one at a time as the server sends them, without holding them, so that
  // a long list is built in one pass from the wire. A dropped link is reopened and the
  // statement sent again only while no row has been handed over.
  void select_each(const QString& statement, const Params& params,
                   const std::function<void(const RowView&)>& row);
  void execute(const QString& statement, const Params& params = {});
  unsigned long long last_insert_id() const { return last_insert_id_; }

  // Statements sent to the server since the connection was made (for benchmarks).
  unsigned long long statements_sent() const { return statements_sent_; }

  // begin() checks the link first (a link dropped while idle is reopened). A link that
  // breaks inside the transaction marks it lost: statements and commit() then throw
  // TransactionLost until rollback().
  void begin();
  void commit();
  void rollback() noexcept;
  bool transaction_lost() const { return transaction_lost_; }

  const ConnectionSettings& settings() const { return settings_; }

 private:
  struct Prepared;
  MYSQL* link();
  void open();
  Prepared& prepare(const QString& statement);
  struct LinkLost {};
  using RowSink = std::function<void(const RowView&)>;
  // Runs the statement; each row goes to `sink` (when given). Returns the column names.
  std::vector<QString> run(const QString& statement, const Params& params, bool wants_rows,
                           const RowSink* sink, const std::function<bool()>& may_retry);
  std::vector<QString> run_once(const QString& statement, const Params& params, bool wants_rows,
                                const RowSink* sink);
  // Pings a link that sat idle (or any open link when `always`); a dead link is closed
  // so that the next call reopens it, a server that does not answer is reported busy.
  void check_link(bool always);
  void start_waiting();
  bool waited_past_timeout() const;
  [[noreturn]] void fail_from_link();
  // Closes a broken link (marking an open transaction lost) and throws the error the user
  // sees: busy for a lock wait or a timeout, lost inside a transaction, else the server's.
  [[noreturn]] void raise(unsigned code, const QString& message);

  ConnectionSettings settings_;
  MYSQL* mysql_ = nullptr;
  std::map<QString, std::unique_ptr<Prepared>> prepared_;
  unsigned long long last_insert_id_ = 0;
  unsigned long long statements_sent_ = 0;
  bool in_transaction_ = false;
  bool transaction_lost_ = false;
  std::chrono::steady_clock::time_point last_used_;
  std::chrono::steady_clock::time_point waiting_since_;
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
