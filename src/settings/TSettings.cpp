#include "settings/TSettings.h"

#include <QEvent>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <algorithm>

#include "common/access_levels.h"
#include "common/guarded.h"
#include "settings/users_management.h"
#include "store/connection.h"
#include "ui_TSettings.h"
#include "widgets/busy_guard.h"
#include "widgets/form.h"
#include "widgets/look.h"

namespace {

// A list window's look: report rows and a context menu at the pointer.
void make_list(QTreeView* list, QMenu* menu) {
  make_report_list(*list, 24, true);
  QObject::connect(
      list, &QWidget::customContextMenuRequested, menu,
      [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
}

// In an entry panel ENTER presses the button that has the focus, as in a dialog (the
// form's auto-default buttons), and ESC is "CANCEL".
void escape_cancels(QWidget* panel, QPushButton* cancel) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, cancel, &QPushButton::click);
}

// A pick-only list with no entry chosen.
void fill_choices(QComboBox* combo, const QStringList& entries) {
  combo->addItems(entries);
  combo->setCurrentIndex(-1);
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
    : ui_(set_up_form<Ui::TSettings>(this)), db_(db), mess_(mess), regional_(regional) {
  Ui::TSettings& ui = *ui_;
  setWindowFlag(Qt::WindowStaysOnTopHint);
  show_signed_in({}, kNoLevelCaption);
  // As high as the tick already, so that the lines below do not move when it comes.
  ui.printer_row->setMinimumHeight(ui.tick->sizeHint().height());

  Timer1.setSingleShot(true);
  Timer1.setInterval(3000);
  connect(&Timer1, &QTimer::timeout, this, &TSettings::Timer1Timer);
  const std::pair<PersonalField, QLineEdit*> fields[] = {
      {PersonalField::Rounding, ui.Edit1},     {PersonalField::Scale, ui.Edit2},
      {PersonalField::MarginLeft, ui.Edit3},   {PersonalField::MarginRight, ui.Edit4},
      {PersonalField::MarginBottom, ui.Edit5}, {PersonalField::MarginTop, ui.Edit6}};
  for (const auto& [field, edit] : fields)
    connect(edit, &QLineEdit::returnPressed, this, [this, field = field, edit = edit] {
      guarded([&] {
        if (EditKeyPress(field, edit)) show_tick_beside(edit);
      });
    });
  const std::pair<QRadioButton*, void (TSettings::*)()> choices[] = {
      {ui.RadioButton1, &TSettings::RadioButton1Click},
      {ui.RadioButton2, &TSettings::RadioButton2Click}};
  // Stored on the button's checked state, whatever ticked it: a click, Space, or an
  // assistive technology's toggle.
  for (const auto& [button, handler] : choices)
    connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
      if (!checked) return;
      guarded([&] {
        (this->*handler)();
        show_tick_beside(ui_->RadioButton2);
      });
    });

  make_list(ui.lv1a, ui.users_menu);
  QHeaderView* users_header = ui.lv1a->header();
  for (int c = 2; c < 10; ++c) users_header->resizeSection(c, 1);
  users_header->resizeSection(0, 260);
  users_header->resizeSection(1, 160);
  users_header->resizeSection(8, 100);
  QStringList level_entries;
  for (const AccessLevel& l : access_levels()) level_entries << l.choice_caption;
  fill_choices(ui.ComboBox1, level_entries);
  fill_choices(ui.ComboBox2, block_choices());
  escape_cancels(ui.Panel1, ui.button3);

