#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One way of opening a file: a program found on the search path and its arguments.
struct OpenCommand {
  QString program;  // the full path
  QStringList arguments;
  // A desktop opener ends once it has handed the file on; its exit code tells whether
  // anything opened it. A spreadsheet program runs on: starting it is enough.
  bool reports_by_exit_code = false;
};

// The ways to open a spreadsheet file, in order, among the programs on `search_path`
// (folders separated by ':'): the desktop's opener (xdg-open, then gio), then the
// spreadsheet programs a Linux desktop may have (LibreOffice Calc first).
std::vector<OpenCommand> spreadsheet_open_commands(const QString& file, const QString& search_path);

// Tries the commands in order and stops at the first that opens the file; false when
// none did. A desktop opener still running after `opener_wait_ms` is taken to be
// showing the file (a bare xdg-open runs the application in the foreground).
bool open_with_first_that_works(const std::vector<OpenCommand>& commands, int opener_wait_ms);
