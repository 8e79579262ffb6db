#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "common/regional.h"
#include "store/recipe_record.h"

// The recipe editor's values, as the window shows them and the save reads them; built
// and read without the window.
struct RecipeForm {
  QString old_name;       // `old_recipe_name`: empty for a new recipe, else the opened name
  QString opened_folder;  // the folder the opened recipe was read from (guards the update)
  QString name;           // `recipe_name`, capitals
  QString folder;         // `cb1`
  bool trial = false;     // `CheckBox1` "TRIAL RECIPE"
  // `lot_category` of the chosen kind; empty when a stored code matched none of the ten
  // kinds, so that the save asks for a kind instead of silently storing another one.
  QString kind_category = QStringLiteral("syrup");
  std::vector<RecipeIngredient> rows;                                  // `lv1`, in on-screen order
  QString sum_text = QStringLiteral("0");                              // `Label26`
  QString version_text = QStringLiteral("0");                          // `Label28`
  QString last_saved_text = QStringLiteral("Last saved: NEW RECIPE");  // `Label20`

  bool hot_cold = false;                             // `CheckBox2`; `Panel6` follows it
  QString hot_inf_ingr;                              // `ing_list` (empty: no selection)
  QString hot_inf_ingr_perc = QStringLiteral("0");   // `ing_per`
  QString hot_inf_water;                             // `wat_type`
  QString hot_inf_water_perc = QStringLiteral("0");  // `wat_per`

  bool infusion_panel = false;      // `Panel7` shown
  std::array<QString, 3> infusion;  // `infusion1` .. `infusion3`
  std::array<QString, 3> infusion_factor = {QStringLiteral("0"), QStringLiteral("0"),
                                            QStringLiteral("0")};  // `infusion_fac1` .. 3

  QString syrup_brix, syrup_brix_var, final_brix, final_brix_var, syrup_ph, syrup_ph_var;
  QString co2_volumes, co2_volumes_var;  // the carbonation target and its tolerance
  QString yield = QStringLiteral("100");  // `yield`
  QString info;
  QString filter_size = QStringLiteral("1");  // `fs`
  QString approved_by, approved_on;           // `appby`, `appon`
  QString shelf_life_days;                    // `shelf_life`: whole days, empty when not set

  bool is_new() const { return old_name.isEmpty(); }

  // The blank form of "Add recipe": folder "standard", kind Syrup, yield 100, filter 1.
  static RecipeForm blank();
  // Every field from a stored row, so that nothing of an earlier recipe survives. The
  // sum is left "0": the caller computes it (percentage_sum) and decides what a bad
  // percentage means at opening.
  static RecipeForm from_record(const RecipeRecord& stored);

  bool operator==(const RecipeForm&) const = default;
};

// The fields a stored row and the form share as they are, declared once for both ways.
struct SharedRecipeField {
  QString RecipeForm::*form;
  QString RecipeRecord::*record;
};
inline constexpr std::array<SharedRecipeField, 14> kSharedRecipeFields = {{
    {&RecipeForm::syrup_brix, &RecipeRecord::syrup_brix},
    {&RecipeForm::syrup_brix_var, &RecipeRecord::syrup_brix_var},
    {&RecipeForm::final_brix, &RecipeRecord::final_brix},
    {&RecipeForm::final_brix_var, &RecipeRecord::final_brix_var},
    {&RecipeForm::syrup_ph, &RecipeRecord::syrup_ph},
    {&RecipeForm::syrup_ph_var, &RecipeRecord::syrup_ph_var},
    {&RecipeForm::co2_volumes, &RecipeRecord::co2_volumes},
    {&RecipeForm::co2_volumes_var, &RecipeRecord::co2_volumes_var},
    {&RecipeForm::yield, &RecipeRecord::efficiency},
    {&RecipeForm::info, &RecipeRecord::info},
    {&RecipeForm::filter_size, &RecipeRecord::filter_size},
    {&RecipeForm::approved_by, &RecipeRecord::signed_by},
    {&RecipeForm::approved_on, &RecipeRecord::signed_on},
    {&RecipeForm::shelf_life_days, &RecipeRecord::shelf_life_days},
}};

// A stored row's three infusion ingredients: name and factor, in `infusion1` .. 3 order.
struct InfusionSlot {
  QString RecipeRecord::*name;
  QString RecipeRecord::*factor;
};
inline constexpr std::array<InfusionSlot, 3> kInfusionSlots = {{
    {&RecipeRecord::infusion, &RecipeRecord::infusion_factor},
    {&RecipeRecord::infusion2, &RecipeRecord::infusion_factor2},
    {&RecipeRecord::infusion3, &RecipeRecord::infusion_factor3},
}};

// The filter sizes of `fs`, in list order.
const std::vector<QString>& filter_sizes();

// "Last saved: " + saved_on + " by: " + saved_by.
QString last_saved_line(const RecipeRecord& stored);

// The sum of the rows' "%" texts read with the regional separator, shown with the pattern
// "0.0000" (0.0000 with no rows). A text that is not a number throws InputError naming
// the row (1-based) and its ingredient.
QString percentage_sum(const std::vector<RecipeIngredient>& rows, const Regional& regional);

// "good" when the sum text, read as a number, is exactly 100; "wrong" otherwise.
QString percentage_flag(const QString& sum_text, const Regional& regional);

// "Approve": the approver's login name and today's date as "dd/mm/yyyy" with the regional
// date separator.
struct Approval {
  QString by, on;
};
Approval approval(const QString& login_name, const QDate& today, const Regional& regional);
