#pragma once

#include <QNetworkAccessManager>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/platform.h"
#include "app/release_install.h"

// Where a workstation's program fetches from and what an update may write.
struct UpdateSetup {
  // The HTTPS folder fetched from and watched for releases; empty turns fetching and
  // updating off.
  QString location;
  // The release key the workstation trusts (32 bytes); none: nothing fetched is installed
  // or started.
  std::optional<QByteArray> release_key;
  // Without a key: why the key on hand was not trusted (empty when there was none).
  QString release_key_refusal;
  // The file an update replaces; empty: the running program's own file.
  QString program_file;
  // Where the program's own files are; empty: found from the executable's folder.
  QString program_folder;
  QStringList system_prefixes = kSystemPrefixes;
  int timeout_ms = 10000;       // how long one download may take
  int version_check_ms = 5000;  // how long a new release may take to answer --version
};

// The operating system and the network as they are on a Linux workstation.
class LinuxPlatform : public PlatformServices {
 public:
  explicit LinuxPlatform(UpdateSetup setup);
  ~LinuxPlatform() override;

  QString login_name() const override;
  QSize screen_size() const override;
  QString program_folder() const override;
  QString file_version() const override;
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  void fetch(const std::vector<FetchItem>& items, QObject* context,
             std::function<void(const std::vector<FetchItem>&)> done) override;
  void ask_for_newer_release(QObject* context, std::function<void(bool)> answer) override;
  void perform_update(QObject* context, std::function<void(const QString&)> done) override;
  void program_started() override;
  bool start_program(const QString& path) override;
  void open_file(const QString& path, QObject* context,
                 std::function<void(const FileOpening&)> done) override;

 private:
  // One download that answers through `done` (nothing when it failed or broke off).
  void get(const QString& address, QObject* context,
           std::function<void(std::optional<QByteArray>)> done);
  QString program_file() const;
  void install(const ReleaseDescription& release, QObject* context,
               const std::function<void(const QString&)>& done);
  void check_and_install(const ReleaseDescription& release, const QString& staged, QObject* context,
                         const std::function<void(const QString&)>& done);

  UpdateSetup setup_;
  std::unique_ptr<QNetworkAccessManager> network_;
  bool installed_here_ = false;  // this run installed a release: the kept one stays
};
