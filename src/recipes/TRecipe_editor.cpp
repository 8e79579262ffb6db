#include "recipes/TRecipe_editor.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QListView>
#include <QStyledItemDelegate>

#include "common/access_levels.h"
#include "common/errors.h"
#include "common/guarded.h"
#include "store/recipe_kind.h"
#include "ui_TRecipe_editor.h"
#include "widgets/busy_guard.h"
#include "widgets/capitals_as_typed.h"
#include "widgets/form.h"
#include "widgets/look.h"
#include "widgets/screen_fit.h"

namespace {

constexpr int kRowHeight = 30;
constexpr int kPercentColumnWidth = 149;

// Only the "%" column is edited in place: the name column gets no editor.
class PercentOnlyDelegate : public ReportRowDelegate {
 public:
  explicit PercentOnlyDelegate(QObject* parent) : ReportRowDelegate(30, true, parent) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (index.column() != 1) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
};

// A drop-down of every ingredient (ten thousand in a large plant) is sized from a typical
// name (the form's minimum contents length), as the calculator's recipe selector is:
// measuring every name at its first showing took about 0.45 s at 10,000 ingredients. Its
// rows share one height, so the popup lays them out without asking each.
void uniform_rows(QComboBox* box) {
  if (auto* view = qobject_cast<QListView*>(box->view())) view->setUniformItemSizes(true);
}
}  // namespace

TRecipe_editor::TRecipe_editor(RecipeEditorServices services)
    : ui_(set_up_form<Ui::TRecipe_editor>(this)), services_(services) {
  const ReferenceData* lists = &services_.lists;
  connect(lists, &ReferenceData::names_changed, this,
          [this](NameList list, const QStringList& names) {
            switch (list) {
              case NameList::folders:
                return set_folders(names);
              case NameList::infusion_ingredients:
                return set_infusion_ingredients(names);
              case NameList::water_types:
                return set_water_types(names);
              case NameList::ingredients:  // below: a rename is followed in place
              case NameList::tanks:
              case NameList::sizes:
              case NameList::suppliers:
              case NameList::customers:
                return;
            }
          });
  connect(lists, &ReferenceData::list_reset, this, [this](NameList list, const QStringList& names) {
    if (list == NameList::ingredients) set_ingredients(names);
  });
  const auto refill = [this](NameList list, const QString&) {
    if (list == NameList::ingredients) set_ingredients(services_.lists.names(list));
  };
  connect(lists, &ReferenceData::name_added, this, refill);
  connect(lists, &ReferenceData::name_removed, this, refill);
  connect(lists, &ReferenceData::name_renamed, this,
          [this](NameList list, const QString& from, const QString& to) {
            if (list == NameList::ingredients) ingredient_renamed(from, to);
          });
  setWindowFlag(Qt::WindowStaysOnTopHint);
  fit_to_screen(*this, QSize(1010, 725));
  kind_buttons_ = {ui_->cb_syrup,         ui_->cb_infusion,         ui_->cb_orginfusion,
                   ui_->cb_freshinfusion, ui_->cb_freshorginfusion, ui_->cb_fruit,
                   ui_->cb_blend,         ui_->cb_orgblend,         ui_->cb_extract,
                   ui_->cb_ingredient};
  const std::vector<RecipeKind>& all = recipe_kinds();
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    kind_buttons_[i]->setText(all[i].caption);
    ui_->kind_group->setId(kind_buttons_[i], i);
  }
  capitals_as_typed(ui_->recipe_name);
  for (QComboBox* box : {ui_->infusion1, ui_->infusion2, ui_->infusion3, ui_->ingredients1})
    uniform_rows(box);
  ui_->lv1->setItemDelegate(new PercentOnlyDelegate(ui_->lv1));
  // The delete from the keyboard too, only while the grid itself has the focus (an open
  // "%" editor keeps its Delete key).
  ui_->del1->setShortcut(QKeySequence::Delete);
  ui_->lv1->addAction(ui_->del1);
  for (const QString& size : filter_sizes()) ui_->fs->addItem(size);
  connect_controls();
  show_form(RecipeForm::blank());
}

TRecipe_editor::~TRecipe_editor() = default;