  make_list(ui.lv2, ui.syrups_menu);
  ui.lv2->setModel(&syrups_model_);
  ui.lv2->header()->resizeSection(0, 420);
  for (int c : {1, 2})  // wide enough for the caption in any font
    ui.lv2->header()->resizeSection(
        c, std::max(ui.lv2->header()->sectionSize(c), ui.lv2->header()->sectionSizeHint(c)));
  ui.Edit7->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui.Edit7));
  fill_choices(ui.edit8, bottle_choices());
  fill_choices(ui.edit10, box_choices());
  escape_cancels(ui.Panel3, ui.button5);
  for (QLineEdit* edit : {ui.Edit7, ui.Edit9})
    connect(edit, &QLineEdit::returnPressed, ui.button4, &QPushButton::click);

  // Each handler runs guarded, so that an error is shown and no exception crosses Qt.
  const auto on = [this](auto* sender, auto signal, void (TSettings::*handler)()) {
    connect(sender, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
  };
  on(ui.button2, &QPushButton::clicked, &TSettings::button2Click);
  on(ui.lv1a, &QTreeWidget::activated, &TSettings::Editselected1Click);
  on(ui.Editselected1, &QAction::triggered, &TSettings::Editselected1Click);
  on(ui.Refresh1, &QAction::triggered, &TSettings::Refresh1Click);
  on(ui.Deleteuser1, &QAction::triggered, &TSettings::Deleteuser1Click);
  on(ui.button1, &QPushButton::clicked, &TSettings::button1Click);
  on(ui.button3, &QPushButton::clicked, &TSettings::button3Click);
  on(ui.lv2, &QTreeView::activated, &TSettings::Editsyrup1Click);
  on(ui.Addsyrup1, &QAction::triggered, &TSettings::Addsyrup1Click);
  on(ui.Editsyrup1, &QAction::triggered, &TSettings::Editsyrup1Click);
  on(ui.Deletesyrup1, &QAction::triggered, &TSettings::Deletesyrup1Click);
  on(ui.button4, &QPushButton::clicked, &TSettings::button4Click);
  on(ui.button5, &QPushButton::clicked, &TSettings::button5Click);

  ui.users_page->installEventFilter(this);
  ui.syrups_page->installEventFilter(this);
  set_admin_tabs_visible(false);
}

TSettings::~TSettings() = default;

void TSettings::show_signed_in(const QString& user, const QString& level_caption) {
  state_.user = user;
  ui_->Label2->setText(user);
  show_level(level_caption);
}

void TSettings::show_level(const QString& level_caption) {
  state_.level_caption = level_caption;
  ui_->Label4->setText(level_caption);
}

void TSettings::show_edited_user(const QString& name) {
  state_.edited_user = name;
  ui_->Label14->setText(name);
}

void TSettings::show_syrup_panel_mode(bool adding) {
  state_.adding_syrup = adding;
  ui_->Label29->setText(adding ? QStringLiteral("ADD SYRUP") : QStringLiteral("EDIT SYRUP"));
}

QString TSettings::print_scale_text() const { return ui_->Edit2->text(); }
QString TSettings::margin_left_text() const { return ui_->Edit3->text(); }
QString TSettings::margin_right_text() const { return ui_->Edit4->text(); }
QString TSettings::margin_bottom_text() const { return ui_->Edit5->text(); }
QString TSettings::margin_top_text() const { return ui_->Edit6->text(); }
bool TSettings::uses_default_printer() const { return ui_->RadioButton1->isChecked(); }

void TSettings::guarded(const std::function<void()>& handler) { run_guarded(mess_, handler); }

QString TSettings::rounding_pattern() const { return checked_rounding_pattern(ui_->Edit1->text()); }

void TSettings::show_fields(const UserRecord& user) {
  ui_->Edit2->setText(user.scale);
  ui_->Edit3->setText(user.ml);
  ui_->Edit4->setText(user.mr);
  ui_->Edit5->setText(user.mb);
  ui_->Edit6->setText(user.mt);
  ui_->Edit1->setText(user.d_point);
}

void TSettings::show_user(const UserRecord& user, const QString& level_caption) {
  show_signed_in(user.name, level_caption);
  show_fields(user);
}

