#pragma once

#include <QWidget>
#include <memory>

#include "common/message_request.h"
#include "masterdata/reference_store.h"
#include "masterdata/simple_lists.h"

namespace Ui {
class SimpleListWindow;
}

// One window of the family of small reference lists (tanks, sizes, infusion ingredients,
// water types): a sorted grid, "Add new" with its entry panel, "Delete selected" through
// the member's question, and the count. The member's table of differences configures it.
class SimpleListWindow : public QWidget {
  Q_OBJECT
 public:
  // Its rows are the shared list of its kind (a tank's capacity too) and follow its changes;
  // its adds and deletes are written through `store`, which announces them.
  SimpleListWindow(SimpleListKind kind, MessagePresenter& mess, ReferenceStore& store);
  ~SimpleListWindow() override;

  const SimpleListMember& member() const { return member_; }
  // The names in grid order.
  QStringList names() const;
  int row_count() const;

  // YES to the member's delete question: deletes the name that was asked about.
  void delete_confirmed();

 protected:
  // The entry panel's name is typed in `Edit1` (tanks, sizes, water types: capitals) or
  // chosen in `ComboBox1` (infusion ingredients); `Edit2` is the tanks' capacity, digits
  // only. A field the list does not have is null.
  std::unique_ptr<Ui::SimpleListWindow> ui_;

 private:
  void add_buttonClick();
  void save_buttonClick();
  void delete_buttonClick();
  void cancel_buttonClick();
  QString entered_name() const;
  // The shared list's changes.
  void show_names(const QStringList& names);
  void name_added(const QString& name);
  void name_removed(const QString& name);
  void name_renamed(const QString& old_name, const QString& new_name);
  void append_row(const QString& name);
  void show_count();

  const SimpleListMember& member_;
  const NameList list_;
  MessagePresenter& mess_;
  ReferenceStore& store_;
  QString asked_name_;  // the name of the open delete question
};