void TRecipe_editor::connect_controls() {
  Ui::TRecipe_editor& ui = *ui_;
  connect(ui.kind_group, &QButtonGroup::idClicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::kind_groupClick));
  // A folder is only chosen from the list: typed keys would pick one by its letters.
  ui.cb1->installEventFilter(this);
  ui.cb1->view()->installEventFilter(this);
  connect(ui.lv1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    ui_->del1->setEnabled(!ui_->lv1->selectedItems().isEmpty());
    ui_->PopupMenu1->popup(ui_->lv1->viewport()->mapToGlobal(at));
  });
  connect(ui.del1, &QAction::triggered, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::del1Click));
  connect(ui.lv1, &QTreeWidget::itemDoubleClicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::lv1DblClick));
  connect(ui.lv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    if (column == 1) sum_percentages();
  });
  connect(ui.button3, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button3Click));
  connect(ui.button7, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button7Click));
  connect(ui.button8, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button8Click));
  connect(ui.button9, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button9Click));
  // From the keyboard: Enter in the INGREDIENT panel presses its OK (or Change), Escape
  // its CANCEL.
  ui.ingredients1->installEventFilter(this);
  ui.ingredients2->installEventFilter(this);
  connect(ui.CheckBox2, &QCheckBox::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::CheckBox2Click));
  connect(ui.button5, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button5Click));
  connect(ui.button2, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button2Click));
  connect(ui.button1, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button1Click));
  connect(ui.compare_button, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::compare_buttonClick));
}

void TRecipe_editor::compare_buttonClick() {
  const RecipeForm f = form();
  if (f.old_name.isEmpty()) {
    services_.mess.show_message(MessageRequest::plain(
        QStringLiteral("This recipe has not been saved yet: there is no earlier version to "
                       "compare it with."),
        {}, {}));
    return;
  }
  emit compare_with_previous_requested(f.opened_folder, f.old_name, f.version_text, geometry());
}

QString TRecipe_editor::shown_entry(const QComboBox* box) {
  return box->currentIndex() >= 0 ? box->currentText() : QString();
}

// A refill while a recipe is open (a list window added, deleted or renamed an entry) keeps
// the entry the form shows, as an entry of its own when the list no longer holds it, so a
// later save stores what the form showed.
void TRecipe_editor::fill(QComboBox* box, QStringList names, const QString& shown) {
  names.sort();
  added_entries_.erase(box);
  box->clear();
  box->addItems(names);
  choose(box, shown);
}

void TRecipe_editor::set_folders(const QStringList& folders) {
  fill(ui_->cb1, folders, shown_entry(ui_->cb1));
}
void TRecipe_editor::set_infusion_ingredients(const QStringList& names) {
  fill(ui_->ing_list, names, shown_entry(ui_->ing_list));
}
void TRecipe_editor::set_water_types(const QStringList& names) {
  fill(ui_->wat_type, names, shown_entry(ui_->wat_type));
}
void TRecipe_editor::set_ingredients(const QStringList& names) {
  for (QComboBox* box : {ui_->infusion1, ui_->infusion2, ui_->infusion3, ui_->ingredients1})
    fill(box, names, shown_entry(box));
}

void TRecipe_editor::ingredient_renamed(const QString& old_name, const QString& new_name) {
  const auto renamed = [&](const QString& name) { return name == old_name ? new_name : name; };
  for (QComboBox* box :
       {ui_->infusion1, ui_->infusion2, ui_->infusion3, ui_->ingredients1, ui_->ing_list}) {
    const auto own = added_entries_.find(box);
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
      if (own == added_entries_.end() || box->itemText(i) != own->second)
        names << renamed(box->itemText(i));
    fill(box, names, renamed(shown_entry(box)));
  }
  for (int r = 0; r < ui_->lv1->topLevelItemCount(); ++r)
    if (QTreeWidgetItem* row = ui_->lv1->topLevelItem(r); row->text(0) == old_name)
      row->setText(0, new_name);
}

void TRecipe_editor::take_geometry(const QRect& geometry) {
  if (geometry.isValid()) setGeometry(geometry);
}

void TRecipe_editor::open_new(const QRect& geometry) {
  take_geometry(geometry);
  show_form(RecipeForm::blank());
  show();
  raise();
  activateWindow();
  ui_->recipe_name->setFocus();
}

