#pragma once

#include <QImage>
#include <QString>

// Barcodes drawn by zint (its vector output, each bar a rectangle painted through QPainter),
// for the documents' pictures. The picture holds only the bars and the quiet zones; the
// text under a bar code is the document's own.
enum class BarcodeKind {
  gs1_128,  // the text is zint's bracketed GS1 form "[00]...[02]..."
  code128,  // plain text
};

// `module_px` pixels per narrowest bar, `bar_height_modules` the bars' height in modules,
// with a quiet zone of ten modules on either side. Throws AppError with zint's reason when
// the text cannot be encoded.
QImage barcode_image(BarcodeKind kind, const QString& text, int module_px = 4,
                     int bar_height_modules = 40);
