#include "recipes/recipe_save.h"

#include <QRegularExpression>
#include <algorithm>

#include "common/errors.h"
#include "common/formats.h"
#include "common/quality.h"
#include "store/column_sizes.h"
#include "store/recipe_kind.h"

namespace {

const QString kInsertRecipe = QStringLiteral(
    "INSERT INTO recipes (folder, name, type, status, ingr1, ingr1_per, ingr2, ingr2_per, "
    "ingr3, ingr3_per, ingr4, ingr4_per, ingr5, ingr5_per, ingr6, ingr6_per, ingr7, "
    "ingr7_per, ingr8, ingr8_per, ingr9, ingr9_per, ingr10, ingr10_per, ingr11, "
    "ingr11_per, ingr12, ingr12_per, ingr13, ingr13_per, ingr14, ingr14_per, ingr15, "
    "ingr15_per, ingr16, ingr16_per, ingr17, ingr17_per, ingr18, ingr18_per, ingr19, "
    "ingr19_per, ingr20, ingr20_per, hot_inf, hot_inf_ingr, hot_inf_ingr_perc, "
    "hot_inf_water, hot_inf_water_perc, infusion, infusion_factor, infusion2, "
    "infusion_factor2, infusion3, infusion_factor3, syrup_brix, syrup_brix_var, syrup_ph, "
    "syrup_ph_var, final_brix, final_brix_var, filter_size, saved_by, saved_on, "
    "signed_by, signed_on, percentage, efficiency, version, info, lot_category, "
    "shelf_life_days, co2_volumes, co2_volumes_var) VALUES "
    "(:folder, :name, :type, :status, :ingr1, :ingr1_per, :ingr2, :ingr2_per, :ingr3, "
    ":ingr3_per, :ingr4, :ingr4_per, :ingr5, :ingr5_per, :ingr6, :ingr6_per, :ingr7, "
    ":ingr7_per, :ingr8, :ingr8_per, :ingr9, :ingr9_per, :ingr10, :ingr10_per, :ingr11, "
    ":ingr11_per, :ingr12, :ingr12_per, :ingr13, :ingr13_per, :ingr14, :ingr14_per, "
    ":ingr15, :ingr15_per, :ingr16, :ingr16_per, :ingr17, :ingr17_per, :ingr18, "
    ":ingr18_per, :ingr19, :ingr19_per, :ingr20, :ingr20_per, :hot_inf, :hot_inf_ingr, "
    ":hot_inf_ingr_perc, :hot_inf_water, :hot_inf_water_perc, :infusion, "
    ":infusion_factor, :infusion2, :infusion_factor2, :infusion3, :infusion_factor3, "
    ":syrup_brix, :syrup_brix_var, :syrup_ph, :syrup_ph_var, :final_brix, "
    ":final_brix_var, :filter_size, :saved_by, :saved_on, :signed_by, :signed_on, "
    ":percentage, :efficiency, :version, :info, :lot_category, :shelf_life_days, "
    ":co2_volumes, :co2_volumes_var)");

// The old name and version select the row as before; the folder it was opened from keeps
// a namesake at the same version in another folder untouched.
const QString kUpdateRecipe = QStringLiteral(
    "UPDATE recipes SET folder = :FOLDER, name = :NAME, type = :TYPE, status = :STATUS, "
    "ingr1 = :INGR1, ingr1_per = :INGR1_PER, ingr2 = :INGR2, ingr2_per = :INGR2_PER, "
    "ingr3 = :INGR3, ingr3_per = :INGR3_PER, ingr4 = :INGR4, ingr4_per = :INGR4_PER, "
    "ingr5 = :INGR5, ingr5_per = :INGR5_PER, ingr6 = :INGR6, ingr6_per = :INGR6_PER, "
    "ingr7 = :INGR7, ingr7_per = :INGR7_PER, ingr8 = :INGR8, ingr8_per = :INGR8_PER, "
    "ingr9 = :INGR9, ingr9_per = :INGR9_PER, ingr10 = :INGR10, ingr10_per = :INGR10_PER, "
    "ingr11 = :INGR11, ingr11_per = :INGR11_PER, ingr12 = :INGR12, ingr12_per = "
    ":INGR12_PER, ingr13 = :INGR13, ingr13_per = :INGR13_PER, ingr14 = :INGR14, "
    "ingr14_per = :INGR14_PER, ingr15 = :INGR15, ingr15_per = :INGR15_PER, ingr16 = "
    ":INGR16, ingr16_per = :INGR16_PER, ingr17 = :INGR17, ingr17_per = :INGR17_PER, "
    "ingr18 = :INGR18, ingr18_per = :INGR18_PER, ingr19 = :INGR19, ingr19_per = "
    ":INGR19_PER, ingr20 = :INGR20, ingr20_per = :INGR20_PER, hot_inf = :HOT_INF, "
    "hot_inf_ingr = :HOT_INF_INGR, hot_inf_ingr_perc = :HOT_INF_INGR_PERC, hot_inf_water "
    "= :HOT_INF_WATER, hot_inf_water_perc = :HOT_INF_WATER_PERC, infusion = :INFUSION, "
    "infusion_factor = :INFUSION_FACTOR, infusion2 = :INFUSION2, infusion_factor2 = "
    ":INFUSION_FACTOR2, infusion3 = :INFUSION3, infusion_factor3 = :INFUSION_FACTOR3, "
    "syrup_brix = :SYRUP_BRIX, syrup_brix_var = :SYRUP_BRIX_VAR, syrup_ph = :SYRUP_PH, "
    "syrup_ph_var = :SYRUP_PH_VAR, final_brix = :FINAL_BRIX, final_brix_var = "
    ":FINAL_BRIX_VAR, filter_size = :FILTER_SIZE, saved_by = :SAVED_BY, saved_on = "
    ":SAVED_ON, signed_by = :SIGNED_BY, signed_on = :SIGNED_ON, percentage = :PERCENTAGE, "
    "efficiency = :EFFICIENCY, version = :VERSION, info = :INFO, lot_category = "
    ":LOT_CATEGORY, shelf_life_days = :SHELF_LIFE_DAYS, co2_volumes = :CO2_VOLUMES, "
    "co2_volumes_var = :CO2_VOLUMES_VAR WHERE name = :OLDNAME AND version = "
    ":OLDVERSION"
    " AND folder = :OLDFOLDER");

}  // namespace

