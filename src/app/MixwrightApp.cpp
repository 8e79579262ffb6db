#include "app/MixwrightApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <cstdio>

#include "app/TMess.h"
#include "app/TSplashscreen.h"
#include "app/TValue_editor.h"
#include "app/companion.h"
#include "app/release_signature.h"
#include "app/startup.h"
#include "calculator/TCalculator.h"
#include "calculator/TDispatch.h"
#include "calculator/TDomke.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_readings.h"
#include "calculator/TLot_trace.h"
#include "calculator/TQuality_chart.h"
#include "calculator/TRecall_exercises.h"
#include "calculator/TReceive_ingredients.h"
#include "calculator/lot_numbers.h"
#include "common/errors.h"
#include "common/guarded.h"
#include "documents/TGs1_settings.h"
#include "documents/TPallet_cards.h"
#include "documents/TPrint_preview.h"
#include "documents/document_printer.h"
#include "masterdata/ReferenceWindows.h"
#include "masterdata/TSuppliers.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "settings/TSettings.h"
#include "store/option_file_safety.h"
#include "store/option_files.h"
#include "store/schema_version.h"
#include "store/settings_file.h"
#include "widgets/look.h"

namespace {
const QString kStandardFolder = QStringLiteral("standard");
const QString kLogoFile = QStringLiteral("lgo.jpg");
// A fetched logo lands here first and replaces the one beside the program only when it
// is a picture.
const QString kLogoDownload = QStringLiteral("lgo.jpg_NEW");
// Shown when neither the program folder nor the update location has a logo.
const QString kBuiltInLogo = QStringLiteral(":/app/lgo.jpg");
}  // namespace

static void init_app_images_resource() { Q_INIT_RESOURCE(app_images); }

