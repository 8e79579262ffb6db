#pragma once

#include <QColor>
#include <QTextBrowser>
#include <optional>

#include "documents/document_resources.h"

#include "documents/print_format.h"

class DocumentPrinter;

// Shows one HTML document held in memory and prints its first page. White page, no
// text selection, no navigation: the sheets are read and printed, never browsed.
class DocumentViewer : public QTextBrowser {
  Q_OBJECT

 public:
  explicit DocumentViewer(QWidget* parent = nullptr);

  // Shows nothing and holds no document.
  void clear_document();
  // Shows `html` in place of the previous document. Its pictures come through the
  // program's resource guard: the logo and the files the templates name in the program
  // folder, nothing else, and the bar codes the document names (barcode_url()).
  void load_html(const QString& html);
  bool has_document() const { return has_document_; }
  // Where the documents' own pictures lie (the program folder). Without it a document
  // shows only the pictures built into the program.
  void set_picture_folder(const QString& program_folder);

  // Links drawn in one colour, without underline; applies to the next load.
  void set_link_colour(const QColor& colour);

  // For the next prints; the defaults are 2 cm on every side and scale 1.
  void set_print_margins_cm(double top, double left, double right, double bottom);
  void set_print_scale(double scale);
  void set_print_format(const PrintFormat& format) { format_ = format; }
  const PrintFormat& print_format() const { return format_; }

  // Prints pages first..last of the document on the printer's current printer, as one
  // job. Only page 1 to page 1 is supported: the sheets never print more. Returns the
  // PDF file written when printing to a folder. Throws AppError with no document loaded.
  QString print_page_range(DocumentPrinter& printer, int first, int last, const QString& job_name);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  PrintFormat format_;
  bool has_document_ = false;
  DocumentResources pictures_{QString()};
};
