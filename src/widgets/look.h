#pragma once

#include <QPalette>
#include <QStyledItemDelegate>

class QTreeView;

// The program's palette: `base` (the style's own) with the selection colours set in
// every colour group, so a selected row stays readable when its window is not the
// active one, and when the list is disabled.
QPalette mixwright_palette(QPalette base);

// A report-style list: whole-row selection, rows `row_height` pixels high, and with
// `grid_lines` a line under every row. Drawn by a delegate, so the selection is painted
// by the style in every column with the palette's colours (an item style sheet would
// paint the selected text over no highlight at all).
void make_report_list(QTreeView& list, int row_height, bool grid_lines);

// The delegate make_report_list installs; a list that needs a delegate of its own (an
// editor for some columns) derives from it and sets it after make_report_list.
class ReportRowDelegate : public QStyledItemDelegate {
 public:
  ReportRowDelegate(int row_height, bool grid_lines, QObject* parent);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  int row_height_;
  bool grid_lines_;
};