MixwrightApp::MixwrightApp(PlatformServices& platform, AppSettings settings,
                           ConnectionSettings connection, Regional regional)
    : platform_(platform),
      settings_(std::move(settings)),
      connection_settings_(std::move(connection)),
      regional_(std::move(regional)),
      db_(connection_settings_),
      print_dialog_(std::make_unique<PrintDialogChooser>()),
      printer_(std::make_unique<DocumentPrinter>(PrintTarget{settings_.print_pdf_folder},
                                                 *print_dialog_)),
      answers_(std::make_unique<AnswerRouting>(AnswerRouting::Routes{
          .dispatch = dispatch_,
          .build_sheets =
              [this] {
                if (!calculator_->calculated()) return true;  // no run: a build would only fail
                return guarded([this] { calculator_->build_sheets(); });
              },
          .end_program = [this] { end_program(); },
          .notice_closed = [this] { calculator_->set_busy(false); },
          .dialog_busy = [this](bool busy) { mess_->set_busy(busy); },
      })) {
  end_program = [] { QCoreApplication::exit(0); };
  init_app_images_resource();
  qApp->setStyle("Fusion");
  qApp->setPalette(mixwright_palette(qApp->style()->standardPalette()));
  const PersonalSettings& personal = *this;
  const TankList& tank_list = *this;
  // The shared dialog comes first: every other window reports through it.
  splash_ = std::make_unique<TSplashscreen>();
  mess_ = std::make_unique<TMess>();
  const QString export_folder =
      settings_.export_folder.isEmpty()
          ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
          : settings_.export_folder;
  calculator_ = std::make_unique<TCalculator>(CalculatorServices{
      .db = db_,
      .mess = *mess_,
      .regional = regional_,
      .clock = platform_,
      .settings = personal,
      .tanks = tank_list,
      .recipes = recipe_index_,
      .lists = reference_,
      .printer = *printer_,
      .files = platform_,
      .program_folder = platform_.program_folder(),
      .export_folder = export_folder,
  });
  mess_->centre_on(calculator_.get());
  settings_window_ = std::make_unique<TSettings>(db_, *mess_, regional_);
  recipes_ = std::make_unique<TRecipes>(*mess_, recipe_index_, reference_);
  ingredients_ = std::make_unique<TIngredients>(db_, *mess_, reference_store_);
  tanks_ = std::make_unique<TTanks>(*mess_, reference_store_);
  bottles_ = std::make_unique<TBottles>(*mess_, reference_store_);
  infusions_ = std::make_unique<TInfusions>(*mess_, reference_store_);
  water_types_ = std::make_unique<TWater_types>(*mess_, reference_store_);
  customers_ = std::make_unique<TCustomers>(*mess_, reference_store_);
  domke_ = std::make_unique<TDomke>(*mess_, regional_);
  print_preview_ = std::make_unique<TPrint_preview>(*printer_, *mess_, regional_, personal);
  value_editor_ = std::make_unique<TValue_editor>(*calculator_, *mess_, regional_);
  recipe_editor_ = std::make_unique<TRecipe_editor>(
      RecipeEditorServices{db_, *mess_, regional_, platform_, *this, reference_, recipe_index_});
  ingredient_editor_ =
      std::make_unique<TIngredient_editor>(db_, *mess_, reference_store_, *this, platform_);
  recipe_history_ = std::make_unique<TRecipe_history>(RecipeHistoryServices{
      .db = db_,
      .mess = *mess_,
      .regional = regional_,
      .clock = platform_,
      .settings = personal,
      .printer = *printer_,
      .files = platform_,
      .export_folder = export_folder,
  });
  pallet_cards_ = std::make_unique<TPallet_cards>(PalletCardServices{
      .db = db_,
      .mess = *mess_,
      .printer = *printer_,
      .settings = personal,
      .clock = platform_,
      .regional = regional_,
      .user = *this,
      .program_folder = platform_.program_folder(),
  });
  lot_ingredients_ = std::make_unique<TLot_ingredients>(
      LotRecordingServices{db_, *mess_, regional_, platform_, *this, settings_.lot_limits});
  lot_trace_ = std::make_unique<TLot_trace>(LotTraceServices{db_, *mess_, regional_, platform_,
                                                             *this, personal, *printer_, platform_,
                                                             export_folder, reference_});
  dispatch_window_ =
      std::make_unique<TDispatch>(DispatchServices{db_, *mess_, platform_, *this, reference_});
  gs1_settings_ = std::make_unique<TGs1_settings>(Gs1SettingsServices{db_, *mess_});
  receive_ingredients_ = std::make_unique<TReceive_ingredients>(
      ReceivingServices{db_, *mess_, regional_, platform_, *this, reference_});
  suppliers_ = std::make_unique<TSuppliers>(db_, *mess_, reference_store_);
  recall_exercises_ = std::make_unique<TRecall_exercises>(
      RecallExercisesServices{db_, *mess_, regional_, platform_, *this, personal, *printer_});
  lot_readings_ = std::make_unique<TLot_readings>(
      LotReadingsServices{db_, *mess_, regional_, platform_, *this});
  quality_chart_ = std::make_unique<TQuality_chart>(QualityChartServices{
      db_, *mess_, regional_, platform_, personal, *printer_, platform_, export_folder});
  for (QWidget* window : std::initializer_list<QWidget*>{
           calculator_.get(),      settings_window_.get(),   mess_.get(),
           recipes_.get(),         ingredients_.get(),       tanks_.get(),
           bottles_.get(),         infusions_.get(),         water_types_.get(),
           domke_.get(),           print_preview_.get(),     value_editor_.get(),
           recipe_editor_.get(),   ingredient_editor_.get(), recipe_history_.get(),
           pallet_cards_.get(),    lot_ingredients_.get(),   lot_trace_.get(),
           dispatch_window_.get(), gs1_settings_.get(),      receive_ingredients_.get(),
           suppliers_.get(),       recall_exercises_.get(),  lot_readings_.get(),
           quality_chart_.get()})
    activation_order_.watch(*window);
  connect_windows();
}

