#include "documents/document_resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kBuiltInImages = QStringLiteral("/recipes/images/");
}

std::optional<QByteArray> read_regular_file(const QString& path, qint64 max_bytes) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > max_bytes) return std::nullopt;
  // Looked at again once open: the name may have been replaced in between.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  QByteArray bytes;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= max_bytes;
  if (ok) {
    bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
      if (n <= 0) break;
      done += n;
    }
    bytes.truncate(done);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

DocumentResources::DocumentResources(QString program_folder, qint64 max_bytes)
    : program_folder_(QDir(program_folder).canonicalPath()), max_bytes_(max_bytes) {}

std::optional<QByteArray> DocumentResources::picture(const QUrl& url) const {
  if (url.scheme() == QLatin1String("qrc")) {
    const QString path = url.path();
    if (!path.startsWith(kBuiltInImages) || path.contains(QLatin1String(".."))) return std::nullopt;
    QFile built_in(':' + path);
    if (!built_in.open(QIODevice::ReadOnly)) return std::nullopt;
    return built_in.readAll();
  }
  if (!url.scheme().isEmpty() && !url.isLocalFile()) return std::nullopt;  // http, data, ...
  if (program_folder_.isEmpty()) return std::nullopt;
  QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
  if (path.startsWith(QLatin1String(":/")) &&
      path.mid(1).startsWith(kBuiltInImages))  // a built-in image named without "qrc:"
    return picture(QUrl(QStringLiteral("qrc") + path));
  if (QFileInfo(path).isRelative()) path = program_folder_ + '/' + path;
  // Only a file that lies directly in the program folder, wherever a link points.
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || QFileInfo(canonical).absolutePath() != program_folder_)
    return std::nullopt;
  return read_regular_file(canonical, max_bytes_);
}
