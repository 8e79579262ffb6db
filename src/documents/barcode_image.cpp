#include "documents/barcode_image.h"

#include <zint.h>
#include <QPainter>
#include <memory>

#include "common/errors.h"

namespace {

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

constexpr int kQuietModules = 10;

}  // namespace

QImage barcode_image(BarcodeKind kind, const QString& text, int module_px, int bar_height_modules) {
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) throw AppError(QStringLiteral("The bar code could not be made (out of memory)."));
  symbol->symbology = kind == BarcodeKind::gs1_128 ? BARCODE_GS1_128 : BARCODE_CODE128;
  symbol->input_mode = kind == BarcodeKind::gs1_128 ? GS1_MODE : UNICODE_MODE;
  symbol->show_hrt = 0;
  symbol->height = static_cast<float>(bar_height_modules);
  const QByteArray data = text.toUtf8();
  const int status = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
      static_cast<int>(data.size()), 0);
  if (status >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
    throw AppError(QStringLiteral("The bar code for \"%1\" could not be made: %2")
                       .arg(text, QString::fromUtf8(symbol->errtxt)));
  // zint's vector units per module, whatever its scale.
  const double units_per_module = symbol->vector->width / symbol->width;
  const double px_per_unit = module_px / units_per_module;
  const int quiet = kQuietModules * module_px;
  QImage image(static_cast<int>(symbol->vector->width * px_per_unit) + 2 * quiet,
               static_cast<int>(symbol->vector->height * px_per_unit), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next)
    painter.drawRect(QRectF(quiet + bar->x * px_per_unit, bar->y * px_per_unit,
                            bar->width * px_per_unit, bar->height * px_per_unit));
  return image;
}

std::optional<QImage> barcode_picture(const QUrl& name) {
  const std::optional<BarcodeRequest> request = barcode_request(name);
  if (!request) return std::nullopt;
  try {
    return barcode_image(request->kind, request->text);
  } catch (const AppError&) {
    return std::nullopt;
  }
}
