#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "calculator/ingredient_receipts.h"
#include "common/clock.h"
#include "common/message_request.h"
#include "common/reference_data.h"
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "store/connection.h"

class QComboBox;
namespace Ui {
class TReceive_ingredients;
}

struct ReceivingServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const SignedInUser& user;    // who receives, and whether they may
  const ReferenceData& lists;  // the ingredient and supplier names
};

// The lines scanned so far; the ingredient, supplier, day and delivery are read from their
// fields when SAVE is pressed.
struct ReceivingState {
  std::vector<ReceiptLine> lines;
  std::vector<ReceiptRecord> recent;  // the chosen ingredient's latest receipts, newest first
  QString correcting;                 // the receipt the fields are correcting, or empty
};

// "Receive ingredients": the ingredient and its supplier, then one scan per sack or pallet;
// SAVE stores one receipt per line in one transaction. A recent receipt of the ingredient is
// corrected by choosing it: its values come into the fields, and the line added from them
// replaces it.
class TReceive_ingredients : public QWidget {
  Q_OBJECT
 public:
  explicit TReceive_ingredients(ReceivingServices services);
  ~TReceive_ingredients() override;

  // Shows the window over `over`, the day set to today.
  void open(const QRect& over);
  const ReceivingState& state() const { return state_; }

 protected:
  // A line edit drops the group separator (FNC1) a scanner types: the scan field keeps it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scan1Return();
  void best_before1Return();
  void add1Click();  // Enter in the kg too
  void remove1Click();
  void save1Click();
  void correct1Click();  // "CORRECT SELECTED": the chosen receipt into the fields
  void show_recent();    // the ingredient's latest receipts, when its name is a listed one
  static void set_names(QComboBox& box, const QStringList& names);
  void add_line(const ReceiptLine& line);
  void show_lines();

  std::unique_ptr<Ui::TReceive_ingredients> ui_;
  ReceivingServices services_;
  ReceivingState state_;
};
