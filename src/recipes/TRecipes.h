#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

// The recipes of one folder; its grid is also the index the calculator reads a
// recipe's type and lot category from.
class TRecipes : public QWidget {
  Q_OBJECT
 public:
  TRecipes();

  struct Row {
    QString name, status_cell, folder, type, category, brand_cell;
  };
  void set_rows(const std::vector<Row>& rows, const QString& folder);
  void set_folders(const QStringList& folders, const QString& current);
  // The grid row of a recipe by name (first match), or nothing.
  std::optional<Row> recipe_row(const QString& name) const;

  QTableWidget* grid1;
  QComboBox* folder1;
  QLineEdit* search;
  QLabel *count_label, *folder_caption;
  QPushButton *add_button, *edit_button, *delete_button;
};
