#include "settings/TSettings.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "common/access_levels.h"
#include "common/guarded.h"
#include "settings/users_management.h"
#include "store/connection.h"
#include "widgets/control_names.h"
#include "widgets/look.h"

namespace {

template <class View>
View* make_list(const QString& name, QWidget* parent) {
  auto* list = new View(parent);
  list->setRootIsDecorated(false);
  list->setSortingEnabled(false);
  make_report_list(*list, 24, true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  list->setAccessibleName(name);
  return list;
}

// The list's context menu: two entries, a separator and a third.
std::tuple<QAction*, QAction*, QAction*> context_menu(QAbstractItemView* list, QMenu*& menu,
                                                      const char* first, const char* second,
                                                      const char* third) {
  menu = new QMenu(list);
  QObject::connect(
      list, &QWidget::customContextMenuRequested, menu,
      [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
  QAction* a = menu->addAction(first);
  QAction* b = menu->addAction(second);
  menu->addSeparator();
  return {a, b, menu->addAction(third)};
}

QFrame* make_panel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::Box);
  panel->setAutoFillBackground(true);
  panel->hide();
  return panel;
}

struct PanelParts {
  QLabel* title;
  QPushButton *complete, *cancel;
};

// Fills an entry panel: a title band, a row per field with its caption as buddy, and the
// button that completes the panel beside "CANCEL". ENTER presses the button that has the
// focus, as in a dialog, and ESC is "CANCEL".
PanelParts fill_panel(QFrame* panel, int title_width,
                      std::initializer_list<std::pair<const char*, QWidget*>> rows,
                      const QString& complete_caption) {
  auto* layout = new QVBoxLayout(panel);
  auto* title = new QLabel(panel);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet("background: #2e8b57; color: white; font-weight: bold; padding: 6px;");
  title->setMinimumWidth(title_width);
  layout->addWidget(title);
  auto* form = new QFormLayout;
  for (const auto& [caption, field] : rows) {
    auto* label = new QLabel(caption, panel);
    label->setBuddy(field);
    form->addRow(label, field);
  }
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* complete = new QPushButton(complete_caption, panel);
  auto* cancel = new QPushButton("CANCEL", panel);
  for (QPushButton* button : {complete, cancel}) {
    button->setAutoDefault(true);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, cancel, &QPushButton::click);
  return {title, complete, cancel};
}

QComboBox* pick_only(const QStringList& entries, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->addItems(entries);
  combo->setCurrentIndex(-1);
  return combo;
}

void centre_in(QWidget* panel, const QWidget* area) {
  panel->adjustSize();
  panel->move((area->width() - panel->width()) / 2, (area->height() - panel->height()) / 2);
}

// A code outside the list shows no entry rather than the previous user's, so that SAVE
// cannot pass that level on unseen.
void select_entry(QComboBox* combo, std::optional<int> entry) {
  combo->setCurrentIndex(entry.value_or(-1));
}

// The entries of a list with exactly that caption: a statement by name reaches every row
// of the name, so the list follows all of them.
std::vector<QTreeWidgetItem*> entries_named(QTreeWidget* list, const QString& name) {
  std::vector<QTreeWidgetItem*> found;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == name) found.push_back(list->topLevelItem(i));
  return found;
}

}  // namespace

