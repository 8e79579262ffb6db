#pragma once

#include <QObject>
#include <QString>
#include <functional>

// How opening a written file ended.
struct FileOpening {
  bool opened = false;
  // When nothing opened it: the last program tried and how it ended ("libreoffice ended
  // with exit code 1"); empty when there was no program to try.
  QString failure;
};

// Opens a written file in the desktop's application for its kind.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Starts opening and returns at once. `done` runs later on this thread, once the
  // outcome is known (a program that ends with an error within a few seconds has not
  // opened it), and never once `context` is gone. `done` must not throw.
  virtual void open_file(const QString& path, QObject* context,
                         std::function<void(const FileOpening&)> done) = 0;
};
