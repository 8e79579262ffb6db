#pragma once

class QAbstractItemView;

// The row the keyboard is on is the selected row. A list entered by Tab marks its first
// row without selecting it, so "Edit selected" or "Delete selected" would do nothing on
// the row the user sees marked; this selects it (only when nothing else is selected).
void select_current_row(QAbstractItemView& view);
