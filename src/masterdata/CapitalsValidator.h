#pragma once

#include <QValidator>

// Turns typed letters into capitals as they are typed (and pasted).
class CapitalsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};
