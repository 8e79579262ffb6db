#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <typeinfo>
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
  static constexpr unsigned kConflict = 1213;
  static constexpr unsigned kLockWaitTimeout = 1205;
  static constexpr unsigned kNoSuchTable = 1146;

 private:
  unsigned code_;
};

// Another transaction changed the same rows first: on one server a deadlock, on a cluster
// a commit that lost the certification against another node's change (both error 1213).
// The server has rolled the whole transaction back, so nothing of it is kept.
class ConflictError : public DatabaseError {
 public:
  explicit ConflictError(const QString& message) : DatabaseError(message, kConflict) {}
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
  // Rows the last statement changed (an UPDATE that matched a row but left every value
  // as it was counts 0).
  unsigned long long affected_rows() const { return affected_rows_; }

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

  // The server the link uses, "host:port" (or the socket); empty while there is no link.
  QString current_server() const { return current_server_; }
  // The server the last connection attempt went to, as the client library took it from
  // the settings and the option files: "host:port", or "socket PATH".
  QString attempted_server() const { return attempted_server_; }
  // Called once each time the link moves to another server of the list because the one
  // it used stopped answering; the text tells the user which server is used now.
  void on_server_change(std::function<void(const QString& notice)> listener) {
    server_changed_ = std::move(listener);
  }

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
  // Drops a broken link (marking an open transaction lost) and throws the error the user
  // sees: busy for a lock wait or a timeout, lost inside a transaction, a conflict, else
  // the server's.
  [[noreturn]] void raise(unsigned code, const QString& message);
  void drop_link();
  void connect_to(const QByteArray& host, unsigned port);
  // "host:port" (or the socket) the link uses or was trying to reach.
  QString link_target() const;
  std::vector<ServerAddress> server_list();

  ConnectionSettings settings_;
  MYSQL* mysql_ = nullptr;
  std::map<QString, std::unique_ptr<Prepared>> prepared_;
  unsigned long long last_insert_id_ = 0;
  unsigned long long affected_rows_ = 0;
  unsigned long long statements_sent_ = 0;
  bool in_transaction_ = false;
  bool transaction_lost_ = false;
  std::chrono::steady_clock::time_point last_used_;
  std::chrono::steady_clock::time_point waiting_since_;
  QString last_error_;
  unsigned last_code_ = 0;
  bool last_refused_ = false;  // the lost statement was refused before it ran
  // The server list, its entry the link uses, where the next connect starts, and what
  // the option files said (read once per settings).
  std::optional<std::vector<ServerAddress>> file_hosts_;
  int server_index_ = -1;
  int next_start_ = 0;
  int last_server_index_ = -1;
  QString current_server_;
  QString attempted_server_;
  QString dropped_server_;  // the server of the link that dropped or failed last
  std::function<void(const QString&)> server_changed_;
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

// A statement of a change that the server refused (a trigger, a constraint, a value it
// does not take), as the user reads it: the change was rolled back, so nothing of it was
// saved; the server's text is the detail. The code stays, for callers that tell a taken
// name (1062) from other refusals.
DatabaseError nothing_saved(const DatabaseError& refused);

// Runs `body` (which takes the connection) in one transaction and commits it. When a
// statement or the commit meets a conflicting change (ConflictError: the server rolled
// it all back), the whole transaction runs again from its first statement, so that its
// checks see the other change, as they would after a lock wait on one server. The last
// conflict is thrown when `attempts` runs are used up. A statement the server refuses
// for another reason is thrown as nothing_saved() (busy and lost links keep their own
// errors).
template <typename Body>
auto in_transaction(Connection& connection, Body body, int attempts = 6) {
  for (int attempt = 1;; ++attempt) {
    try {
      Transaction transaction(connection);
      auto run_body = [&] {
        try {
          return body(connection);
        } catch (const DatabaseError& refused) {
          if (typeid(refused) != typeid(DatabaseError)) throw;
          throw nothing_saved(refused);
        }
      };
      if constexpr (std::is_void_v<decltype(body(connection))>) {
        run_body();
        transaction.commit();
        return;
      } else {
        auto result = run_body();
        transaction.commit();
        return result;
      }
    } catch (const ConflictError&) {
      if (attempt >= attempts) throw;
      // A cluster applies the winning change within milliseconds; give it that long.
      std::this_thread::sleep_for(std::chrono::milliseconds(5 << attempt));
    }
  }
}