bool TRecipe_editor::open_recipe(const QString& folder, const QString& name,
                                 const QRect& geometry) {
  const ResultSet rows = services_.db.select(
      QStringLiteral("SELECT * FROM recipes WHERE name = :REC AND folder = :FOL"),
      {{"REC", name}, {"FOL", folder}});
  if (rows.empty()) {
    services_.mess.show_message(MessageRequest::plain(
        QStringLiteral("This recipe is no longer in the folder \"%1\": it was renamed, moved or "
                       "deleted since the list was filled.")
            .arg(folder),
        name, QStringLiteral("Please choose the folder again.")));
    return false;
  }
  take_geometry(geometry);
  show_form(RecipeForm::from_record(RecipeRecord::from_row(rows, 0)));
  show();
  raise();
  activateWindow();
  ui_->lv1->setFocus();
  // A stored "%" that is not a number is named now; the recipe stays open to be mended.
  sum_percentages();
  return true;
}

void TRecipe_editor::show_form(const RecipeForm& f) {
  for (auto& [box, text] : added_entries_) {
    const int index = box->findText(text);
    if (index >= 0) box->removeItem(index);
  }
  added_entries_.clear();
  ui_->Panel8->hide();
  opened_ = {f.old_name, f.opened_folder, f.version_text, f.last_saved_text};
  ui_->recipe_name->setText(f.name);
  choose(ui_->cb1, f.folder);
  ui_->CheckBox1->setChecked(f.trial);
  select_kind(f.kind_category);
  set_rows(f.rows);
  show_sum(f.sum_text);
  ui_->Label28->setText(f.version_text);
  ui_->Label20->setText(f.last_saved_text);
  ui_->CheckBox2->setChecked(f.hot_cold);
  ui_->Panel6->setVisible(f.hot_cold);
  choose(ui_->ing_list, f.hot_inf_ingr);
  ui_->ing_per->setText(f.hot_inf_ingr_perc);
  choose(ui_->wat_type, f.hot_inf_water);
  ui_->wat_per->setText(f.hot_inf_water_perc);
  const std::array<QComboBox*, 3> names = {ui_->infusion1, ui_->infusion2, ui_->infusion3};
  const std::array<QLineEdit*, 3> factors = {ui_->infusion_fac1, ui_->infusion_fac2,
                                             ui_->infusion_fac3};
  for (int i = 0; i < 3; ++i) {
    choose(names[i], f.infusion[i]);
    factors[i]->setText(f.infusion_factor[i]);
  }
  set_infusion_panel(f.infusion_panel);
  ui_->sy_brix->setText(f.syrup_brix);
  ui_->sy_brix_var->setText(f.syrup_brix_var);
  ui_->pr_brix->setText(f.final_brix);
  ui_->pr_brix_var->setText(f.final_brix_var);
  ui_->sy_ph->setText(f.syrup_ph);
  ui_->sy_ph_var->setText(f.syrup_ph_var);
  ui_->yield->setText(f.yield);
  ui_->info->setText(f.info);
  choose(ui_->fs, f.filter_size);
  ui_->shelf_life->setText(f.shelf_life_days);
  ui_->co2->setText(f.co2_volumes);
  ui_->co2_var->setText(f.co2_volumes_var);
  ui_->appby->setText(f.approved_by);
  ui_->appon->setText(f.approved_on);
}

RecipeForm TRecipe_editor::form() const {
  RecipeForm f;
  f.old_name = opened_.name;
  f.opened_folder = opened_.folder;
  f.name = ui_->recipe_name->text();
  f.folder = ui_->cb1->currentText();
  f.trial = ui_->CheckBox1->isChecked();
  f.kind_category = chosen_kind();
  f.rows = rows();
  f.sum_text = sum_text_;
  f.version_text = opened_.version_text;
  f.last_saved_text = opened_.last_saved_text;
  f.hot_cold = ui_->CheckBox2->isChecked();
  f.hot_inf_ingr = ui_->ing_list->currentText();
  f.hot_inf_ingr_perc = ui_->ing_per->text();
  f.hot_inf_water = ui_->wat_type->currentText();
  f.hot_inf_water_perc = ui_->wat_per->text();
  f.infusion_panel = infusion_panel_shown_;
  f.infusion = {ui_->infusion1->currentText(), ui_->infusion2->currentText(),
                ui_->infusion3->currentText()};
  f.infusion_factor = {ui_->infusion_fac1->text(), ui_->infusion_fac2->text(),
                       ui_->infusion_fac3->text()};
  f.syrup_brix = ui_->sy_brix->text();
  f.syrup_brix_var = ui_->sy_brix_var->text();
  f.final_brix = ui_->pr_brix->text();
  f.final_brix_var = ui_->pr_brix_var->text();
  f.syrup_ph = ui_->sy_ph->text();
  f.syrup_ph_var = ui_->sy_ph_var->text();
  f.yield = ui_->yield->text();
  f.info = ui_->info->text();
  f.filter_size = ui_->fs->currentText();
  f.shelf_life_days = ui_->shelf_life->text();
  f.co2_volumes = ui_->co2->text();
  f.co2_volumes_var = ui_->co2_var->text();
  f.approved_by = ui_->appby->text();
  f.approved_on = ui_->appon->text();
  return f;
}

