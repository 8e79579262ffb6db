#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>

#include "common/message_request.h"
#include "recipes/recipe_history.h"
#include "store/connection.h"

// Every saved version of every recipe, and one version as a read-only sheet.
class TRecipe_history : public QWidget {
  Q_OBJECT
 public:
  TRecipe_history(Connection& db, MessagePresenter& mess);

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
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void size_columns();
  void back_to_list();

  Connection& db_;
  MessagePresenter& mess_;
  HistoryListModel model_;
  HistoryFilter filter_{model_};
  QWidget* list_page_;
};
