#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include "common/message_request.h"
#include "masterdata/reference_store.h"
#include "masterdata/simple_lists.h"

// One window of the family of small reference lists (tanks, sizes, infusion ingredients,
// water types): a sorted grid, "Add new" with its entry panel, "Delete selected" through
// the member's question, and the count. The member's table of differences configures it.
class SimpleListWindow : public QWidget {
  Q_OBJECT
 public:
  // Its rows are the shared list of its kind (a tank's capacity too) and follow its changes;
  // its adds and deletes are written through `store`, which announces them.
  SimpleListWindow(SimpleListKind kind, MessagePresenter& mess, ReferenceStore& store);

  const SimpleListMember& member() const { return member_; }
  // The names in grid order.
  QStringList names() const;
  int row_count() const { return grid1->rowCount(); }

  // YES to the member's delete question: deletes the name that was asked about.
  void delete_confirmed();

 protected:
  // The controls, named as on the window (their object names too).
  QTableWidget* grid1;
  QLabel *Label1, *count_label;
  QPushButton *add_button, *delete_button;
  // The entry panel.
  QFrame* entry_panel;
  QLabel* panel_title;
  QLineEdit* Edit1;      // the name (tanks, sizes, water types), capitals
  QLineEdit* Edit2;      // tanks: the capacity, digits only; null for the others
  QComboBox* ComboBox1;  // infusion ingredients: the ingredient names; null for the others
  QPushButton *save_button, *cancel_button;

  void resizeEvent(QResizeEvent* event) override;

 private:
  void Button1Click();  // "Add new"
  void Button2Click();  // save
  void Button3Click();  // "Delete selected"
  void Button4Click();  // "CANCEL"
  void centre_panel();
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
