#include "app/MixwrightApp.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QStandardPaths>

#include "app/TMess.h"
#include "app/TSplashscreen.h"
#include "app/TValue_editor.h"
#include "app/companion.h"
#include "app/startup.h"
#include "calculator/TCalculator.h"
#include "calculator/TDomke.h"
#include "common/errors.h"
#include "documents/TPallet_cards.h"
#include "documents/TPrint_preview.h"
#include "documents/document_printer.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "settings/TSettings.h"

namespace {
const QString kStandardFolder = QStringLiteral("standard");
const QString kLogoFile = QStringLiteral("lgo.jpg");
// On this platform the database client is a system library, installed with the
// program's packages: there are no client files to fetch beside the program.
const QStringList kClientFiles = {};
}  // namespace

MixwrightApp::MixwrightApp(PlatformServices& platform, AppSettings settings,
                           ConnectionSettings connection, Regional regional)
    : platform_(platform),
      settings_(std::move(settings)),
      connection_settings_(std::move(connection)),
      regional_(std::move(regional)),
      db_(connection_settings_),
      print_dialog_(std::make_unique<PrintDialogChooser>()),
      printer_(std::make_unique<DocumentPrinter>(PrintTarget{settings_.print_pdf_folder},
                                                 *print_dialog_)) {
  end_program = [] { QCoreApplication::exit(0); };
  qApp->setStyle("Fusion");
  splash = std::make_unique<TSplashscreen>();
  calculator = std::make_unique<TCalculator>();
  settings_window = std::make_unique<TSettings>();
  mess = std::make_unique<TMess>(dispatch_);
  recipes = std::make_unique<TRecipes>();
  ingredients = std::make_unique<TIngredients>();
  tanks = std::make_unique<TTanks>();
  bottles = std::make_unique<TBottles>();
  infusions = std::make_unique<TInfusions>();
  water_types = std::make_unique<TWater_types>();
  domke = std::make_unique<TDomke>();
  print_preview = std::make_unique<TPrint_preview>();
  value_editor = std::make_unique<TValue_editor>();
  recipe_editor =
      std::make_unique<TRecipe_editor>(RecipeEditorServices{db_, *mess, regional_, clock_, *this});
  ingredient_editor = std::make_unique<TIngredient_editor>();
  recipe_history = std::make_unique<TRecipe_history>(db_);
  pallet_cards = std::make_unique<TPallet_cards>();

  mess->end_program = [this] { end_program(); };
  recipes->attach(db_, *mess);
  recipes->calculator_folder = [this] { return calculator->current_folder(); };
  recipes->recipe_deleted = [this](const QString& name) { calculator->remove_recipe(name); };
  CalculatorServices services;
  services.db = &db_;
  services.mess = mess.get();
  services.regional = regional_;
  services.rounding_pattern = [this] { return settings_window->rounding_pattern(); };
  services.tanks = [this] {
    std::vector<TankRow> rows;
    for (const auto& [name, capacity] : tanks->tanks()) rows.push_back({name, capacity});
    return rows;
  };
  services.now = [this] { return platform_.now(); };
  services.recipes = recipes.get();
  services.value_editor = value_editor.get();
  services.print_preview = print_preview.get();
  services.printer = printer_.get();
  services.uses_default_printer = [this] { return settings_window->uses_default_printer(); };
  services.program_folder = platform_.program_folder();
  services.export_folder = settings_.export_folder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : settings_.export_folder;
  services.open_file = [this](const QString& path) { return platform_.open_file(path); };
  calculator->attach(std::move(services));
  PreviewServices preview;
  preview.printer = printer_.get();
  preview.regional = regional_;
  preview.print_settings = [this] {
    PrintSettingsTexts texts;
    texts.scale = settings_window->print_scale_text();
    texts.margin_left = settings_window->margin_left_text();
    texts.margin_right = settings_window->margin_right_text();
    texts.margin_bottom = settings_window->margin_bottom_text();
    texts.margin_top = settings_window->margin_top_text();
    texts.select_printer_every_time = !settings_window->uses_default_printer();
    return texts;
  };
  preview.print_checklist = [this] { calculator->Printchecklist1Click(); };
  preview.main_window = calculator.get();
  print_preview->attach(std::move(preview));
  domke->attach(*mess, regional_);
  pallet_cards->attach(
      {&db_, printer_.get(),
       [this] {
         return PrintSettingsTexts{
             settings_window->print_scale_text(),  settings_window->margin_left_text(),
             settings_window->margin_right_text(), settings_window->margin_bottom_text(),
             settings_window->margin_top_text(),   !settings_window->uses_default_printer()};
       },
       [this] { return platform_.now().date(); }, platform_.program_folder(), regional_});
  dispatch_.add("RECIPED", [this] { recipes->Button4->click(); });
  dispatch_.add("RECIPE1", [this] { recipe_editor->Button6Click(); });
  connect(recipes.get(), &TRecipes::add_recipe_requested, this,
          [this] { request(MenuAction::AddRecipe); });
  connect(recipes.get(), &TRecipes::edit_recipe_requested, this,
          [this](const QString& folder, const QString& name, const QRect& geometry) {
            recipe_editor->open_recipe(folder, name, geometry);
          });
  connect(recipe_editor.get(), &TRecipe_editor::recipe_saved, this, &MixwrightApp::recipe_saved);
  dispatch_.add("LOT1", [this] { calculator->lot_question_yes(); });
  mess->batch_sheet_build = [this] { calculator->Button2->click(); };
  mess->batch_sheet_can_run = [this] { return calculator->calculated(); };
  mess->hide_calculator_busy = [this] { calculator->pb1->hide(); };
  connect(&splash->Timer1, &QTimer::timeout, this, &MixwrightApp::run_startup);
  Timer2.setInterval(60000);
  connect(&Timer2, &QTimer::timeout, this, &MixwrightApp::Timer2Timer);
  connect(calculator.get(), &TCalculator::close_requested, this, [this] { end_program(); });
  for (const GateRule& rule : gate_rules())
    connect(calculator->menu_action(rule.action), &QAction::triggered, this,
            [this, action = rule.action] { request(action); });
}

