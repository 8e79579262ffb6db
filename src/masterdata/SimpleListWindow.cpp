#include "masterdata/SimpleListWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "common/guarded.h"
#include "masterdata/CapitalsValidator.h"
#include "masterdata/list_views.h"
#include "widgets/control_names.h"
#include "widgets/screen_fit.h"

SimpleListWindow::SimpleListWindow(SimpleListKind kind, MessagePresenter& mess,
                                   ReferenceStore& store)
    : member_(simple_list_member(kind)),
      list_(ReferenceStore::list_of(kind)),
      mess_(mess),
      store_(store) {
  setWindowTitle(member_.title);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(970, 600);
  fit_to_screen(*this, QSize(970, 660));
  auto* layout = new QHBoxLayout(this);
  grid1 = new QTableWidget(0, static_cast<int>(member_.headers.size()), this);
  grid1->setHorizontalHeaderLabels(member_.headers);
  grid1->horizontalHeader()->setStretchLastSection(false);
  grid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  if (member_.has_capacity()) grid1->setColumnWidth(1, 120);
  make_entry_grid(*grid1);
  grid1->setAccessibleName(member_.title);
  layout->addWidget(grid1, 1);

  auto* side = new QVBoxLayout;
  add_button = new QPushButton("&Add new", this);
  delete_button = new QPushButton("&Delete selected", this);
  side->addWidget(add_button);
  side->addWidget(delete_button);
  side->addStretch(1);
  Label1 = new QLabel("Total items:", this);
  count_label = new QLabel("0", this);
  auto* count = new QHBoxLayout;
  count->addWidget(Label1);
  count->addWidget(count_label, 1);
  side->addLayout(count);
  layout->addLayout(side);

  // The entry panel floats over the grid, centred, until it is saved or cancelled.
  entry_panel = new QFrame(this);
  entry_panel->setFrameShape(QFrame::Box);
  entry_panel->setAutoFillBackground(true);
  auto* panel = new QVBoxLayout(entry_panel);
  panel_title = new QLabel(member_.panel_title, entry_panel);
  panel_title->setAlignment(Qt::AlignCenter);
  panel_title->setStyleSheet(
      "background-color: #2f5d8a; color: white; font-weight: bold; "
      "padding: 6px;");
  panel->addWidget(panel_title);
  auto* fields = new QFormLayout;
  auto* name_label = new QLabel("&" + member_.name_caption, entry_panel);
  Edit1 = nullptr;
  ComboBox1 = nullptr;
  Edit2 = nullptr;
  if (member_.name_from_ingredients) {
    ComboBox1 = new QComboBox(entry_panel);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->lineEdit()->setValidator(new CapitalsValidator(ComboBox1));
    name_label->setBuddy(ComboBox1);
    fields->addRow(name_label, ComboBox1);
  } else {
    Edit1 = new QLineEdit(entry_panel);
    Edit1->setValidator(new CapitalsValidator(Edit1));
    name_label->setBuddy(Edit1);
    fields->addRow(name_label, Edit1);
  }
  if (member_.has_capacity()) {
    Edit2 = new QLineEdit(entry_panel);
    Edit2->setAlignment(Qt::AlignRight);
    Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));
    // Alt+M is the name's; the capacity takes Alt+W.
    auto* capacity_label =
        new QLabel(QString(member_.capacity_caption).replace("Weight", "&Weight"), entry_panel);
    capacity_label->setBuddy(Edit2);
    fields->addRow(capacity_label, Edit2);
  }
  panel->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  save_button = new QPushButton("&" + member_.save_caption, entry_panel);
  cancel_button = new QPushButton("&CANCEL", entry_panel);
  save_button->setDefault(true);
  buttons->addWidget(save_button);
  buttons->addWidget(cancel_button);
  panel->addLayout(buttons);
  entry_panel->resize(460, entry_panel->sizeHint().height());
  entry_panel->hide();

  connect(add_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::Button1Click));
  connect(save_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::Button2Click));
  connect(delete_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::Button3Click));
  connect(cancel_button, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &SimpleListWindow::Button4Click));
  // Enter in a field saves, Escape in the panel cancels, Delete on the list asks as
  // "Delete selected" does.
  for (QLineEdit* field : {Edit1, Edit2, ComboBox1 ? ComboBox1->lineEdit() : nullptr})
    if (field) connect(field, &QLineEdit::returnPressed, save_button, &QPushButton::click);
  on_keys(*entry_panel, {Qt::Key_Escape}, Qt::WidgetWithChildrenShortcut,
          [this] { cancel_button->click(); });
  on_keys(*grid1, {Qt::Key_Delete}, Qt::WidgetShortcut, [this] { delete_button->click(); });
  name_controls({{grid1, "grid1"},
                 {Label1, "Label1"},
                 {count_label, "count_label"},
                 {add_button, "add_button"},
                 {delete_button, "delete_button"},
                 {entry_panel, "entry_panel"},
                 {panel_title, "panel_title"},
                 {Edit1, "Edit1"},
                 {Edit2, "Edit2"},
                 {ComboBox1, "ComboBox1"},
                 {save_button, "save_button"},
                 {cancel_button, "cancel_button"}});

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

