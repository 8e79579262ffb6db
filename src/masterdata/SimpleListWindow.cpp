#include "masterdata/SimpleListWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

SimpleListWindow::SimpleListWindow(const QString& title, const QStringList& headers) {
  setWindowTitle(title);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(700, 600);
  auto* layout = new QVBoxLayout(this);
  grid1 = new QTableWidget(0, static_cast<int>(headers.size()), this);
  grid1->setHorizontalHeaderLabels(headers);
  grid1->horizontalHeader()->setStretchLastSection(true);
  grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid1->verticalHeader()->hide();
  grid1->setAccessibleName(title);
  layout->addWidget(grid1, 1);
  auto* row = new QHBoxLayout;
  count_label = new QLabel(this);
  count_label->setAccessibleName("Count");
  add_button = new QPushButton("Add new", this);
  delete_button = new QPushButton("Delete selected", this);
  row->addWidget(count_label, 1);
  row->addWidget(add_button);
  row->addWidget(delete_button);
  layout->addLayout(row);
}

void SimpleListWindow::set_rows(const std::vector<QStringList>& rows) {
  grid1->setUpdatesEnabled(false);
  grid1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < rows[r].size() && c < grid1->columnCount(); ++c)
      grid1->setItem(r, c, new QTableWidgetItem(rows[r][c]));
  grid1->setUpdatesEnabled(true);
  count_label->setText(QStringLiteral("Count: %1").arg(rows.size()));
}
