#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "calculator/ingredient_lots.h"
#include "calculator/ingredient_receipts.h"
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
  const SignedInUser& user;       // who records, and whether they may
  const LotWeightLimits& limits;  // the largest weight used, and when to ask first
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
  int asked_row = -1;                        // the row the question shown is about
  // The problems of the rows' supplier lots the last SAVE asked about, one list per row.
  std::vector<QStringList> lot_problems;
  // The row whose ingredient's received lots the pick list shows, and those lots.
  int picking_row = -1;
  std::vector<ReceivedLot> received;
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

  // YES to the question about the asked row: its weight is right, or its supplier lot is
  // used a second time; the save then goes on.
  void confirm_weight();
  void confirm_second_use();
  // YES to "Close without saving?": the typed rows are dropped and the window closes.
  void confirm_discard();
  // The rows typed but not saved: a supplier lot scanned or a row ticked.
  int unsaved_entries() const;

  // YES to the question about the rows' supplier lots: records them with that confirmation.
  void confirm_supplier_lots();

 signals:
  // "RECORD READINGS": the readings of the lot shown are recorded next.
  void record_readings_requested(const ProductionLot& lot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void show1Click();          // "SHOW": the lot of the fields (Enter in the lot number too)
  void correct1Click();       // "CORRECT SELECTED": a correction row for the chosen entry
  void remove1Click();        // "REMOVE ROW": the row with the focus leaves the rows to save
  void save1Click();          // "SAVE"
  void readings1Click();  // "RECORD READINGS": offered once the lot's ingredients are saved
  void received1Activated();  // Enter or a double click: the lot into the row's field
  void show_received(int row);
  void load(const ProductionLot& lot);
  void show_recorded();
  void show_rows();
  QWidget* row_field(int row, int column) const;
  void focus_supplier_lot(int row);
  void focus_row_field(int row, RowField field);
  LotRecording recording() const;
  bool discard_confirmed_ = false;
  int focused_row() const;

  std::unique_ptr<Ui::TLot_ingredients> ui_;
  LotRecordingServices services_;
  LotRecordingState state_;
  LotNameFields lot_name_;
};
