#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/GuardedApplication.h"
#include "app/LinuxPlatform.h"
#include "app/MixwrightApp.h"
#include "app/app_settings.h"
#include "app/release_signature.h"
#include "common/program_files.h"

int main(int argc, char** argv) {
  // Answered before anything else (no display, no database): an update checks with it that
  // a new release runs here before it is put in place.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Mixwright %s\n", MIXWRIGHT_VERSION);
    return 0;
  }
  GuardedApplication qt(argc, argv);
  qt.setApplicationName("Mixwright");
  qt.setQuitOnLastWindowClosed(false);
  const AppSettings settings = AppSettings::load();
  // The release key is the configured one or the one installed with the program, never
  // one from the update location.
  UpdateSetup update;
  update.location = settings.update_location;
  const TrustedKey key = trusted_release_key(
      settings.release_key, program_files_folder(QCoreApplication::applicationDirPath()),
      settings.release_key_file);
  update.release_key = key.key;
  update.release_key_refusal = key.refusal;
  LinuxPlatform platform(update);
  MixwrightApp app(platform, settings, settings.connection_settings(), Regional::system());
  qt.on_error = [&app](const QString& message) { app.report_error(message); };
  // For the checks of the installed program and of the run command:
  // MIXWRIGHT_EXIT_WHEN_SHOWN=1 prints a line and ends once the calculator is shown.
  QTimer shown_check;
  if (qEnvironmentVariableIntValue("MIXWRIGHT_EXIT_WHEN_SHOWN") == 1) {
    QObject::connect(&shown_check, &QTimer::timeout, [&app] {
      if (!app.startup_done()) return;
      std::printf("Mixwright: the calculator is shown\nMixwright: status line: %s\n",
                  qPrintable(app.status_line()));
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
    shown_check.start(50);
  }
  // For the check of a refused start: MIXWRIGHT_CONFIRM_REFUSAL=1 prints a refusal that ends
  // the program and presses its OK, as a person would.
  QTimer refusal_check;
  if (qEnvironmentVariableIntValue("MIXWRIGHT_CONFIRM_REFUSAL") == 1) {
    QObject::connect(&refusal_check, &QTimer::timeout, [&app] {
      const std::optional<MessageRequest> shown = app.shown_refusal();
      if (!shown) return;
      std::printf("Mixwright: %s\n%s\n%s\n", qPrintable(shown->line1), qPrintable(shown->line2),
                  qPrintable(shown->line3));
      std::fflush(stdout);
      app.confirm_refusal();
    });
    refusal_check.start(50);
  }
  app.start();
  return qt.exec();
}
