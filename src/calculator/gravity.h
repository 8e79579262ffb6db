#pragma once

#include <QString>

#include "common/regional.h"

// The two texts every calculation and the Brix calculator derive from a Brix value.
struct GravityAndSugar {
  QString gravity_text;  // specific gravity, "0.0000"
  QString sugar_text;    // sugar content in g/L, "0.00"
};

// Specific gravity of a sugar solution of the given Brix (cubic fit), unrounded.
long double gravity_of_brix(long double brix);

// Brix text in (parsed with the regional separator), gravity and sugar texts out. The
// sugar is worked from the gravity as shown, so both texts agree with what is printed.
// Throws InputError when the text is not a number or gives no finite figure.
GravityAndSugar gravity_and_sugar(const QString& brix_text, const Regional& regional);
