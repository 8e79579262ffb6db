#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "recipes/recipe_list.h"
#include "store/connection.h"

// The recipes of one folder; its grid is also the index the calculator reads a
// recipe's type and lot category from.
class TRecipes : public QWidget {
  Q_OBJECT
 public:
  TRecipes();

  // The connection and the dialog the list works with; set once by the application.
  void attach(Connection& db, MessagePresenter& mess);

  // Reads the folder's recipes (one statement), shows them, sets `folder1` to the
  // folder and returns the calculator's selector entries. On a database error the
  // list shown before stays and the error is thrown.
  std::vector<RecipeChoice> fill(const QString& folder);
  void set_folders(const QStringList& folders, const QString& current);

  // The listed row of a recipe by name (first match), or nothing.
  std::optional<RecipeListRow> recipe_row(const QString& name) const;
  const RecipeList& list() const { return list_; }
  // The selected recipe row (recipe rows only), or -1.
  int selected_row() const;

  // The calculator's folder: closing the list brings it back to that folder.
  std::function<QString()> calculator_folder;
  // A recipe was deleted from the listed folder.
  std::function<void(const QString& name)> recipe_deleted;

  QLineEdit* Edit1;      // search
  QPushButton* Button6;  // "X"
  QTableWidget* grid1;
  QPushButton *button1, *button2, *button3;  // add, edit, delete
  QPushButton* Button4;                      // the delete itself, pressed by YES to "RECIPED"
  QComboBox* folder1;
  QLabel *Label2, *Label3;  // count, folder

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
  void Button4Click();
  void folder1Select(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show_list(RecipeList list);
  void size_columns();

  Connection* db_ = nullptr;
  MessagePresenter* mess_ = nullptr;
  RecipeList list_;
  std::vector<char> visible_;
};