void MixwrightApp::connect_windows() {
  db_.on_server_change(
      [this](const QString& notice) { calculator_->show_connection_notice(notice); });
  dispatch_.add(kRecipeDeleteAction, [this] { recipes_->confirm_delete(); });
  dispatch_.add(kRecipeUpdateAction, [this] { recipe_editor_->confirm_update(); });
  dispatch_.add(kRecipeApproveAction, [this] { recipe_editor_->confirm_approve(); });
  connect(recipes_.get(), &TRecipes::add_recipe_requested, this,
          [this] { request(MenuAction::AddRecipe); });
  connect(recipes_.get(), &TRecipes::edit_recipe_requested, this,
          [this](const QString& folder, const QString& name, const QRect& geometry) {
            guarded([&] { recipe_editor_->open_recipe(folder, name, geometry); });
          });
  connect(recipe_editor_.get(), &TRecipe_editor::compare_with_previous_requested, this,
          [this](const QString& folder, const QString& name, const QString& version,
                 const QRect& geometry) {
            guarded([&] {
              if (const auto refusal = refusal_for(MenuAction::RecipesHistory, level_caption_)) {
                mess_->show_message(
                    MessageRequest::notice(*refusal, platform_.login_name(), "Thank You."));
                return;
              }
              recipe_history_->compare_with_previous(folder, name, version, geometry);
            });
          });
  dispatch_.add(kLotQuestionAction, [this] { calculator_->lot_question_yes(); });
  dispatch_.add(kLotWeightQuestion, [this] { lot_ingredients_->confirm_weight(); });
  dispatch_.add(kLotSecondUseQuestion, [this] { lot_ingredients_->confirm_second_use(); });
  dispatch_.add(kLotDiscardQuestion, [this] { lot_ingredients_->confirm_discard(); });
  dispatch_.add(kPalletRangeQuestion, [this] { pallet_cards_->confirm_print(); });
  dispatch_.add(kSupplierLotQuestion, [this] { lot_ingredients_->confirm_supplier_lots(); });
  dispatch_.add(kSupplierDeleteCode, [this] { suppliers_->confirm_delete(); });
  connect_master_data();
  connect(mess_.get(), &TMess::answered, this,
          [this](const MessageAnswer& answer) { guarded([&] { answers_->route(answer); }); });
  connect(splash_.get(), &TSplashscreen::startup_due, this, &MixwrightApp::run_startup);
  connect(settings_window_.get(), &TSettings::level_caption_changed, this,
          [this](const QString& caption) { level_caption_ = caption; });
  Timer2_.setInterval(60000);
  connect(&Timer2_, &QTimer::timeout, this, [this] { guarded([this] { Timer2Timer(); }); });
  connect(calculator_.get(), &TCalculator::close_requested, this, [this] { end_program(); });
  for (const GateRule& rule : gate_rules())
    connect(calculator_->menu_action(rule.action), &QAction::triggered, this,
            [this, action = rule.action] { request(action); });
  // After a lot's ingredients, its readings: the gate decides as for the menu.
  connect(lot_ingredients_.get(), &TLot_ingredients::record_readings_requested, this,
          [this](const ProductionLot& lot) {
            guarded([&] {
              if (const auto refusal = refusal_for(MenuAction::RecordReadings, level_caption_)) {
                mess_->show_message(
                    MessageRequest::notice(*refusal, platform_.login_name(), "Thank You."));
                return;
              }
              lot_readings_->open_for_lot(lot, calculator_->geometry());
            });
          });
  connect(calculator_.get(), &TCalculator::record_readings_requested, this,
          [this] { request(MenuAction::RecordReadings); });
  connect(calculator_.get(), &TCalculator::record_ingredient_lots_requested, this,
          [this] { request(MenuAction::RecordIngredientLots); });
  connect(calculator_.get(), &TCalculator::value_edit_requested, this,
          [this](const QString& caption, const QString& value) {
            guarded([&] { value_editor_->open(caption, value, calculator_.get()); });
          });
  connect(calculator_.get(), &TCalculator::sheet_build_started, print_preview_.get(),
          &TPrint_preview::clear_documents);
  connect(calculator_.get(), &TCalculator::sheets_built, this,
          [this](const BatchSheets& sheets, int mixes) {
            guarded([&] {
              print_preview_->load_documents(sheets, mixes);
              print_preview_->open(calculator_.get());
            });
          });
  connect(print_preview_.get(), &TPrint_preview::checklist_requested, this,
          [this] { guarded([this] { calculator_->print_checklist(); }); });
}

MixwrightApp::~MixwrightApp() = default;

void MixwrightApp::connect_master_data() {
  TIngredients* list = ingredients_.get();
  TIngredient_editor* editor = ingredient_editor_.get();
  connect(list, &TIngredients::new_ingredient_requested, this,
          [this, editor] { editor->open_new(calculator_->geometry()); });
  connect(list, &TIngredients::edit_requested, this, [this, editor](const IngredientRecord& i) {
    editor->open_existing(i, calculator_->geometry());
  });
  // A found recipe opens in the recipe editor over the ingredients window.
  connect(list, &TIngredients::recipe_open_requested, this,
          [this](const FoundRecipe& recipe, const QRect& geometry) {
            guarded([&] { recipe_editor_->open_recipe(recipe.folder, recipe.name, geometry); });
          });
  dispatch_.add(kIngredientDeleteCode, [list] { list->delete_confirmed(); });
  dispatch_.add(
      kIngredientUpdateCode, [editor] { editor->update_confirmed(); },
      [editor] { editor->hide(); });
  // A rename refused because the name was taken meanwhile keeps the editor open.
  dispatch_.add(kIngredientRenameCode, [editor] {
    if (editor->rename_confirmed()) editor->hide();
  });

  for (SimpleListWindow* w : std::initializer_list<SimpleListWindow*>{
           tanks_.get(), bottles_.get(), infusions_.get(), water_types_.get(), customers_.get()})
    dispatch_.add(w->member().action_code, [w] { w->delete_confirmed(); });
}

