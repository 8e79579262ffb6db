#include "app/LinuxPlatform.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/file_opening.h"
#include "app/release_signature.h"
#include "common/program_files.h"

LinuxPlatform::LinuxPlatform(UpdateSetup setup)
    : setup_(std::move(setup)), network_(std::make_unique<QNetworkAccessManager>()) {}

LinuxPlatform::~LinuxPlatform() = default;

QString LinuxPlatform::login_name() const {
  if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  return QString::fromLocal8Bit(qgetenv("USER"));
}

QSize LinuxPlatform::screen_size() const {
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->size();
  return {};
}

QString LinuxPlatform::program_folder() const {
  if (!setup_.program_folder.isEmpty()) return setup_.program_folder;
  return program_files_folder(QCoreApplication::applicationDirPath());
}

QString LinuxPlatform::file_version() const { return QStringLiteral(MIXWRIGHT_VERSION); }

QString LinuxPlatform::program_file() const {
  return setup_.program_file.isEmpty() ? QCoreApplication::applicationFilePath()
                                       : setup_.program_file;
}

void LinuxPlatform::get(const QString& address, QObject* context,
                        std::function<void(std::optional<QByteArray>)> done) {
  const QUrl url(address);
  if (!url.isValid() || url.scheme() != "https") {  // only the encrypted web folder is trusted
    QTimer::singleShot(0, context, [done] { done(std::nullopt); });
    return;
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(setup_.timeout_ms);
  QNetworkReply* reply = network_->get(request);
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  // An error page, a refused or untrusted peer and a body that broke off all end in an
  // error here, never in a short file.
  QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
    if (reply->error() != QNetworkReply::NoError) return done(std::nullopt);
    done(reply->readAll());
  });
}

void LinuxPlatform::fetch(const std::vector<FetchItem>& items, QObject* context,
                          std::function<void(const std::vector<FetchItem>&)> done) {
  struct Round {
    std::size_t waiting;
    std::vector<FetchItem> arrived;
  };
  auto round = std::make_shared<Round>(Round{items.size(), {}});
  if (items.empty()) {
    QTimer::singleShot(0, context, [done] { done({}); });
    return;
  }
  for (const FetchItem& item : items)
    get(item.source, context, [round, item, done](std::optional<QByteArray> body) {
      if (body) {
        // Written beside the target and renamed over it only when complete.
        QSaveFile file(item.folder + item.file_name);
        if (file.open(QIODevice::WriteOnly) && file.write(*body) == body->size() && file.commit())
          round->arrived.push_back(item);
      }
      if (--round->waiting == 0) done(round->arrived);
    });
}

void LinuxPlatform::ask_for_newer_release(QObject* context, std::function<void(bool)> answer) {
  const QString running = file_version();
  if (setup_.location.isEmpty()) {
    QTimer::singleShot(0, context, [answer] { answer(false); });
    return;
  }
  get(setup_.location + kReleaseDescription, context,
      [answer, running](std::optional<QByteArray> description) {
        const ReleaseDescription r =
            description ? parse_release(*description) : ReleaseDescription{};
        answer(!r.version.isEmpty() && version_is_newer(r.version, running));
      });
}

void LinuxPlatform::perform_update(QObject* context, std::function<void(const QString&)> done) {
  if (setup_.location.isEmpty()) {
    QTimer::singleShot(0, context, [done] { done({}); });
    return;
  }
  get(setup_.location + kReleaseDescription, context,
      [this, context, done](std::optional<QByteArray> description) {
        const ReleaseDescription r =
            description ? parse_release(*description) : ReleaseDescription{};
        if (r.version.isEmpty() || !version_is_newer(r.version, file_version())) return done({});
        const QString available = QStringLiteral("Release %1 is available").arg(r.version);
        // A package's files are the package manager's: it brings the new release.
        if (installed_by_system(program_file(), setup_.system_prefixes))
          return done(available +
                      ": updates of this installation come through the package manager.");
        if (!setup_.release_key)
          return done(available + " but not installed: " +
                      (setup_.release_key_refusal.isEmpty()
                           ? QStringLiteral("no release key is configured.")
                           : setup_.release_key_refusal));
        const QString refused = QStringLiteral("Release %1 was not installed: ").arg(r.version);
        if (r.file.isEmpty() || r.file.contains('/') || r.file.startsWith('.'))
          return done(refused + "update.u names no file beside it.");
        // The description is signed too, so an older signed release cannot be passed off
        // under a newer number.
        get(setup_.location + kReleaseDescription + kSignatureSuffix, context,
            [=, this, description = *description](std::optional<QByteArray> signature) {
              if (!signature_verifies(description, signature.value_or(QByteArray()),
                                      *setup_.release_key))
                return done(refused +
                            "update.u's signature does not verify with the trusted "
                            "release key.");
              install(r, context, done);
            });
      });
}

