#pragma once

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

// Reads the bar codes of a printed page back, as a scanner would: the PDF's first page is
// rendered by pdftoppm and decoded by ZXing. Each text is as the scanner sends it (a GS1
// code's FNC1 as the group separator, ASCII 29), the symbology identifier left off.
namespace barcodes {

inline QStringList in_image(const QImage& picture) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                              ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine()));
  QStringList texts;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
    if (result.isValid()) texts << QString::fromStdString(result.text());
  return texts;
}

inline QStringList on_first_page(const QString& pdf_file, int dpi = 200) {
  QTemporaryDir dir;
  QProcess p;
  p.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", "-f", "1", "-l", "1",
                       pdf_file, dir.filePath("page")});
  p.waitForFinished(60000);
  return in_image(QImage(dir.filePath("page.png")));
}

}  // namespace barcodes
