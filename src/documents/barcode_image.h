#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

#include "documents/barcode_url.h"

// Barcodes drawn by zint (its vector output, each bar a rectangle painted through QPainter),
// for the documents' pictures. The picture holds only the bars and the quiet zones; the
// text under a bar code is the document's own.
// `module_px` pixels per narrowest bar, `bar_height_modules` the bars' height in modules,
// with a quiet zone of ten modules on either side. Throws AppError with zint's reason when
// the text cannot be encoded.
QImage barcode_image(BarcodeKind kind, const QString& text, int module_px = 4,
                     int bar_height_modules = 40);

// The picture a document's barcode_url() names; nothing for any other name, and for a text
// the bar code cannot hold (the labels' texts are checked before they are printed).
std::optional<QImage> barcode_picture(const QUrl& name);
