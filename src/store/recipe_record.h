#pragma once

#include <QString>
#include <vector>

#include "store/connection.h"

struct RecipeIngredient {
  QString name;
  QString percentage;  // as typed
  bool operator==(const RecipeIngredient&) const = default;
};

// One row of `recipes` or `history`, every column as text; the forty slot columns are
// held as the ordered list of filled slots.
struct RecipeRecord {
  static constexpr int kSlots = 20;

  QString id;  // empty for history rows
  QString folder, name, type, status;
  std::vector<RecipeIngredient> ingredients;  // at most kSlots
  QString hot_inf, hot_inf_ingr, hot_inf_ingr_perc, hot_inf_water, hot_inf_water_perc;
  QString infusion, infusion2, infusion3;
  QString infusion_factor, infusion_factor2, infusion_factor3;
  QString syrup_brix, syrup_brix_var, syrup_ph, syrup_ph_var, final_brix, final_brix_var;
  QString filter_size, saved_by, saved_on, signed_by, signed_on, percentage, efficiency, version,
      info, lot_category;
  QString co2_volumes, co2_volumes_var;  // carbonation target and tolerance; empty: none
  QString shelf_life_days;  // whole days from production to best-before; empty: not set

  // Reads every slot whose name is not empty, in slot order, without stopping at a gap.
  static RecipeRecord from_row(const ResultSet& rows, int row);

  // Parameters named after the columns (without `id`): the slots packed from 1, the
  // rest empty strings. More than kSlots ingredients is an error, never a silent cut.
  Params to_params() const;

  // The column list in writing order, without `id`, for statements built from it.
  static const std::vector<QString>& column_names();
};

// One row of `users_recipe`.
struct UserRecord {
  QString name, level, scale, ml, mr, mt, mb, d_point, blocked, def_printer;
  static UserRecord from_row(const ResultSet& rows, int row);
};