MixwrightApp::~MixwrightApp() = default;

void MixwrightApp::start() {
  splash->show();
  splash->Timer1.start();
}

void MixwrightApp::report_error(const QString& message) {
  MessageRequest r = MessageRequest::notice("Ops! Something went wrong:", message,
                                            "Please contact Administrator or try again.");
  mess->show_message(r);
}

void MixwrightApp::run_startup() {
  splash->Timer1.stop();
  if (platform_.newer_release_available()) platform_.perform_update();

  const QDateTime now = platform_.now();
  const QString greeting = greeting_word(now.time().hour());
  const QString login = platform_.login_name();
  splash->set_greeting(splash_greeting(greeting, login));
  calculator->Label12->setText(calculator_greeting(greeting, login));
  calculator->Label6->setText(date_line(now.date(), regional_));
  calculator->set_resolution_warning(resolution_warning(platform_.screen_size()));
  QApplication::processEvents();

  const QString folder = platform_.program_folder();
  for (const QString& file : kClientFiles)
    if (!QFile::exists(folder + file) && !settings_.update_location.isEmpty()) {
      splash->set_fetching(true);
      platform_.fetch({{settings_.update_location + file, folder, file}});
      splash->set_fetching(false);
    }

  db_.reset(connection_settings_);
  const SignIn signed_in = sign_in(db_, login);
  if (signed_in.outcome == SignIn::Outcome::NewUser) {
    mess->show_message(new_user_refusal(login));
    splash->hide();
    return;
  }
  const UserRecord& user = signed_in.user;
  if (const auto caption = caption_for_level_code(user.level)) level_caption_ = *caption;
  settings_window->show_user(user, level_caption_);
  settings_window->set_admin_tabs_visible(user.level == "admin");
  if (signed_in.outcome == SignIn::Outcome::Blocked) {
    mess->show_message(blocked_refusal(login));
    splash->hide();
    return;
  }
  (user.def_printer == "def" ? settings_window->RadioButton1 : settings_window->RadioButton2)
      ->setChecked(true);

  const ReferenceLists lists = load_reference_lists(db_);
  QApplication::processEvents();
  settings_window->set_users(lists.users);
  calculator->set_folders(lists.folders, kStandardFolder);
  recipe_editor->set_folders(lists.folders);
  recipes->set_folders(lists.folders, kStandardFolder);
  const auto one_column = [](const QStringList& values) {
    std::vector<QStringList> rows;
    for (const QString& value : values) rows.push_back({value});
    return rows;
  };
  calculator->set_sizes(lists.sizes);
  bottles->set_rows(one_column(lists.sizes));
  QStringList tank_names;
  std::vector<QStringList> tank_rows;
  for (const auto& [name, capacity] : lists.tanks) {
    tank_names << name;
    tank_rows.push_back({name, capacity});
  }
  calculator->set_tanks(tank_names);
  tanks->set_rows(tank_rows);
  infusions->set_rows(one_column(lists.infusion_ingredients));
  recipe_editor->set_infusion_ingredients(lists.infusion_ingredients);
  water_types->set_rows(one_column(lists.water_types));
  recipe_editor->set_water_types(lists.water_types);
  ingredients->set_rows(one_column(lists.ingredients));
  recipe_editor->set_ingredients(lists.ingredients);
  QStringList sorted_ingredients = lists.ingredients;
  sorted_ingredients.sort();
  infusions->ComboBox1->clear();
  infusions->ComboBox1->addItems(sorted_ingredients);
  std::vector<TSettings::SyrupRow> syrups;
  for (const auto& s : lists.syrups) syrups.push_back({s.name, s.bottle, s.box});
  settings_window->set_syrups(syrups);
  QApplication::processEvents();

  calculator->load_folder(calculator->folder_label->text());
  fetch_logo();
  calculator->setWindowTitle(window_title(platform_.file_version()));
  calculator->showMaximized();
  Timer2.start();
  splash->hide();
  startup_done_ = true;
}

