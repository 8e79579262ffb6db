#include "recipes/recipe_form.h"

#include "common/errors.h"
#include "common/formats.h"
#include "store/recipe_kind.h"

RecipeForm RecipeForm::blank() {
  RecipeForm form;
  form.folder = QStringLiteral("standard");
  return form;
}

RecipeForm RecipeForm::from_record(const RecipeRecord& stored) {
  RecipeForm form;
  form.name = stored.name.toUpper();
  form.old_name = form.name;
  form.opened_folder = stored.folder;
  form.folder = stored.folder;
  form.trial = stored.status == QLatin1String("TRIAL");
  form.kind_category =
      recipe_kind_for_category(stored.lot_category) ? stored.lot_category : QString();
  form.rows = stored.ingredients;
  form.version_text = stored.version;
  form.last_saved_text = last_saved_line(stored);

  form.hot_cold = stored.hot_inf == QLatin1String("1");
  if (form.hot_cold) {
    form.hot_inf_ingr = stored.hot_inf_ingr;
    form.hot_inf_ingr_perc = stored.hot_inf_ingr_perc;
    form.hot_inf_water = stored.hot_inf_water;
    form.hot_inf_water_perc = stored.hot_inf_water_perc;
  }

  // The panel follows the first infusion ingredient, whatever the kind.
  form.infusion_panel = !stored.infusion.isEmpty();
  for (int i = 0; i < 3; ++i)
    if (!(stored.*kInfusionSlots[i].name).isEmpty()) {
      form.infusion[i] = stored.*kInfusionSlots[i].name;
      form.infusion_factor[i] = stored.*kInfusionSlots[i].factor;
    }

  for (const SharedRecipeField& f : kSharedRecipeFields) form.*f.form = stored.*f.record;
  return form;
}

const std::vector<QString>& filter_sizes() {
  static const std::vector<QString> sizes = {"1",   "25",  "50",  "100", "200",
                                             "300", "400", "600", "800"};
  return sizes;
}

QString last_saved_line(const RecipeRecord& stored) {
  return QStringLiteral("Last saved: ") + stored.saved_on + QStringLiteral(" by: ") +
         stored.saved_by;
}

QString percentage_sum(const std::vector<RecipeIngredient>& rows, const Regional& regional) {
  double sum = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    try {
      sum += parse_decimal(rows[i].percentage, regional);
    } catch (const InputError&) {
      throw InputError(
          QStringLiteral("Ingredient row %1 (%2): the percentage \"%3\" is not a number.")
              .arg(i + 1)
              .arg(rows[i].name, rows[i].percentage));
    }
  }
  return format_number(QStringLiteral("0.0000"), sum, regional);
}

QString percentage_flag(const QString& sum_text, const Regional& regional) {
  try {
    return parse_decimal(sum_text, regional) == 100.0 ? QStringLiteral("good")
                                                      : QStringLiteral("wrong");
  } catch (const InputError&) {
    return QStringLiteral("wrong");
  }
}

Approval approval(const QString& login_name, const QDate& today, const Regional& regional) {
  return {login_name,
          format_datetime(QStringLiteral("dd/mm/yyyy"), QDateTime(today, QTime(0, 0)), regional)};
}
