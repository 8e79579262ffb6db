#include "app/companion.h"

#include <QCryptographicHash>
#include <QFile>

#include "app/platform.h"

bool sha256_matches(const QString& path, const QString& expected_hex) {
  if (expected_hex.trimmed().isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return false;
  return QString::fromLatin1(hash.result().toHex())
             .compare(expected_hex.trimmed(), Qt::CaseInsensitive) == 0;
}

bool start_companion(PlatformServices& platform, const QString& update_location,
                     const QString& expected_sha256, const std::function<void(bool)>& busy) {
  const QString folder = platform.program_folder();
  const QString program = folder + kCompanionProgram;
  if (QFile::exists(program)) return platform.start_program(program);
  if (update_location.isEmpty()) return false;
  if (busy) busy(true);
  const QString download = folder + kCompanionDownload;
  QFile::remove(download);
  platform.fetch({{update_location + kCompanionDownload, folder, kCompanionDownload}});
  if (busy) busy(false);
  // A program from the network runs only when it is exactly the one configured.
  if (!QFile::exists(download) || !sha256_matches(download, expected_sha256)) {
    QFile::remove(download);
    return false;
  }
  if (!QFile::rename(download, program)) return false;
  QFile::setPermissions(program,
                        QFile::permissions(program) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return platform.start_program(program);
}
