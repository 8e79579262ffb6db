#include "documents/barcode_url.h"

namespace {

const QString kScheme = QStringLiteral("barcode");
const QString kGs1 = QStringLiteral("gs1-128/");
const QString kCode128 = QStringLiteral("code128/");

}  // namespace

QString barcode_url(BarcodeKind kind, const QString& text) {
  return kScheme + ':' + (kind == BarcodeKind::gs1_128 ? kGs1 : kCode128) +
         QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<BarcodeRequest> barcode_request(const QUrl& name) {
  if (name.scheme() != kScheme) return std::nullopt;
  const QString path = name.path(QUrl::FullyDecoded);
  if (path.startsWith(kGs1)) return BarcodeRequest{BarcodeKind::gs1_128, path.mid(kGs1.size())};
  if (path.startsWith(kCode128))
    return BarcodeRequest{BarcodeKind::code128, path.mid(kCode128.size())};
  return std::nullopt;
}
