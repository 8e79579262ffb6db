#include "store/schema_version.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include "common/errors.h"
#include "store/connection.h"
#include "store/schema_version_value.h"

QString program_schema_version() { return QStringLiteral(MIXWRIGHT_SCHEMA_VERSION); }

QString schema_version_of_file(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Cannot read %1").arg(path));
  return QString::fromLatin1(
      QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().left(16));
}

std::optional<QString> recorded_schema_version(Connection& db) {
  try {
    const ResultSet rows = db.select("SELECT version FROM schema_version ORDER BY id DESC LIMIT 1");
    if (rows.empty()) return std::nullopt;
    return rows.value(0, 0);
  } catch (const DatabaseError& error) {
    if (error.code() == DatabaseError::kNoSuchTable) return std::nullopt;
    throw;
  }
}

void record_schema_version(Connection& db, const QString& version) {
  db.execute("INSERT INTO schema_version (version, reached_on) VALUES (:V, :ON)",
             {{"V", version},
              {"ON", QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss 'UTC'")}});
}

std::optional<QString> schema_upgrade_hint(Connection& db) {
  // Short enough for the status line of a 1280-pixel screen.
  const QString how = QStringLiteral(
      "an administrator runs mixwright-dbsetup --check, then --upgrade (README, \"Moving a "
      "plant's existing database over\").");
  try {
    if (recorded_schema_version(db) == program_schema_version()) return std::nullopt;
  } catch (const DatabaseError& error) {
    // A version that cannot be read is no reason to refuse the start.
    return QStringLiteral("The schema version could not be read (%1): ").arg(error.message()) + how;
  }
  return QStringLiteral("This database is not upgraded for this version of Mixwright: ") + how;
}
