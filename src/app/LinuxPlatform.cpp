#include "app/LinuxPlatform.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

#include "app/file_opening.h"
#include "common/program_files.h"

LinuxPlatform::LinuxPlatform(QString update_location, int release_check_timeout_ms)
    : update_location_(std::move(update_location)),
      release_check_timeout_ms_(release_check_timeout_ms) {}

QString LinuxPlatform::login_name() const {
  if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  return QString::fromLocal8Bit(qgetenv("USER"));
}

QSize LinuxPlatform::screen_size() const {
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->size();
  return {};
}

QString LinuxPlatform::program_folder() const {
  return program_files_folder(QCoreApplication::applicationDirPath());
}

QString LinuxPlatform::file_version() const { return QStringLiteral(MIXWRIGHT_VERSION); }

QByteArray LinuxPlatform::download(const QString& address) const {
  const QUrl url(address);
  if (url.scheme() != "https") return {};  // only the encrypted web folder is trusted
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setTransferTimeout(release_check_timeout_ms_);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  QByteArray body;
  if (reply->error() == QNetworkReply::NoError) body = reply->readAll();
  reply->deleteLater();
  return body;
}

void LinuxPlatform::fetch(const std::vector<FetchItem>& items) {
  for (const FetchItem& item : items) {
    const QByteArray body = download(item.source);
    if (body.isEmpty()) continue;
    QSaveFile file(item.folder + item.file_name);
    if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size()) file.commit();
  }
}

// The release description lists "version=", "file=" and "sha256=" lines.
LinuxPlatform::Release LinuxPlatform::read_release() const {
  if (update_location_.isEmpty()) return {};
  return parse_release(download(update_location_ + "update.u"));
}

LinuxPlatform::Release LinuxPlatform::parse_release(const QByteArray& description) {
  Release r;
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

bool LinuxPlatform::newer_release_available() {
  const Release r = read_release();
  return !r.version.isEmpty() && version_is_newer(r.version, file_version());
}

void LinuxPlatform::ask_for_newer_release(QObject* context, std::function<void(bool)> answer) {
  const QUrl url(update_location_ + "update.u");
  if (update_location_.isEmpty() || url.scheme() != "https") {
    QTimer::singleShot(0, context, [answer] { answer(false); });
    return;
  }
  // The manager lives as long as its one reply; the window keeps running meanwhile.
  auto* manager = new QNetworkAccessManager(context);
  QNetworkRequest request(url);
  request.setTransferTimeout(release_check_timeout_ms_);
  QNetworkReply* reply = manager->get(request);
  const QString version = file_version();
  QObject::connect(reply, &QNetworkReply::finished, context, [=] {
    const bool arrived = reply->error() == QNetworkReply::NoError;
    const Release r = arrived ? parse_release(reply->readAll()) : Release{};
    manager->deleteLater();
    answer(!r.version.isEmpty() && version_is_newer(r.version, version));
  });
}

void LinuxPlatform::perform_update() {
  const Release r = read_release();
  if (r.file.isEmpty() || r.sha256.isEmpty() || r.file.contains('/')) return;
  const QByteArray body = download(update_location_ + r.file);
  // A release is installed only when it is exactly the one described.
  if (QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex())
          .compare(r.sha256, Qt::CaseInsensitive) != 0)
    return;
  QSaveFile file(QCoreApplication::applicationFilePath());
  if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size()) return;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther);
  file.commit();  // the new release runs from the next start
}

bool LinuxPlatform::start_program(const QString& path) { return QProcess::startDetached(path, {}); }

bool LinuxPlatform::open_file(const QString& path) {
  // Only spreadsheets are opened: when the desktop's opener is missing or fails, a
  // spreadsheet program found on the machine is started instead.
  return open_with_first_that_works(spreadsheet_open_commands(path, qEnvironmentVariable("PATH")),
                                    3000);
}
