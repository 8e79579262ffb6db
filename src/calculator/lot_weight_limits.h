#pragma once

// What a weight used in "Record ingredient lots" may be: a plain decimal of at most
// `max_kg`, and one that differs from the calculated weight by more than
// `deviation_percent` of it is saved only after a question naming its row.
struct LotWeightLimits {
  double max_kg = 100000;
  double deviation_percent = 10;
};
