#pragma once

#include <QString>
#include <optional>

#include "calculator/gravity.h"
#include "common/regional.h"

// The Brix/Gravity/Sugar calculator's conversion, run on every change of its Brix field.
struct BrixReading {
  std::optional<GravityAndSugar> figures;  // the new `Label4` and `Label5` texts
  // Set when the text is not a number (empty included): shown beside the field, which
  // keeps the keyboard, while the figures shown before stay.
  std::optional<QString> refusal;
};

// Texts the window starts from each time it opens: the Brix field, then the two figures
// before the first conversion.
inline const QString kBrixStartText = QStringLiteral("1");
inline const QString kBrixFigureStartText = QStringLiteral("0");

// Brix text in, the texts to show out. Never throws for a bad text.
BrixReading read_brix(const QString& brix_text, const Regional& regional);