TSettings::TSettings(Connection& db, MessagePresenter& mess, const Regional& regional)
    : db_(db), mess_(mess), regional_(regional) {
  setWindowTitle("Settings");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(970, 576);
  auto* layout = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  layout->addWidget(tabs);

  auto* user_tab = new QWidget;
  auto* user_layout = new QVBoxLayout(user_tab);
  user_grid_ = new QGridLayout;
  user_layout->addLayout(user_grid_);
  int row = 0;
  auto add_row = [&](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, user_tab);
    label->setBuddy(field);
    user_grid_->addWidget(label, row, 0);
    user_grid_->addWidget(field, row, 1);
    return row++;
  };
  Label2 = new QLabel(user_tab);
  Label4 = new QLabel(kNoLevelCaption, user_tab);
  add_row("User name:", Label2);
  add_row("Level:", Label4);
  auto add_edit = [&](const QString& caption, QLineEdit*& edit) {
    edit = new QLineEdit(user_tab);
    edit->setMaximumWidth(200);
    add_row(caption, edit);
  };
  add_edit("&Rounding:", Edit1);
  auto* printer_row = new QWidget(user_tab);
  printer_layout_ = new QHBoxLayout(printer_row);
  printer_layout_->setContentsMargins(0, 0, 0, 0);
  RadioButton1 = new QRadioButton("Use system's default printer", printer_row);
  RadioButton2 = new QRadioButton("Select printer every time", printer_row);
  printer_layout_->addWidget(RadioButton1);
  printer_layout_->addWidget(RadioButton2);
  printer_layout_->addStretch();
  // Across the tick's column too, so that the fields' column is only as wide as a field
  // and the tick stands right beside it.
  user_grid_->addWidget(printer_row, row++, 1, 1, 3);
  add_edit("Print &Scale:", Edit2);
  add_edit("Margin &Left:", Edit3);
  add_edit("Margin R&ight:", Edit4);
  add_edit("Margin &Bottom:", Edit5);
  add_edit("Margin &Top:", Edit6);
  auto* refresh_row = new QHBoxLayout;
  button2 = new QPushButton("Refresh", user_tab);
  pb1 = new QProgressBar(user_tab);
  pb1->setRange(0, 0);
  pb1->setMaximumWidth(80);
  pb1->hide();
  refresh_row->addWidget(button2);
  refresh_row->addWidget(pb1);
  refresh_row->addStretch();
  user_grid_->addLayout(refresh_row, row++, 1);
  user_grid_->setColumnStretch(3, 1);
  tick = new QLabel(QStringLiteral("\u2714"), user_tab);
  tick->setAccessibleName("Stored");
  tick->setStyleSheet("color: #2e8b57; font-size: 14pt;");
  tick->hide();
  // As high as the tick already, so that the lines below do not move when it comes.
  printer_row->setMinimumHeight(tick->sizeHint().height());
  user_layout->addStretch();
  auto* band = new QLabel("After each change you make, press ENTER", user_tab);
  band->setAlignment(Qt::AlignCenter);
  band->setStyleSheet("background: #fff3c4; padding: 8px;");
  user_layout->addWidget(band);
  tabs->addTab(user_tab, "User settings");

  Timer1.setSingleShot(true);
  Timer1.setInterval(3000);
  connect(&Timer1, &QTimer::timeout, this, &TSettings::Timer1Timer);
  const std::pair<PersonalField, QLineEdit*> fields[] = {
      {PersonalField::Rounding, Edit1},     {PersonalField::Scale, Edit2},
      {PersonalField::MarginLeft, Edit3},   {PersonalField::MarginRight, Edit4},
      {PersonalField::MarginBottom, Edit5}, {PersonalField::MarginTop, Edit6}};
  for (const auto& [field, edit] : fields)
    connect(edit, &QLineEdit::returnPressed, this, [this, field = field, edit = edit] {
      guarded([&] {
        if (EditKeyPress(field, edit)) show_tick_beside(edit);
      });
    });
  const std::pair<QRadioButton*, void (TSettings::*)()> choices[] = {
      {RadioButton1, &TSettings::RadioButton1Click}, {RadioButton2, &TSettings::RadioButton2Click}};
  // Stored on the button's checked state, whatever ticked it: a click, Space, or an
  // assistive technology's toggle.
  for (const auto& [button, handler] : choices)
    connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
      if (!checked) return;
      guarded([&] {
        (this->*handler)();
        show_tick_beside(RadioButton2);
      });
    });

  users_page_ = new QWidget;
  auto* users_layout = new QVBoxLayout(users_page_);
  lv1a = make_list<QTreeWidget>("Users", users_page_);
  lv1a->setHeaderLabels(
      {"Username", "Access level", "SC", "ML", "MR", "MT", "MB", "DEC", "BLOCK", "PRINT"});
  lv1a->header()->setMinimumSectionSize(1);
  for (int c = 2; c < 10; ++c) lv1a->header()->resizeSection(c, 1);
  lv1a->header()->resizeSection(0, 260);
  lv1a->header()->resizeSection(1, 160);
  lv1a->header()->resizeSection(8, 100);
  lv1a->header()->setStretchLastSection(false);
  users_layout->addWidget(lv1a);
  std::tie(Editselected1, Refresh1, Deleteuser1) =
      context_menu(lv1a, users_menu, "Edit user", "Refresh", "Delete user");

  Panel1 = make_panel(users_page_);
  QStringList level_entries;
  for (const AccessLevel& l : access_levels()) level_entries << l.choice_caption;
  ComboBox1 = pick_only(level_entries, Panel1);
  ComboBox2 = pick_only(block_choices(), Panel1);
  const PanelParts users_panel =
      fill_panel(Panel1, 320, {{"&Access level:", ComboBox1}, {"Bl&ock user:", ComboBox2}}, "SAVE");
  Label14 = users_panel.title;
  button1 = users_panel.complete;
  button3 = users_panel.cancel;
  tabs->addTab(users_page_, "Users Management");

  syrups_page_ = new QWidget;
  auto* syrups_layout = new QVBoxLayout(syrups_page_);
  lv2 = make_list<QTreeView>("Syrups", syrups_page_);
  lv2->setModel(&syrups_model_);
  lv2->setUniformRowHeights(true);
  lv2->header()->resizeSection(0, 420);
  for (int c : {1, 2})  // wide enough for the caption in any font
    lv2->header()->resizeSection(
        c, std::max(lv2->header()->sectionSize(c), lv2->header()->sectionSizeHint(c)));
  syrups_layout->addWidget(lv2);
  std::tie(Addsyrup1, Editsyrup1, Deletesyrup1) =
      context_menu(lv2, syrups_menu, "Add syrup", "Edit syrup", "Delete syrup");

  Panel3 = make_panel(syrups_page_);
  Edit7 = new QLineEdit(Panel3);
  Edit7->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit7));
  Edit9 = new QLineEdit(Panel3);
  edit8 = pick_only(bottle_choices(), Panel3);
  edit10 = pick_only(box_choices(), Panel3);
  const PanelParts syrup_panel = fill_panel(Panel3, 360,
                                            {{"Syrup S&KU:", Edit7},
                                             {"&Product name:", Edit9},
                                             {"Bottle/&Can size:", edit8},
                                             {"Bo&x size:", edit10}},
                                            "OK");
  Label29 = syrup_panel.title;
  button4 = syrup_panel.complete;
  button5 = syrup_panel.cancel;
  for (QLineEdit* edit : {Edit7, Edit9})
    connect(edit, &QLineEdit::returnPressed, button4, &QPushButton::click);
  tabs->addTab(syrups_page_, "Syrups Management");

  // Each handler runs guarded, so that an error is shown and no exception crosses Qt.
  const auto on = [this](auto* sender, auto signal, void (TSettings::*handler)()) {
    connect(sender, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
  };
  on(button2, &QPushButton::clicked, &TSettings::Button2Click);
  on(lv1a, &QTreeWidget::activated, &TSettings::Editselected1Click);
  on(Editselected1, &QAction::triggered, &TSettings::Editselected1Click);
  on(Refresh1, &QAction::triggered, &TSettings::Refresh1Click);
  on(Deleteuser1, &QAction::triggered, &TSettings::Deleteuser1Click);
  on(button1, &QPushButton::clicked, &TSettings::Button1Click);
  on(button3, &QPushButton::clicked, &TSettings::Button3Click);
  on(lv2, &QTreeView::activated, &TSettings::Editsyrup1Click);
  on(Addsyrup1, &QAction::triggered, &TSettings::Addsyrup1Click);
  on(Editsyrup1, &QAction::triggered, &TSettings::Editsyrup1Click);
  on(Deletesyrup1, &QAction::triggered, &TSettings::Deletesyrup1Click);
  on(button4, &QPushButton::clicked, &TSettings::Button4Click);
  on(button5, &QPushButton::clicked, &TSettings::Button5Click);

  users_page_->installEventFilter(this);
  syrups_page_->installEventFilter(this);
  set_admin_tabs_visible(false);
  name_controls({{tabs, "tabs"},
                 {Label2, "Label2"},
                 {Label4, "Label4"},
                 {Edit1, "Edit1"},
                 {Edit2, "Edit2"},
                 {Edit3, "Edit3"},
                 {Edit4, "Edit4"},
                 {Edit5, "Edit5"},
                 {Edit6, "Edit6"},
                 {RadioButton1, "RadioButton1"},
                 {RadioButton2, "RadioButton2"},
                 {button2, "button2"},
                 {pb1, "pb1"},
                 {tick, "tick"},
                 {lv1a, "lv1a"},
                 {users_menu, "users_menu"},
                 {Editselected1, "Editselected1"},
                 {Refresh1, "Refresh1"},
                 {Deleteuser1, "Deleteuser1"},
                 {Panel1, "Panel1"},
                 {Label14, "Label14"},
                 {ComboBox1, "ComboBox1"},
                 {ComboBox2, "ComboBox2"},
                 {button1, "button1"},
                 {button3, "button3"},
                 {lv2, "lv2"},
                 {syrups_menu, "syrups_menu"},
                 {Addsyrup1, "Addsyrup1"},
                 {Editsyrup1, "Editsyrup1"},
                 {Deletesyrup1, "Deletesyrup1"},
                 {Panel3, "Panel3"},
                 {Label29, "Label29"},
                 {Edit7, "Edit7"},
                 {Edit9, "Edit9"},
                 {edit8, "edit8"},
                 {edit10, "edit10"},
                 {button4, "button4"},
                 {button5, "button5"}});
}

