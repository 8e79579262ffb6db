#include "store/recipe_record.h"

#include "common/errors.h"

namespace {

// Every text column but the slots, with the member that holds it.
struct Column {
  const char* name;
  QString RecipeRecord::*member;
};

const std::vector<Column>& head_columns() {
  static const std::vector<Column> columns = {{"folder", &RecipeRecord::folder},
                                              {"name", &RecipeRecord::name},
                                              {"type", &RecipeRecord::type},
                                              {"status", &RecipeRecord::status}};
  return columns;
}

const std::vector<Column>& tail_columns() {
  using R = RecipeRecord;
  static const std::vector<Column> columns = {
      {"hot_inf", &R::hot_inf},
      {"hot_inf_ingr", &R::hot_inf_ingr},
      {"hot_inf_ingr_perc", &R::hot_inf_ingr_perc},
      {"hot_inf_water", &R::hot_inf_water},
      {"hot_inf_water_perc", &R::hot_inf_water_perc},
      {"infusion", &R::infusion},
      {"infusion2", &R::infusion2},
      {"infusion3", &R::infusion3},
      {"infusion_factor", &R::infusion_factor},
      {"infusion_factor2", &R::infusion_factor2},
      {"infusion_factor3", &R::infusion_factor3},
      {"syrup_brix", &R::syrup_brix},
      {"syrup_brix_var", &R::syrup_brix_var},
      {"syrup_ph", &R::syrup_ph},
      {"syrup_ph_var", &R::syrup_ph_var},
      {"final_brix", &R::final_brix},
      {"final_brix_var", &R::final_brix_var},
      {"filter_size", &R::filter_size},
      {"saved_by", &R::saved_by},
      {"saved_on", &R::saved_on},
      {"signed_by", &R::signed_by},
      {"signed_on", &R::signed_on},
      {"percentage", &R::percentage},
      {"efficiency", &R::efficiency},
      {"version", &R::version},
      {"info", &R::info},
      {"lot_category", &R::lot_category},
      {"shelf_life_days", &R::shelf_life_days},
      {"co2_volumes", &R::co2_volumes},
      {"co2_volumes_var", &R::co2_volumes_var},
  };
  return columns;
}

QString slot_name(int slot) { return QStringLiteral("ingr%1").arg(slot); }
QString slot_percentage(int slot) { return QStringLiteral("ingr%1_per").arg(slot); }

}  // namespace

const std::vector<QString>& RecipeRecord::column_names() {
  static const std::vector<QString> names = [] {
    std::vector<QString> out;
    for (const Column& c : head_columns()) out.push_back(c.name);
    for (int i = 1; i <= kSlots; ++i) out.push_back(slot_name(i));
    for (int i = 1; i <= kSlots; ++i) out.push_back(slot_percentage(i));
    for (const Column& c : tail_columns()) out.push_back(c.name);
    return out;
  }();
  return names;
}

RecipeRecord RecipeRecord::from_row(const ResultSet& rows, int row) {
  RecipeRecord r;
  if (rows.has_column("id")) r.id = rows.value(row, "id");
  for (const Column& c : head_columns()) r.*c.member = rows.value(row, c.name);
  // A column added later reads as empty from a database the set-up tool has not upgraded.
  for (const Column& c : tail_columns())
    if (rows.has_column(c.name)) r.*c.member = rows.value(row, c.name);
  for (int i = 1; i <= kSlots; ++i) {
    const QString& name = rows.value(row, slot_name(i));
    if (!name.isEmpty()) r.ingredients.push_back({name, rows.value(row, slot_percentage(i))});
  }
  return r;
}

Params RecipeRecord::to_params() const {
  if (static_cast<int>(ingredients.size()) > kSlots)
    throw InputError(QStringLiteral("A recipe holds at most %1 ingredients; this one has %2.")
                         .arg(kSlots)
                         .arg(ingredients.size()));
  Params p;
  p.reserve(column_names().size());
  for (const Column& c : head_columns()) p.emplace_back(c.name, this->*c.member);
  for (int i = 1; i <= kSlots; ++i)
    p.emplace_back(slot_name(i), i <= static_cast<int>(ingredients.size()) ? ingredients[i - 1].name
                                                                           : QString(""));
  for (int i = 1; i <= kSlots; ++i)
    p.emplace_back(slot_percentage(i), i <= static_cast<int>(ingredients.size())
                                           ? ingredients[i - 1].percentage
                                           : QString(""));
  for (const Column& c : tail_columns()) p.emplace_back(c.name, this->*c.member);
  return p;
}

UserRecord UserRecord::from_row(const ResultSet& rows, int row) {
  UserRecord u;
  u.name = rows.value(row, "name");
  u.level = rows.value(row, "level");
  u.scale = rows.value(row, "scale");
  u.ml = rows.value(row, "ml");
  u.mr = rows.value(row, "mr");
  u.mt = rows.value(row, "mt");
  u.mb = rows.value(row, "mb");
  u.d_point = rows.value(row, "d_point");
  u.blocked = rows.value(row, "blocked");
  u.def_printer = rows.value(row, "def_printer");
  return u;
}
