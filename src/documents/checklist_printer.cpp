#include "documents/checklist_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "common/errors.h"
#include "common/formats.h"
#include "documents/document_printer.h"

namespace {

// The layout is given in screen pixels (96 per inch); fonts are set in points so
// that they come out the same size on any printer resolution.
constexpr double points_per_screen_pixel = 72.0 / 96.0;

QFont font_of_pixel_height(const QString& family, double screen_pixels, bool bold = false) {
  QFont font(family);
  font.setPointSizeF(screen_pixels * points_per_screen_pixel);
  font.setBold(bold);
  return font;
}

// Frame and block lengths are in screen pixels: the layout scales them to the printer's
// resolution itself.
void fill_document(QTextDocument& document, const Checklist& checklist) {
  document.setDocumentMargin(0);
  document.setDefaultFont(font_of_pixel_height(QStringLiteral("Segoe UI"), 19));
  QTextCursor cursor(&document);
  // One edit block, so the layout runs once rather than after every cell.
  cursor.beginEditBlock();

  QTextBlockFormat title_block;
  title_block.setAlignment(Qt::AlignHCenter);
  title_block.setBottomMargin(10);
  QTextCharFormat title_chars;
  title_chars.setFont(font_of_pixel_height(QStringLiteral("Segoe UI"), 27));
  title_chars.setForeground(Qt::black);
  cursor.setBlockFormat(title_block);
  cursor.insertText(checklist.title, title_chars);

  const auto& columns = checklist_columns();
  int total_width = 0;
  for (const auto& column : columns) total_width += column.width_px;

  QTextTableFormat table_format;
  table_format.setAlignment(Qt::AlignHCenter);
  table_format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QList<QTextLength> widths;
  for (const auto& column : columns)
    widths << QTextLength(QTextLength::PercentageLength, 100.0 * column.width_px / total_width);
  table_format.setColumnWidthConstraints(widths);
  table_format.setHeaderRowCount(1);
  table_format.setBorder(1);
  table_format.setBorderBrush(Qt::black);
  table_format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  table_format.setBorderCollapse(true);
  table_format.setCellSpacing(0);
  table_format.setCellPadding(3);

  const int row_count = 1 + static_cast<int>(checklist.rows.size());
  QTextTable* table = cursor.insertTable(row_count, static_cast<int>(columns.size()), table_format);

  QTextCharFormat header_chars;
  header_chars.setFont(font_of_pixel_height(QStringLiteral("Segoe UI"), 19, true));
  header_chars.setForeground(Qt::black);
  QTextCharFormat cell_chars;
  cell_chars.setFont(font_of_pixel_height(QStringLiteral("Segoe UI"), 19));
  cell_chars.setForeground(Qt::black);

  auto write_cell = [&](int row, int column, const QString& text, const QTextCharFormat& chars) {
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(columns[column].right_aligned ? Qt::AlignRight : Qt::AlignLeft);
    cell.setBlockFormat(block);
    cell.insertText(text, chars);
  };
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    write_cell(0, c, columns[c].caption, header_chars);
  for (int r = 0; r < static_cast<int>(checklist.rows.size()); ++r) {
    write_cell(r + 1, 0, checklist.rows[r].ingredient, cell_chars);
    write_cell(r + 1, 1, checklist.rows[r].needed, cell_chars);
  }
  cursor.endEditBlock();
}

}  // namespace

int print_checklist(const Checklist& checklist, QPrinter& printer, const QDateTime& printed_at,
                    const Regional& regional) {
  printer.setDocName(checklist.job_name);
  QPainter painter;
  if (!painter.begin(&printer))
    throw AppError(
        QStringLiteral("The checklist could not be printed: the printer is not available."));

  const QSizeF area = printer.pageLayout().paintRectPixels(printer.resolution()).size();

  const QFont footer_font = font_of_pixel_height(QStringLiteral("Tahoma"), 16);
  const double footer_height = QFontMetricsF(footer_font, &printer).height() * 2;

  QTextDocument document;
  document.documentLayout()->setPaintDevice(&printer);
  fill_document(document, checklist);
  const QSizeF body(area.width(), area.height() - footer_height);
  document.setPageSize(body);

  const int page_count = document.pageCount();
  const QString time_text = format_datetime(QStringLiteral("hh:nn:ss"), printed_at, regional);
  const QString date_text = format_datetime(QStringLiteral("dd/mm/yyyy"), printed_at, regional);

  for (int page = 0; page < page_count; ++page) {
    if (page > 0 && !printer.newPage())
      throw AppError(
          QStringLiteral("The checklist could not be printed: the printer refused a new page."));

    const QRectF page_rect(0, page * body.height(), body.width(), body.height());
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), body));
    painter.translate(0, -page_rect.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = page_rect;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.setFont(footer_font);
    painter.setPen(Qt::black);
    const QRectF footer(0, body.height(), area.width(), footer_height);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, time_text);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1/%2").arg(page + 1).arg(page_count));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, date_text);
  }
  if (!painter.end())
    throw AppError(
        QStringLiteral("The checklist could not be printed: the print job was not completed."));
  return page_count;
}