void MixwrightApp::fetch_logo() {
  const QString folder = platform_.program_folder();
  // Fetched anew at every start when there is an update location; otherwise the
  // logo beside the program is used as it is.
  if (!settings_.update_location.isEmpty()) {
    QFile::remove(folder + kLogoFile);
    platform_.fetch({{settings_.update_location + kLogoFile, folder, kLogoFile}});
  }
  QPixmap logo;
  if (!logo.load(folder + kLogoFile))
    throw AppError(QStringLiteral("Cannot load the company logo %1").arg(folder + kLogoFile));
  calculator->Image1->setPixmap(logo);
  splash->logo->setPixmap(logo);
}

void MixwrightApp::recipe_saved(const SavedRecipe& saved) {
  // A new recipe, or one moved between folders, changes which recipes a folder holds: the
  // calculator's folder is loaded again (filling the list for it). A change in place renames
  // the selector's entry and refills the list, whose hidden columns the calculator reads.
  if (saved.is_new || saved.folder != saved.opened_folder) {
    calculator->load_folder(calculator->current_folder());
    return;
  }
  calculator->rename_recipe(saved.old_name, RecipeChoice{saved.name, saved.saved_on});
  recipes->fill(recipes->list().folder());
}

void MixwrightApp::Timer2Timer() {
  if (platform_.newer_release_available()) {
    Timer2.stop();
    platform_.perform_update();
  }
}

void MixwrightApp::request(MenuAction action) {
  if (const auto refusal = refusal_for(action, level_caption_)) {
    mess->show_message(MessageRequest::notice(*refusal, platform_.login_name(), "Thank You."));
    return;
  }
  allowed(action);
}

void MixwrightApp::allowed(MenuAction action) {
  auto show_over = [this](QWidget* w) {
    calculator->place_over(w);
    w->show();
    w->raise();
  };
  const bool may_change = list_changes_allowed(level_caption_);
  switch (action) {
    case MenuAction::AddRecipe:
      recipe_editor->open_new(calculator->geometry());
      break;
    case MenuAction::AddIngredient:
      ingredients->add_button->click();
      break;
    case MenuAction::BrixCalculator:
      domke->open(calculator.get());
      break;
    case MenuAction::PalletCards:
      pallet_cards->open();
      break;
    case MenuAction::Recipes:
      for (QPushButton* b : {recipes->button1, recipes->button2, recipes->button3})
        b->setEnabled(may_change);
      show_over(recipes.get());
      recipes->Edit1->clear();
      recipes->Edit1->setFocus();
      break;
    case MenuAction::Ingredients:
      for (QPushButton* b : {ingredients->add_button, ingredients->edit_button,
                             ingredients->delete_button, ingredients->find_button})
        b->setEnabled(may_change);
      show_over(ingredients.get());
      ingredients->search->clear();
      ingredients->search->setFocus();
      break;
    case MenuAction::MixingTanks:
      show_over(tanks.get());
      break;
    case MenuAction::BottleSizes:
      show_over(bottles.get());
      break;
    case MenuAction::WaterTypes:
      show_over(water_types.get());
      break;
    case MenuAction::InfusionIngredients:
      show_over(infusions.get());
      break;
    case MenuAction::RecipesHistory:
      recipe_history->open(calculator->geometry());
      break;
    case MenuAction::LotNumbers:
      start_companion(platform_, settings_.update_location, settings_.companion_sha256,
                      [this](bool busy) {
                        calculator->pb2->setVisible(busy);
                        QApplication::processEvents();
                      });
      break;
    case MenuAction::Settings:
      show_over(settings_window.get());
      break;
  }
}
