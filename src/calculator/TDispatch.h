#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "calculator/dispatch.h"
#include "common/clock.h"
#include "common/message_request.h"
#include "common/reference_data.h"
#include "common/signed_in_user.h"
#include "store/connection.h"

namespace Ui {
class TDispatch;
}

struct DispatchServices {
  Connection& db;
  MessagePresenter& mess;
  const Clock& clock;
  const SignedInUser& user;
  const ReferenceData& lists;  // the customers
};

// What the window holds: the customers' list and the pallets scanned so far. The customer,
// date and reference are read from the fields when SAVE is pressed.
struct DispatchState {
  QStringList customers;
  std::vector<PalletRecord> pallets;
  QStringList ssccs() const;
};

// "Dispatch": the customer, the date and the delivery reference, then each pallet's label
// scanned (Enter ends a scan); SAVE stores the dispatch and its pallets in one go.
class TDispatch : public QWidget {
  Q_OBJECT
 public:
  explicit TDispatch(DispatchServices services);
  ~TDispatch() override;

  // Reads the customers anew, starts an empty dispatch dated today and shows the window.
  void open(const QRect& over);
  const DispatchState& state() const { return state_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scan1Return();
  void remove1Click();
  void save1Click();
  void show_pallets();

  std::unique_ptr<Ui::TDispatch> ui_;
  DispatchServices services_;
  DispatchState state_;
};
