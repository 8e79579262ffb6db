#pragma once
// The master-data windows built alone over a small database: the ingredient list and its
// editor, the four small lists, and the recipe editor whose pick lists follow them, all
// over one set of shared lists filled from the tables as start-up fills them. Messages
// are recorded; a dialog's YES is the intent its routing runs (the routing itself and the
// menu are shown over the whole program in tests/app/window_wiring_test.cpp).

#include <gtest/gtest.h>

#include <QTest>

#include "common/guarded.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "shared_lists.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"

// Where the main window stands: the editors open over it.
inline const QRect kMainWindow(0, 0, 1000, 700);

struct ReferenceWindowsAlone {
  explicit ReferenceWindowsAlone(Connection& db)
      : ingredients(db, mess, lists),
        ingredient_editor(db, mess, lists, user, clock),
        tanks(db, mess, lists),
        bottles(db, mess, lists),
        infusions(db, mess, lists),
        water_types(db, mess, lists),
        recipe_editor(RecipeEditorServices{db, mess, regional, clock, user, lists}),
        db_(db) {
    // The list asks for its editor; the application opens it over the main window.
    QObject::connect(&ingredients, &TIngredients::new_ingredient_requested,
                     [this] { ingredient_editor.open_new(kMainWindow); });
    QObject::connect(&ingredients, &TIngredients::edit_requested,
                     [this](const IngredientRecord& i) {
                       ingredient_editor.open_existing(i, kMainWindow);
                     });
  }
  // The lists as start-up reads them: the small lists' windows hold their rows and give
  // the shared lists their names.
  void load() {
    fill_shared_lists(db_, lists);
    const ReferenceLists loaded = load_reference_lists(db_);
    const auto one_column = [](const QStringList& values) {
      std::vector<SimpleListEntry> rows;
      for (const QString& value : values) rows.push_back({value, {}});
      return rows;
    };
    std::vector<SimpleListEntry> tank_rows;
    for (const auto& [name, capacity] : loaded.tanks) tank_rows.push_back({name, capacity});
    tanks.set_entries(tank_rows);
    bottles.set_entries(one_column(loaded.sizes));
    infusions.set_entries(one_column(loaded.infusion_ingredients));
    water_types.set_entries(one_column(loaded.water_types));
  }
  // A small list opened from the menu.
  static void open(QWidget& w) {
    w.show();
    w.raise();
    w.activateWindow();
  }

  // The last message shown, and how many were.
  const MessageRequest& last() const { return mess.shown.back(); }
  int shown() const { return static_cast<int>(mess.shown.size()); }
  QString last_code() const {
    return mess.shown.empty() ? QString() : mess.shown.back().action_code.value_or(QString());
  }
  // YES to the question shown: the intent the application's routing runs for its code,
  // its error shown as the application shows it.
  void yes() {
    const QString code = last_code();
    ASSERT_TRUE(last().yes) << "no question is shown";
    std::function<void()> run;
    if (code == "INGREDIENTD") run = [this] { ingredients.delete_confirmed(); };
    if (code == "INGREDIENT1") run = [this] { ingredient_editor.update_confirmed(); };
    if (code == "INGREDIENT2") run = [this] { ingredient_editor.rename_confirmed(); };
    for (SimpleListWindow* w : std::initializer_list<SimpleListWindow*>{
             &tanks, &bottles, &infusions, &water_types})
      if (code == w->member().action_code) run = [w] { w->delete_confirmed(); };
    ASSERT_TRUE(run) << "no intent answers " << code.toStdString();
    run_guarded(mess, run);
  }

  RecordedMessages mess;
  ReferenceData lists;
  FixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 30))};
  TestUser user;
  Regional regional = Regional::c_locale();
  TIngredients ingredients;
  TIngredient_editor ingredient_editor;
  TTanks tanks;
  TBottles bottles;
  TInfusions infusions;
  TWater_types water_types;
  TRecipe_editor recipe_editor;

 private:
  Connection& db_;
};
