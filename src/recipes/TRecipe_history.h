#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "common/clock.h"
#include "common/file_opener.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/regional.h"
#include "recipes/recipe_compare.h"
#include "recipes/recipe_history.h"
#include "store/connection.h"

class DocumentPrinter;
struct PrintFormat;
namespace Ui {
class TRecipe_history;
}

struct RecipeHistoryServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const PersonalSettings& settings;  // margins, scale and the printer choice
  DocumentPrinter& printer;          // the program's one printer
  FileOpener& files;                 // the desktop's application for an exported file
  QString export_folder;             // where spreadsheet exports are written
};

// Every saved version of every recipe, and one version as a read-only sheet.
class TRecipe_history : public QWidget {
  Q_OBJECT
 public:
  explicit TRecipe_history(RecipeHistoryServices services);
  ~TRecipe_history() override;

  // "Recipes history" (after the level check): the list read anew, over `geometry`, with
  // the search field focused.
  void open(const QRect& geometry);
  bool sheet_shown() const;
  const HistoryFilter& filter() const { return filter_; }

  // The comparison of a recipe's stored version with the version saved before it (the
  // editor's "Compare with previous"), over `geometry`; a refusal when there is none.
  void compare_with_previous(const QString& folder, const QString& name, const QString& version,
                             const QRect& geometry);
  // "Compare" and "Compare with previous" on the versions chosen in the list.
  void compare_chosen(bool with_previous);
  bool comparison_shown() const;
  // The comparison on screen, if any.
  const std::optional<RecipeComparison>& comparison() const { return view_.comparison; }
  // The comparison's page as printed and its spreadsheet: to the program's printer (the
  // default one or the one chosen, as the user's setting says) and the export folder.
  void print_comparison();
  void export_comparison();

 public slots:
  void Edit1Change();
  void Button1Click();
  void grid1DblClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The comparison printed once the printer is chosen.
  void print_comparison_on(const PrintFormat& format);
  std::unique_ptr<Ui::TRecipe_history> ui_;

  void size_columns();
  void back_to_list();
  void show_comparison(RecipeComparison comparison);
  void fill_comparison();
  std::vector<HistoryEntry> chosen_entries() const;

  // What the window shows besides its list: the comparison and its filter.
  struct View {
    std::optional<RecipeComparison> comparison;
    bool only_changes = false;
    bool opened_for_comparison = false;  // from the editor: closing it hides the window
  };

  RecipeHistoryServices services_;
  Connection& db_;
  MessagePresenter& mess_;
  View view_;
  HistoryListModel model_;
  HistoryFilter filter_{model_};
};