const QString& insert_recipe_statement() { return kInsertRecipe; }
const QString& update_recipe_statement() { return kUpdateRecipe; }
const QString& insert_history_statement() {
  static const QString text =
      QString(kInsertRecipe)
          .replace(QStringLiteral("INSERT INTO recipes"), QStringLiteral("INSERT INTO history"));
  return text;
}
const QString& duplicate_check_statement() {
  static const QString text =
      QStringLiteral("SELECT * FROM recipes WHERE name = :recipe AND folder = :folder");
  return text;
}
const QString& insert_syrup_statement() {
  static const QString text = QStringLiteral("INSERT INTO syrups (name) VALUES (:name)");
  return text;
}

SaveStep save_step(const RecipeForm& form) {
  if (form.name.trimmed().isEmpty()) return SaveStep::NoName;
  return form.is_new() ? SaveStep::SaveNew : SaveStep::AskUpdate;
}

MessageRequest no_name_message() {
  return MessageRequest::plain(QStringLiteral("The recipe cannot be saved without a name."),
                               QStringLiteral("Recipe name:"),
                               QStringLiteral("Please enter a name and press SAVE again."));
}

MessageRequest update_question(const RecipeForm& form) {
  return MessageRequest::question(kRecipeUpdateAction,
                                  QStringLiteral("Do you want to save changes in this recipe?"),
                                  form.name.trimmed(), QString());
}

