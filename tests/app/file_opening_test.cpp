#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/LinuxPlatform.h"
#include "app/file_opening.h"

namespace {

// A folder standing in for the PATH, with stand-in programs that note how they were
// called in a log and end with the exit code they are given.
class StandIns {
 public:
  void add(const QString& name, int exit_code, const QString& before_exit = {}) {
    const QString path = bin.filePath(name);
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >>\"%2\"\n%3\nexit %4\n")
                     .arg(name, log_path(), before_exit)
                     .arg(exit_code)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  QString log_path() const { return logs.filePath("calls"); }
  QStringList calls() const {
    QFile log(log_path());
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QTemporaryDir bin, logs;
};

// Opens through the program's platform with `bin` as the whole PATH.
bool open_with_path(const QString& path_variable, const QString& file) {
  const QByteArray saved = qgetenv("PATH");
  qputenv("PATH", path_variable.toLocal8Bit());
  const bool opened = LinuxPlatform(UpdateSetup{}).open_file(file);
  qputenv("PATH", saved);
  return opened;
}

TEST(SpreadsheetOpening, FallsBackFromTheDesktopOpenerToASpreadsheetProgram) {
  const QString file = QStringLiteral("/tmp/run 2024.xlsx");
  struct Case {
    const char* name;
    std::vector<std::pair<QString, int>> programs;  // stand-ins and their exit codes
    bool opened;
    QStringList calls;  // in the order made
  } cases[] = {
      {"the opener fails: LibreOffice Calc before the others",
       {{"xdg-open", 3}, {"gnumeric", 0}, {"libreoffice", 0}},
       true,
       {"xdg-open " + file, "libreoffice --calc " + file}},
      {"no opener: the Calc starter", {{"localc", 0}, {"gnumeric", 0}}, true, {"localc " + file}},
      {"both openers fail: another spreadsheet program",
       {{"xdg-open", 4}, {"gio", 2}, {"gnumeric", 0}},
       true,
       {"xdg-open " + file, "gio open " + file, "gnumeric " + file}},
      {"the opener opens it: nothing else is started",
       {{"xdg-open", 0}, {"libreoffice", 0}},
       true,
       {"xdg-open " + file}},
      {"the opener fails and there is no spreadsheet program",
       {{"xdg-open", 3}},
       false,
       {"xdg-open " + file}},
      {"nothing at all", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandIns s;
    for (const auto& [name, code] : c.programs) s.add(name, code);
    EXPECT_EQ(open_with_path(s.bin.path(), file), c.opened);
    // A spreadsheet program is started without waiting: wait for its note.
    QTRY_COMPARE(s.calls().size(), c.calls.size());
    EXPECT_EQ(s.calls(), c.calls);
  }
}

TEST(SpreadsheetOpening, LibreOfficeIsPreferredWhereverItIsOnThePath) {
  StandIns first, second;
  first.add("localc", 0);
  second.add("libreoffice", 0);
  // LibreOffice is preferred wherever it is on the path.
  EXPECT_TRUE(open_with_path(first.bin.path() + ":" + second.bin.path(), "/tmp/a.xlsx"));
  QTRY_COMPARE(second.calls(), QStringList{"libreoffice --calc /tmp/a.xlsx"});
  EXPECT_TRUE(first.calls().isEmpty());
}

// A bare xdg-open runs the application in the foreground and ends only with it.
TEST(SpreadsheetOpening, AnOpenerStillRunningAfterTheWaitHasOpenedTheFile) {
  StandIns s;
  s.add("xdg-open", 1, "sleep 2");
  s.add("libreoffice", 0);
  const QString path = s.bin.path();
  EXPECT_TRUE(open_with_first_that_works(spreadsheet_open_commands("/tmp/a.xlsx", path), 200));
  QTRY_COMPARE(s.calls(), QStringList{"xdg-open /tmp/a.xlsx"});
}

}  // namespace
