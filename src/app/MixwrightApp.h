#pragma once

#include <optional>

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/action_dispatch.h"
#include "app/answer_routing.h"
#include "app/app_settings.h"
#include "app/platform.h"
#include "app/activation_order.h"
#include "calculator/calculation.h"
#include "common/access_levels.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/reference_data.h"
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "masterdata/reference_store.h"
#include "recipes/recipe_index.h"
#include "store/connection.h"

class TSplashscreen;
class TCalculator;
class TSettings;
class TMess;
class TRecipes;
class TIngredients;
class TTanks;
class TBottles;
class TInfusions;
class TWater_types;
class TCustomers;
class TDomke;
class TPrint_preview;
class TValue_editor;
class TRecipe_editor;
class TIngredient_editor;
class TRecipe_history;
class TPallet_cards;
class TLot_readings;
class TQuality_chart;
class TLot_ingredients;
class TLot_trace;
class TDispatch;
class TGs1_settings;
class TReceive_ingredients;
class TSuppliers;
class TRecall_exercises;
class DocumentPrinter;
class PrinterChooser;
class AppSeam;

// The application: owns the one connection, the shared name lists and the recipe index
// (the current folder's recipes, which the calculator and the recipe list follow), creates
// the seventeen windows once and connects them by their intents; runs the start-up sequence
// and the permission gate of the calculator's menus. It reads the settings and tanks windows'
// values for the others through their typed accessors, never through their controls.
class MixwrightApp : public QObject,
                     public SignedInUser,
                     private PersonalSettings,
                     private TankList {
  Q_OBJECT
 public:
  MixwrightApp(PlatformServices& platform, AppSettings settings, ConnectionSettings connection,
               Regional regional);
  ~MixwrightApp() override;

  // Shows the splash screen and arms the one-second start-up timer.
  void start();
  // The start-up sequence; an error stops it and is shown in the shared dialog.
  void run_startup();
  // The global error handler: shows the error in the shared dialog.
  void report_error(const QString& message);
  // The refusal that ends the program, while the shared dialog shows one; and its OK.
  std::optional<MessageRequest> shown_refusal() const;
  void confirm_refusal();
  // Asks for a menu action through the gate; its error is shown in the shared dialog.
  void request(MenuAction action);

  QString level_caption() const override { return level_caption_; }
  QString login_name() const override { return platform_.login_name(); }
  bool startup_done() const { return startup_done_; }
  Connection& db() { return db_; }
  const Regional& regional() const { return regional_; }
  PlatformServices& platform() { return platform_; }
  const AppSettings& settings() const { return settings_; }
  // What the calculator's status line says (for the checks of the built program).
  QString status_line() const;
  ActionDispatch& dispatch() { return dispatch_; }
  // The one printer of the program: every window that prints shares its choice.
  DocumentPrinter& printer() { return *printer_; }
  // The current folder's recipes, which the calculator's selector and the recipe list follow.
  RecipeIndex& recipe_index() { return recipe_index_; }
  // The shared name lists (ingredients, small lists, folders) every window follows, and
  // their writes.
  ReferenceData& reference_data() { return reference_; }
  ReferenceStore& reference_store() { return reference_store_; }

  // Ends the program; tests replace it to observe the end.
  std::function<void()> end_program;

  bool release_check_pending() const { return release_check_pending_; }
  bool logo_fetch_pending() const { return logo_fetch_pending_; }

 private:
  friend class AppSeam;  // the tests' one way to the windows

  void Timer2Timer();
  void startup();
  void connect_master_data();
  void allowed(MenuAction action);
  void show_logo();
  bool set_logo_from(const QString& path);
  // The release check of start-up and of the minute timer.
  void ask_for_release();
  void connect_windows();
  // Runs a handler of the app's own wiring, its error shown in the shared dialog.
  template <typename Handler>
  bool guarded(Handler&& handler);

  // PersonalSettings and TankList: the settings window's values as they stand, the tanks
  // as the shared list holds them.
  QString rounding_pattern() const override;
  PrintSettingsTexts print_settings() const override;
  bool uses_default_printer() const override;
  std::vector<TankRow> tank_rows() const override;

  // The windows, made once in the order of the constructor, and the minute timer; tests
  // reach them through tests/support/app_seam.h alone.
  std::unique_ptr<TSplashscreen> splash_;
  std::unique_ptr<TCalculator> calculator_;
  std::unique_ptr<TSettings> settings_window_;
  std::unique_ptr<TMess> mess_;
  std::unique_ptr<TRecipes> recipes_;
  std::unique_ptr<TIngredients> ingredients_;
  std::unique_ptr<TTanks> tanks_;
  std::unique_ptr<TBottles> bottles_;
  std::unique_ptr<TInfusions> infusions_;
  std::unique_ptr<TWater_types> water_types_;
  std::unique_ptr<TCustomers> customers_;
  std::unique_ptr<TDomke> domke_;
  std::unique_ptr<TPrint_preview> print_preview_;
  std::unique_ptr<TValue_editor> value_editor_;
  std::unique_ptr<TRecipe_editor> recipe_editor_;
  std::unique_ptr<TIngredient_editor> ingredient_editor_;
  std::unique_ptr<TRecipe_history> recipe_history_;
  std::unique_ptr<TPallet_cards> pallet_cards_;
  std::unique_ptr<TLot_ingredients> lot_ingredients_;
  std::unique_ptr<TLot_trace> lot_trace_;
  std::unique_ptr<TDispatch> dispatch_window_;
  std::unique_ptr<TGs1_settings> gs1_settings_;
  std::unique_ptr<TReceive_ingredients> receive_ingredients_;
  std::unique_ptr<TSuppliers> suppliers_;
  std::unique_ptr<TRecall_exercises> recall_exercises_;
  std::unique_ptr<TLot_readings> lot_readings_;
  std::unique_ptr<TQuality_chart> quality_chart_;

  QTimer Timer2_;  // the minute release check
  // The windows in the order they were last active: a hidden one gives the keys back to
  // the one in front.
  ActivationOrder activation_order_;

  PlatformServices& platform_;
  AppSettings settings_;
  ConnectionSettings connection_settings_;
  Regional regional_;
  Connection db_;
  ActionDispatch dispatch_;
  ReferenceData reference_;
  ReferenceStore reference_store_{db_, reference_};  // the writes to the shared lists
  RecipeIndex recipe_index_{db_};
  std::unique_ptr<PrinterChooser> print_dialog_;
  std::unique_ptr<DocumentPrinter> printer_;
  std::unique_ptr<AnswerRouting> answers_;  // the shared dialog's answers, to their windows
  QString level_caption_ = QStringLiteral("LEVEL");
  bool release_check_pending_ = false;
  bool update_attempted_ = false;
  bool companion_fetching_ = false;
  bool logo_fetch_pending_ = false;
  bool startup_done_ = false;
};
