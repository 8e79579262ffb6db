#include "store/settings_file.h"

#include <QFileInfo>

namespace {
std::unique_ptr<QSettings> native_file() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("Mixwright"), QStringLiteral("mixwright"));
}
}  // namespace

QString settings_file_path() { return native_file()->fileName(); }

SettingsFile open_settings_file() {
  SettingsFile out;
  out.settings = native_file();
  out.path = out.settings->fileName();
  if (!QFileInfo::exists(out.path)) {
    // Earlier releases wrote the INI form under this name.
    const QString ini = QFileInfo(out.path).path() + QStringLiteral("/mixwright.ini");
    if (QFileInfo::exists(ini)) {
      out.settings = std::make_unique<QSettings>(ini, QSettings::IniFormat);
      out.path = ini;
      out.legacy_ini = true;
    }
  }
  return out;
}

const QStringList& known_settings_keys() {
  static const QStringList keys = {
      QStringLiteral("database/option_file"),      QStringLiteral("database/option_group"),
      QStringLiteral("database/connect_timeout"),  QStringLiteral("database/read_timeout"),
      QStringLiteral("database/write_timeout"),    QStringLiteral("database/lock_wait_timeout"),
      QStringLiteral("update/location"),           QStringLiteral("update/release_key"),
      QStringLiteral("print/pdf_folder"),          QStringLiteral("export/folder"),
      QStringLiteral("companion/sha256"),          QStringLiteral("lots/max_kg"),
      QStringLiteral("lots/kg_deviation_percent"),
  };
  return keys;
}

QStringList unknown_settings_keys(const QSettings& file) {
  QStringList unknown;
  for (const QString& key : file.allKeys())
    if (!known_settings_keys().contains(key)) unknown << key;
  unknown.sort();
  return unknown;
}

QString settings_file_notice(const SettingsFile& file) {
  QStringList parts;
  if (file.legacy_ini)
    parts << QStringLiteral("Settings were read from %1; rename it to %2.")
                 .arg(file.path, settings_file_path());
  if (file.settings) {
    const QStringList unknown = unknown_settings_keys(*file.settings);
    if (!unknown.isEmpty())
      parts << QStringLiteral("%1 holds %2 the program does not know, and ignores: %3.")
                   .arg(file.path,
                        unknown.size() == 1 ? QStringLiteral("a key") : QStringLiteral("keys"),
                        unknown.join(QStringLiteral(", ")));
  }
  return parts.join(QLatin1Char(' '));
}
