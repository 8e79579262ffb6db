#include "widgets/look.h"

#include <QPainter>
#include <QTreeView>
#include <algorithm>

QPalette mixwright_palette(QPalette base) {
  struct Selection {
    QPalette::ColorGroup group;
    QColor highlight, text;
  };
  // Each pair reads at a contrast of at least 4.5:1.
  const Selection selections[] = {
      {QPalette::Active, QColor(0x1b, 0x5e, 0x3b), Qt::white},
      {QPalette::Inactive, QColor(0xc8, 0xe6, 0xc9), QColor(0x1a, 0x1a, 0x1a)},
      {QPalette::Disabled, QColor(0xe0, 0xe0, 0xe0), QColor(0x5f, 0x5f, 0x5f)},
  };
  for (const Selection& s : selections) {
    base.setColor(s.group, QPalette::Highlight, s.highlight);
    base.setColor(s.group, QPalette::HighlightedText, s.text);
  }
  return base;
}

ReportRowDelegate::ReportRowDelegate(int row_height, bool grid_lines, QObject* parent)
    : QStyledItemDelegate(parent), row_height_(row_height), grid_lines_(grid_lines) {}

QSize ReportRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(std::max(size.height(), row_height_));
  return size;
}

void ReportRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!grid_lines_) return;
  painter->save();
  painter->setPen(QColor(0xd0, 0xd0, 0xd0));
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
  painter->restore();
}

void make_report_list(QTreeView& list, int row_height, bool grid_lines) {
  list.setSelectionBehavior(QAbstractItemView::SelectRows);
  list.setItemDelegate(new ReportRowDelegate(row_height, grid_lines, &list));
}
