#pragma once

#include <QString>
#include <optional>

#include "calculator/ingredient_lots.h"
#include "common/message_request.h"

class QComboBox;
class QLineEdit;

// The kind, year and lot number fields that name a production lot, as both lot windows have
// them on their forms. The fields are read when an action runs, never mirrored as typed.
class LotNameFields {
 public:
  // Fills the kind drop-down with the ten kinds (the lot category as each entry's data).
  LotNameFields(QComboBox& kind, QLineEdit& year, QLineEdit& lot_number);

  LotName typed() const;
  void show(const ProductionLot& lot);
  // The year given and no lot number; the kind stays as chosen.
  void start_over(const QString& year);
  // The lot the fields name; on a fault the refusal is shown and nothing returned. A lot
  // code scanned into the lot number ("SYRUP-2027-007") sets all three fields.
  std::optional<ProductionLot> read(MessagePresenter& mess, const QString& done,
                                    const QString& button) const;

 private:
  QComboBox& kind_;
  QLineEdit& year_;
  QLineEdit& lot_number_;
};
