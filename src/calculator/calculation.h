#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/connection.h"
#include "store/recipe_record.h"

// What a calculation tells the calculator window. When `problem` is set the window shows
// it in the shared dialog, hides only `pb1` and changes nothing else (the cover stays,
// "PRINT PREVIEW" stays disabled). Otherwise the window replaces `lv1` by `rows`, sets
// `mixes1`, enables "Save lot number" and "PRINT PREVIEW", hides the cover, and writes
// every caption below that holds a value; std::nullopt means the control keeps its text.
// `Label8` is shown when its text is not empty and hidden when it is.
struct CalculationOutcome {
  std::optional<MessageRequest> problem;
  std::vector<IngredientRow> rows;
  int mixes = 1;
  std::optional<QString> desc1, desc2, desc4, label_inf, filter_label, Label8, Label14, Label15;
  std::optional<QString> l1, l2, l3, l4;
  std::optional<QString> id_label, bottles_label, litres_label, real_bottles_label,
      real_litres_label;

  bool ok() const { return !problem.has_value(); }
};

// One row of the mixing-tank list: name and capacity as stored.
struct TankRow {
  QString name;
  QString capacity;
};

// The mixing tanks as the tanks window lists them at this moment, so a change shown
// there counts at once.
class TankList {
 public:
  virtual ~TankList() = default;
  virtual std::vector<TankRow> tank_rows() const = 0;
};

// Capacity of the named tank: the last row with that exact name wins; no match gives 0.
// Throws InputError when the winning row's capacity is not a number.
double tank_capacity_for(const std::vector<TankRow>& tanks, const QString& tank_name,
                         const Regional& regional);

// Mixes for a batch: batch_kg / capacity rounded up, kept within 1 to 25 (the spin box).
// A capacity of 0 or less gives 1.
int mixes_for(double batch_kg, double tank_capacity);

// The recipe row a calculation reads: the one of that name in the folder it was chosen in
// (a name may be used in several folders). Throws AppError when there is none.
RecipeRecord recipe_for_calculation(Connection& connection, const QString& recipe_name,
                                    const QString& folder);

// The warning `Label8` shows when a recipe's percentages are flagged "wrong".
QString percentages_warning(const QString& percentage_flag);

// The missing-input notice: "You need to fill field below:", the field, "Please fill ...".
MessageRequest missing_field(const QString& field);
// The input check every calculation starts with: the run's amount ("0" or empty is
// missing, "00" passes), then the lot number.
std::optional<MessageRequest> missing_run_input(const QString& amount,
                                                const QString& amount_caption,
                                                const QString& lot_number);

// The notice for a run that would divide by zero: "The calculation cannot be made:",
// what is zero, and what to check.
MessageRequest cannot_calculate(const QString& what_is_zero, const QString& what_to_check);

// The user's "Rounding:" setting refused when it is no pattern is_rounding_pattern accepts,
// before anything is worked out: a run shown with it could not go on to its batch sheet.
std::optional<MessageRequest> rounding_refusal(const QString& pattern);
