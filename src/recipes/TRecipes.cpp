#include "recipes/TRecipes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

TRecipes::TRecipes() {
  setWindowTitle("Recipes");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(1000, 700);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* search_label = new QLabel("&Search:", this);
  search = new QLineEdit(this);
  search_label->setBuddy(search);
  auto* folder_label = new QLabel("&Folder:", this);
  folder1 = new QComboBox(this);
  folder_label->setBuddy(folder1);
  top->addWidget(search_label);
  top->addWidget(search, 1);
  top->addWidget(folder_label);
  top->addWidget(folder1);
  layout->addLayout(top);
  grid1 = new QTableWidget(0, 6, this);
  grid1->setHorizontalHeaderLabels({"Recipe name", "Status", "Folder", "Type", "Category", "Brand"});
  grid1->setColumnHidden(2, true);
  grid1->setColumnHidden(3, true);
  grid1->setColumnHidden(4, true);
  grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid1->verticalHeader()->hide();
  grid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grid1->setAccessibleName("Recipes");
  layout->addWidget(grid1, 1);
  auto* bottom = new QHBoxLayout;
  count_label = new QLabel(this);
  folder_caption = new QLabel(this);
  add_button = new QPushButton("Add new", this);
  edit_button = new QPushButton("Edit selected", this);
  delete_button = new QPushButton("Delete selected", this);
  bottom->addWidget(count_label);
  bottom->addWidget(folder_caption, 1);
  bottom->addWidget(add_button);
  bottom->addWidget(edit_button);
  bottom->addWidget(delete_button);
  layout->addLayout(bottom);
}

void TRecipes::set_rows(const std::vector<Row>& rows, const QString& folder) {
  grid1->setUpdatesEnabled(false);
  grid1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const Row& row = rows[r];
    int c = 0;
    for (const QString* text : {&row.name, &row.status_cell, &row.folder, &row.type, &row.category, &row.brand_cell})
      grid1->setItem(r, c++, new QTableWidgetItem(*text));
  }
  grid1->setUpdatesEnabled(true);
  count_label->setText(QStringLiteral("Recipes: %1").arg(rows.size()));
  folder_caption->setText(folder);
}

void TRecipes::set_folders(const QStringList& folders, const QString& current) {
  QStringList sorted = folders;
  sorted.sort();
  folder1->clear();
  folder1->addItems(sorted);
  folder1->setCurrentText(current);
}

std::optional<TRecipes::Row> TRecipes::recipe_row(const QString& name) const {
  auto text = [this](int r, int c) { return grid1->item(r, c) ? grid1->item(r, c)->text() : QString(); };
  for (int r = 0; r < grid1->rowCount(); ++r)
    if (text(r, 0) == name) return Row{text(r, 0), text(r, 1), text(r, 2), text(r, 3), text(r, 4), text(r, 5)};
  return std::nullopt;
}
