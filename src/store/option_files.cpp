#include "store/option_files.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "common/errors.h"

namespace {

QString normalised_key(QString key) { return key.trimmed().replace('_', '-').toLower(); }

QString unquoted(QString value) {
  value = value.trimmed();
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.mid(1, value.size() - 2);
  // A comment may follow an unquoted value.
  const qsizetype hash = value.indexOf(QLatin1String(" #"));
  return hash >= 0 ? value.left(hash).trimmed() : value;
}

void read_file(const QString& path, const QStringList& groups, const QString& key,
               std::optional<QString>& found, int depth) {
  if (depth > 10) return;  // an include loop
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  QTextStream in(&file);
  bool in_group = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
    if (line.startsWith(QLatin1String("!includedir"))) {
      const QDir folder(line.mid(11).trimmed());
      for (const QString& name : folder.entryList({"*.cnf"}, QDir::Files, QDir::Name))
        read_file(folder.filePath(name), groups, key, found, depth + 1);
      continue;
    }
    if (line.startsWith(QLatin1String("!include"))) {
      read_file(line.mid(8).trimmed(), groups, key, found, depth + 1);
      continue;
    }
    if (line.startsWith('[')) {
      const QString group = line.mid(1, line.indexOf(']') - 1).trimmed();
      in_group = groups.contains(group, Qt::CaseInsensitive);
      continue;
    }
    if (!in_group) continue;
    const qsizetype eq = line.indexOf('=');
    if (normalised_key(eq < 0 ? line : line.left(eq)) != key) continue;
    found = eq < 0 ? QString() : unquoted(line.mid(eq + 1));
  }
}

}  // namespace

std::vector<ServerAddress> parse_host_list(const QString& text, unsigned default_port) {
  std::vector<ServerAddress> out;
  for (const QString& raw : text.split(',', Qt::SkipEmptyParts)) {
    const QString entry = raw.trimmed();
    if (entry.isEmpty()) continue;
    ServerAddress server;
    QString port;
    if (entry.startsWith('[')) {  // [IPv6]:port
      const qsizetype close = entry.indexOf(']');
      server.host = entry.mid(1, close - 1);
      if (close >= 0 && entry.mid(close + 1).startsWith(':')) port = entry.mid(close + 2);
    } else if (const qsizetype colon = entry.lastIndexOf(':'); colon >= 0) {
      server.host = entry.left(colon).trimmed();
      port = entry.mid(colon + 1).trimmed();
    } else {
      server.host = entry;
    }
    server.port = default_port;
    if (!port.isNull()) {
      bool ok = false;
      const unsigned number = port.toUInt(&ok);
      if (!ok || number == 0 || number > 65535 || server.host.isEmpty())
        throw AppError(QStringLiteral("The database server '%1' in the hosts list is not "
                                      "written as host:port")
                           .arg(entry));
      server.port = number;
    }
    out.push_back(server);
  }
  return out;
}

QStringList default_option_files() {
  return {QStringLiteral("/etc/my.cnf"), QStringLiteral("/etc/mysql/my.cnf"),
          QDir::homePath() + QStringLiteral("/.my.cnf")};
}

std::optional<QString> option_value(const QStringList& files, const QStringList& groups,
                                    const QString& key) {
  std::optional<QString> found;
  const QString wanted = normalised_key(key);
  for (const QString& file : files) read_file(file, groups, wanted, found, 0);
  return found;
}

bool option_files_name_a_server(const QStringList& files, const QStringList& groups) {
  for (const char* key : {"host", "hosts", "socket", "port", "user", "database"})
    if (option_value(files, groups, QString::fromLatin1(key))) return true;
  return false;
}
