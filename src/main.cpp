#include "app/GuardedApplication.h"
#include "app/LinuxPlatform.h"
#include "app/MixwrightApp.h"
#include "app/app_settings.h"

int main(int argc, char** argv) {
  GuardedApplication qt(argc, argv);
  qt.setApplicationName("Mixwright");
  qt.setQuitOnLastWindowClosed(false);
  const AppSettings settings = AppSettings::load();
  LinuxPlatform platform(settings.update_location);
  MixwrightApp app(platform, settings, settings.connection_settings(), Regional::system());
  qt.on_error = [&app](const QString& message) { app.report_error(message); };
  app.start();
  return qt.exec();
}
