#include "documents/document_viewer.h"

#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "common/errors.h"
#include "documents/barcode_image.h"
#include "documents/document_printer.h"

DocumentViewer::DocumentViewer(QWidget* parent) : QTextBrowser(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);
  setLineWrapMode(QTextEdit::FixedPixelWidth);
}

void DocumentViewer::resizeEvent(QResizeEvent* event) {
  // The sheet is laid out a little narrower than the room left beside a vertical scroll
  // bar: its 100% wide tables come out a pixel wider than the width they are given, and
  // a sheet taller than the viewer would otherwise get a horizontal scroll bar as well.
  const int room = contentsRect().width() - verticalScrollBar()->sizeHint().width();
  setLineWrapColumnOrWidth(std::max(room - 4, 100));
  QTextBrowser::resizeEvent(event);
}

void DocumentViewer::clear_document() {
  clearHistory();
  QTextBrowser::clear();
  has_document_ = false;
}

void DocumentViewer::load_html(const QString& html) {
  document()->clear();
  setHtml(html);
  clearHistory();
  has_document_ = true;
}

void DocumentViewer::set_link_colour(const QColor& colour) {
  document()->setDefaultStyleSheet(
      QStringLiteral("a { color: %1; text-decoration: none; }").arg(colour.name()));
}

void DocumentViewer::set_print_margins_cm(double top, double left, double right, double bottom) {
  format_.top_cm = top;
  format_.left_cm = left;
  format_.right_cm = right;
  format_.bottom_cm = bottom;
}

void DocumentViewer::set_print_scale(double scale) { format_.scale = scale; }

QString DocumentViewer::print_page_range(DocumentPrinter& printer, int first, int last,
                                         const QString& job_name) {
  if (first != 1 || last != 1)
    throw AppError(QStringLiteral("Only the first page of a document can be printed."));
  if (!has_document_) throw AppError(QStringLiteral("There is no document to print."));
  return printer.print_first_page(*document(), format_, job_name);
}

void DocumentViewer::set_picture_folder(const QString& program_folder) {
  pictures_ = DocumentResources(program_folder);
}

QVariant DocumentViewer::loadResource(int type, const QUrl& name) {
  // Every picture and style sheet a document asks for is answered here (also for its
  // printed copies, which ask through it), so the document never opens a named file.
  if (type == QTextDocument::ImageResource)
    if (const std::optional<QImage> code = barcode_picture(name)) return *code;
  if (type == QTextDocument::ImageResource)
    if (const std::optional<QByteArray> bytes = pictures_.picture(name)) {
      const QImage picture = QImage::fromData(*bytes);
      if (!picture.isNull()) return picture;
    }
  if (type != QTextDocument::ImageResource) return QString();
  // A refused name still gets a picture (one transparent pixel): given none, the
  // document would load the named file itself.
  QImage nothing(1, 1, QImage::Format_ARGB32);
  nothing.fill(Qt::transparent);
  return nothing;
}
