#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

// A window that shows one reference list as a grid with a count: tanks, sizes,
// infusion ingredients, water types, ingredients.
class SimpleListWindow : public QWidget {
  Q_OBJECT
 public:
  SimpleListWindow(const QString& title, const QStringList& headers);

  // Replaces the grid's rows; each row holds one text per column.
  void set_rows(const std::vector<QStringList>& rows);
  int row_count() const { return grid1->rowCount(); }

  QTableWidget* grid1;
  QLabel* count_label;
  QPushButton *add_button, *delete_button;
};
