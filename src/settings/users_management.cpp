#include "settings/users_management.h"

#include "common/access_levels.h"
#include "store/connection.h"

std::optional<int> level_entry_for_code(const QString& code) {
  for (const AccessLevel& l : access_levels())
    if (l.code == code) return l.choice_index;
  return std::nullopt;
}

std::optional<QString> level_code_for_entry(int entry) {
  for (const AccessLevel& l : access_levels())
    if (l.choice_index == entry) return l.code;
  return std::nullopt;
}

const QStringList& block_choices() {
  static const QStringList choices = {QStringLiteral("YES"), QStringLiteral("NOT")};
  return choices;
}

std::optional<int> block_entry_for(const QString& blocked) {
  const int entry = static_cast<int>(block_choices().indexOf(blocked));
  if (entry < 0) return std::nullopt;
  return entry;
}

bool is_active_administrator(const UserRecord& user) {
  return user.level == "admin" && !is_blocked(user.blocked);
}

namespace {

MessageRequest refusal(const QString& why, const QString& name) {
  return MessageRequest::plain(why, name, QStringLiteral("Nothing was changed."));
}

MessageRequest last_administrator(const QString& name) {
  return refusal(
      QStringLiteral("This is the last administrator who is not blocked: it cannot be lowered, "
                     "blocked or deleted. Make another user an administrator first."),
      name);
}

}  // namespace

UserSaveDecision decide_user_save(const UserTarget& target, const QString& name, int level_entry,
                                  int block_entry) {
  UserSaveDecision d;
  const std::optional<QString> level = level_code_for_entry(level_entry);
  if (!level) {
    d.refusal = refusal(QStringLiteral("Please choose an access level before saving."), name);
    return d;
  }
  if (block_entry < 0 || block_entry >= block_choices().size()) {
    d.refusal =
        refusal(QStringLiteral("Please choose whether the user is blocked before saving."), name);
    return d;
  }
  d.level = *level;
  d.blocked = block_choices().at(block_entry);
  const bool stays_active = d.level == "admin" && !is_blocked(d.blocked);
  if (target.own_row && d.level != "admin")
    d.refusal =
        refusal(QStringLiteral("You cannot lower the access level of your own user."), name);
  else if (target.own_row && is_blocked(d.blocked))
    d.refusal = refusal(QStringLiteral("You cannot block your own user."), name);
  else if (target.active_administrator && target.other_active_administrators == 0 && !stays_active)
    d.refusal = last_administrator(name);
  return d;
}

std::optional<MessageRequest> user_delete_refusal(const UserTarget& target, const QString& name) {
  if (target.own_row) return refusal(QStringLiteral("You cannot delete your own user."), name);
  if (target.active_administrator && target.other_active_administrators == 0)
    return last_administrator(name);
  return std::nullopt;
}

namespace {

// Every change that could remove an active administrator first writes the one guard row,
// in the change's own transaction. On one server the row lock queues such changes; on a cluster the
// row locks below hold on one node only, but two changes made on two nodes have both written
// the guard row, so the later commit fails certification and runs again, deciding anew.
// A database not yet brought to the current schema lacks the table: the row locks alone then
// guard the change, which holds on one server.
void write_guard_row(Connection& db) {
  try {
    db.execute(
        "INSERT INTO users_guard (guard_row, changes) VALUES (1, 1) "
        "ON DUPLICATE KEY UPDATE changes = changes + 1");
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kNoSuchTable) throw;
  }
}

std::vector<UserRecord> rows_of(const ResultSet& rows) {
  std::vector<UserRecord> users;
  users.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i) users.push_back(UserRecord::from_row(rows, i));
  return users;
}

// The server's own comparison decides which rows "WHERE name = :NAME" reaches, so the
// target, the others and the acting user's row are all found with it.
UserTarget locked_target(Connection& db, const QString& acting, const QString& name) {
  write_guard_row(db);
  UserTarget t;
  for (const UserRecord& u : rows_of(
           db.select("SELECT * FROM users_recipe WHERE name = :NAME FOR UPDATE", {{"NAME", name}})))
    t.active_administrator = t.active_administrator || is_active_administrator(u);
  for (const UserRecord& u : rows_of(db.select(
           "SELECT * FROM users_recipe WHERE name <> :NAME FOR UPDATE", {{"NAME", name}})))
    t.other_active_administrators += is_active_administrator(u) ? 1 : 0;
  t.own_row = !db.select("SELECT name FROM users_recipe WHERE name = :NAME AND name = :ME",
                         {{"NAME", name}, {"ME", acting}})
                   .empty();
  return t;
}

}  // namespace

std::vector<UserRecord> load_users(Connection& db) {
  return rows_of(db.select("SELECT * FROM users_recipe"));
}

std::optional<UserRecord> read_own_row(Connection& db, const QString& name) {
  const ResultSet rows =
      db.select("SELECT * FROM users_recipe WHERE name = :USER", {{"USER", name}});
  if (rows.empty()) return std::nullopt;
  return UserRecord::from_row(rows, 0);
}

UserSaveDecision save_user(Connection& db, const QString& acting, const QString& name,
                           int level_entry, int block_entry) {
  // Decided again after a cluster's commit conflict, as after a lock wait on one server.
  return in_transaction(db, [&](Connection& db) {
    UserSaveDecision d =
        decide_user_save(locked_target(db, acting, name), name, level_entry, block_entry);
    if (!d.refusal)
      db.execute("UPDATE users_recipe SET level = :LEVEL, blocked = :BLO WHERE name = :NAME",
                 {{"LEVEL", d.level}, {"BLO", d.blocked}, {"NAME", name}});
    return d;
  });
}

std::optional<MessageRequest> delete_user(Connection& db, const QString& acting,
                                          const QString& name) {
  return in_transaction(db, [&](Connection& db) -> std::optional<MessageRequest> {
    if (auto refused = user_delete_refusal(locked_target(db, acting, name), name)) return refused;
    db.execute("DELETE FROM users_recipe WHERE name = :NAM", {{"NAM", name}});
    return std::nullopt;
  });
}
