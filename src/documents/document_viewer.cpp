#include "documents/document_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "common/errors.h"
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

QVariant DocumentViewer::loadResource(int type, const QUrl& name) {
  // Templates name the logo by its plain path; read such a file directly.
  if (type == QTextDocument::ImageResource) {
    const QString path = name.isLocalFile() ? name.toLocalFile() : name.toString();
    if (QFileInfo(path).isAbsolute()) {
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
  }
  return QTextBrowser::loadResource(type, name);
}