void TSettings::set_uses_default_printer(bool use_default) {
  // Shows the stored choice: nothing to store again.
  const QSignalBlocker quiet1(ui_->RadioButton1), quiet2(ui_->RadioButton2);
  (use_default ? ui_->RadioButton1 : ui_->RadioButton2)->setChecked(true);
}

void TSettings::set_admin_tabs_visible(bool visible) {
  ui_->tabs->setTabVisible(1, visible);
  ui_->tabs->setTabVisible(2, visible);
}

bool TSettings::admin_tabs_visible() const {
  return ui_->tabs->isTabVisible(1) && ui_->tabs->isTabVisible(2);
}

void TSettings::set_users(const std::vector<UserRecord>& users) {
  ui_->lv1a->clear();
  for (const UserRecord& u : users)
    new QTreeWidgetItem(ui_->lv1a, {u.name, u.level, u.scale, u.ml, u.mr, u.mt, u.mb, u.d_point,
                                    u.blocked, u.def_printer});
}

void TSettings::set_syrups(const std::vector<SyrupRow>& syrups) { syrups_model_.set_rows(syrups); }

bool TSettings::EditKeyPress(PersonalField field, QLineEdit* edit) {
  Timer1.stop();
  ui_->tick->hide();
  if (auto refused = store_personal_setting(db_, state_.user, field, edit->text(), regional_)) {
    mess_.show_message(*refused);
    return false;
  }
  return true;
}

void TSettings::show_tick_beside(QWidget* field) {
  if (field == ui_->RadioButton2) {
    ui_->printer_layout->insertWidget(ui_->printer_layout->indexOf(ui_->RadioButton2) + 1,
                                      ui_->tick);
  } else {
    int row = 0, column = 0, rows = 0, columns = 0;
    ui_->user_grid->getItemPosition(ui_->user_grid->indexOf(field), &row, &column, &rows, &columns);
    ui_->user_grid->addWidget(ui_->tick, row, 2, Qt::AlignLeft);
  }
  ui_->tick->show();
  Timer1.start();
}

void TSettings::RadioButton1Click() { store_printer_choice(db_, state_.user, true); }

void TSettings::RadioButton2Click() { store_printer_choice(db_, state_.user, false); }

void TSettings::Timer1Timer() { ui_->tick->hide(); }

