#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "calculator/ingredient_lots.h"
#include "calculator/lot_name_fields.h"
#include "common/clock.h"
#include "common/message_request.h"
#include "common/quality.h"
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "store/connection.h"
#include "store/lot_quality.h"

namespace Ui {
class TLot_readings;
}

struct LotReadingsServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const SignedInUser& user;  // who measures or releases, and whether they may
};

// The window's state: the lot shown with its version, readings and status, the reading the
// next value of its measure corrects, and the lots on hold last listed.
struct LotReadingsState {
  std::optional<ProductionLot> lot;
  std::optional<LotQuality> quality;
  QString correcting;  // the id of the reading to replace, or empty
  std::optional<QualityCheck> correcting_check;
  std::vector<HeldLot> held;
};

// "Record readings": the Brix, pH and carbonation readings of a production lot, judged
// against the limits of the recipe version that made it; the lot's hold and its release;
// the list of lots on hold.
class TLot_readings : public QWidget {
  Q_OBJECT
 public:
  explicit TLot_readings(LotReadingsServices services);
  ~TLot_readings() override;

  // Shows the window over `over`, with `lot` shown when given (after a saved lot, or from
  // another lot window), else with this year in the fields and the lots on hold listed.
  void open_for_lot(const std::optional<ProductionLot>& lot, const QRect& over);

  const LotReadingsState& state() const { return state_; }

 private:
  void show1Click();  // Enter in the lot number too
  void held1Click();
  void held_list1DblClick();  // Enter on a row too
  void correct1Click();
  void save1Click();
  void release1Click();
  void load(const ProductionLot& lot);
  void show_quality();
  void show_held();
  void stop_correcting();

  std::unique_ptr<Ui::TLot_readings> ui_;
  LotReadingsServices services_;
  LotReadingsState state_;
  LotNameFields lot_name_;
};
