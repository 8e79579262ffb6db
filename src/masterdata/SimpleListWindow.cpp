#include "masterdata/SimpleListWindow.h"

#include <QHeaderView>
#include <QRegularExpressionValidator>

#include "common/guarded.h"
#include "masterdata/CapitalsValidator.h"
#include "masterdata/list_views.h"
#include "ui_SimpleListWindow.h"
#include "widgets/form.h"
#include "widgets/screen_fit.h"

SimpleListWindow::SimpleListWindow(SimpleListKind kind, MessagePresenter& mess,
                                   ReferenceStore& store)
    : ui_(set_up_form<Ui::SimpleListWindow>(this)),
      member_(simple_list_member(kind)),
      list_(ReferenceStore::list_of(kind)),
      mess_(mess),
      store_(store) {
  Ui::SimpleListWindow& ui = *ui_;
  setWindowTitle(member_.title);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  fit_to_screen(*this, QSize(970, 660));
  ui.grid1->setColumnCount(static_cast<int>(member_.headers.size()));
  ui.grid1->setHorizontalHeaderLabels(member_.headers);
  ui.grid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  if (member_.has_capacity()) ui.grid1->setColumnWidth(1, 120);
  make_entry_grid(*ui.grid1);
  ui.grid1->setAccessibleName(member_.title);

  ui.panel_title->setText(member_.panel_title);
  // The rows the list does not have go, with their captions.
  if (member_.name_from_ingredients) {
    ui.fields->removeRow(ui.Edit1);
    ui.Edit1 = nullptr;
    ui.ComboBox1_label->setText("&" + member_.name_caption);
    ui.ComboBox1->lineEdit()->setValidator(new CapitalsValidator(ui.ComboBox1));
  } else {
    ui.fields->removeRow(ui.ComboBox1);
    ui.ComboBox1 = nullptr;
    ui.Edit1_label->setText("&" + member_.name_caption);
    ui.Edit1->setValidator(new CapitalsValidator(ui.Edit1));
  }
  if (member_.has_capacity()) {
    // Alt+M is the name's; the capacity takes Alt+W.
    ui.Edit2_label->setText(QString(member_.capacity_caption).replace("Weight", "&Weight"));
    ui.Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui.Edit2));
  } else {
    ui.fields->removeRow(ui.Edit2);
    ui.Edit2 = nullptr;
  }
  ui.save_button->setText("&" + member_.save_caption);

  connect(ui_->add_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::add_buttonClick));
  connect(ui_->save_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::save_buttonClick));
  connect(ui_->delete_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::delete_buttonClick));
  connect(ui_->cancel_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::cancel_buttonClick));
  // Enter in a field saves, Escape in the panel cancels, Delete on the list asks as
  // "Delete selected" does.
  for (QLineEdit* field :
       {ui_->Edit1, ui_->Edit2, ui_->ComboBox1 ? ui_->ComboBox1->lineEdit() : nullptr})
    if (field) connect(field, &QLineEdit::returnPressed, ui_->save_button, &QPushButton::click);
  on_keys(*ui_->entry_panel, {Qt::Key_Escape}, Qt::WidgetWithChildrenShortcut,
          [this] { ui_->cancel_button->click(); });
  on_keys(*ui_->grid1, {Qt::Key_Delete}, Qt::WidgetShortcut,
          [this] { ui_->delete_button->click(); });

  const ReferenceData* lists = &store_.lists();
  connect(lists, &ReferenceData::list_reset, this, [this](NameList list, const QStringList& names) {
    if (list == list_) show_names(names);
  });
  connect(lists, &ReferenceData::name_added, this, [this](NameList list, const QString& name) {
    if (list == list_) name_added(name);
  });
  connect(lists, &ReferenceData::name_removed, this, [this](NameList list, const QString& name) {
    if (list == list_) name_removed(name);
  });
  connect(lists, &ReferenceData::name_renamed, this,
          [this](NameList list, const QString& from, const QString& to) {
            if (list == list_) name_renamed(from, to);
          });
  show_names(lists->names(list_));
}

SimpleListWindow::~SimpleListWindow() = default;

int SimpleListWindow::row_count() const { return ui_->grid1->rowCount(); }