void TSettings::guarded(const std::function<void()>& handler) { run_guarded(mess_, handler); }

QString TSettings::rounding_pattern() const { return checked_rounding_pattern(Edit1->text()); }

void TSettings::show_fields(const UserRecord& user) {
  Edit2->setText(user.scale);
  Edit3->setText(user.ml);
  Edit4->setText(user.mr);
  Edit5->setText(user.mb);
  Edit6->setText(user.mt);
  Edit1->setText(user.d_point);
}

void TSettings::show_user(const UserRecord& user, const QString& level_caption) {
  Label2->setText(user.name);
  Label4->setText(level_caption);
  show_fields(user);
}

void TSettings::set_uses_default_printer(bool use_default) {
  // Shows the stored choice: nothing to store again.
  const QSignalBlocker quiet1(RadioButton1), quiet2(RadioButton2);
  (use_default ? RadioButton1 : RadioButton2)->setChecked(true);
}

void TSettings::set_admin_tabs_visible(bool visible) {
  tabs->setTabVisible(1, visible);
  tabs->setTabVisible(2, visible);
}

bool TSettings::admin_tabs_visible() const {
  return tabs->isTabVisible(1) && tabs->isTabVisible(2);
}

void TSettings::set_users(const std::vector<UserRecord>& users) {
  lv1a->clear();
  for (const UserRecord& u : users)
    new QTreeWidgetItem(lv1a, {u.name, u.level, u.scale, u.ml, u.mr, u.mt, u.mb, u.d_point,
                               u.blocked, u.def_printer});
}

