#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>

#include "recipes/recipe_history.h"
#include "store/connection.h"

// Every saved version of every recipe, and one version as a read-only sheet.
class TRecipe_history : public QWidget {
  Q_OBJECT
 public:
  explicit TRecipe_history(Connection& db);

  // "Recipes history" (after the level check): the list read anew, over `geometry`, with
  // the search field focused.
  void open(const QRect& geometry);
  bool sheet_shown() const { return !Panel2->isHidden(); }
  const HistoryFilter& filter() const { return filter_; }

  QLineEdit* Edit1;      // search
  QPushButton* Button1;  // "X"
  QTableView* grid1;
  QWidget* Panel2;  // the version sheet
  QTreeWidget* lv1;

 public slots:
  void Edit1Change();
  void Button1Click();
  void grid1DblClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void size_columns();

  Connection& db_;
  HistoryListModel model_;
  HistoryFilter filter_{model_};
  QWidget* list_page_;
};
