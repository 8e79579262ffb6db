#pragma once

#include <QComboBox>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <map>
#include <memory>

#include "common/clock.h"
#include "common/message_request.h"
#include "common/reference_data.h"
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "recipes/recipe_form.h"
#include "recipes/recipe_index.h"
#include "recipes/recipe_save.h"
#include "store/connection.h"

// What the editor works with, handed over by the application when it is made.
struct RecipeEditorServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const SignedInUser& user;
  const ReferenceData& lists;  // the folders and the names the pick lists offer
  RecipeIndex& recipes;        // a save is written there, and it tells the other windows
};

namespace Ui {
class TRecipe_editor;
}

// One recipe for editing, or a blank form for a new one; SAVE stores it with its version
// and a copy in the history.
class TRecipe_editor : public QWidget {
  Q_OBJECT
 public:
  explicit TRecipe_editor(RecipeEditorServices services);
  ~TRecipe_editor() override;

  // The pick lists, as the shared lists change.
  void set_folders(const QStringList& folders);
  void set_infusion_ingredients(const QStringList& names);
  void set_water_types(const QStringList& names);
  void set_ingredients(const QStringList& names);
  // An ingredient was renamed in every recipe: the pick lists and the open form follow.
  void ingredient_renamed(const QString& old_name, const QString& new_name);

  // "Add recipe" (after the level check): the blank form over `geometry`.
  void open_new(const QRect& geometry);
  // Opens the recipe `name` of `folder` (read anew from the database) over `geometry`; the
  // recipe list and the ingredient finder come here. False, with a message, when the
  // folder holds no such recipe.
  bool open_recipe(const QString& folder, const QString& name, const QRect& geometry);

  // The window's values as the save reads them, and the reverse.
  RecipeForm form() const;
  void show_form(const RecipeForm& form);

 signals:
  // "Compare with previous" on a stored recipe: its opened version with the one before.
  void compare_with_previous_requested(const QString& folder, const QString& name,
                                       const QString& version, const QRect& geometry);

 public slots:
  void kind_groupClick(int kind);
  void CheckBox2Click();
  void button3Click();
  void button7Click();
  void button8Click();
  void button9Click();
  void lv1DblClick();
  void del1Click();
  void button5Click();
  void button1Click();
  void button2Click();
  void compare_buttonClick();
  // The new recipe's save (SAVE decides it) and the update (YES to "RECIPE1").
  void save_new();
  void confirm_update();
  // YES to "Do you want to approve this recipe?": the login and today go into the approval
  // fields (SAVE stores them).
  void confirm_approve();
  // The sum of the percentages, shown; a bad "%" is reported by row and the sum shown
  // stays. False then.
  bool sum_percentages();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TRecipe_editor> ui_;
  // Kinds, in the order of recipe_kinds()
  std::array<QRadioButton*, 10> kind_buttons_;

  void connect_controls();
  void show_sum(const QString& sum);
  void show_ingredient_panel(bool adds);
  void size_columns();
  void set_rows(const std::vector<RecipeIngredient>& rows);
  std::vector<RecipeIngredient> rows() const;
  void append_row(const RecipeIngredient& row);
  void select_kind(const QString& category);
  QString chosen_kind() const;
  void set_infusion_panel(bool shown);
  // Selects the entry equal to `text`; a stored value the list does not hold is shown as
  // an entry of its own until the next opening, so that no earlier recipe's value stays.
  void choose(QComboBox* box, const QString& text);
  void fill(QComboBox* box, QStringList names, const QString& shown);
  static QString shown_entry(const QComboBox* box);
  void save(bool is_new);
  void take_geometry(const QRect& geometry);

  RecipeEditorServices services_;
  // The recipe the form was opened on: what a save compares with and replaces. `Label28`
  // and `Label20` show the version and the last save; nothing is read back from them.
  struct OpenedRecipe {
    QString name;    // empty for a new recipe
    QString folder;  // the folder it was read from
    QString version_text;
    QString last_saved_text;
  };
  OpenedRecipe opened_;
  // What the form shows besides its fields, each set with what shows it by one function:
  // the sum in `Label26` (show_sum), the infusion-ingredient panel `Panel7`
  // (set_infusion_panel), and whether the INGREDIENT panel adds a row (OK) or changes
  // the chosen one (Change) (show_ingredient_panel).
  QString sum_text_;
  bool infusion_panel_shown_ = false;
  bool ingredient_panel_adds_ = true;
  std::map<QComboBox*, QString> added_entries_;
};
