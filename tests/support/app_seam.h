#pragma once
// The tests' and the benchmarks' one way to the windows and the timer that MixwrightApp keeps
// private (it names this class its friend). A test drives a window as a person does, through
// its controls; the program itself reaches no window of another this way.

#include <QTimer>

#include "app/MixwrightApp.h"
#include "app/TMess.h"
#include "app/TSplashscreen.h"
#include "app/TValue_editor.h"
#include "calculator/TCalculator.h"
#include "calculator/TDispatch.h"
#include "calculator/TDomke.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_readings.h"
#include "calculator/TLot_trace.h"
#include "calculator/TQuality_chart.h"
#include "calculator/TRecall_exercises.h"
#include "calculator/TReceive_ingredients.h"
#include "documents/TGs1_settings.h"
#include "documents/TPallet_cards.h"
#include "documents/TPrint_preview.h"
#include "masterdata/ReferenceWindows.h"
#include "masterdata/TSuppliers.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "settings/TSettings.h"

class AppSeam {
 public:
  explicit AppSeam(MixwrightApp& app) : app_(app) {}

  TSplashscreen& splash() const { return *app_.splash_; }
  TCalculator& calculator() const { return *app_.calculator_; }
  TSettings& settings_window() const { return *app_.settings_window_; }
  TMess& mess() const { return *app_.mess_; }
  TRecipes& recipes() const { return *app_.recipes_; }
  TIngredients& ingredients() const { return *app_.ingredients_; }
  TTanks& tanks() const { return *app_.tanks_; }
  TBottles& bottles() const { return *app_.bottles_; }
  TInfusions& infusions() const { return *app_.infusions_; }
  TWater_types& water_types() const { return *app_.water_types_; }
  TCustomers& customers() const { return *app_.customers_; }
  TDomke& domke() const { return *app_.domke_; }
  TPrint_preview& print_preview() const { return *app_.print_preview_; }
  TValue_editor& value_editor() const { return *app_.value_editor_; }
  TRecipe_editor& recipe_editor() const { return *app_.recipe_editor_; }
  TIngredient_editor& ingredient_editor() const { return *app_.ingredient_editor_; }
  TRecipe_history& recipe_history() const { return *app_.recipe_history_; }
  TPallet_cards& pallet_cards() const { return *app_.pallet_cards_; }
  TLot_ingredients& lot_ingredients() const { return *app_.lot_ingredients_; }
  TLot_trace& lot_trace() const { return *app_.lot_trace_; }
  TDispatch& dispatch_window() const { return *app_.dispatch_window_; }
  TGs1_settings& gs1_settings() const { return *app_.gs1_settings_; }
  TReceive_ingredients& receive_ingredients() const { return *app_.receive_ingredients_; }
  TSuppliers& suppliers() const { return *app_.suppliers_; }
  TRecall_exercises& recall_exercises() const { return *app_.recall_exercises_; }
  TLot_readings& lot_readings() const { return *app_.lot_readings_; }
  TQuality_chart& quality_chart() const { return *app_.quality_chart_; }
  // "Timer2", the minute release check.
  QTimer& release_timer() const { return app_.Timer2_; }
  const ActivationOrder& activation_order() const { return app_.activation_order_; }

 private:
  MixwrightApp& app_;
};

inline AppSeam seam(MixwrightApp& app) { return AppSeam(app); }
