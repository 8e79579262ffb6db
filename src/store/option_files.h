#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One database server of a list, as written in an option file: "host[:port]".
struct ServerAddress {
  QString host;
  unsigned port = 0;
  QString text() const { return QStringLiteral("%1:%2").arg(host).arg(port); }
  bool operator==(const ServerAddress&) const = default;
};

// "h1:3307, h2, [::1]:3308" -> the servers in order; a server named without a port takes
// `default_port`. Throws AppError naming the entry when a port is not a number 1-65535.
std::vector<ServerAddress> parse_host_list(const QString& text, unsigned default_port);

// The option files the client library reads when no file of our own is named.
QStringList default_option_files();

// The last value of `key` in the given groups of the files, read the way the client
// library reads them: later files and later lines win, "_" and "-" in a key are the
// same, quotes around a value are removed, "!include" and "!includedir" are followed.
// Files that do not exist are skipped. Nothing: the key is not set.
std::optional<QString> option_value(const QStringList& files, const QStringList& groups,
                                    const QString& key);

// Whether the groups of the files name a server or a login at all (host, hosts, socket,
// port, user or database): without one, no server was configured.
bool option_files_name_a_server(const QStringList& files, const QStringList& groups);
