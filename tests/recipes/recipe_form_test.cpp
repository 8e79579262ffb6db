#include <gtest/gtest.h>

#include "common/errors.h"
#include "recipes/recipe_form.h"
#include "recipes/recipe_save.h"
#include "store/recipe_kind.h"

namespace {

Regional comma() {
  Regional r;
  r.decimal_separator = ',';
  r.date_separator = '.';
  return r;
}

const QDateTime kNow(QDate(2024, 3, 7), QTime(14, 5, 9));

RecipeForm two_row_form() {
  RecipeForm f = RecipeForm::blank();
  f.name = "LEMON SYRUP";
  f.rows = {{"SUGAR", "60"}, {"WATER", "40"}};
  return f;
}

TEST(RecipeForm, SumOfPercentagesWithTheRegionalSeparator) {
  struct Case {
    std::vector<RecipeIngredient> rows;
    Regional regional;
    QString sum, flag;
  };
  const std::vector<Case> cases = {
      {{{"A", "60"}, {"B", "40"}}, Regional::c_locale(), "100.0000", "good"},
      {{{"A", "60"}, {"B", "39.5"}}, Regional::c_locale(), "99.5000", "wrong"},
      {{{"A", "60"}, {"B", "39,5"}}, comma(), "99,5000", "wrong"},
      {{{"A", "99.99996"}}, Regional::c_locale(), "100.0000", "good"},
      {{{"A", "99.9999"}}, Regional::c_locale(), "99.9999", "wrong"},
      {{{"A", " 12,25 "}, {"B", "87,75"}}, comma(), "100,0000", "good"},
      {{}, Regional::c_locale(), "0.0000", "wrong"},
  };
  for (const Case& c : cases) {
    const QString sum = percentage_sum(c.rows, c.regional);
    EXPECT_EQ(sum, c.sum);
    EXPECT_EQ(percentage_flag(sum, c.regional), c.flag) << sum.toStdString();
  }
  EXPECT_EQ(percentage_flag("0", Regional::c_locale()), "wrong");  // a new recipe's label
}

TEST(RecipeForm, APercentageThatIsNotANumberNamesItsRow) {
  for (const QString& bad : {QString("abc"), QString(""), QString("12.5")}) {
    try {
      percentage_sum({{"SUGAR", "60"}, {"LEMON JUICE", bad}}, comma());
      FAIL() << bad.toStdString();
    } catch (const InputError& e) {
      EXPECT_TRUE(e.message().contains("row 2")) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains("LEMON JUICE"));
    }
  }
}

TEST(RecipeForm, ApproveFillsTheLoginAndTodayWithTheRegionalSeparator) {
  const Approval slash = approval("anna.lee", QDate(2024, 3, 3), Regional::c_locale());
  EXPECT_EQ(slash.by, "anna.lee");
  EXPECT_EQ(slash.on, "03/03/2024");
  EXPECT_EQ(approval("anna.lee", QDate(2024, 11, 23), comma()).on, "23.11.2024");
}

TEST(RecipeForm, BlankFormIsTheNewRecipeReset) {
  const RecipeForm f = RecipeForm::blank();
  EXPECT_TRUE(f.is_new());
  EXPECT_EQ(f.folder, "standard");
  EXPECT_EQ(f.kind_category, "syrup");
  EXPECT_EQ(f.last_saved_text, "Last saved: NEW RECIPE");
  EXPECT_EQ(f.sum_text, "0");
  EXPECT_EQ(f.version_text, "0");
  EXPECT_EQ(f.yield, "100");
  EXPECT_EQ(f.filter_size, "1");
  EXPECT_EQ(f.hot_inf_ingr_perc, "0");
  EXPECT_EQ(f.hot_inf_water_perc, "0");
  EXPECT_EQ(f.infusion_factor, (std::array<QString, 3>{"0", "0", "0"}));
  EXPECT_FALSE(f.hot_cold);
  EXPECT_FALSE(f.infusion_panel);
}

