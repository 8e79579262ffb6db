#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "app/LinuxPlatform.h"
#include "app/file_opening.h"
#include "eventually.h"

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

// Waits for the outcome of an opening started with `context`.
FileOpening outcome_of(
    const std::function<void(QObject*, std::function<void(const FileOpening&)>)>& start) {
  QObject context;
  std::optional<FileOpening> outcome;
  start(&context, [&](const FileOpening& o) { outcome = o; });
  EXPECT_FALSE(outcome) << "answered before the call returned";
  EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
  return outcome.value_or(FileOpening{false, "no answer"});
}

// Opens through the program's platform with `bin` as the whole PATH.
FileOpening open_with_path(const QString& path_variable, const QString& file) {
  return outcome_of([&](QObject* context, auto done) {
    const QByteArray saved = qgetenv("PATH");
    qputenv("PATH", path_variable.toLocal8Bit());
    LinuxPlatform(UpdateSetup{}).open_file(file, context, std::move(done));
    qputenv("PATH", saved);
  });
}

TEST(SpreadsheetOpening, TriesTheOpenersThenTheSpreadsheetProgramsUntilOneOpensTheFile) {
  const QString file = QStringLiteral("/tmp/run 2024.xlsx");
  struct Case {
    const char* name;
    std::vector<std::pair<QString, int>> programs;  // stand-ins and their exit codes
    bool opened;
    QString failure;
    QStringList calls;  // in the order made
  } cases[] = {
      {"the opener fails: LibreOffice Calc before the others",
       {{"xdg-open", 3}, {"gnumeric", 0}, {"libreoffice", 0}},
       true,
       "",
       {"xdg-open " + file, "libreoffice --calc " + file}},
      {"no opener: the Calc starter",
       {{"localc", 0}, {"gnumeric", 0}},
       true,
       "",
       {"localc " + file}},
      {"both openers fail: another spreadsheet program",
       {{"xdg-open", 4}, {"gio", 2}, {"gnumeric", 0}},
       true,
       "",
       {"xdg-open " + file, "gio open " + file, "gnumeric " + file}},
      {"the opener opens it: nothing else is started",
       {{"xdg-open", 0}, {"libreoffice", 0}},
       true,
       "",
       {"xdg-open " + file}},
      {"a spreadsheet program that fails at its start: the next one",
       {{"libreoffice", 1}, {"gnumeric", 0}},
       true,
       "",
       {"libreoffice --calc " + file, "gnumeric " + file}},
      {"every program fails: the last one is named",
       {{"xdg-open", 4}, {"libreoffice", 1}},
       false,
       "libreoffice ended with exit code 1",
       {"xdg-open " + file, "libreoffice --calc " + file}},
      {"the opener fails and there is no spreadsheet program",
       {{"xdg-open", 3}},
       false,
       "xdg-open ended with exit code 3",
       {"xdg-open " + file}},
      {"nothing at all", {}, false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandIns s;
    for (const auto& [name, code] : c.programs) s.add(name, code);
    const FileOpening outcome = open_with_path(s.bin.path(), file);
    EXPECT_EQ(outcome.opened, c.opened);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(s.calls(), c.calls);
  }
}

TEST(SpreadsheetOpening, LibreOfficeIsPreferredWhereverItIsOnThePath) {
  StandIns first, second;
  first.add("localc", 0);
  second.add("libreoffice", 0);
  EXPECT_TRUE(open_with_path(first.bin.path() + ":" + second.bin.path(), "/tmp/a.xlsx").opened);
  EXPECT_EQ(second.calls(), QStringList{"libreoffice --calc /tmp/a.xlsx"});
  EXPECT_TRUE(first.calls().isEmpty());
}

// A spreadsheet program runs on while it shows the file, and so does a bare xdg-open,
// which runs the application in the foreground: still running after the watch is opened.
TEST(SpreadsheetOpening, AProgramStillRunningAfterTheWatchHasOpenedTheFile) {
  for (const QString& program : {QStringLiteral("xdg-open"), QStringLiteral("libreoffice")}) {
    SCOPED_TRACE(program.toStdString());
    StandIns s;
    s.add(program, 1, "sleep 2");
    s.add("gnumeric", 0);
    const FileOpening outcome = outcome_of([&](QObject* context, auto done) {
      open_with_first_that_works(spreadsheet_open_commands("/tmp/a.xlsx", s.bin.path()), 200,
                                 context, std::move(done));
    });
    EXPECT_TRUE(outcome.opened);
    ASSERT_EVENTUALLY_EQ(s.calls().size(), 1);  // nothing else was started
  }
}

TEST(SpreadsheetOpening, NoAnswerOnceTheAskingWindowIsGone) {
  StandIns s;
  s.add("libreoffice", 1, "sleep 0.3");
  bool answered = false;
  {
    QObject context;
    open_with_first_that_works(spreadsheet_open_commands("/tmp/a.xlsx", s.bin.path()), 2000,
                               &context, [&](const FileOpening&) { answered = true; });
    ASSERT_EVENTUALLY_EQ(s.calls().size(), 1);
  }
  QTest::qWait(600);  // the program has ended with its error meanwhile
  EXPECT_FALSE(answered);
}

}  // namespace