template <typename Handler>
bool MixwrightApp::guarded(Handler&& handler) {
  return run_guarded(*mess_, std::forward<Handler>(handler));
}

QString MixwrightApp::rounding_pattern() const { return settings_window_->rounding_pattern(); }

PrintSettingsTexts MixwrightApp::print_settings() const {
  return PrintSettingsTexts{
      settings_window_->print_scale_text(),  settings_window_->margin_left_text(),
      settings_window_->margin_right_text(), settings_window_->margin_bottom_text(),
      settings_window_->margin_top_text(),   !settings_window_->uses_default_printer()};
}

bool MixwrightApp::uses_default_printer() const { return settings_window_->uses_default_printer(); }

std::vector<TankRow> MixwrightApp::tank_rows() const {
  std::vector<TankRow> rows;
  for (const QString& name : reference_.names(NameList::tanks))
    rows.push_back({name, reference_.tank_capacity(name)});
  return rows;
}

void MixwrightApp::start() { splash_->open(); }

void MixwrightApp::report_error(const QString& message) {
  mess_->show_message(error_notice(message));
}

std::optional<MessageRequest> MixwrightApp::shown_refusal() const {
  if (!mess_->isVisible() || !mess_->shown_request().end_program) return std::nullopt;
  return mess_->shown_request();
}

void MixwrightApp::confirm_refusal() { mess_->button1Click(); }

void MixwrightApp::run_startup() {
  // A start that fails ends the program once its message is confirmed, as a refused one
  // does: there is no window left to go on with.
  std::optional<MessageRequest> failure;
  try {
    startup();
    return;
  } catch (const AppError& e) {
    failure = start_failure(e.message());
  } catch (const std::exception& e) {
    failure = start_failure(QString::fromUtf8(e.what()));
  }
  splash_->hide();
  mess_->show_message(*failure);
}