void SimpleListWindow::show_names(const QStringList& names) {
  grid1->setUpdatesEnabled(false);
  grid1->setRowCount(0);
  for (const QString& name : names) append_row(name);
  grid1->setUpdatesEnabled(true);
  show_count();
}

void SimpleListWindow::append_row(const QString& name) {
  const int row = grid1->rowCount();
  grid1->insertRow(row);
  grid1->setItem(row, 0, new QTableWidgetItem(name));
  if (member_.has_capacity()) {
    auto* capacity = new QTableWidgetItem(store_.lists().tank_capacity(name));
    capacity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid1->setItem(row, 1, capacity);
  }
}

void SimpleListWindow::name_added(const QString& name) {
  append_row(name);
  grid1->sortItems(0, Qt::AscendingOrder);
  show_count();
}

void SimpleListWindow::name_removed(const QString& name) {
  // The delete took every row of that name from the table.
  for (int r = grid1->rowCount() - 1; r >= 0; --r)
    if (grid1->item(r, 0)->text() == name) grid1->removeRow(r);
  show_count();
}

void SimpleListWindow::name_renamed(const QString& old_name, const QString& new_name) {
  bool changed = false;
  for (int r = grid1->rowCount() - 1; r >= 0; --r)
    if (grid1->item(r, 0)->text() == old_name) {
      grid1->item(r, 0)->setText(new_name);
      changed = true;
    }
  if (changed) grid1->sortItems(0, Qt::AscendingOrder);
}

QStringList SimpleListWindow::names() const {
  QStringList out;
  for (int r = 0; r < grid1->rowCount(); ++r) out << grid1->item(r, 0)->text();
  return out;
}

void SimpleListWindow::show_count() { count_label->setText(QString::number(grid1->rowCount())); }

void SimpleListWindow::centre_panel() {
  entry_panel->move((width() - entry_panel->width()) / 2, (height() - entry_panel->height()) / 2);
}

void SimpleListWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  centre_panel();
}

QString SimpleListWindow::entered_name() const {
  return ComboBox1 ? ComboBox1->currentText() : Edit1->text();
}

void SimpleListWindow::Button1Click() {
  centre_panel();
  if (ComboBox1) {
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
  } else {
    Edit1->clear();
  }
  if (Edit2) Edit2->setText("0");
  entry_panel->show();
  entry_panel->raise();
  if (ComboBox1)
    ComboBox1->setFocus();
  else
    Edit1->setFocus();
}

void SimpleListWindow::Button2Click() {
  const SimpleListEntry entry = entry_to_store({entered_name(), Edit2 ? Edit2->text() : QString()});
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
  grid1->setCurrentCell(row, 0);
  grid1->scrollToItem(grid1->item(row, 0));
  grid1->setFocus();
  entry_panel->hide();
}

void SimpleListWindow::Button3Click() {
  const QList<QTableWidgetItem*> selected = grid1->selectedItems();
  if (selected.isEmpty()) return;
  const QTableWidgetItem* name = grid1->item(selected.first()->row(), 0);
  if (!name) return;
  asked_name_ = name->text();
  mess_.show_message(simple_list_delete_question(member_, asked_name_));
}

void SimpleListWindow::Button4Click() {
  if (entry_panel->isAncestorOf(focusWidget())) grid1->setFocus();
  entry_panel->hide();
}

void SimpleListWindow::delete_confirmed() {
  if (asked_name_.isEmpty()) return;
  store_.delete_entry(member_.kind, std::exchange(asked_name_, QString()));
}
