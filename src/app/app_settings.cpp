#include "app/app_settings.h"

#include <QSettings>

#include "store/settings_file.h"

namespace {
QString pick(const char* env, const QSettings& file, const char* key,
             const QString& fallback = {}) {
  const QByteArray value = qgetenv(env);
  if (!value.isEmpty()) return QString::fromLocal8Bit(value);
  return file.value(key, fallback).toString();
}

unsigned seconds(const char* env, const QSettings& file, const char* key, unsigned fallback) {
  bool ok = false;
  const unsigned value = pick(env, file, key).trimmed().toUInt(&ok);
  return ok && value > 0 ? value : fallback;
}
// A number above 0 written with a point; anything else keeps the default.
double positive(const char* env, const QSettings& file, const char* key, double fallback) {
  bool ok = false;
  const double value = pick(env, file, key).trimmed().toDouble(&ok);
  return ok && value > 0 && value < 1e12 ? value : fallback;
}
}  // namespace

AppSettings AppSettings::load() {
  const SettingsFile opened = open_settings_file();
  const QSettings& file = *opened.settings;
  AppSettings s;
  s.file_notice = settings_file_notice(opened);
  s.option_file = pick("MIXWRIGHT_OPTION_FILE", file, "database/option_file");
  s.option_group = pick("MIXWRIGHT_OPTION_GROUP", file, "database/option_group", s.option_group);
  s.update_location = pick("MIXWRIGHT_UPDATE_LOCATION", file, "update/location");
  s.print_pdf_folder = pick("MIXWRIGHT_PRINT_PDF_FOLDER", file, "print/pdf_folder");
  s.export_folder = pick("MIXWRIGHT_EXPORT_FOLDER", file, "export/folder");
  s.companion_sha256 = pick("MIXWRIGHT_COMPANION_SHA256", file, "companion/sha256");
  s.release_key = pick("MIXWRIGHT_RELEASE_KEY", file, "update/release_key");
  if (qgetenv("MIXWRIGHT_RELEASE_KEY").isEmpty() && !s.release_key.isEmpty())
    s.release_key_file = file.fileName();
  s.connect_timeout_s = seconds("MIXWRIGHT_DB_CONNECT_TIMEOUT", file, "database/connect_timeout",
                                s.connect_timeout_s);
  s.read_timeout_s =
      seconds("MIXWRIGHT_DB_READ_TIMEOUT", file, "database/read_timeout", s.read_timeout_s);
  s.write_timeout_s =
      seconds("MIXWRIGHT_DB_WRITE_TIMEOUT", file, "database/write_timeout", s.write_timeout_s);
  s.lock_wait_timeout_s = seconds("MIXWRIGHT_DB_LOCK_WAIT_TIMEOUT", file,
                                  "database/lock_wait_timeout", s.lock_wait_timeout_s);
  s.lot_limits.max_kg = positive("MIXWRIGHT_LOTS_MAX_KG", file, "lots/max_kg", s.lot_limits.max_kg);
  s.lot_limits.deviation_percent =
      positive("MIXWRIGHT_LOTS_KG_DEVIATION_PERCENT", file, "lots/kg_deviation_percent",
               s.lot_limits.deviation_percent);
  return s;
}

ConnectionSettings AppSettings::connection_settings() const {
  ConnectionSettings c;
  c.option_file = option_file;
  c.option_group = option_group;
  c.port = 0;  // from the option files, else the client's default 3306
  c.connect_timeout_s = connect_timeout_s;
  c.read_timeout_s = read_timeout_s;
  c.write_timeout_s = write_timeout_s;
  c.lock_wait_timeout_s = lock_wait_timeout_s;
  return c;
}