void TSettings::set_syrups(const std::vector<SyrupRow>& syrups) { syrups_model_.set_rows(syrups); }

bool TSettings::EditKeyPress(PersonalField field, QLineEdit* edit) {
  Timer1.stop();
  tick->hide();
  if (auto refused = store_personal_setting(db_, Label2->text(), field, edit->text(), regional_)) {
    mess_.show_message(*refused);
    return false;
  }
  return true;
}

void TSettings::show_tick_beside(QWidget* field) {
  if (field == RadioButton2) {
    printer_layout_->insertWidget(printer_layout_->indexOf(RadioButton2) + 1, tick);
  } else {
    int row = 0, column = 0, rows = 0, columns = 0;
    user_grid_->getItemPosition(user_grid_->indexOf(field), &row, &column, &rows, &columns);
    user_grid_->addWidget(tick, row, 2, Qt::AlignLeft);
  }
  tick->show();
  Timer1.start();
}

void TSettings::RadioButton1Click() { store_printer_choice(db_, Label2->text(), true); }

void TSettings::RadioButton2Click() { store_printer_choice(db_, Label2->text(), false); }

void TSettings::Timer1Timer() { tick->hide(); }

void TSettings::Button2Click() {
  pb1->show();
  // Painted now; nothing is processed meanwhile, so no click runs inside the refresh.
  pb1->repaint();
  struct HideBusy {
    QProgressBar* bar;
    ~HideBusy() { bar->hide(); }
  } hide_busy{pb1};
  const QString name = Label2->text();
  const std::optional<UserRecord> row = read_own_row(db_, name);
  if (row)
    if (const auto caption = caption_for_level_code(row->level)) {
      Label4->setText(*caption);
      emit level_caption_changed(*caption);
    }
  set_admin_tabs_visible(row && row->level == "admin");
  show_fields(row.value_or(UserRecord{}));
  if (row && is_blocked(row->blocked)) {
    mess_.show_message(blocked_refusal(name));
    hide();
    return;
  }
  set_uses_default_printer(row && row->def_printer == "def");
}