void TRecipe_editor::choose(QComboBox* box, const QString& text) {
  if (text.isEmpty()) {
    box->setCurrentIndex(-1);
    return;
  }
  int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index < 0) {
    box->addItem(text);
    added_entries_[box] = text;
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}

void TRecipe_editor::select_kind(const QString& category) {
  const std::vector<RecipeKind>& all = recipe_kinds();
  // With no matching code no kind is chosen: the save then asks for one.
  QButtonGroup* group = ui_->kind_group;
  group->setExclusive(false);
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    kind_buttons_[i]->setChecked(all[i].lot_category == category);
  group->setExclusive(true);
}

QString TRecipe_editor::chosen_kind() const {
  const std::vector<RecipeKind>& all = recipe_kinds();
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    if (kind_buttons_[i]->isChecked()) return all[i].lot_category;
  return {};
}

void TRecipe_editor::set_infusion_panel(bool shown) {
  infusion_panel_shown_ = shown;
  ui_->Panel7->setVisible(shown);
  ui_->hot_cold_area->setVisible(!shown);
}

void TRecipe_editor::kind_groupClick(int kind) {
  set_infusion_panel(recipe_kinds().at(kind).infusion_panel);
}

void TRecipe_editor::CheckBox2Click() { ui_->Panel6->setVisible(ui_->CheckBox2->isChecked()); }

void TRecipe_editor::set_rows(const std::vector<RecipeIngredient>& rows) {
  const QSignalBlocker quiet(ui_->lv1);
  ui_->lv1->clear();
  for (const RecipeIngredient& row : rows) append_row(row);
}

void TRecipe_editor::append_row(const RecipeIngredient& row) {
  const QSignalBlocker quiet(ui_->lv1);
  auto* item = new QTreeWidgetItem(ui_->lv1, {row.name, row.percentage});
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  item->setSizeHint(0, QSize(0, kRowHeight));
}

std::vector<RecipeIngredient> TRecipe_editor::rows() const {
  std::vector<RecipeIngredient> out;
  out.reserve(ui_->lv1->topLevelItemCount());
  for (int i = 0; i < ui_->lv1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_->lv1->topLevelItem(i);
    out.push_back({item->text(0), item->text(1)});
  }
  return out;
}

void TRecipe_editor::show_sum(const QString& sum) {
  sum_text_ = sum;
  ui_->Label26->setText(sum);
}

bool TRecipe_editor::sum_percentages() {
  try {
    show_sum(percentage_sum(rows(), services_.regional));
    return true;
  } catch (const InputError& e) {
    services_.mess.show_message(
        MessageRequest::plain(e.message(), ui_->recipe_name->text(),
                              QStringLiteral("Correct the percentage in the list.")));
    return false;
  }
}

void TRecipe_editor::button3Click() {
  if (ui_->ingredients1->count() > 0) ui_->ingredients1->setCurrentIndex(0);
  ui_->ingredients2->setText("0");
  show_ingredient_panel(true);
  ui_->ingredients1->setFocus();
}

void TRecipe_editor::show_ingredient_panel(bool adds) {
  ingredient_panel_adds_ = adds;
  ui_->button7->setVisible(adds);
  ui_->button9->setVisible(!adds);
  ui_->Panel8->show();
  ui_->Panel8->raise();
}

void TRecipe_editor::button7Click() {
  append_row({ui_->ingredients1->currentText(), ui_->ingredients2->text()});
  ui_->Panel8->hide();
  ui_->lv1->setCurrentItem(ui_->lv1->topLevelItem(ui_->lv1->topLevelItemCount() - 1));
  ui_->lv1->setFocus();
  sum_percentages();
}

void TRecipe_editor::lv1DblClick() {
  QTreeWidgetItem* item = ui_->lv1->currentItem();
  if (!item || !item->isSelected()) return;
  const int index =
      ui_->ingredients1->findText(item->text(0), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index >= 0) ui_->ingredients1->setCurrentIndex(index);
  ui_->ingredients2->setText(item->text(1));
  show_ingredient_panel(false);
  ui_->ingredients2->setFocus();
}

