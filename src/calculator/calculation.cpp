#include "calculator/calculation.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/formats.h"

double tank_capacity_for(const std::vector<TankRow>& tanks, const QString& tank_name,
                         const Regional& regional) {
  const TankRow* found = nullptr;
  for (const TankRow& tank : tanks)
    if (tank.name == tank_name) found = &tank;
  if (!found) return 0.0;
  try {
    return parse_decimal(found->capacity, regional);
  } catch (const InputError&) {
    throw InputError(QStringLiteral("The mixing tank %1 has the capacity \"%2\", which this "
                                    "workstation cannot read as a number (it expects \"%3\" as "
                                    "the decimal separator).")
                         .arg(tank_name, found->capacity)
                         .arg(regional.decimal_separator));
  }
}

int mixes_for(double batch_kg, double tank_capacity) {
  if (!(tank_capacity > 0)) return 1;
  const double mixes = std::ceil(batch_kg / tank_capacity);
  if (!(mixes >= 1)) return 1;
  return mixes > 25 ? 25 : static_cast<int>(mixes);
}

RecipeRecord recipe_for_calculation(Connection& connection, const QString& recipe_name,
                                    const QString& folder) {
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT * FROM recipes WHERE name = :REC AND folder = :FOLDER"),
      {{QStringLiteral("REC"), recipe_name}, {QStringLiteral("FOLDER"), folder}});
  if (rows.empty())
    throw AppError(QStringLiteral("The recipe '%1' is no longer in the folder '%2'.")
                       .arg(recipe_name, folder));
  return RecipeRecord::from_row(rows, 0);
}

RunTexts CalculationOutcome::texts_over(const RunTexts& before) const {
  RunTexts t = before;
  const std::pair<const std::optional<QString>*, QString*> written[] = {
      {&recipe_status, &t.recipe_status},     {&volume_line, &t.volume_line},
      {&summary_html, &t.summary_html},       {&percentage_warning, &t.percentage_warning},
      {&recipe_info, &t.recipe_info},         {&filter_line, &t.filter_line},
      {&infusion_html, &t.infusion_html},     {&infusion_note, &t.infusion_note},
      {&quality_brix, &t.quality_brix},       {&quality_final, &t.quality_final},
      {&quality_gravity, &t.quality_gravity}, {&quality_ph, &t.quality_ph},
  };
  for (const auto& [text, into] : written)
    if (*text) *into = **text;
  return t;
}

CalculatedRun calculated_run(const RunInputs& inputs, const CalculationOutcome& outcome,
                             const RunResults& results, const CalculatedRun& before) {
  CalculatedRun run;
  run.recipe_name = inputs.recipe_name;
  run.lot_category = inputs.lot_category;
  run.recipe_id = outcome.recipe_id.value_or(before.recipe_id);
  run.active_page = inputs.page;
  run.rows = outcome.rows;
  run.mixes = outcome.mixes;
  run.bottles_text = inputs.bottles_text;
  run.size_text = inputs.size_text;
  run.flowers_kg_text = inputs.flowers_kg_text;
  run.lot_number_text = inputs.lot_number_text;
  run.tank = inputs.tank;
  run.texts = outcome.texts_over(before.texts);
  run.results = results;
  return run;
}

QString percentages_warning(const QString& percentage_flag) {
  return percentage_flag == QLatin1String("wrong")
             ? QStringLiteral(
                   "The percentages of ingredients do not add up to 100%. Contact NPD please.")
             : QString();
}

MessageRequest missing_field(const QString& field) {
  return MessageRequest::plain(QStringLiteral("You need to fill field below:"), field,
                               QStringLiteral("Please fill required field and try again."));
}

MessageRequest cannot_calculate(const QString& what_is_zero, const QString& what_to_check) {
  return MessageRequest::plain(QStringLiteral("The calculation cannot be made:"), what_is_zero,
                               what_to_check);
}

std::optional<MessageRequest> rounding_refusal(const QString& pattern) {
  if (is_rounding_pattern(pattern)) return std::nullopt;
  return cannot_calculate(
      QStringLiteral("The rounding pattern \"%1\" cannot be used.").arg(pattern),
      QStringLiteral("Please enter zeros with an optional point, such as 0.00, in Settings "
                     "(Rounding:)."));
}

std::optional<MessageRequest> missing_run_input(const QString& amount,
                                                const QString& amount_caption,
                                                const QString& lot_number) {
  if (amount == QLatin1String("0") || amount.isEmpty()) return missing_field(amount_caption);
  if (lot_number.isEmpty()) return missing_field(QStringLiteral("Lot number"));
  return std::nullopt;
}
