#pragma once

#include <QString>
#include <functional>

class PlatformServices;

inline const QString kCompanionProgram = QStringLiteral("Drevlot.exe");
inline const QString kCompanionDownload = QStringLiteral("Drevlot.exe_NEW");

// Whether the file's SHA-256 equals the hex text (case-insensitive); false when
// either is missing.
bool sha256_matches(const QString& path, const QString& expected_hex);

// Starts the lot-number program from the program folder; when it is not there, fetches
// it from the update location and starts the fetched copy only when its checksum
// matches `expected_sha256`. `busy(true/false)` brackets the fetch. Nothing is
// reported: returns whether a program was started.
bool start_companion(PlatformServices& platform, const QString& update_location,
                     const QString& expected_sha256, const std::function<void(bool)>& busy);