void TRecipe_editor::button9Click() {
  QTreeWidgetItem* item = ui_->lv1->currentItem();
  if (!item || !item->isSelected()) return;
  {
    const QSignalBlocker quiet(ui_->lv1);
    item->setText(0, ui_->ingredients1->currentText());
    item->setText(1, ui_->ingredients2->text());
  }
  ui_->Panel8->hide();
  ui_->lv1->setFocus();
  sum_percentages();
}

void TRecipe_editor::button8Click() {
  ui_->Panel8->hide();
  ui_->lv1->setFocus();
}

void TRecipe_editor::del1Click() {
  const QList<QTreeWidgetItem*> selected = ui_->lv1->selectedItems();
  if (selected.isEmpty()) return;
  delete selected.front();
  sum_percentages();
}

void TRecipe_editor::button5Click() {
  const QString name = ui_->recipe_name->text().trimmed();
  services_.mess.show_message(MessageRequest::question(
      kRecipeApproveAction, QStringLiteral("Do you want to approve this recipe?"),
      name.isEmpty() ? QStringLiteral("(a recipe without a name yet)") : name,
      QStringLiteral("Your name and today's date go into \"Approved by:\"; SAVE stores them.")));
}

void TRecipe_editor::confirm_approve() {
  const Approval a =
      approval(services_.user.login_name(), services_.clock.now().date(), services_.regional);
  ui_->appby->setText(a.by);
  ui_->appon->setText(a.on);
}

void TRecipe_editor::button2Click() { hide(); }

void TRecipe_editor::button1Click() {
  const RecipeForm f = form();
  switch (save_step(f)) {
    case SaveStep::NoName:
      ui_->recipe_name->setFocus();
      services_.mess.show_message(no_name_message());
      return;
    case SaveStep::SaveNew:
      save_new();
      return;
    case SaveStep::AskUpdate:
      services_.mess.show_message(update_question(f));
      return;
  }
}

void TRecipe_editor::save_new() { save(true); }
void TRecipe_editor::confirm_update() { save(false); }

void TRecipe_editor::save(bool is_new) {
  const RecipeForm f = form();
  if (f.is_new() != is_new || save_step(f) == SaveStep::NoName) return;
  ui_->pb1->show();
  BusyGuard busy([this] { ui_->pb1->hide(); });
  RecipeSavePlan plan;
  try {
    plan =
        plan_recipe_save(f, services_.user.login_name(), services_.clock.now(), services_.regional);
  } catch (const InputError& e) {
    services_.mess.show_message(
        MessageRequest::plain(e.message(), f.name, QStringLiteral("Nothing was saved.")));
    return;
  }
  switch (services_.recipes.save(plan, f.old_name, f.opened_folder)) {
    case SaveResult::Duplicate:
      services_.mess.show_message(duplicate_name_message(plan.record.name));
      return;
    case SaveResult::Stale:
      services_.mess.show_message(stale_save_message(f.old_name));
      // The opened version is gone: the values stay, and the next SAVE stores them as a
      // new recipe (under a name the folder does not hold yet).
      opened_ = {{}, {}, QStringLiteral("0"), RecipeForm::blank().last_saved_text};
      ui_->Label28->setText(opened_.version_text);
      ui_->Label20->setText(opened_.last_saved_text);
      return;
    case SaveResult::Saved:
      break;
  }
  hide();
}

void TRecipe_editor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ui_->button5->setEnabled(may_approve(services_.user.level_caption()));
  size_columns();
}

void TRecipe_editor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  size_columns();
}

void TRecipe_editor::size_columns() {
  ui_->lv1->setColumnWidth(0, std::max(100, ui_->lv1->viewport()->width() - 180));
  ui_->lv1->setColumnWidth(1, kPercentColumnWidth);
}

bool TRecipe_editor::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == ui_->cb1 || watched == ui_->cb1->view()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Tab and Escape move on; arrows, space and Enter choose from the list.
    static const std::vector<int> allowed = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Escape,
                                             Qt::Key_Up,    Qt::Key_Down,    Qt::Key_Return,
                                             Qt::Key_Enter, Qt::Key_Space,   Qt::Key_F4};
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return true;
  }
  if ((watched == ui_->ingredients1 || watched == ui_->ingredients2) &&
      event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    QPushButton* pressed = nullptr;
    if (key == Qt::Key_Escape)
      pressed = ui_->button8;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
      pressed = ingredient_panel_adds_ ? ui_->button7 : ui_->button9;
    if (pressed) {
      pressed->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
