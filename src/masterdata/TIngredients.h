#pragma once

#include <QWidget>
#include <memory>

#include "common/message_request.h"
#include "masterdata/ingredient_list_model.h"
#include "masterdata/ingredients.h"
#include "masterdata/reference_store.h"
#include "store/connection.h"

namespace Ui {
class TIngredients;
}

// The master list of ingredient names: search, the editor for a new or the selected
// ingredient, delete through "INGREDIENTD", and the recipes that use the selected one.
class TIngredients : public QWidget {
  Q_OBJECT
 public:
  // The list shows the shared ingredient list and follows its changes; a delete is written
  // through `store`, which announces it.
  TIngredients(Connection& db, MessagePresenter& mess, ReferenceStore& store);
  ~TIngredients() override;

  // The start-up fill.
  void set_names(const QStringList& names);
  QStringList names() const { return model_.names(); }
  int count() const { return model_.count(); }
  // Shows the window (already placed by the caller) with an empty search; the four
  // action buttons work only when the level may change the list.
  void open_for(bool may_change);
  // "Add new": the editor opens blank, also when the window is not shown.
  void add_new();
  // YES to "INGREDIENTD": deletes the name that was asked about.
  void delete_confirmed();
  // The shared list changed: the list follows without a new read.
  void ingredient_added(const QString& name);
  void ingredient_renamed(const QString& old_name, const QString& new_name);
  void ingredient_removed(const QString& name);

  // The name of the selected row, or empty when no row is selected.
  QString selected_name() const;
  bool showing_found_recipes() const;

 signals:
  void new_ingredient_requested();
  // "Edit selected": the stored row, every field empty when it is gone.
  void edit_requested(const IngredientRecord& ingredient);
  // A found recipe double-clicked: open it in the recipe editor over this window.
  void recipe_open_requested(const FoundRecipe& recipe, const QRect& geometry);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui::TIngredients> ui_;

  void button2Click();
  void button3Click();
  void button4Click();
  void Button6Click();
  void Edit1Change();
  void lv1DblClick();
  void show_count();
  // Selects the model's row when the search shows it.
  void select_shown(int row);

  Connection& db_;
  MessagePresenter& mess_;
  IngredientListModel model_;
  IngredientFilter filter_;
  ReferenceStore& store_;
  QString asked_name_;
};