void LinuxPlatform::install(const ReleaseDescription& release, QObject* context,
                            const std::function<void(const QString&)>& done) {
  const QString refused = QStringLiteral("Release %1 was not installed: ").arg(release.version);
  get(setup_.location + release.file, context, [=, this](std::optional<QByteArray> body) {
    if (!body) return done(refused + "its download did not arrive whole.");
    get(setup_.location + release.file + kSignatureSuffix, context,
        [=, this, body = *body](std::optional<QByteArray> signature) {
          QString why =
              release_refusal(release, body, signature.value_or(QByteArray()), *setup_.release_key);
          if (why.isEmpty()) why = executable_refusal(body, running_program_header());
          if (!why.isEmpty()) return done(refused + why);
          const QString staged = stage_release(program_file(), body, why);
          if (staged.isEmpty()) return done(refused + why);
          check_and_install(release, staged, context, done);
        });
  });
}

void LinuxPlatform::check_and_install(const ReleaseDescription& release, const QString& staged,
                                      QObject* context,
                                      const std::function<void(const QString&)>& done) {
  const QString refused = QStringLiteral("Release %1 was not installed: ").arg(release.version);
  // A signed file that does not start here must not replace the program: it is run once
  // with --version, and only a release that answers its own version is put in place.
  auto* check = new QProcess(context);
  QObject::connect(check, &QObject::destroyed, [staged] { QFile::remove(staged); });
  check->setProgram(staged);
  check->setArguments({kVersionOption});
  check->setStandardInputFile(QProcess::nullDevice());
  check->setStandardErrorFile(QProcess::nullDevice());
  auto answered = std::make_shared<bool>(false);
  auto timed_out = std::make_shared<bool>(false);
  auto finish = [=, this](const QString& failure) {
    if (*answered) return;
    *answered = true;
    check->deleteLater();
    if (!failure.isEmpty()) {
      QFile::remove(staged);
      return done(refused + failure);
    }
    if (const QString failed = install_staged_release(program_file(), staged); !failed.isEmpty())
      return done(refused + failed);
    installed_here_ = true;
    done(QStringLiteral("Release %1 is installed: it runs from the next start.")
             .arg(release.version));
  };
  QObject::connect(check, &QProcess::errorOccurred, context, [=](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      finish(QStringLiteral("it does not start on this machine (%1).").arg(check->errorString()));
  });
  QObject::connect(check, &QProcess::finished, context, [=](int code, QProcess::ExitStatus status) {
    if (*timed_out)
      return finish(QStringLiteral("started with %1, it did not answer within %2 s.")
                        .arg(kVersionOption)
                        .arg(setup_.version_check_ms / 1000.0));
    const QByteArray output = check->readAllStandardOutput();
    if (status != QProcess::NormalExit || code != 0 || !answers_version(output, release.version))
      return finish(
          QStringLiteral("started with %1, it did not answer version %2 (it "
                         "answered \"%3\").")
              .arg(kVersionOption, release.version, QString::fromUtf8(output.left(80)).trimmed()));
    finish({});
  });
  QTimer::singleShot(setup_.version_check_ms, check, [=] {
    if (check->state() == QProcess::NotRunning) return;
    *timed_out = true;
    check->kill();
  });
  check->start();
}

void LinuxPlatform::program_started() {
  if (!installed_here_ && !installed_by_system(program_file(), setup_.system_prefixes))
    forget_previous_release(program_file());
}

bool LinuxPlatform::start_program(const QString& path) { return QProcess::startDetached(path, {}); }

void LinuxPlatform::open_file(const QString& path, QObject* context,
                              std::function<void(const FileOpening&)> done) {
  // Only spreadsheets are opened: when the desktop's opener is missing or fails, a
  // spreadsheet program found on the machine is started instead.
  open_with_first_that_works(spreadsheet_open_commands(path, qEnvironmentVariable("PATH")),
                             kOpeningWatchMs, context, std::move(done));
}
