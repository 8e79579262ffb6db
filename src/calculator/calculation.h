#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"
#include "documents/calculated_run.h"
#include "store/connection.h"
#include "store/recipe_record.h"

// What a calculation gives back. With `problem` set nothing was worked out: the calculator
// shows it and keeps everything else as it was. Otherwise `rows` and `mixes` are the run's,
// and each text below that holds a value is the calculation's own; std::nullopt means the
// text of the run before stands.
struct CalculationOutcome {
  std::optional<MessageRequest> problem;
  std::vector<IngredientRow> rows;
  int mixes = 1;
  std::optional<QString> recipe_status, volume_line, summary_html, percentage_warning, recipe_info,
      filter_line, infusion_html, infusion_note;
  std::optional<QString> quality_brix, quality_final, quality_gravity, quality_ph;
  // The syrup calculation's own figures beside the texts: the recipe row, the bottles and
  // litres asked for, and the bottles and litres a run of whole mixes gives.
  std::optional<QString> recipe_id, bottles, litres, real_bottles, real_litres;

  bool ok() const { return !problem.has_value(); }
  // The texts of the run before, with this calculation's own written over them.
  RunTexts texts_over(const RunTexts& before) const;
};

// What a run is worked from, as the calculator read it when OK was pressed.
struct RunInputs {
  QString recipe_name, lot_category;
  InputPage page = InputPage::bottles;
  QString bottles_text, size_text, flowers_kg_text, lot_number_text, tank;
};

// The whole run of a successful calculation: its inputs, rows, mixes and results, the texts
// of `before` with its own written over them, and its recipe id (the one before when the
// calculation names none, as the lot save expects).
CalculatedRun calculated_run(const RunInputs& inputs, const CalculationOutcome& outcome,
                             const RunResults& results, const CalculatedRun& before);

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

// The warning shown when a recipe's percentages are flagged "wrong".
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
