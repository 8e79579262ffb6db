#include "settings/user_settings.h"

#include <cmath>
#include <stdexcept>

#include "common/errors.h"
#include "common/formats.h"
#include "store/connection.h"

const std::vector<PersonalFieldInfo>& personal_fields() {
  static const std::vector<PersonalFieldInfo> fields = {
      {PersonalField::Rounding,
       "Rounding:", "UPDATE users_recipe SET d_point = :VALUE WHERE name = :NAME"},
      {PersonalField::Scale,
       "Print Scale:", "UPDATE users_recipe SET scale = :VALUE WHERE name = :NAME"},
      {PersonalField::MarginLeft,
       "Margin Left:", "UPDATE users_recipe SET ml = :VALUE WHERE name = :NAME"},
      {PersonalField::MarginRight,
       "Margin Right:", "UPDATE users_recipe SET mr = :VALUE WHERE name = :NAME"},
      {PersonalField::MarginBottom,
       "Margin Bottom:", "UPDATE users_recipe SET mb = :VALUE WHERE name = :NAME"},
      {PersonalField::MarginTop,
       "Margin Top:", "UPDATE users_recipe SET mt = :VALUE WHERE name = :NAME"},
  };
  return fields;
}

const PersonalFieldInfo& personal_field(PersonalField field) {
  for (const PersonalFieldInfo& f : personal_fields())
    if (f.field == field) return f;
  throw std::logic_error("personal field without a column");
}

namespace {

std::optional<double> read_number(const QString& text, const Regional& regional) {
  try {
    const double value = parse_decimal(text, regional);
    if (std::isfinite(value)) return value;
  } catch (const InputError&) {
  }
  return std::nullopt;
}

MessageRequest refusal(const QString& what, const QString& text) {
  return MessageRequest::plain(what, QStringLiteral("\"%1\"").arg(text),
                               QStringLiteral("Nothing was stored."));
}

QString rounding_rule() {
  return QStringLiteral("\"Rounding:\" must be a number pattern such as 0, 0.0 or 0.00.");
}

}  // namespace

std::optional<MessageRequest> personal_value_refusal(PersonalField field, const QString& text,
                                                     const Regional& regional) {
  if (field == PersonalField::Rounding) {
    if (is_rounding_pattern(text)) return std::nullopt;
    return refusal(rounding_rule(), text);
  }
  const QString& caption = personal_field(field).caption;
  const QString separator =
      QStringLiteral("written with \"%1\" as decimal separator.").arg(regional.decimal_separator);
  const std::optional<double> value = read_number(text, regional);
  if (field == PersonalField::Scale) {
    if (value && *value > 0) return std::nullopt;
    return refusal(QStringLiteral("\"%1\" must be a number above 0, %2").arg(caption, separator),
                   text);
  }
  if (value && *value >= 0) return std::nullopt;
  return refusal(QStringLiteral("\"%1\" must be a number of 0 or more, %2").arg(caption, separator),
                 text);
}

std::optional<MessageRequest> store_personal_setting(Connection& db, const QString& user,
                                                     PersonalField field, const QString& text,
                                                     const Regional& regional) {
  if (auto refused = personal_value_refusal(field, text, regional)) return refused;
  db.execute(personal_field(field).statement, {{"VALUE", text}, {"NAME", user}});
  return std::nullopt;
}

QString printer_choice_code(bool default_printer) {
  return default_printer ? QStringLiteral("def") : QStringLiteral("cho");
}

void store_printer_choice(Connection& db, const QString& user, bool default_printer) {
  db.execute("UPDATE users_recipe SET def_printer = :VALUE WHERE name = :NAME",
             {{"VALUE", printer_choice_code(default_printer)}, {"NAME", user}});
}

const QString& checked_rounding_pattern(const QString& pattern) {
  if (!is_rounding_pattern(pattern))
    throw InputError(QStringLiteral("%1 It holds \"%2\"; please correct it in Settings.")
                         .arg(rounding_rule(), pattern));
  return pattern;
}
