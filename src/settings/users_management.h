#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "store/recipe_record.h"

class Connection;

// The administrator's two pick-only lists: level entries 0 to 3 ("admin", "npd", "view",
// "qa") and block entries 0 and 1 ("YES", "NOT"). A text outside them has no entry.
std::optional<int> level_entry_for_code(const QString& code);
std::optional<QString> level_code_for_entry(int entry);
const QStringList& block_choices();
std::optional<int> block_entry_for(const QString& blocked);

// An unblocked administrator, the kind of row the plant must keep one of.
bool is_active_administrator(const UserRecord& user);

// What the stored rows say about the user an administrator is changing.
struct UserTarget {
  bool own_row = false;                 // the change would reach the acting administrator's row
  bool active_administrator = false;    // a row of that name is an unblocked administrator
  int other_active_administrators = 0;  // unblocked administrators under other names
};

// The codes "SAVE" stores, or the refusal that stores nothing.
struct UserSaveDecision {
  std::optional<MessageRequest> refusal;
  QString level, blocked;
};
// Entries are the lists' current entries, -1 when nothing is chosen.
UserSaveDecision decide_user_save(const UserTarget& target, const QString& name, int level_entry,
                                  int block_entry);
std::optional<MessageRequest> user_delete_refusal(const UserTarget& target, const QString& name);

// Every row of `users_recipe`, in the order the server returns them.
std::vector<UserRecord> load_users(Connection& db);
// The user's own row as "Refresh" reads it; nothing when it has been deleted meanwhile.
std::optional<UserRecord> read_own_row(Connection& db, const QString& name);

// Both run in one transaction that first writes the shared guard row and locks the rows
// they look at, so that two administrators cannot each remove the other's last colleague at
// the same moment, on one server or on two nodes of a cluster.
UserSaveDecision save_user(Connection& db, const QString& acting, const QString& name,
                           int level_entry, int block_entry);
std::optional<MessageRequest> delete_user(Connection& db, const QString& acting,
                                          const QString& name);