void TSettings::button2Click() {
  ui_->pb1->show();
  // Painted now; nothing is processed meanwhile, so no click runs inside the refresh.
  ui_->pb1->repaint();
  BusyGuard busy([this] { ui_->pb1->hide(); });
  const QString name = state_.user;
  const std::optional<UserRecord> row = read_own_row(db_, name);
  if (row)
    if (const auto caption = caption_for_level_code(row->level)) {
      show_level(*caption);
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
  const QModelIndexList rows = ui_->lv2->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TSettings::Editselected1Click() {
  QTreeWidgetItem* item = selected(ui_->lv1a);
  if (!item) return;
  ui_->lv1a->setEnabled(false);
  show_edited_user(item->text(0));
  select_entry(ui_->ComboBox1, level_entry_for_code(item->text(1)));
  select_entry(ui_->ComboBox2, block_entry_for(item->text(8)));
  centre_in(ui_->Panel1, ui_->users_page);
  ui_->Panel1->show();
  ui_->Panel1->raise();
  ui_->ComboBox1->setFocus();
}

void TSettings::button1Click() {
  const QString name = state_.edited_user;
  const UserSaveDecision d = save_user(db_, state_.user, name, ui_->ComboBox1->currentIndex(),
                                       ui_->ComboBox2->currentIndex());
  if (d.refusal) {
    mess_.show_message(*d.refusal);
    return;
  }
  for (QTreeWidgetItem* item : entries_named(ui_->lv1a, name)) {
    item->setText(1, d.level);
    item->setText(8, d.blocked);
  }
  ui_->lv1a->setEnabled(true);
  ui_->Panel1->hide();
  ui_->lv1a->setFocus();
}

void TSettings::button3Click() {
  ui_->lv1a->setEnabled(true);
  ui_->Panel1->hide();
  ui_->lv1a->setFocus();
}

void TSettings::Refresh1Click() { set_users(load_users(db_)); }

void TSettings::Deleteuser1Click() {
  QTreeWidgetItem* item = selected(ui_->lv1a);
  if (!item) return;
  const QString name = item->text(0);
  if (auto refused = delete_user(db_, state_.user, name)) {
    mess_.show_message(*refused);
    return;
  }
  for (QTreeWidgetItem* entry : entries_named(ui_->lv1a, name)) delete entry;
}

void TSettings::Addsyrup1Click() {
  centre_in(ui_->Panel3, ui_->syrups_page);
  show_syrup_panel_mode(true);
  ui_->Edit7->clear();
  ui_->Edit9->clear();
  ui_->edit8->setCurrentIndex(-1);
  ui_->edit10->setCurrentIndex(-1);
  ui_->Panel3->show();
  ui_->Panel3->raise();
  ui_->Edit7->setFocus();
}

void TSettings::Editsyrup1Click() {
  const int at = selected_syrup();
  if (at < 0) return;
  ui_->lv2->setEnabled(false);
  ui_->Edit9->clear();
  centre_in(ui_->Panel3, ui_->syrups_page);
  show_syrup_panel_mode(false);
  const SyrupRow& row = syrups_model_.row(at);
  state_.edited_syrup = row;
  const SyrupParts parts = split_syrup(row);
  ui_->Edit7->setText(parts.stock_code);
  ui_->Edit9->setText(parts.product);
  ui_->edit8->setCurrentIndex(static_cast<int>(bottle_choices().indexOf(parts.bottle)));
  ui_->edit10->setCurrentIndex(static_cast<int>(box_choices().indexOf(parts.box)));
  ui_->Panel3->show();
  ui_->Panel3->raise();
  ui_->Edit7->setFocus();
}

void TSettings::button4Click() {
  const bool adding = state_.adding_syrup;
  const SyrupSave save =
      syrup_to_store(adding ? std::nullopt : std::optional<SyrupRow>(state_.edited_syrup),
                     {ui_->Edit7->text(), ui_->Edit9->text(), ui_->edit8->currentText(),
                      ui_->edit10->currentText()});
  if (save.refusal) {
    (save.product_refused ? ui_->Edit9 : ui_->Edit7)->setFocus();  // where the correction is typed
    mess_.show_message(*save.refusal);
    return;
  }
  const SyrupRow& row = save.row;
  if (adding) {
    add_syrup(db_, row);
    const QModelIndex added = syrups_model_.index(syrups_model_.add(row), 0);
    ui_->lv2->setCurrentIndex(added);
    ui_->lv2->scrollTo(added);
  } else {
    update_syrup(db_, state_.edited_syrup.name, row);
    syrups_model_.replace_named(state_.edited_syrup.name, row);
    ui_->lv2->setEnabled(true);
  }
  ui_->Panel3->hide();
  ui_->lv2->setFocus();
}

void TSettings::button5Click() {
  ui_->lv2->setEnabled(true);
  ui_->Panel3->hide();
  ui_->lv2->setFocus();
}

void TSettings::Deletesyrup1Click() {
  const int at = selected_syrup();
  if (at < 0) return;
  const QString name = syrups_model_.row(at).name;
  delete_syrup(db_, name);
  syrups_model_.remove_named(name);
}

void TSettings::FormResize() {
  if (!ui_->Panel1->isHidden()) centre_in(ui_->Panel1, ui_->users_page);
  if (!ui_->Panel3->isHidden()) centre_in(ui_->Panel3, ui_->syrups_page);
}

bool TSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize &&
      (watched == ui_->users_page || watched == ui_->syrups_page))
    FormResize();
  return QWidget::eventFilter(watched, event);
}