namespace {
// The editor's caption of a column, for a refusal that names the field.
QString field_caption(const QString& column) {
  static const std::pair<const char*, const char*> captions[] = {
      {"name", "Recipe name:"},
      {"folder", "Folder:"},
      {"hot_inf_ingr", "Infusion ingredient:"},
      {"hot_inf_ingr_perc", "Infusion ingredient factor:"},
      {"hot_inf_water", "Water type:"},
      {"hot_inf_water_perc", "Water percentage:"},
      {"infusion", "Infusion ingredient 1:"},
      {"infusion2", "Infusion ingredient 2:"},
      {"infusion3", "Infusion ingredient 3:"},
      {"infusion_factor", "Infusion ingredient 1 factor:"},
      {"infusion_factor2", "Infusion ingredient 2 factor:"},
      {"infusion_factor3", "Infusion ingredient 3 factor:"},
      {"syrup_brix", "Syrup Brix:"},
      {"syrup_brix_var", "Syrup Brix +/-"},
      {"final_brix", "Product Brix:"},
      {"final_brix_var", "Product Brix +/-"},
      {"syrup_ph", "Syrup Ph:"},
      {"syrup_ph_var", "Syrup Ph +/-"},
      {"co2_volumes", "CO2 volumes:"},
      {"co2_volumes_var", "CO2 volumes +/-"},
      {"efficiency", "Yield:"},
      {"info", "Info:"},
      {"filter_size", "Filter size:"},
      {"signed_by", "Approved by:"},
      {"signed_on", "On::"},
      {"shelf_life_days", "Shelf life (days):"},
  };
  for (const auto& [name, caption] : captions)
    if (column == QLatin1String(name)) return QString::fromLatin1(caption);
  static const QRegularExpression slot(QStringLiteral("^ingr([0-9]+)(_per)?$"));
  if (const QRegularExpressionMatch m = slot.match(column); m.hasMatch())
    return QStringLiteral("%1 of ingredient row %2")
        .arg(m.captured(2).isEmpty() ? QStringLiteral("Ingredient") : QStringLiteral("%"),
             m.captured(1));
  return column;
}

void check_lengths(const RecipeRecord& r) {
  for (const auto& [column, value] : r.to_params())
    if (const std::optional<QString> refusal =
            too_long(QStringLiteral("recipes"), column, field_caption(column), value))
      throw InputError(*refusal);
}
}  // namespace

RecipeRecord record_to_store(const RecipeForm& form, const QString& login_name,
                             const QDateTime& now, const Regional& regional) {
  if (static_cast<int>(form.rows.size()) > RecipeRecord::kSlots)
    throw InputError(QStringLiteral("A recipe holds at most %1 ingredients; this one has %2. "
                                    "Delete rows until %1 are left.")
                         .arg(RecipeRecord::kSlots)
                         .arg(form.rows.size()));
  const std::optional<RecipeKind> kind = recipe_kind_for_category(form.kind_category);
  if (!kind)
    throw InputError(QStringLiteral("Choose the recipe's kind (Syrup, Infusion, ... Ingredient): "
                                    "the stored category \"%1\" is none of them.")
                         .arg(form.kind_category));
  long long opened_version = 0;
  try {
    opened_version = parse_integer(form.version_text);
  } catch (const InputError&) {
    throw InputError(QStringLiteral("The version \"%1\" of this recipe is not a whole number.")
                         .arg(form.version_text));
  }

  // The pallet labels' best-before is the production date plus these days.
  if (const QString days = form.shelf_life_days.trimmed(); !days.isEmpty()) {
    bool whole = days.size() <= 5;
    for (QChar c : days) whole = whole && c.unicode() >= '0' && c.unicode() <= '9';
    if (!whole || days.toInt() > 36500)
      throw InputError(QStringLiteral("Shelf life (days): '%1' is not a whole number of days "
                                      "from 0 to 36500.")
                           .arg(form.shelf_life_days));
  }
  // The carbonation target and tolerance are judged against readings: numbers or nothing.
  for (const auto& [caption, text] :
       {std::pair{QStringLiteral("CO2 volumes"), form.co2_volumes},
        std::pair{QStringLiteral("CO2 volumes +/-"), form.co2_volumes_var}})
    if (!text.trimmed().isEmpty()) {
      const std::optional<double> value = stored_limit_number(text);
      if (!value || *value < 0 || *value > 10)
        throw InputError(
            QStringLiteral("%1: '%2' is not a number of volumes from 0 to 10.").arg(caption, text));
    }
  if (!form.co2_volumes_var.trimmed().isEmpty() && form.co2_volumes.trimmed().isEmpty())
    throw InputError(QStringLiteral("CO2 volumes: a tolerance needs its target."));
  RecipeRecord r;
  r.folder = form.folder;
  r.name = form.name.trimmed();
  r.type = kind->type;
  r.status = form.trial ? QStringLiteral("TRIAL") : QString("");
  r.ingredients = form.rows;
  r.hot_inf = form.hot_cold ? QStringLiteral("1") : QStringLiteral("0");
  r.hot_inf_ingr = form.hot_inf_ingr;
  r.hot_inf_ingr_perc = form.hot_inf_ingr_perc;
  r.hot_inf_water = form.hot_inf_water;
  r.hot_inf_water_perc = form.hot_inf_water_perc;
  for (int i = 0; i < 3; ++i) {
    // A hidden panel stores no infusion ingredient.
    r.*kInfusionSlots[i].name = form.infusion_panel ? form.infusion[i] : QString("");
    r.*kInfusionSlots[i].factor = form.infusion_panel ? form.infusion_factor[i] : QString("");
  }
  for (const SharedRecipeField& f : kSharedRecipeFields) r.*f.record = form.*f.form;
  r.shelf_life_days = r.shelf_life_days.trimmed();
  r.saved_by = login_name;
  r.saved_on = format_datetime(QStringLiteral("dd/mm/yyyy @ hh:nn:ss"), now, regional);
  // From the rows themselves, not from the shown sum, which keeps its last value when a
  // row's "%" could not be read.
  r.percentage = percentage_flag(percentage_sum(form.rows, regional), regional);
  r.version = QString::number(opened_version + 1);
  r.lot_category = kind->lot_category;
  check_lengths(r);
  return r;
}

