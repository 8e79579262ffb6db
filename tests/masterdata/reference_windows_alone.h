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
      : store(db, lists),
        ingredients(db, mess, store),
        ingredient_editor(db, mess, store, user, clock),
        tanks(mess, store),
        bottles(mess, store),
        infusions(mess, store),
        water_types(mess, store),
        recipes(db),
        recipe_editor(RecipeEditorServices{db, mess, regional, clock, user, lists, recipes}),
        db_(db) {
    // The list asks for its editor; the application opens it over the main window.
    QObject::connect(&ingredients, &TIngredients::new_ingredient_requested,
                     [this] { ingredient_editor.open_new(kMainWindow); });
    QObject::connect(&ingredients, &TIngredients::edit_requested,
                     [this](const IngredientRecord& i) {
                       ingredient_editor.open_existing(i, kMainWindow);
                     });
  }
  // The lists as start-up reads them; the windows follow.
  void load() { fill_shared_lists(db_, lists); }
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
  ReferenceStore store;
  FixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 30))};
  TestUser user;
  Regional regional = Regional::c_locale();
  TIngredients ingredients;
  TIngredient_editor ingredient_editor;
  TTanks tanks;
  TBottles bottles;
  TInfusions infusions;
  TWater_types water_types;
  RecipeIndex recipes;
  TRecipe_editor recipe_editor;

 private:
  Connection& db_;
};
