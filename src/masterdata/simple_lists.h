#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "common/message_request.h"
#include "store/connection.h"

// The four small reference lists share one window design; a member differs only in
// what this table says.
enum class SimpleListKind { Tanks, Bottles, Infusions, WaterTypes, Customers };

struct SimpleListMember {
  SimpleListKind kind;
  QString title;               // window title
  QStringList headers;         // grid columns: the name, and for tanks the capacity
  QString panel_title;         // title band of the entry panel
  QString name_caption;        // caption of the name field
  QString capacity_caption;    // tanks only: caption of the capacity field
  bool name_from_ingredients;  // the name is picked from (or typed into) the ingredient names
  QString save_caption;
  QString delete_question;
  QString action_code;  // of the delete question
  // Fixed statements on the member's table.
  QString insert_statement, delete_statement, exists_statement;
  QString table;  // whose column sizes the fields are checked against

  bool has_capacity() const { return !capacity_caption.isEmpty(); }
};

const SimpleListMember& simple_list_member(SimpleListKind kind);

// What the entry panel holds when saved; `capacity` only for tanks.
struct SimpleListEntry {
  QString name;
  QString capacity;
};

// The entry as it is checked and stored: the name without leading and trailing blanks.
SimpleListEntry entry_to_store(const SimpleListEntry& typed);

// The refusal for an entry (as entry_to_store gives it), or nothing when it may be saved:
// an empty name, a name already among `listed` (exact, as both are shown in capitals), a
// field too long for its column, and for tanks a capacity that is not a whole number of
// zero or more (0: the whole run in one mix). Each message names the field.
std::optional<MessageRequest> refuse_simple_list_entry(const SimpleListMember& member,
                                                       const SimpleListEntry& entry,
                                                       const QStringList& listed);
// The refusal for a name the table already holds (another workstation added it).
MessageRequest simple_list_name_taken(const SimpleListMember& member, const QString& name);

// Whether the member's table holds the name (by the database's comparison).
bool simple_list_has(Connection& db, const SimpleListMember& member, const QString& name);
// The insert, in one transaction with the check that the table does not hold the name
// yet; false (nothing written) when it does, or when the unique key on `name` refuses it
// because another workstation stored it first.
bool insert_simple_list_entry(Connection& db, const SimpleListMember& member,
                              const SimpleListEntry& entry);
// Deletes every row of the member's table with that name.
void delete_simple_list_entry(Connection& db, const SimpleListMember& member, const QString& name);

MessageRequest simple_list_delete_question(const SimpleListMember& member, const QString& name);

// Sorted name lists kept in step without a refill: the position at which `name` goes
// (after equal names).
qsizetype sorted_position(const QStringList& sorted, const QString& name);