RecipeSavePlan plan_recipe_save(const RecipeForm& form, const QString& login_name,
                                const QDateTime& now, const Regional& regional) {
  RecipeSavePlan plan;
  plan.is_new = form.is_new();
  plan.record = record_to_store(form, login_name, now, regional);
  const Params values = plan.record.to_params();
  const QString& name = plan.record.name;
  const bool moves = name != form.old_name.trimmed() || form.folder != form.opened_folder;
  if (plan.is_new || moves)
    plan.duplicate_check = SaveStatement{
        duplicate_check_statement(), {{"recipe", name}, {"folder", form.folder}}, false};
  if (plan.is_new) {
    plan.writes.push_back({insert_syrup_statement(), {{"name", name}}, false});
    plan.writes.push_back({insert_recipe_statement(), values, false});
  } else {
    Params update = values;
    update.emplace_back("OLDNAME", form.old_name);
    update.emplace_back("OLDVERSION", form.version_text);
    update.emplace_back("OLDFOLDER", form.opened_folder);
    plan.writes.push_back({update_recipe_statement(), std::move(update), true});
  }
  plan.writes.push_back({insert_history_statement(), values, false});
  return plan;
}

SaveResult run_recipe_save(Connection& connection, const RecipeSavePlan& plan) {
  // A refusal leaves the transaction by this, so that it is rolled back, not committed.
  struct Refused {
    SaveResult result;
  };
  try {
    // A conflict with another workstation's change runs the whole save again, so that the
    // duplicate check and the version guard see that change.
    in_transaction(connection, [&](Connection& c) {
      if (plan.duplicate_check &&
          !c.select(plan.duplicate_check->sql, plan.duplicate_check->params).empty())
        throw Refused{SaveResult::Duplicate};
      for (const SaveStatement& write : plan.writes) {
        c.execute(write.sql, write.params);
        // Every save changes the version and the save time: a matched row is a changed one.
        if (write.must_change_one_row && c.affected_rows() != 1) throw Refused{SaveResult::Stale};
      }
    });
  } catch (const Refused& refused) {
    return refused.result;
  } catch (const DatabaseError& error) {
    // The unique key on (folder, name): another workstation stored the name first.
    if (error.code() == DatabaseError::kDuplicateKey) return SaveResult::Duplicate;
    throw;
  }
  return SaveResult::Saved;
}

MessageRequest duplicate_name_message(const QString& name) {
  return MessageRequest::notice(
      QStringLiteral(
          "The recipe name cannot be used because the same name already exists in the database."),
      name, QStringLiteral("Please try again."));
}

MessageRequest stale_save_message(const QString& name) {
  return MessageRequest::plain(
      QStringLiteral("Nothing was saved: since this recipe was opened, someone else has saved, "
                     "renamed or deleted it."),
      name,
      QStringLiteral("Your values stay in the editor: SAVE now stores them as a new recipe "
                     "(under a name not taken), or open the recipe again and redo the change."));
}

SavedRecipe saved_recipe(const RecipeSavePlan& plan, const QString& old_name,
                         const QString& opened_folder) {
  const RecipeRecord& r = plan.record;
  return SavedRecipe{
      plan.is_new, plan.is_new ? QString() : old_name, plan.is_new ? QString() : opened_folder,
      recipe_list_row(r.name, r.status, r.folder, r.type, r.lot_category), r.saved_on};
}
