#include "app/companion.h"

#include <QCryptographicHash>
#include <QFile>

#include "app/platform.h"
#include "app/release_install.h"
#include "app/release_signature.h"

bool sha256_matches(const QString& path, const QString& expected_hex) {
  if (expected_hex.trimmed().isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return false;
  return QString::fromLatin1(hash.result().toHex())
             .compare(expected_hex.trimmed(), Qt::CaseInsensitive) == 0;
}

namespace {
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Why the fetched copy may not run; empty when it may.
QString companion_refusal(const QString& download, const CompanionSource& source) {
  if (!QFile::exists(download)) return QStringLiteral("it could not be fetched.");
  if (!QFile::exists(download + kSignatureSuffix)) return QStringLiteral("it has no signature.");
  if (!signature_verifies(contents(download), contents(download + kSignatureSuffix),
                          *source.release_key))
    return QStringLiteral("its signature does not verify with the trusted release key.");
  if (!source.expected_sha256.trimmed().isEmpty() &&
      !sha256_matches(download, source.expected_sha256))
    return QStringLiteral("its SHA-256 is not the configured one.");
  return {};
}
}  // namespace

void start_companion(PlatformServices& platform, const CompanionSource& source, QObject* context,
                     const std::function<void(bool)>& busy,
                     const std::function<void(const QString&)>& done) {
  const QString folder = platform.program_folder();
  const QString program = folder + kCompanionProgram;
  if (QFile::exists(program)) {
    platform.start_program(program);
    return done({});
  }
  if (source.update_location.isEmpty())
    return done(QStringLiteral("The lot-number program is not installed: it is looked for as %1.")
                    .arg(program));
  const QString refused = QStringLiteral("The lot-number program was not started: ");
  if (!source.release_key)
    return done(refused + (source.key_refusal.isEmpty()
                               ? QStringLiteral("no release key is configured to check it.")
                               : source.key_refusal));
  const QString download = folder + kCompanionDownload;
  QFile::remove(download);
  QFile::remove(download + kSignatureSuffix);
  if (busy) busy(true);
  const QString signature = kCompanionDownload + kSignatureSuffix;
  platform.fetch({{source.update_location + kCompanionDownload, folder, kCompanionDownload},
                  {source.update_location + signature, folder, signature}},
                 context, [&platform, source, download, program, busy, done, refused](auto&&) {
                   if (busy) busy(false);
                   // A program from the network runs only when the plant signed it.
                   const QString why = companion_refusal(download, source);
                   QFile::remove(download + kSignatureSuffix);
                   if (!why.isEmpty()) {
                     QFile::remove(download);
                     return done(refused + why);
                   }
                   if (!QFile::rename(download, program)) {
                     QFile::remove(download);
                     return done(refused + "it could not be put in the program folder.");
                   }
                   QFile::setPermissions(program, QFile::permissions(program) |
                                                      QFileDevice::ExeOwner | QFileDevice::ExeUser);
                   if (!platform.start_program(program)) return done(refused + "it did not start.");
                   done({});
                 });
}
