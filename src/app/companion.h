#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class PlatformServices;

inline const QString kCompanionProgram = QStringLiteral("Drevlot.exe");
inline const QString kCompanionDownload = QStringLiteral("Drevlot.exe_NEW");

// Whether the file's SHA-256 equals the hex text (case-insensitive); false when
// either is missing.
bool sha256_matches(const QString& path, const QString& expected_hex);

struct CompanionSource {
  QString update_location;  // empty: nothing is fetched
  // A fetched copy starts only when its signature by this key verifies...
  std::optional<QByteArray> release_key;
  // ...and, when a checksum is configured, it has that SHA-256 as well.
  QString expected_sha256;
  QString key_refusal;  // without a key: why the one on hand was not trusted
};

// Starts the lot-number program from the program folder. When it is not there, fetches
// it (and its signature, kCompanionDownload + ".sig") from the update location without
// waiting, and starts the fetched copy only once it verified. `busy(true/false)`
// brackets the fetch; `done` runs with the line to tell the user when a fetched copy
// could not be had (empty otherwise), never once `context` is gone.
void start_companion(PlatformServices& platform, const CompanionSource& source, QObject* context,
                     const std::function<void(bool)>& busy,
                     const std::function<void(const QString&)>& done);
