#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The pictures documents and labels may show: the program's own. Files directly in the
// program folder (the logo, the files the templates name) and the brand and status images
// built into the program. Nothing else: no path that stored text names elsewhere, no
// pipe or device, nothing larger than a picture could be.
class DocumentResources {
 public:
  static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
  explicit DocumentResources(QString program_folder, qint64 max_bytes = kMaxBytes);

  // The bytes of the picture `url` names, or nothing when it is not one of the program's
  // own pictures. Never waits on a pipe and never reads a device.
  std::optional<QByteArray> picture(const QUrl& url) const;

 private:
  QString program_folder_;  // canonical, without a trailing separator
  qint64 max_bytes_;
};

// The file's bytes when it is a regular file of at most max_bytes; opened so that a
// pipe or device named in its place is never waited on or read.
std::optional<QByteArray> read_regular_file(const QString& path, qint64 max_bytes);
