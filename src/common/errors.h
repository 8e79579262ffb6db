#pragma once

#include <QString>
#include <stdexcept>

// Every failure that reaches the global handler carries the text shown to the user.
class AppError : public std::runtime_error {
 public:
  explicit AppError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// A number or text typed by a person that cannot be read.
class InputError : public AppError {
 public:
  using AppError::AppError;
};
