#pragma once

#include <QString>

// Opens a written file in the desktop's application for its kind.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // False when no application opened it.
  virtual bool open_file(const QString& path) = 0;
};
