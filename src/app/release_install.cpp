#include "app/release_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVersionNumber>

#include "app/release_signature.h"

ReleaseDescription parse_release(const QByteArray& description) {
  ReleaseDescription r;
  for (const QByteArray& line : description.split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    const qsizetype eq = text.indexOf('=');
    if (eq < 0) continue;
    const QString key = text.left(eq).trimmed(), value = text.mid(eq + 1).trimmed();
    if (key == "version") r.version = value;
    if (key == "file") r.file = value;
    if (key == "sha256") r.sha256 = value;
  }
  return r;
}

bool version_is_newer(const QString& a, const QString& b) {
  // Normalised, "3.1" and "3.1.0.0" are the same release.
  return QVersionNumber::compare(QVersionNumber::fromString(a).normalized(),
                                 QVersionNumber::fromString(b).normalized()) > 0;
}

QString release_refusal(const ReleaseDescription& release, const QByteArray& body,
                        const QByteArray& signature_file, const QByteArray& public_key) {
  if (QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex())
          .compare(release.sha256, Qt::CaseInsensitive) != 0)
    return QStringLiteral("the file fetched is not the one update.u describes.");
  if (signature_file.isEmpty()) return QStringLiteral("it has no signature.");
  if (!signature_verifies(body, signature_file, public_key))
    return QStringLiteral("its signature does not verify with the trusted release key.");
  return {};
}

bool installed_by_system(const QString& program_file, const QStringList& system_prefixes) {
  const QString path = QFileInfo(program_file).absoluteFilePath();
  const QString real = QFileInfo(program_file).canonicalFilePath();
  for (const QString& prefix : system_prefixes)
    if (path.startsWith(prefix) || (!real.isEmpty() && real.startsWith(prefix))) return true;
  struct stat st {};
  return ::stat(QFile::encodeName(program_file).constData(), &st) != 0 || st.st_uid != geteuid();
}

QString install_release(const QString& program_file_named, const QByteArray& body) {
  // The file itself, not a link to it, is replaced and kept.
  const QString canonical = QFileInfo(program_file_named).canonicalFilePath();
  const QString program_file = canonical.isEmpty() ? program_file_named : canonical;
  const QString previous = program_file + kPreviousSuffix;
  QFile::remove(previous);
  // A second name for the running program's file: the rename below leaves it under it.
  if (::link(QFile::encodeName(program_file).constData(),
             QFile::encodeName(previous).constData()) != 0 &&
      !QFile::copy(program_file, previous))
    return QStringLiteral("the running program cannot be kept beside the new one.");
  QSaveFile file(program_file);
  if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::ExeOther) ||
      !file.commit()) {
    const QString why = file.errorString();
    file.cancelWriting();
    QFile::remove(previous);
    return QStringLiteral("the program file cannot be written (%1).").arg(why);
  }
  return {};
}

void forget_previous_release(const QString& program_file) {
  const QString canonical = QFileInfo(program_file).canonicalFilePath();
  QFile::remove((canonical.isEmpty() ? program_file : canonical) + kPreviousSuffix);
}