QTreeWidgetItem* TSettings::selected(QTreeWidget* list) const {
  const QList<QTreeWidgetItem*> items = list->selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

int TSettings::selected_syrup() const {
  const QModelIndexList rows = lv2->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TSettings::Editselected1Click() {
  QTreeWidgetItem* item = selected(lv1a);
  if (!item) return;
  lv1a->setEnabled(false);
  Label14->setText(item->text(0));
  select_entry(ComboBox1, level_entry_for_code(item->text(1)));
  select_entry(ComboBox2, block_entry_for(item->text(8)));
  centre_in(Panel1, users_page_);
  Panel1->show();
  Panel1->raise();
  ComboBox1->setFocus();
}

void TSettings::Button1Click() {
  const QString name = Label14->text();
  const UserSaveDecision d =
      save_user(db_, Label2->text(), name, ComboBox1->currentIndex(), ComboBox2->currentIndex());
  if (d.refusal) {
    mess_.show_message(*d.refusal);
    return;
  }
  for (QTreeWidgetItem* item : entries_named(lv1a, name)) {
    item->setText(1, d.level);
    item->setText(8, d.blocked);
  }
  lv1a->setEnabled(true);
  Panel1->hide();
  lv1a->setFocus();
}

void TSettings::Button3Click() {
  lv1a->setEnabled(true);
  Panel1->hide();
  lv1a->setFocus();
}

void TSettings::Refresh1Click() { set_users(load_users(db_)); }

void TSettings::Deleteuser1Click() {
  QTreeWidgetItem* item = selected(lv1a);
  if (!item) return;
  const QString name = item->text(0);
  if (auto refused = delete_user(db_, Label2->text(), name)) {
    mess_.show_message(*refused);
    return;
  }
  for (QTreeWidgetItem* entry : entries_named(lv1a, name)) delete entry;
}

void TSettings::Addsyrup1Click() {
  centre_in(Panel3, syrups_page_);
  Label29->setText("ADD SYRUP");
  Edit7->clear();
  Edit9->clear();
  edit8->setCurrentIndex(-1);
  edit10->setCurrentIndex(-1);
  Panel3->show();
  Panel3->raise();
  Edit7->setFocus();
}

void TSettings::Editsyrup1Click() {
  const int at = selected_syrup();
  if (at < 0) return;
  lv2->setEnabled(false);
  Edit9->clear();
  centre_in(Panel3, syrups_page_);
  Label29->setText("EDIT SYRUP");
  const SyrupRow& row = syrups_model_.row(at);
  edited_syrup_ = row;
  const SyrupParts parts = split_syrup(row);
  Edit7->setText(parts.stock_code);
  Edit9->setText(parts.product);
  edit8->setCurrentIndex(static_cast<int>(bottle_choices().indexOf(parts.bottle)));
  edit10->setCurrentIndex(static_cast<int>(box_choices().indexOf(parts.box)));
  Panel3->show();
  Panel3->raise();
  Edit7->setFocus();
}

void TSettings::Button4Click() {
  const bool adding = Label29->text() == "ADD SYRUP";
  const SyrupSave save =
      syrup_to_store(adding ? std::nullopt : std::optional<SyrupRow>(edited_syrup_),
                     {Edit7->text(), Edit9->text(), edit8->currentText(), edit10->currentText()});
  if (save.refusal) {
    (save.product_refused ? Edit9 : Edit7)->setFocus();  // where the correction is typed
    mess_.show_message(*save.refusal);
    return;
  }
  const SyrupRow& row = save.row;
  if (adding) {
    add_syrup(db_, row);
    const QModelIndex added = syrups_model_.index(syrups_model_.add(row), 0);
    lv2->setCurrentIndex(added);
    lv2->scrollTo(added);
  } else {
    update_syrup(db_, edited_syrup_.name, row);
    syrups_model_.replace_named(edited_syrup_.name, row);
    lv2->setEnabled(true);
  }
  Panel3->hide();
  lv2->setFocus();
}

void TSettings::Button5Click() {
  lv2->setEnabled(true);
  Panel3->hide();
  lv2->setFocus();
}

void TSettings::Deletesyrup1Click() {
  const int at = selected_syrup();
  if (at < 0) return;
  const QString name = syrups_model_.row(at).name;
  delete_syrup(db_, name);
  syrups_model_.remove_named(name);
}

void TSettings::FormResize() {
  if (!Panel1->isHidden()) centre_in(Panel1, users_page_);
  if (!Panel3->isHidden()) centre_in(Panel3, syrups_page_);
}

bool TSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == users_page_ || watched == syrups_page_))
    FormResize();
  return QWidget::eventFilter(watched, event);
}