void MixwrightApp::startup() {
  // Asked without waiting: start-up goes on, and a newer release is installed for the
  // next start when its answer comes.
  ask_for_release();

  const QDateTime now = platform_.now();
  const QString greeting = greeting_word(now.time().hour());
  const QString login = platform_.login_name();
  splash_->set_greeting(splash_greeting(greeting, login));
  calculator_->show_welcome(calculator_greeting(greeting, login), date_line(now.date(), regional_));
  calculator_->set_resolution_warning(resolution_warning(platform_.screen_size()));
  // The greeting is painted now: no event is processed during the start-up sequence, so
  // no window is used before its lists are filled.
  splash_->repaint();

  // On this platform the database client is a system library, installed with the
  // program's packages: there are no client files to fetch beside the program.

  // An option file others may change is not used; one others may read while it holds
  // a password is used, with a warning (once, at start).
  const SafeConnectionSettings safe =
      with_safe_option_files(connection_settings_, default_option_files());
  QStringList notices = safe.warnings;
  if (!settings_.file_notice.isEmpty()) notices << settings_.file_notice;
  if (!notices.isEmpty()) calculator_->show_connection_notice(notices.join(' '));
  db_.reset(safe.settings);
  std::optional<SignIn> found;
  try {
    found = sign_in(db_, login);
  } catch (const DatabaseError& e) {
    if (!db_.current_server().isEmpty()) throw;  // connected: a fault of the database
    // With a file of our own the library reads that one alone.
    const ConnectionSettings& used = db_.settings();
    QStringList looked_for, read;
    if (used.read_option_files)
      looked_for =
          used.option_file.isEmpty() ? default_option_files() : QStringList{used.option_file};
    for (const QString& f : looked_for)
      if (QFile::exists(f)) read << f;
    splash_->hide();
    const QStringList groups = {QStringLiteral("client"), used.option_group};
    if (used.read_option_files && used.option_file.isEmpty() && used.hosts.empty() &&
        used.host.isEmpty() && used.socket.isEmpty() &&
        !option_files_name_a_server(looked_for, groups)) {
      const QString readme = QDir::cleanPath(platform_.program_folder() +
                                             QStringLiteral("../doc/mixwright/README.md"));
      mess_->show_message(no_server_refusal(used.option_group, settings_file_path(),
                                            QFileInfo::exists(readme) ? readme : QString()));
      return;
    }
    mess_->show_message(connection_refusal(e.message(), db_.attempted_server(), read, looked_for,
                                           used.option_group));
    return;
  }
  const SignIn& signed_in = *found;
  if (signed_in.outcome == SignIn::Outcome::NewUser) {
    mess_->show_message(new_user_refusal(login));
    splash_->hide();
    return;
  }
  const UserRecord& user = signed_in.user;
  if (const auto caption = caption_for_level_code(user.level)) level_caption_ = *caption;
  settings_window_->show_user(user, level_caption_);
  settings_window_->set_admin_tabs_visible(user.level == "admin");
  if (signed_in.outcome == SignIn::Outcome::Blocked) {
    mess_->show_message(blocked_refusal(login));
    splash_->hide();
    return;
  }
  settings_window_->set_uses_default_printer(user.def_printer == "def");

  const ReferenceLists lists = load_reference_lists(db_);
  settings_window_->set_users(lists.users);
  // The shared lists: each window that shows one follows it.
  reference_.reset(NameList::folders, lists.folders);
  reference_.reset(NameList::ingredients, lists.ingredients);
  reference_.reset(NameList::sizes, lists.sizes);
  reference_.reset_tanks(lists.tanks);
  reference_.reset(NameList::infusion_ingredients, lists.infusion_ingredients);
  reference_.reset(NameList::water_types, lists.water_types);
  reference_.reset(NameList::customers, lists.customers);
  std::vector<SyrupRow> syrups;
  for (const auto& s : lists.syrups) syrups.push_back({s.name, s.bottle, s.box});
  settings_window_->set_syrups(syrups);

  calculator_->load_folder(kStandardFolder);
  show_logo();
  calculator_->setWindowTitle(window_title(platform_.file_version()));
  // Once, at start: a database the set-up tool has not brought to this version's keys.
  if (const auto hint = schema_upgrade_hint(db_)) {
    notices << *hint;
    calculator_->show_connection_notice(notices.join(' '));
  }
  calculator_->showMaximized();
  if (!update_attempted_) Timer2_.start();
  splash_->hide();
  startup_done_ = true;
  platform_.program_started();
}

QString MixwrightApp::status_line() const { return calculator_->statusBar()->currentMessage(); }

void MixwrightApp::show_logo() {
  const QString folder = platform_.program_folder();
  // The logo on hand is shown at once; with an update location it is fetched anew
  // without waiting and replaces the one on hand only once it arrived as a picture, so a
  // failed fetch never costs the logo the program had.
  const bool on_hand = set_logo_from(folder + kLogoFile);
  if (!on_hand) set_logo_from(kBuiltInLogo);
  const QString missing =
      QStringLiteral("No company logo could be had (looked for %1): the built-in picture is shown.")
          .arg(folder + kLogoFile);
  if (settings_.update_location.isEmpty()) {
    if (!on_hand) calculator_->show_status(missing);
    return;
  }
  QFile::remove(folder + kLogoDownload);
  logo_fetch_pending_ = true;
  platform_.fetch({{settings_.update_location + kLogoFile, folder, kLogoDownload}}, this,
                  [this, folder, on_hand, missing](const std::vector<FetchItem>& arrived) {
                    logo_fetch_pending_ = false;
                    const QString download = folder + kLogoDownload;
                    const bool usable =
                        !arrived.empty() && !QImage(download).isNull() &&
                        std::rename(QFile::encodeName(download).constData(),
                                    QFile::encodeName(folder + kLogoFile).constData()) == 0;
                    QFile::remove(download);
                    if (usable)
                      set_logo_from(folder + kLogoFile);
                    else if (!on_hand)
                      calculator_->show_status(missing);
                  });
}

bool MixwrightApp::set_logo_from(const QString& path) {
  QPixmap logo;
  if (!logo.load(path)) return false;
  calculator_->set_logo(logo);
  splash_->set_logo(logo);
  return true;
}

void MixwrightApp::Timer2Timer() { ask_for_release(); }

