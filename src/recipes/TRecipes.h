#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/reference_data.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_list_model.h"
#include "store/connection.h"

// The recipes of one folder: the grid shows the program's recipe index, the one the
// calculator reads a recipe's type and lot category from.
class TRecipes : public QWidget {
  Q_OBJECT
 public:
  // `index` is the program's recipe index, owned by the application.
  // The folder choice follows the shared folder list.
  TRecipes(Connection& db, MessagePresenter& mess, RecipeList& index, const ReferenceData& lists);

  // Reads the folder's recipes into the index (one statement) and shows them. On a
  // database error the list shown before stays and the error is thrown.
  void fill(const QString& folder);
  // Shows the index as it is now (after another window refilled it), `folder1` on its folder.
  void show_index();
  // A saved recipe reaches the list in place (a changed row, a row moved out); only one
  // that joins the listed folder fills it again.
  void recipe_saved(const SavedRecipe& saved);
  // Brings the list back to `folder` unless it shows that folder already.
  void show_folder(const QString& folder);
  // Opened from the menu: the change buttons as the level allows, an empty search.
  void open_for(bool changes_allowed);
  void set_folders(const QStringList& folders, const QString& current);

  // The listed row of a recipe by name (first match), or nothing.
  std::optional<RecipeListRow> recipe_row(const QString& name) const;
  const RecipeList& list() const { return list_; }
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

 signals:
  // A recipe was deleted from the listed folder.
  void recipe_deleted(const QString& name);
  // The window is being closed (its list goes back to the calculator's folder).
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls, named as on the window (their object names too).
  QLineEdit* Edit1;                          // search
  QPushButton* Button6;                      // "X"
  QTableView* grid1;                         // over model()
  QPushButton *button1, *button2, *button3;  // add, edit, delete
  QComboBox* folder1;
  QLabel *Label2, *Label3;  // count, folder

  void size_columns();

  Connection& db_;
  MessagePresenter& mess_;
  RecipeList& list_;
  RecipeListModel* model_;
  RecipeListFilter* filter_;  // the grid's model
};
