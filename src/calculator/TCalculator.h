#pragma once

#include <QAction>
#include <QDateTime>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "calculator/calculation.h"
#include "calculator/ingredient_lots.h"
#include "calculator/rescale_target.h"
#include "common/access_levels.h"
#include "common/clock.h"
#include "common/file_opener.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/reference_data.h"
#include "common/regional.h"
#include "documents/batch_sheet.h"
#include "documents/calculated_run.h"
#include "recipes/recipe_index.h"
#include "store/connection.h"

class DocumentPrinter;
class QLineEdit;
namespace Ui {
class TCalculator;
}

// What the calculator works with, handed over by the application when it is made.
struct CalculatorServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const PersonalSettings& settings;  // rounding and the printer choice
  const TankList& tanks;
  RecipeIndex& recipes;        // the program's index of the current folder, shared with the list
  const ReferenceData& lists;  // the folders, sizes and tanks offered
  DocumentPrinter& printer;    // the program's one printer
  FileOpener& files;           // the desktop's application for an exported file
  QString program_folder;      // with a trailing separator
  QString export_folder;       // where spreadsheet exports are written
};

// What the calculator knows between one recipe choice and the next. The window's labels
// show it; nothing is read back from them.
struct CalculatorState {
  QString folder;        // the current folder, shown by folder_label
  QString lot_category;  // the chosen recipe's, from the recipe list; empty when unlisted
  QString calc_mode;     // the chosen recipe's calculation, by its type
  // The last run OK worked out, inputs and results together. The window paints it; the lot
  // save, the sheets, the checklist, the export and the lot recording take it from here,
  // never from the screen, and the next calculation writes its texts over it.
  CalculatedRun run;
  // The run still matches the window: false after a recipe choice or a changed run input.
  bool calculated = false;
  // The lot saved for the calculated run, with the run's rows.
  std::optional<SavedLotRun> saved_lot_run;
};

// The main window: choose a folder and a recipe, enter the run, get the weights.
class TCalculator : public QMainWindow, public RescaleTarget {
  Q_OBJECT
 public:
  explicit TCalculator(CalculatorServices services);
  ~TCalculator() override;

  QAction* menu_action(MenuAction action) const { return menu_actions_.at(action); }

  // Folder load: the recipe index reads the folder into the list and the selector; the
  // window follows its current_folder_filled, selecting the first recipe and running the
  // recipe selection. The selector follows the index's other changes in place: an entry
  // renamed stays chosen, and when the chosen entry leaves the first one is chosen again.
  void load_folder(const QString& folder);
  QString selected_recipe() const;
  QString current_folder() const { return state_.folder; }
  const CalculatorState& state() const { return state_; }
  void set_resolution_warning(const std::optional<QString>& warning);
  void place_over(QWidget* window) const;
  // The cover's greeting and date line before the first folder is shown.
  void show_welcome(const QString& greeting, const QString& date_line);
  // The connection moved to another database server: the status bar says which, until
  // the next notice.
  void show_connection_notice(const QString& notice);
  // A line for the status bar: what became of an update, a fetch or a start.
  void show_status(const QString& line);
  void set_logo(const QPixmap& logo);
  // The cover's busy indicator (a calculation) and the lot-number program's fetch.
  void set_busy(bool busy);
  void set_fetching(bool fetching);

  const RunResults& run_results() const { return run_results_; }
  const QString& calc_mode() const { return state_.calc_mode; }
  // True once a calculation has passed since the last recipe selection.
  bool calculated() const { return state_.calculated; }
  // The lot saved for the calculated run and the run's rows, until the next calculation
  // or recipe selection: what "Record ingredient lots" records.
  const std::optional<SavedLotRun>& saved_lot_run() const { return state_.saved_lot_run; }
  // The lot popup's status line for the lot `b_num` names this year (as the popup opens).
  void refresh_lot_status();

  // RescaleTarget: the active page's input and a new OK.
  QString active_input() const override;
  void set_active_input(const QString& text) override;
  void recalculate() override;

 signals:
  void recipe_selected(const QString& name);
  void close_requested();
  // A figure of the run was chosen to be re-entered: the value editor's business.
  void value_edit_requested(const QString& caption, const QString& value);
  // A build of the batch sheets begins: the sheets shown so far are gone, even if it fails.
  void sheet_build_started();
  // The batch sheets of the last calculation, for the print preview.
  void sheets_built(const BatchSheets& sheets, int mixes);
  // "Record ingredient lots" chosen in the lot popup: the gate decides.
  void record_ingredient_lots_requested();
  // "Record readings" chosen in the lot popup: the gate decides.
  void record_readings_requested();

 public slots:
  void recipe_listChange();
  void folder_labelClick();
  // folder_labelClick from the keyboard, with the list already open.
  void open_folder_chooser();
  void ComboBox3Select(int index);
  void Button1Click();
  void calculate_syrupClick();
  void calculate_infusionClick();
  void calculate_blendClick();
  void desc2AnchorClick(const QString& link);
  void label_infAnchorClick(const QString& link);
  void lv1DblClick();
  void b_numDblClick();
  void Savelotnumber1Click();
  void button3Click();
  // YES to "LOT1": saves when a calculation has enabled "Save lot number".
  void lot_question_yes();
  // Builds the batch sheets of the last calculation and hands them on by sheets_built.
  void build_sheets();
  // Prints the checklist of the last calculation (the menu entry, or the print preview's).
  void print_checklist();
  void Printchecklist1Click() { print_checklist(); }
  void Exporttoxls1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TCalculator> ui_;
  QMenu *PopupMenu1, *PopupMenu2;  // the lot number's and the ingredient list's

  void layout_cover();
  void show_outcome(const CalculationOutcome& outcome);
  // The calculated run on the screen: the rows, the mixes and every text.
  void paint_run(const CalculatedRun& run);
  QLineEdit* active_input_edit() const;  // se1, qty1 or Edit1, by the page shown
  void open_value_editor(const QString& caption, double value);
  double tank_capacity() const;
  QString rounding() const;
  QString year() const;
  RecipeRecord selected_record() const;
  QDateTime now() const;
  // False, with a message, when the list does not show a calculated run.
  bool has_calculated_run() const;
  // A run input changed after OK: the shown run no longer matches it.
  void run_inputs_changed();
  void set_sizes(const QStringList& sizes);
  void set_tanks(const QStringList& tanks);
  // The folder label shows the folder and tells it on the accessibility bus.
  void show_folder(const QString& folder);
  // The index filled the current folder again: its label, its first recipe chosen.
  void current_folder_filled(const QString& folder);
  // Selects the first entry and runs the recipe selection; an empty list selects nothing.
  void choose_first_recipe();
  void forget_saved_lot();

  std::map<MenuAction, QAction*> menu_actions_;
  CalculatorServices services_;
  RunResults run_results_;
  CalculatorState state_;
  bool chosen_leaving_ = false;
  int status_lines_ = 0;  // lines the status bar has been given, to tell one from the next  // the chosen entry is being removed from the selector
};
