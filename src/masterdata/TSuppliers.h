#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/message_request.h"
#include "masterdata/reference_store.h"
#include "masterdata/suppliers.h"
#include "store/connection.h"

namespace Ui {
class TSuppliers;
}

struct SuppliersState {
  std::vector<SupplierRecord> suppliers;  // as listed, by name
  bool may_change = false;
  QString asked_name;  // the name of the open delete question
};

// "Suppliers": the list with each supplier's contact; Administrator and NPD add and delete,
// Technical only reads it. Its writes go through the store, which announces them; the
// window follows the announcement as every other one does.
class TSuppliers : public QWidget {
  Q_OBJECT
 public:
  TSuppliers(Connection& db, MessagePresenter& mess, ReferenceStore& store);
  ~TSuppliers() override;

  // Reads the list anew and shows it over `over`; `may_change` unlocks adding and deleting.
  void open_for(bool may_change, const QRect& over);
  // YES to the delete question.
  void confirm_delete();
  const SuppliersState& state() const { return state_; }

 private:
  void add1Click();  // Enter in the contact too
  void delete1Click();
  void show_list();

  std::unique_ptr<Ui::TSuppliers> ui_;
  Connection& db_;
  MessagePresenter& mess_;
  ReferenceStore& store_;
  SuppliersState state_;
};
