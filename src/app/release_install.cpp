#include "app/release_install.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QVersionNumber>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

namespace {
// The file itself, not a link to it, is replaced and kept.
QString real_program_file(const QString& named) {
  const QString canonical = QFileInfo(named).canonicalFilePath();
  return canonical.isEmpty() ? named : canonical;
}

constexpr int kIdentSize = 16;
constexpr int kMachineOffset = 18;  // e_machine, after e_ident and e_type
}  // namespace

QByteArray running_program_header() {
  QFile self(QStringLiteral("/proc/self/exe"));
  return self.open(QIODevice::ReadOnly) ? self.read(64) : QByteArray();
}

QString executable_refusal(const QByteArray& body, const QByteArray& own_header) {
  if (body.isEmpty()) return QStringLiteral("the file is empty.");
  if (body.size() < int(sizeof(Elf32_Ehdr)) || !body.startsWith(ELFMAG))
    return QStringLiteral("the file is not a program (no ELF header).");
  if (own_header.size() < kMachineOffset + 2 || !own_header.startsWith(ELFMAG))
    return QStringLiteral("the running program's own header cannot be read to compare.");
  const auto byte = [](const QByteArray& b, int i) { return static_cast<unsigned char>(b[i]); };
  if (byte(body, EI_CLASS) != byte(own_header, EI_CLASS) ||
      byte(body, EI_DATA) != byte(own_header, EI_DATA) ||
      body.mid(kMachineOffset, 2) != own_header.mid(kMachineOffset, 2))
    return QStringLiteral("the file is a program for another kind of machine.");
  // e_type, in the file's own byte order.
  const unsigned type = byte(body, EI_DATA) == ELFDATA2LSB
                            ? byte(body, kIdentSize) | byte(body, kIdentSize + 1) << 8
                            : byte(body, kIdentSize) << 8 | byte(body, kIdentSize + 1);
  if (type != ET_EXEC && type != ET_DYN)
    return QStringLiteral("the file is not an executable program.");
  return {};
}

bool answers_version(const QByteArray& output, const QString& version) {
  const QString first = QString::fromUtf8(output.left(4096).split('\n').value(0)).trimmed();
  const QString named = first.section(' ', -1);
  qsizetype end = 0;
  const QVersionNumber answered = QVersionNumber::fromString(named, &end);
  return !answered.isNull() && end == named.size() &&
         answered.normalized() == QVersionNumber::fromString(version).normalized();
}

QString stage_release(const QString& program_file, const QByteArray& body, QString& why) {
  QByteArray name = QFile::encodeName(real_program_file(program_file) + ".new-XXXXXX");
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    why = QStringLiteral("the new program cannot be written beside the old one.");
    return {};
  }
  qsizetype written = 0;
  while (written < body.size()) {
    const ssize_t n = ::write(fd, body.constData() + written, size_t(body.size() - written));
    if (n <= 0) break;
    written += n;
  }
  // Closed before it is run: a file open for writing cannot be started.
  const bool ok = written == body.size() && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok) {
    ::unlink(name.constData());
    why = QStringLiteral("the new program cannot be written beside the old one.");
    return {};
  }
  return QFile::decodeName(name);
}

QString install_staged_release(const QString& program_file_named, const QString& staged) {
  const QString program_file = real_program_file(program_file_named);
  const QString previous = program_file + kPreviousSuffix;
  QFile::remove(previous);
  // A second name for the running program's file: the rename below leaves it under it.
  if (::link(QFile::encodeName(program_file).constData(),
             QFile::encodeName(previous).constData()) != 0 &&
      !QFile::copy(program_file, previous)) {
    QFile::remove(staged);
    return QStringLiteral("the running program cannot be kept beside the new one.");
  }
  if (::rename(QFile::encodeName(staged).constData(),
               QFile::encodeName(program_file).constData()) != 0) {
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(staged);
    QFile::remove(previous);
    return QStringLiteral("the program file cannot be written (%1).").arg(why);
  }
  return {};
}

void forget_previous_release(const QString& program_file) {
  QFile::remove(real_program_file(program_file) + kPreviousSuffix);
}
