#include "masterdata/list_views.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

void select_current_row(QAbstractItemView& view) {
  QItemSelectionModel* selection = view.selectionModel();
  QObject::connect(selection, &QItemSelectionModel::currentChanged, &view,
                   [selection](const QModelIndex& current) {
                     if (current.isValid() && !selection->hasSelection())
                       selection->select(current,
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
                   });
}

void make_entry_grid(QTableView& grid) {
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.verticalHeader()->hide();
  select_current_row(grid);
}
