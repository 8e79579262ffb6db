#pragma once

#include "app/platform.h"

// The operating system and the network as they are on a Linux workstation.
class LinuxPlatform : public PlatformServices {
 public:
  // update_location: the HTTPS folder fetched from and watched for releases; empty
  // turns fetching and updating off.
  // release_check_timeout_ms: how long the release description may take to arrive.
  explicit LinuxPlatform(QString update_location, int release_check_timeout_ms = 10000);

  QString login_name() const override;
  QSize screen_size() const override;
  QString program_folder() const override;
  QString file_version() const override;
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  void fetch(const std::vector<FetchItem>& items) override;
  bool newer_release_available() override;
  void ask_for_newer_release(QObject* context, std::function<void(bool)> answer) override;
  void perform_update() override;
  bool start_program(const QString& path) override;
  bool open_file(const QString& path) override;

 private:
  QByteArray download(const QString& address) const;
  struct Release {
    QString version, file, sha256;
  };
  Release read_release() const;
  static Release parse_release(const QByteArray& description);
  QString update_location_;
  int release_check_timeout_ms_;
};

// Whether version a ("1.2.0.7") is newer than version b.
bool version_is_newer(const QString& a, const QString& b);
