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
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "store/connection.h"

namespace Ui {
class TLot_ingredients;
}

// What the recording window works with, handed over by the application.
struct LotRecordingServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const SignedInUser& user;  // who records, and whether they may
};

// The window's state: the lot shown, what is recorded for it and the rows being filled. The
// controls only show it; the lot fields are read when SHOW is pressed.
struct LotRecordingState {
  std::optional<ProductionLot> lot;  // the lot shown
  QString product, saved_on;
  // Opened after a saved lot: that lot and its run's rows with their weights.
  std::optional<SavedLotRun> run;
  std::vector<LotIngredientEntry> recorded;  // every entry of the lot, corrected ones too
  std::vector<LotRecordingRow> rows;         // to be saved
};

// "Record ingredient lots": the supplier lot and weight used of each ingredient of a
// production lot, scanned row by row (Enter moves to the next row's supplier lot, the last
// Enter to SAVE); what is recorded already, with its corrections; a correction of an entry.
class TLot_ingredients : public QWidget {
  Q_OBJECT
 public:
  explicit TLot_ingredients(LotRecordingServices services);
  ~TLot_ingredients() override;

  // After a saved lot: that lot, and the run's rows still to record with their weights.
  void open_for_run(const SavedLotRun& run, const QRect& over);
  // For an earlier lot: the kind, year and lot number are typed and SHOW pressed.
  void open_for_lot(const QRect& over);

  const LotRecordingState& state() const { return state_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show1Click();     // "SHOW": the lot of the fields (Enter in the lot number too)
  void correct1Click();  // "CORRECT SELECTED": a correction row for the chosen entry
  void remove1Click();   // "REMOVE ROW": the row with the focus leaves the rows to save
  void save1Click();     // "SAVE"
  void load(const ProductionLot& lot);
  void show_recorded();
  void show_rows();
  QWidget* row_field(int row, int column) const;
  void focus_supplier_lot(int row);
  int focused_row() const;

  std::unique_ptr<Ui::TLot_ingredients> ui_;
  LotRecordingServices services_;
  LotRecordingState state_;
  LotNameFields lot_name_;
};