void SimpleListWindow::show_names(const QStringList& names) {
  ui_->grid1->setUpdatesEnabled(false);
  ui_->grid1->setRowCount(0);
  for (const QString& name : names) append_row(name);
  ui_->grid1->setUpdatesEnabled(true);
  show_count();
}

void SimpleListWindow::append_row(const QString& name) {
  const int row = ui_->grid1->rowCount();
  ui_->grid1->insertRow(row);
  ui_->grid1->setItem(row, 0, new QTableWidgetItem(name));
  if (member_.has_capacity()) {
    auto* capacity = new QTableWidgetItem(store_.lists().tank_capacity(name));
    capacity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui_->grid1->setItem(row, 1, capacity);
  }
}

void SimpleListWindow::name_added(const QString& name) {
  append_row(name);
  ui_->grid1->sortItems(0, Qt::AscendingOrder);
  show_count();
}

void SimpleListWindow::name_removed(const QString& name) {
  // The delete took every row of that name from the table.
  for (int r = ui_->grid1->rowCount() - 1; r >= 0; --r)
    if (ui_->grid1->item(r, 0)->text() == name) ui_->grid1->removeRow(r);
  show_count();
}

void SimpleListWindow::name_renamed(const QString& old_name, const QString& new_name) {
  bool changed = false;
  for (int r = ui_->grid1->rowCount() - 1; r >= 0; --r)
    if (ui_->grid1->item(r, 0)->text() == old_name) {
      ui_->grid1->item(r, 0)->setText(new_name);
      changed = true;
    }
  if (changed) ui_->grid1->sortItems(0, Qt::AscendingOrder);
}

QStringList SimpleListWindow::names() const {
  QStringList out;
  for (int r = 0; r < ui_->grid1->rowCount(); ++r) out << ui_->grid1->item(r, 0)->text();
  return out;
}

void SimpleListWindow::show_count() {
  ui_->count_label->setText(QString::number(ui_->grid1->rowCount()));
}

QString SimpleListWindow::entered_name() const {
  return ui_->ComboBox1 ? ui_->ComboBox1->currentText() : ui_->Edit1->text();
}

void SimpleListWindow::add_buttonClick() {
  if (ui_->ComboBox1) {
    ui_->ComboBox1->setCurrentIndex(-1);
    ui_->ComboBox1->setEditText(QString());
  } else {
    ui_->Edit1->clear();
  }
  if (ui_->Edit2) ui_->Edit2->setText("0");
  ui_->entry_panel->show();
  ui_->entry_panel->raise();
  if (ui_->ComboBox1)
    ui_->ComboBox1->setFocus();
  else
    ui_->Edit1->setFocus();
}

void SimpleListWindow::save_buttonClick() {
  const SimpleListEntry entry =
      entry_to_store({entered_name(), ui_->Edit2 ? ui_->Edit2->text() : QString()});
  if (auto refusal = refuse_simple_list_entry(member_, entry, names())) {
    mess_.show_message(*refusal);
    return;
  }
  // Another workstation may have added the name since the list was filled.
  if (!store_.add_entry(member_.kind, entry)) {
    mess_.show_message(simple_list_name_taken(member_, entry.name));
    return;
  }
  // The grid has the new entry from the shared list: it is shown selected, where the sort
  // put it.
  const int row = static_cast<int>(names().indexOf(entry.name));
  ui_->grid1->setCurrentCell(row, 0);
  ui_->grid1->scrollToItem(ui_->grid1->item(row, 0));
  ui_->grid1->setFocus();
  ui_->entry_panel->hide();
}

void SimpleListWindow::delete_buttonClick() {
  const QList<QTableWidgetItem*> selected = ui_->grid1->selectedItems();
  if (selected.isEmpty()) return;
  const QTableWidgetItem* name = ui_->grid1->item(selected.first()->row(), 0);
  if (!name) return;
  asked_name_ = name->text();
  mess_.show_message(simple_list_delete_question(member_, asked_name_));
}

void SimpleListWindow::cancel_buttonClick() {
  if (ui_->entry_panel->isAncestorOf(focusWidget())) ui_->grid1->setFocus();
  ui_->entry_panel->hide();
}

void SimpleListWindow::delete_confirmed() {
  if (asked_name_.isEmpty()) return;
  store_.delete_entry(member_.kind, std::exchange(asked_name_, QString()));
}
