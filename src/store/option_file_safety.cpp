#include "store/option_file_safety.h"

#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>

OptionFileSafety judge_option_file(const QString& path) {
  OptionFileSafety safety;
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return safety;
  if (st.st_mode & S_IWOTH) {
    safety.ignore = true;
    safety.warning = QStringLiteral(
                         "The database option file %1 can be changed by any user, so it is "
                         "ignored. Make it writable by its owner only (chmod 600).")
                         .arg(path);
    return safety;
  }
  if (st.st_mode & (S_IRGRP | S_IROTH)) {
    QFile file(path);
    static const QRegularExpression password(
        QStringLiteral("^\\s*password\\s*="),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    if (file.open(QIODevice::ReadOnly) &&
        password.match(QString::fromUtf8(file.read(1 << 20))).hasMatch())
      safety.warning = QStringLiteral(
                           "The database option file %1 holds a password and other users may "
                           "read it. Make it readable by its owner only (chmod 600).")
                           .arg(path);
  }
  return safety;
}

SafeConnectionSettings with_safe_option_files(ConnectionSettings settings,
                                              const QStringList& library_files) {
  SafeConnectionSettings safe;
  if (settings.read_option_files) {
    // The client library reads these itself, whatever their permissions: say so.
    for (const QString& file : library_files)
      if (const OptionFileSafety s = judge_option_file(file); s.ignore)
        safe.warnings << QStringLiteral(
                             "The database option file %1 can be changed by any user. Make it "
                             "writable by its owner only (chmod 600).")
                             .arg(file);
      else if (s.warning)
        safe.warnings << *s.warning;
    const OptionFileSafety own = judge_option_file(settings.option_file);
    if (own.warning) safe.warnings << *own.warning;
    if (own.ignore) settings.option_file.clear();
  }
  safe.settings = std::move(settings);
  return safe;
}