TEST(RecipeForm, OpeningSetsEveryFieldFromTheStoredRow) {
  RecipeRecord stored;
  stored.folder = "development";
  stored.name = "Ginger Infusion";
  stored.status = "TRIAL";
  stored.lot_category = "finfusion";
  stored.ingredients = {{"GINGER", "30"}, {"WATER", "70"}};
  stored.hot_inf = "1";
  stored.hot_inf_ingr = "HIBISCUS";
  stored.hot_inf_ingr_perc = "2.5";
  stored.hot_inf_water = "SOFT";
  stored.hot_inf_water_perc = "10";
  stored.infusion = "GINGER ROOT";
  stored.infusion_factor = "0.04";
  stored.infusion3 = "CLOVE";
  stored.infusion_factor3 = "0.01";
  stored.infusion_factor2 = "stale";
  stored.version = "4";
  stored.saved_on = "07/03/2024 @ 14:05:09";
  stored.saved_by = "anna.lee";
  stored.signed_by = "boss";
  stored.signed_on = "08/03/2024";
  stored.efficiency = "95";
  stored.filter_size = "50";
  const RecipeForm f = RecipeForm::from_record(stored);
  EXPECT_EQ(f.name, "GINGER INFUSION");
  EXPECT_EQ(f.old_name, "GINGER INFUSION");
  EXPECT_EQ(f.opened_folder, "development");
  EXPECT_TRUE(f.trial);
  EXPECT_EQ(f.kind_category, "finfusion");
  EXPECT_EQ(f.rows, stored.ingredients);
  EXPECT_TRUE(f.hot_cold);
  EXPECT_EQ(f.hot_inf_ingr, "HIBISCUS");
  EXPECT_EQ(f.hot_inf_water_perc, "10");
  EXPECT_TRUE(f.infusion_panel);
  EXPECT_EQ(f.infusion, (std::array<QString, 3>{"GINGER ROOT", "", "CLOVE"}));
  // An empty second ingredient shows the factor "0", not the stored leftover.
  EXPECT_EQ(f.infusion_factor, (std::array<QString, 3>{"0.04", "0", "0.01"}));
  EXPECT_EQ(f.version_text, "4");
  EXPECT_EQ(f.last_saved_text, "Last saved: 07/03/2024 @ 14:05:09 by: anna.lee");
  EXPECT_EQ(f.approved_by, "boss");
  EXPECT_EQ(f.approved_on, "08/03/2024");
  EXPECT_EQ(f.yield, "95");
  EXPECT_EQ(f.filter_size, "50");

  // Without a hot/cold infusion the panel's values reset; a Syrup with no infusion
  // ingredient hides its panel; a code of no kind selects none.
  stored.hot_inf = "0";
  stored.infusion.clear();
  stored.lot_category = "mystery";
  const RecipeForm plain = RecipeForm::from_record(stored);
  EXPECT_FALSE(plain.hot_cold);
  EXPECT_EQ(plain.hot_inf_ingr, "");
  EXPECT_EQ(plain.hot_inf_ingr_perc, "0");
  EXPECT_EQ(plain.hot_inf_water, "");
  EXPECT_EQ(plain.hot_inf_water_perc, "0");
  EXPECT_FALSE(plain.infusion_panel);
  EXPECT_EQ(plain.kind_category, "");
}

TEST(RecipeSave, WhatSaveDoesWithTheNames) {
  RecipeForm f = RecipeForm::blank();
  EXPECT_EQ(save_step(f), SaveStep::NoName);
  f.name = "NEW";
  EXPECT_EQ(save_step(f), SaveStep::SaveNew);
  f.old_name = "OLD";
  EXPECT_EQ(save_step(f), SaveStep::AskUpdate);
  f.name.clear();
  EXPECT_EQ(save_step(f), SaveStep::NoName);
  f.name = "   ";
  EXPECT_EQ(save_step(f), SaveStep::NoName);
  EXPECT_EQ(no_name_message().line2, "Recipe name:");

  f.name = "RENAMED";
  const MessageRequest q = update_question(f);
  EXPECT_EQ(q.line1, "Do you want to save changes in this recipe?");
  EXPECT_EQ(q.line2, "RENAMED");
  EXPECT_EQ(q.line3, "");
  EXPECT_EQ(q.action_code, "RECIPE1");
  EXPECT_TRUE(q.yes && q.no);
  EXPECT_FALSE(q.continue_ok || q.close_ok);
}

TEST(RecipeSave, StoredRecordOfANewTwoRowSyrup) {
  const RecipeRecord r = record_to_store(two_row_form(), "john.smith", kNow, Regional::c_locale());
  EXPECT_EQ(r.folder, "standard");
  EXPECT_EQ(r.type, "Bottling");
  EXPECT_EQ(r.lot_category, "syrup");
  EXPECT_EQ(r.status, "");
  EXPECT_EQ(r.version, "1");
  EXPECT_EQ(r.percentage, "good");
  EXPECT_EQ(r.hot_inf, "0");
  EXPECT_EQ(r.hot_inf_ingr, "");
  EXPECT_EQ(r.hot_inf_ingr_perc, "0");
  EXPECT_EQ(r.hot_inf_water_perc, "0");
  EXPECT_EQ(r.saved_by, "john.smith");
  EXPECT_EQ(r.saved_on, "07/03/2024 @ 14:05:09");
  EXPECT_EQ(r.efficiency, "100");
  EXPECT_EQ(r.filter_size, "1");
  const Params p = r.to_params();
  auto param = [&](const char* name) {
    for (const auto& [k, v] : p)
      if (k == name) return v;
    return QString("(missing)");
  };
  EXPECT_EQ(param("ingr2"), "WATER");
  EXPECT_EQ(param("ingr2_per"), "40");
  EXPECT_EQ(param("ingr3"), "");
  EXPECT_EQ(param("ingr20_per"), "");
}

