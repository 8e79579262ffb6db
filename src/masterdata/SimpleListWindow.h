#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <vector>

#include "common/message_request.h"
#include "common/reference_data.h"
#include "masterdata/simple_lists.h"
#include "store/connection.h"

// One window of the family of small reference lists (tanks, sizes, infusion ingredients,
// water types): a sorted grid, "Add new" with its entry panel, "Delete selected" through
// the member's question, and the count. The member's table of differences configures it.
class SimpleListWindow : public QWidget {
  Q_OBJECT
 public:
  // Its names are the program's list of its kind: every change is told to `lists`.
  SimpleListWindow(SimpleListKind kind, Connection& db, MessagePresenter& mess,
                   ReferenceData& lists);

  const SimpleListMember& member() const { return member_; }
  // The start-up fill: one entry per row (name, and capacity for tanks), sorted here; the
  // windows that show the list follow through the shared lists.
  void set_entries(std::vector<SimpleListEntry> entries);
  // The names in grid order: what the linked list of the calculator or the recipe
  // editor holds.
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
  // Replaces every row named `old_name` by `new_name` (the table was renamed already).
  void rename_rows(const QString& old_name, const QString& new_name);

 private:
  void Button1Click();  // "Add new"
  void Button2Click();  // save
  void Button3Click();  // "Delete selected"
  void Button4Click();  // "CANCEL"
  void centre_panel();
  QString entered_name() const;
  void append_row(const SimpleListEntry& entry);
  void show_count();
  // After the fill, an add, a delete or a rename: the shared list takes these names.
  void publish_names();

  const SimpleListMember& member_;
  Connection& db_;
  MessagePresenter& mess_;
  ReferenceData& lists_;
  QString asked_name_;  // the name of the open delete question
};
