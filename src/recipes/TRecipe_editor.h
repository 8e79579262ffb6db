#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <map>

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

// One recipe for editing, or a blank form for a new one; SAVE stores it with its version
// and a copy in the history.
class TRecipe_editor : public QWidget {
  Q_OBJECT
 public:
  explicit TRecipe_editor(RecipeEditorServices services);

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

  // Kinds, in the order of recipe_kinds()
  std::array<QRadioButton*, 10> kind_buttons;

 signals:
  // "Compare with previous" on a stored recipe: its opened version with the one before.
  void compare_with_previous_requested(const QString& folder, const QString& name,
                                       const QString& version, const QRect& geometry);

 public slots:
  void kind_clicked(int kind);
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
  // The sum of the percentages into `Label26`; a bad "%" is reported by row and the
  // label keeps its value. False then.
  bool Button10Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls, named as on the window (their object names too).
  // Top
  QLineEdit* recipe_name;
  QLabel* Label20;  // last saved
  QComboBox* cb1;   // folder
  QCheckBox* CheckBox1;
  QLabel* Label28;  // version
  QRadioButton *cb_syrup, *cb_infusion, *cb_orginfusion, *cb_freshinfusion, *cb_freshorginfusion;
  QRadioButton *cb_fruit, *cb_blend, *cb_orgblend, *cb_extract, *cb_ingredient;
  // Ingredients
  QPushButton* button3;  // "Add ingredient"
  QLabel* Label26;       // sum
  QTreeWidget* lv1;
  QMenu* PopupMenu1;
  QAction* del1;
  QWidget* Panel8;  // INGREDIENT
  QComboBox* ingredients1;
  QLineEdit* ingredients2;
  QPushButton *button8, *button7, *button9;  // CANCEL, OK, Change
  // Hot/cold infusion and the infusion ingredients laid over it
  QCheckBox* CheckBox2;
  QWidget* Panel6;
  QComboBox *ing_list, *wat_type;
  QLineEdit *ing_per, *wat_per;
  QWidget* Panel7;
  QComboBox *infusion1, *infusion2, *infusion3;
  QLineEdit *infusion_fac1, *infusion_fac2, *infusion_fac3;
  // Parameters
  QLineEdit *sy_brix, *sy_brix_var, *pr_brix, *pr_brix_var, *sy_ph, *sy_ph_var;
  QLineEdit *yield, *info, *appby, *appon;
  QComboBox* fs;
  QPushButton *button5, *button2, *button1;  // Approve, CANCEL, SAVE
  QPushButton* compare_button;               // "Compare with previous"
  QProgressBar* pb1;

  void build_top(class QVBoxLayout* page);
  void build_middle(class QVBoxLayout* page);
  void build_parameters(class QVBoxLayout* page);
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
  QWidget* hot_cold_area_;
  // The recipe the form was opened on: what a save compares with and replaces. `Label28`
  // and `Label20` show the version and the last save; nothing is read back from them.
  struct OpenedRecipe {
    QString name;    // empty for a new recipe
    QString folder;  // the folder it was read from
    QString version_text;
    QString last_saved_text;
  };
  OpenedRecipe opened_;
  std::map<QComboBox*, QString> added_entries_;
};
