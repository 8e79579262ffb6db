#pragma once

#include <QShortcut>
#include <QWidget>
#include <initializer_list>

class QAbstractItemView;
class QTableView;

// Runs `handler` when one of `keys` is pressed while `target` has the keyboard (with
// Qt::WidgetWithChildrenShortcut: while any control inside it has).
template <typename Handler>
void on_keys(QWidget& target, std::initializer_list<Qt::Key> keys, Qt::ShortcutContext context,
             Handler handler) {
  for (const Qt::Key key : keys)
    QObject::connect(new QShortcut(key, &target, nullptr, nullptr, context), &QShortcut::activated,
                     &target, handler);
}

// The row the keyboard is on is the selected row. A list entered by Tab marks its first
// row without selecting it, so "Edit selected" or "Delete selected" would do nothing on
// the row the user sees marked; this selects it (only when nothing else is selected).
void select_current_row(QAbstractItemView& view);

// A grid of list entries: one whole row selected at a time, never edited in place, no row
// numbers, and the row the keyboard is on selected. Call it after the grid has its model.
void make_entry_grid(QTableView& grid);
