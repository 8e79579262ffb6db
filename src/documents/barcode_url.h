#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// A bar code a document shows: named in its HTML as a picture, `<img src="barcode:...">`,
// which the document viewer draws (zint) when the document asks for it, on screen and on
// paper alike.
enum class BarcodeKind {
  gs1_128,  // the text is zint's bracketed GS1 form "[00]...[02]..."
  code128,  // plain text
};

// "barcode:gs1-128/%5B00%5D3761..." : the kind and the text, percent-encoded.
QString barcode_url(BarcodeKind kind, const QString& text);

struct BarcodeRequest {
  BarcodeKind kind;
  QString text;
};
// What a picture's name asks for; nothing when it names no bar code.
std::optional<BarcodeRequest> barcode_request(const QUrl& name);