void MixwrightApp::ask_for_release() {
  // Asked without waiting: a location that is slow or silent never holds the windows.
  // One newer release is acted on once a run, so what became of it is said once.
  if (release_check_pending_ || update_attempted_) return;
  release_check_pending_ = true;
  platform_.ask_for_newer_release(this, [this](bool newer) {
    release_check_pending_ = false;
    if (!newer || update_attempted_) return;
    update_attempted_ = true;
    Timer2_.stop();
    platform_.perform_update(this, [this](const QString& outcome) {
      if (!outcome.isEmpty()) calculator_->show_status(outcome);
    });
  });
}

void MixwrightApp::request(MenuAction action) {
  guarded([this, action] {
    if (const auto refusal = refusal_for(action, level_caption_)) {
      mess_->show_message(MessageRequest::notice(*refusal, platform_.login_name(), "Thank You."));
      return;
    }
    allowed(action);
  });
}

void MixwrightApp::allowed(MenuAction action) {
  auto show_over = [this](QWidget* w) {
    calculator_->place_over(w);
    w->show();
    w->raise();
    // A window opened again from the menu takes the keyboard, not only the top.
    w->activateWindow();
  };
  const bool may_change = list_changes_allowed(level_caption_);
  switch (action) {
    case MenuAction::AddRecipe:
      recipe_editor_->open_new(calculator_->geometry());
      break;
    case MenuAction::AddIngredient:
      ingredients_->add_new();
      break;
    case MenuAction::BrixCalculator:
      domke_->open(calculator_.get());
      break;
    case MenuAction::PalletCards:
      pallet_cards_->open();
      break;
    case MenuAction::Recipes:
      show_over(recipes_.get());
      recipes_->open_for(may_change);
      break;
    case MenuAction::Ingredients:
      show_over(ingredients_.get());
      ingredients_->open_for(may_change);
      break;
    case MenuAction::MixingTanks:
      show_over(tanks_.get());
      break;
    case MenuAction::BottleSizes:
      show_over(bottles_.get());
      break;
    case MenuAction::WaterTypes:
      show_over(water_types_.get());
      break;
    case MenuAction::Customers:
      show_over(customers_.get());
      break;
    case MenuAction::InfusionIngredients:
      show_over(infusions_.get());
      break;
    case MenuAction::RecipesHistory:
      recipe_history_->open(calculator_->geometry());
      break;
    case MenuAction::LotNumbers: {
      if (companion_fetching_) break;  // the one asked for is on its way
      const TrustedKey key = trusted_release_key(settings_.release_key, platform_.program_folder(),
                                                 settings_.release_key_file);
      start_companion(
          platform_,
          CompanionSource{settings_.update_location, key.key, settings_.companion_sha256,
                          key.refusal},
          this,
          [this](bool busy) {
            companion_fetching_ = busy;
            calculator_->set_fetching(busy);
          },
          [this](const QString& failure) {
            if (!failure.isEmpty()) calculator_->show_status(failure);
          });
      break;
    }
    case MenuAction::Settings:
      show_over(settings_window_.get());
      break;
    case MenuAction::RecordIngredientLots:
      // After a saved lot its run is recorded; otherwise an earlier lot is named.
      if (const auto& run = calculator_->saved_lot_run())
        lot_ingredients_->open_for_run(*run, calculator_->geometry());
      else
        lot_ingredients_->open_for_lot(calculator_->geometry());
      break;
    case MenuAction::TraceLot:
      reference_store_.fill_suppliers();
      lot_trace_->open(calculator_->geometry());
      break;
    case MenuAction::Dispatch:
      dispatch_window_->open(calculator_->geometry());
      break;
    case MenuAction::Gs1Labels:
      gs1_settings_->open(calculator_->geometry());
      break;
    case MenuAction::ReceiveIngredients:
      reference_store_.fill_suppliers();
      receive_ingredients_->open(calculator_->geometry());
      break;
    case MenuAction::Suppliers:
      suppliers_->open_for(may_change, calculator_->geometry());
      break;
    case MenuAction::RecallExercises:
      recall_exercises_->open(calculator_->geometry());
      break;
    case MenuAction::RecordReadings:
      // After a saved lot that lot is shown; otherwise a lot is named, the held ones listed.
      lot_readings_->open_for_lot(calculator_->saved_lot_run()
                                      ? std::optional(calculator_->saved_lot_run()->lot)
                                      : std::nullopt,
                                  calculator_->geometry());
      break;
    case MenuAction::ControlChart:
      quality_chart_->open_for(calculator_->selected_recipe(), calculator_->geometry());
      break;
  }
}
