#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/file_opener.h"

// One way of opening a file: a program found on the search path and its arguments.
struct OpenCommand {
  QString program;  // the full path
  QStringList arguments;
};

// How long a started opener or spreadsheet program is watched for an early end.
constexpr int kOpeningWatchMs = 3000;

// The ways to open a spreadsheet file, in order, among the programs on `search_path`
// (folders separated by ':'): the desktop's opener (xdg-open, then gio), then the
// spreadsheet programs a Linux desktop may have (LibreOffice Calc first).
std::vector<OpenCommand> spreadsheet_open_commands(const QString& file, const QString& search_path);

// Tries the commands in order, without waiting, and stops at the first that opens the
// file. Each is started detached (it outlives this program) under a shell that writes its
// exit code to a file, which is watched for `watch_ms`:
// - ended with 0: it opened the file (a desktop opener handed it on, a spreadsheet
//   program passed it to one already running);
// - ended otherwise, or could not be started: it failed, and the next one is tried;
// - still running: it is taken to be showing the file (a spreadsheet program, or a bare
//   xdg-open that runs the application in the foreground).
// `done` runs on this thread with the outcome, never before this call returns and never
// once `context` is gone.
void open_with_first_that_works(std::vector<OpenCommand> commands, int watch_ms, QObject* context,
                                std::function<void(const FileOpening&)> done);
