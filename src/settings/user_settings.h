#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"

class Connection;

// The six personal fields of the "User settings" tab, each stored in its own column.
enum class PersonalField { Rounding, Scale, MarginLeft, MarginRight, MarginBottom, MarginTop };

struct PersonalFieldInfo {
  PersonalField field;
  QString caption;    // the label beside the field, "Margin Left:"
  QString statement;  // the update of its column; :VALUE the text, :NAME the user
};
const std::vector<PersonalFieldInfo>& personal_fields();
const PersonalFieldInfo& personal_field(PersonalField field);

// Why a typed value cannot be kept, as a notice naming the field, or nothing when it is
// usable: the rounding a number pattern ("0", "0.0", "0.00" ...), the scale a number
// above 0, a margin a number of 0 or more, written with the workstation's separator.
std::optional<MessageRequest> personal_value_refusal(PersonalField field, const QString& text,
                                                     const Regional& regional);

// Stores the text, unchanged, in the user's row; refuses an unusable value and stores
// nothing then.
std::optional<MessageRequest> store_personal_setting(Connection& db, const QString& user,
                                                     PersonalField field, const QString& text,
                                                     const Regional& regional);

// "def" for the system's default printer, "cho" for a choice at every print.
QString printer_choice_code(bool default_printer);
void store_printer_choice(Connection& db, const QString& user, bool default_printer);

// Throws InputError naming "Rounding:" when the pattern cannot write a number, so that a
// stored pattern from elsewhere gives a clear message where it is used, never a wrong figure.
const QString& checked_rounding_pattern(const QString& pattern);
