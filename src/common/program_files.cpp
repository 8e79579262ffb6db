#include "common/program_files.h"

#include <QDir>
#include <QFileInfo>

QString program_files_folder(const QString& executable_folder) {
  const QDir exe(executable_folder);
  const QString installed = QDir::cleanPath(exe.filePath(QStringLiteral("../share/mixwright")));
  if (QFileInfo(installed).isDir()) return installed + '/';
  return QDir::cleanPath(exe.absolutePath()) + '/';
}
