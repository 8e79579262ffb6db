#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTreeWidget>
#include <map>
#include <utility>
#include <vector>

#include "app/access_levels.h"

// The main window: choose a folder and a recipe, enter the run, get the weights.
class TCalculator : public QMainWindow {
  Q_OBJECT
 public:
  TCalculator();

  QAction* menu_action(MenuAction action) const { return menu_actions_.at(action); }

  // The calculator's recipe list: (name, saved_on) pairs, sorted by name; selects the
  // first and runs the recipe selection. An empty list selects nothing.
  void set_recipes(std::vector<std::pair<QString, QString>> recipes);
  QString selected_recipe() const;
  void set_folders(const QStringList& folders, const QString& current);
  void set_sizes(const QStringList& sizes);
  void set_tanks(const QStringList& tanks);
  void set_resolution_warning(const std::optional<QString>& warning);
  void place_over(QWidget* window) const;

  // Top bar
  QLabel* Image1;
  QLabel* Label13;
  QComboBox* recipe_list;
  QLabel* folder_label;
  QComboBox* ComboBox3;
  QStackedWidget* pc1;
  QLineEdit *se1, *qty1, *Edit1;
  QComboBox* size1;
  QLineEdit* b_num;
  QComboBox* tanks1;
  QSpinBox* mixes1;
  QPushButton* button1;
  // Result area
  QTreeWidget* lv1;
  QWidget* result_area;
  QPushButton* button3;
  // Cover
  QWidget* Panel5;
  QProgressBar* pb1;
  QProgressBar* pb2;  // the second busy indicator (lot-number program fetch)
  QLabel *Label12, *Label6, *Label7;

 signals:
  void recipe_selected(const QString& name);
  void close_requested();

 public slots:
  void recipe_listChange();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layout_cover();
  std::map<MenuAction, QAction*> menu_actions_;
  QWidget* top_bar_;
};
