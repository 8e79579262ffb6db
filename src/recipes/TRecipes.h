#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/reference_data.h"
#include "recipes/recipe_index.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_list_model.h"

namespace Ui {
class TRecipes;
}

// The recipes of one folder: the grid shows the program's recipe index (RecipeIndex), the
// one the calculator reads a recipe's type and lot category from, and follows its changes.
class TRecipes : public QWidget {
  Q_OBJECT
 public:
  // `index` is the program's recipe index, owned by the application.
  // The folder choice follows the shared folder list.
  TRecipes(MessagePresenter& mess, RecipeIndex& index, const ReferenceData& lists);
  ~TRecipes() override;

  // Reads the folder's recipes into the index (one statement) and shows them. On a
  // database error the list shown before stays and the error is thrown.
  void fill(const QString& folder);
  // Opened from the menu: the change buttons as the level allows, an empty search.
  void open_for(bool changes_allowed);
  void set_folders(const QStringList& folders, const QString& current);

  // The listed row of a recipe by name (first match), or nothing.
  std::optional<RecipeListRow> recipe_row(const QString& name) const;
  const RecipeList& list() const { return index_.list(); }
  // The grid's rows: the listed recipes the search leaves.
  const RecipeListFilter& shown() const { return *filter_; }
  // The selected recipe row (recipe rows only), or -1.
  int selected_row() const;

 signals:
  // "Add new": the application asks for a new recipe through the level check.
  void add_recipe_requested();
  // "Edit selected" or a double click on a recipe row, while editing is allowed.
  void edit_recipe_requested(const QString& folder, const QString& name, const QRect& geometry);

 public slots:
  void Edit1Change();
  void Button6Click();
  void button2Click();
  void button3Click();
  void folder1Select(int index);
  // YES to "RECIPED": deletes the selected recipe.
  void confirm_delete();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TRecipes> ui_;

  void size_columns();
  // The index holds another fill: the grid, its header row, the labels and the folder choice
  // show it.
  void show_list();
  void show_count();

  MessagePresenter& mess_;
  RecipeIndex& index_;
  RecipeListFilter* filter_;  // the grid's model
};
