#include "masterdata/list_keys.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void select_current_row(QAbstractItemView& view) {
  QItemSelectionModel* selection = view.selectionModel();
  QObject::connect(selection, &QItemSelectionModel::currentChanged, &view,
                   [selection](const QModelIndex& current) {
                     if (current.isValid() && !selection->hasSelection())
                       selection->select(current,
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
                   });
}