TEST(RecipeSave, KindTrialAndTheHiddenInfusionPanel) {
  RecipeForm f = two_row_form();
  f.trial = true;
  f.kind_category = "extract";
  f.infusion = {"GINGER ROOT", "CLOVE", ""};
  f.infusion_factor = {"0.04", "0.01", "0"};
  f.infusion_panel = false;  // typed, then Extract hid the panel
  RecipeRecord r = record_to_store(f, "u", kNow, Regional::c_locale());
  EXPECT_EQ(r.type, "Einfusion");
  EXPECT_EQ(r.lot_category, "extract");
  EXPECT_EQ(r.status, "TRIAL");
  for (const QString* v : {&r.infusion, &r.infusion2, &r.infusion3, &r.infusion_factor,
                           &r.infusion_factor2, &r.infusion_factor3})
    EXPECT_EQ(*v, "");
  f.infusion_panel = true;
  f.kind_category = "fruit";
  r = record_to_store(f, "u", kNow, Regional::c_locale());
  EXPECT_EQ(r.type, "FInfusion");
  EXPECT_EQ(r.infusion2, "CLOVE");
  EXPECT_EQ(r.infusion_factor3, "0");
}

TEST(RecipeSave, VersionAndPercentageOfAChangedRecipe) {
  RecipeForm f = two_row_form();
  f.old_name = "LEMON SYRUP";
  f.version_text = "4";
  f.rows[1].percentage = "39.5";
  f.sum_text = "100.0000";  // a stale label does not decide the flag
  const RecipeRecord r = record_to_store(f, "u", kNow, Regional::c_locale());
  EXPECT_EQ(r.version, "5");
  EXPECT_EQ(r.percentage, "wrong");
}

TEST(RecipeSave, RefusalsBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(RecipeForm&)> change;
    QString says;
  };
  const std::vector<Case> cases = {
      {"21 rows",
       [](RecipeForm& f) {
         f.rows.assign(21, {"SUGAR", "1"});
       },
       "at most 20 ingredients"},
      {"bad percentage", [](RecipeForm& f) { f.rows[0].percentage = "six"; }, "row 1"},
      {"version not a number", [](RecipeForm& f) { f.version_text = ""; }, "not a whole number"},
      {"no kind", [](RecipeForm& f) { f.kind_category.clear(); }, "kind"},
  };
  for (const Case& c : cases) {
    RecipeForm f = two_row_form();
    c.change(f);
    try {
      plan_recipe_save(f, "u", kNow, Regional::c_locale());
      ADD_FAILURE() << c.what;
    } catch (const InputError& e) {
      EXPECT_TRUE(e.message().contains(c.says)) << c.what << ": " << e.message().toStdString();
    }
  }
  RecipeForm twenty = two_row_form();
  twenty.rows.assign(20, {"SUGAR", "5"});
  EXPECT_EQ(plan_recipe_save(twenty, "u", kNow, Regional::c_locale()).record.ingredients.size(),
            20u);
}

// Every placeholder of a statement has its value among the plan's parameters.
void expect_all_bound(const SaveStatement& s) {
  for (const QString& name : translate_named_parameters(s.sql).names) {
    bool found = false;
    for (const auto& [key, value] : s.params) found |= key.compare(name, Qt::CaseInsensitive) == 0;
    EXPECT_TRUE(found) << name.toStdString() << " in " << s.sql.left(30).toStdString();
  }
}

TEST(RecipeSave, PlansOfANewAndAChangedRecipe) {
  const RecipeSavePlan fresh = plan_recipe_save(two_row_form(), "u", kNow, Regional::c_locale());
  ASSERT_TRUE(fresh.duplicate_check);
  EXPECT_EQ(fresh.duplicate_check->sql,
            "SELECT * FROM recipes WHERE name = :recipe AND folder = :folder");
  ASSERT_EQ(fresh.writes.size(), 3u);
  EXPECT_EQ(fresh.writes[0].sql, "INSERT INTO syrups (name) VALUES (:name)");
  EXPECT_EQ(fresh.writes[1].sql, insert_recipe_statement());
  EXPECT_EQ(fresh.writes[2].sql, insert_history_statement());
  EXPECT_EQ(QString(insert_history_statement()).replace("INTO history", "INTO recipes"),
            insert_recipe_statement());
  for (const SaveStatement& s : fresh.writes) expect_all_bound(s);
  EXPECT_EQ(translate_named_parameters(insert_recipe_statement()).names.size(),
            RecipeRecord::column_names().size());

  RecipeForm changed = two_row_form();
  changed.old_name = changed.name;
  changed.opened_folder = changed.folder;
  changed.version_text = "2";
  const RecipeSavePlan update = plan_recipe_save(changed, "u", kNow, Regional::c_locale());
  EXPECT_FALSE(update.duplicate_check);  // same name, same folder: nothing to check
  ASSERT_EQ(update.writes.size(), 2u);
  EXPECT_TRUE(update.writes[0].must_change_one_row);
  EXPECT_TRUE(update.writes[0].sql.endsWith(
      "WHERE name = :OLDNAME AND version = :OLDVERSION AND folder = :OLDFOLDER"));
  expect_all_bound(update.writes[0]);
  EXPECT_EQ(update.writes[1].sql, insert_history_statement());

  changed.folder = "development";  // a move checks the target folder
  EXPECT_TRUE(plan_recipe_save(changed, "u", kNow, Regional::c_locale()).duplicate_check);
}

}  // namespace
