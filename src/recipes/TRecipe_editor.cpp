#include "recipes/TRecipe_editor.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/access_levels.h"
#include "common/errors.h"
#include "common/guarded.h"
#include "store/recipe_kind.h"
#include "widgets/capitals_as_typed.h"
#include "widgets/control_names.h"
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

QLabel* band(const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setStyleSheet("background: palette(mid); padding: 3px;");
  return label;
}

QLineEdit* field(QWidget* parent, bool right_aligned = false) {
  auto* edit = new QLineEdit(parent);
  if (right_aligned) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

// A buddy label and its field in a form layout.
template <typename Field>
Field* add_row(QFormLayout* form, const QString& caption, Field* input) {
  auto* label = new QLabel(caption, form->parentWidget());
  label->setBuddy(input);
  form->addRow(label, input);
  return input;
}

// A drop-down of every ingredient (ten thousand in a large plant) is sized from a typical
// name, as the calculator's recipe selector is: measuring every name at its first showing
// took about 0.45 s at 10,000 ingredients. Its rows share one height, so the popup lays
// them out without asking each.
constexpr int kTypicalIngredientNameLength = 24;
void size_from_typical_name(QComboBox* box) {
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(kTypicalIngredientNameLength);
  if (auto* view = qobject_cast<QListView*>(box->view())) view->setUniformItemSizes(true);
}
}  // namespace

TRecipe_editor::TRecipe_editor(RecipeEditorServices services) : services_(services) {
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
  setWindowTitle("Recipe editor");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(1010, 600);
  fit_to_screen(*this, QSize(1010, 725));
  auto* page = new QVBoxLayout(this);
  build_top(page);
  build_middle(page);
  build_parameters(page);
  show_form(RecipeForm::blank());
  name_controls({{recipe_name, "recipe_name"},
                 {Label20, "Label20"},
                 {cb1, "cb1"},
                 {CheckBox1, "CheckBox1"},
                 {Label28, "Label28"},
                 {cb_syrup, "cb_syrup"},
                 {cb_infusion, "cb_infusion"},
                 {cb_orginfusion, "cb_orginfusion"},
                 {cb_freshinfusion, "cb_freshinfusion"},
                 {cb_freshorginfusion, "cb_freshorginfusion"},
                 {cb_fruit, "cb_fruit"},
                 {cb_blend, "cb_blend"},
                 {cb_orgblend, "cb_orgblend"},
                 {cb_extract, "cb_extract"},
                 {cb_ingredient, "cb_ingredient"},
                 {button3, "button3"},
                 {Label26, "Label26"},
                 {lv1, "lv1"},
                 {PopupMenu1, "PopupMenu1"},
                 {del1, "del1"},
                 {Panel8, "Panel8"},
                 {ingredients1, "ingredients1"},
                 {ingredients2, "ingredients2"},
                 {button8, "button8"},
                 {button7, "button7"},
                 {button9, "button9"},
                 {CheckBox2, "CheckBox2"},
                 {Panel6, "Panel6"},
                 {ing_list, "ing_list"},
                 {wat_type, "wat_type"},
                 {ing_per, "ing_per"},
                 {wat_per, "wat_per"},
                 {Panel7, "Panel7"},
                 {infusion1, "infusion1"},
                 {infusion2, "infusion2"},
                 {infusion3, "infusion3"},
                 {infusion_fac1, "infusion_fac1"},
                 {infusion_fac2, "infusion_fac2"},
                 {infusion_fac3, "infusion_fac3"},
                 {sy_brix, "sy_brix"},
                 {sy_brix_var, "sy_brix_var"},
                 {pr_brix, "pr_brix"},
                 {pr_brix_var, "pr_brix_var"},
                 {sy_ph, "sy_ph"},
                 {sy_ph_var, "sy_ph_var"},
                 {yield, "yield"},
                 {info, "info"},
                 {appby, "appby"},
                 {appon, "appon"},
                 {fs, "fs"},
                 {button5, "button5"},
                 {button2, "button2"},
                 {button1, "button1"},
                 {compare_button, "compare_button"},
                 {pb1, "pb1"}});
}

void TRecipe_editor::build_top(QVBoxLayout* page) {
  auto* top = new QHBoxLayout;
  auto* name_label = new QLabel("&Recipe name:", this);
  recipe_name = new QLineEdit(this);
  name_label->setBuddy(recipe_name);
  capitals_as_typed(recipe_name);
  top->addWidget(name_label);
  top->addWidget(recipe_name, 2);
  Label20 = new QLabel(this);
  top->addWidget(Label20, 2);
  auto* folder_label = new QLabel("&Folder:", this);
  cb1 = new QComboBox(this);
  cb1->setMinimumWidth(140);
  folder_label->setBuddy(cb1);
  // A folder is only chosen from the list: typed keys would pick one by its letters.
  cb1->installEventFilter(this);
  cb1->view()->installEventFilter(this);
  top->addWidget(folder_label);
  top->addWidget(cb1, 1);
  CheckBox1 = new QCheckBox("&TRIAL RECIPE", this);
  top->addWidget(CheckBox1);
  top->addWidget(new QLabel("Version:", this));
  Label28 = new QLabel(this);
  Label28->setMinimumWidth(40);
  top->addWidget(Label28);
  page->addLayout(top);

  auto* kinds = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  const std::vector<RecipeKind>& all = recipe_kinds();
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    kind_buttons[i] = new QRadioButton(all[i].caption, this);
    group->addButton(kind_buttons[i], i);
    kinds->addWidget(kind_buttons[i]);
  }
  kinds->addStretch();
  cb_syrup = kind_buttons[0];
  cb_infusion = kind_buttons[1];
  cb_orginfusion = kind_buttons[2];
  cb_freshinfusion = kind_buttons[3];
  cb_freshorginfusion = kind_buttons[4];
  cb_fruit = kind_buttons[5];
  cb_blend = kind_buttons[6];
  cb_orgblend = kind_buttons[7];
  cb_extract = kind_buttons[8];
  cb_ingredient = kind_buttons[9];
  connect(group, &QButtonGroup::idClicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::kind_clicked));
  page->addLayout(kinds);
}

void TRecipe_editor::build_middle(QVBoxLayout* page) {
  auto* middle = new QHBoxLayout;

  auto* recipe = new QVBoxLayout;
  auto* recipe_band = new QHBoxLayout;
  recipe_band->addWidget(band("RECIPE", this));
  button3 = new QPushButton("&Add ingredient", this);
  recipe_band->addWidget(button3);
  recipe_band->addStretch();
  recipe_band->addWidget(new QLabel("Sum of ingredients percentage:", this));
  Label26 = new QLabel(this);
  recipe_band->addWidget(Label26);
  recipe_band->addWidget(new QLabel("%", this));
  recipe->addLayout(recipe_band);

  // The INGREDIENT panel lies over the grid while it is shown.
  auto* grid_area = new QGridLayout;
  lv1 = new QTreeWidget(this);
  lv1->setAccessibleName("Ingredients");
  lv1->setColumnCount(2);
  lv1->setHeaderLabels({"Ingredient", "%"});
  lv1->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  lv1->setRootIsDecorated(false);
  lv1->setUniformRowHeights(true);
  lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv1->setSelectionMode(QAbstractItemView::SingleSelection);
  lv1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  lv1->setItemDelegate(new PercentOnlyDelegate(lv1));
  lv1->header()->setStretchLastSection(false);
  lv1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  del1 = PopupMenu1->addAction("Delete selected ingredient");
  // The same delete from the keyboard, only while the grid itself has the focus (an open
  // "%" editor keeps its Delete key).
  del1->setShortcut(QKeySequence::Delete);
  del1->setShortcutContext(Qt::WidgetShortcut);
  lv1->addAction(del1);
  connect(lv1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    del1->setEnabled(!lv1->selectedItems().isEmpty());
    PopupMenu1->popup(lv1->viewport()->mapToGlobal(at));
  });
  connect(del1, &QAction::triggered, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::del1Click));
  connect(lv1, &QTreeWidget::itemDoubleClicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::lv1DblClick));
  connect(lv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    if (column == 1) Button10Click();
  });
  grid_area->addWidget(lv1, 0, 0);

  Panel8 = new QWidget(this);
  Panel8->setAutoFillBackground(true);
  auto* panel8 = new QVBoxLayout(Panel8);
  panel8->addWidget(band("INGREDIENT", Panel8));
  auto* panel8_form = new QFormLayout;
  panel8->addLayout(panel8_form);
  ingredients1 = new QComboBox(Panel8);
  ingredients2 = field(Panel8, true);
  {
    auto* l1 = new QLabel("&Ingredient name:", Panel8);
    l1->setBuddy(ingredients1);
    panel8_form->addRow(l1, ingredients1);
    auto* l2 = new QLabel("Ingredient %:", Panel8);
    l2->setBuddy(ingredients2);
    panel8_form->addRow(l2, ingredients2);
  }
  auto* panel8_buttons = new QHBoxLayout;
  button8 = new QPushButton("CANCEL", Panel8);
  button7 = new QPushButton("&OK", Panel8);
  button9 = new QPushButton("Chan&ge", Panel8);
  panel8_buttons->addStretch();
  panel8_buttons->addWidget(button8);
  panel8_buttons->addWidget(button7);
  panel8_buttons->addWidget(button9);
  panel8->addLayout(panel8_buttons);
  Panel8->hide();
  grid_area->addWidget(Panel8, 0, 0, Qt::AlignTop);
  recipe->addLayout(grid_area, 1);
  middle->addLayout(recipe, 3);

  // The infusion-ingredient panel takes the hot/cold area's place while it is shown: both
  // sit in one grid cell, so the position and size stay the same at any window size.
  auto* right = new QGridLayout;
  hot_cold_area_ = new QWidget(this);
  auto* hot_cold = new QVBoxLayout(hot_cold_area_);
  hot_cold->setContentsMargins(0, 0, 0, 0);
  hot_cold->addWidget(band("HOT/COLD INFUSION", hot_cold_area_));
  CheckBox2 = new QCheckBox("Is HOT/COLD infusion &needed?", hot_cold_area_);
  hot_cold->addWidget(CheckBox2);
  Panel6 = new QWidget(hot_cold_area_);
  auto* panel6 = new QFormLayout(Panel6);
  ing_list = add_row(panel6, "Infusion ingredient:", new QComboBox(Panel6));
  ing_per = add_row(panel6, "Infusion ingredient factor:*", field(Panel6, true));
  auto* ing_note = new QLabel(
      "* The ingredient factor must be calculated from total percentage of the infusion water "
      "and not the ingredient ratio! Eg. if infusion water is 10% and igredient ratio is 25% "
      "then infusion ingredient factor should be calculated as (10/100) x 25 = 2.5.",
      Panel6);
  ing_note->setWordWrap(true);
  panel6->addRow(ing_note);
  wat_type = add_row(panel6, "Water type:", new QComboBox(Panel6));
  wat_per = add_row(panel6, "Water percentage:", field(Panel6, true));
  hot_cold->addWidget(Panel6);
  hot_cold->addStretch();
  right->addWidget(hot_cold_area_, 0, 0);

  Panel7 = new QWidget(this);
  Panel7->setAutoFillBackground(true);
  auto* panel7 = new QVBoxLayout(Panel7);
  panel7->setContentsMargins(0, 0, 0, 0);
  panel7->addWidget(band("INFUSION INGREDIENTS", Panel7));
  auto* panel7_form = new QFormLayout;
  panel7->addLayout(panel7_form);
  infusion1 = add_row(panel7_form, "Infusion ingredient 1:", new QComboBox(Panel7));
  infusion_fac1 = add_row(panel7_form, "Infusion ingredient 1 factor:*", field(Panel7, true));
  infusion2 = add_row(panel7_form, "Infusion ingredient 2:", new QComboBox(Panel7));
  infusion_fac2 = add_row(panel7_form, "Infusion ingredient 2 factor:*", field(Panel7, true));
  infusion3 = add_row(panel7_form, "Infusion ingredient 3:", new QComboBox(Panel7));
  infusion_fac3 = add_row(panel7_form, "Infusion ingredient 3 factor:*", field(Panel7, true));
  for (QComboBox* box : {infusion1, infusion2, infusion3, ingredients1})
    size_from_typical_name(box);
  auto* infusion_note = new QLabel(
      "*Infusion ingredient factor is calculated by dividing the percentage of the ingredient by "
      "100. For example, 4% of the ingredient is 0.04 factor.",
      Panel7);
  infusion_note->setWordWrap(true);
  panel7->addWidget(infusion_note);
  panel7->addStretch();
  right->addWidget(Panel7, 0, 0);
  middle->addLayout(right, 2);
  page->addLayout(middle, 1);

  connect(button3, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button3Click));
  connect(button7, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button7Click));
  connect(button8, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button8Click));
  connect(button9, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button9Click));
  // From the keyboard: Enter in the INGREDIENT panel presses its OK (or Change), Escape
  // its CANCEL.
  ingredients1->installEventFilter(this);
  ingredients2->installEventFilter(this);
  connect(CheckBox2, &QCheckBox::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::CheckBox2Click));
}

void TRecipe_editor::build_parameters(QVBoxLayout* page) {
  page->addWidget(band("PARAMETERS", this));
  auto* grid = new QGridLayout;
  auto pair = [&](int row, const QString& caption, QLineEdit*& value, QLineEdit*& tolerance) {
    auto* label = new QLabel(caption, this);
    value = field(this, true);
    tolerance = field(this, true);
    label->setBuddy(value);
    tolerance->setAccessibleName(QString(caption).remove(':').remove('&') + " tolerance");
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    grid->addWidget(new QLabel("+/-", this), row, 2);
    grid->addWidget(tolerance, row, 3);
  };
  pair(0, "Syrup &Brix:", sy_brix, sy_brix_var);
  pair(1, "Pro&duct Brix:", pr_brix, pr_brix_var);
  pair(2, "Syrup P&h:", sy_ph, sy_ph_var);
  auto single = [&](int row, int column, const QString& caption, auto* input) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(input);
    grid->addWidget(label, row, column);
    grid->addWidget(input, row, column + 1);
    return input;
  };
  yield = single(0, 4, "&Yield:", field(this, true));
  info = single(1, 4, "Info: (IT WILL BE PRINTED ON RECPIE)", field(this));
  fs = single(2, 4, "Fi&lter size:", new QComboBox(this));
  for (const QString& size : filter_sizes()) fs->addItem(size);
  appby = single(0, 6, "Appro&ved by:", field(this));
  appon = single(1, 6, "On::", field(this));
  grid->setColumnStretch(5, 2);
  page->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  pb1 = new QProgressBar(this);
  pb1->setRange(0, 0);
  pb1->setMaximumWidth(120);
  pb1->setAccessibleName("Saving");
  pb1->hide();
  buttons->addWidget(pb1);
  buttons->addStretch();
  button5 = new QPushButton("A&pprove", this);
  button2 = new QPushButton("&CANCEL", this);
  button1 = new QPushButton("&SAVE", this);
  compare_button = new QPushButton("Co&mpare with previous", this);
  compare_button->setObjectName("compare_button");
  buttons->insertWidget(buttons->count() - 1, compare_button);
  for (QPushButton* b : {button5, button2, button1}) {
    b->setMinimumHeight(36);
    buttons->addWidget(b);
  }
  page->addLayout(buttons);
  connect(button5, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button5Click));
  connect(button2, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button2Click));
  connect(button1, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecipe_editor::button1Click));
  connect(compare_button, &QPushButton::clicked, this,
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
  fill(cb1, folders, shown_entry(cb1));
}
void TRecipe_editor::set_infusion_ingredients(const QStringList& names) {
  fill(ing_list, names, shown_entry(ing_list));
}
void TRecipe_editor::set_water_types(const QStringList& names) {
  fill(wat_type, names, shown_entry(wat_type));
}
void TRecipe_editor::set_ingredients(const QStringList& names) {
  for (QComboBox* box : {infusion1, infusion2, infusion3, ingredients1})
    fill(box, names, shown_entry(box));
}

void TRecipe_editor::ingredient_renamed(const QString& old_name, const QString& new_name) {
  const auto renamed = [&](const QString& name) { return name == old_name ? new_name : name; };
  for (QComboBox* box : {infusion1, infusion2, infusion3, ingredients1, ing_list}) {
    const auto own = added_entries_.find(box);
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
      if (own == added_entries_.end() || box->itemText(i) != own->second)
        names << renamed(box->itemText(i));
    fill(box, names, renamed(shown_entry(box)));
  }
  for (int r = 0; r < lv1->topLevelItemCount(); ++r)
    if (QTreeWidgetItem* row = lv1->topLevelItem(r); row->text(0) == old_name)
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
  recipe_name->setFocus();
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
  lv1->setFocus();
  // A stored "%" that is not a number is named now; the recipe stays open to be mended.
  Button10Click();
  return true;
}

void TRecipe_editor::show_form(const RecipeForm& f) {
  for (auto& [box, text] : added_entries_) {
    const int index = box->findText(text);
    if (index >= 0) box->removeItem(index);
  }
  added_entries_.clear();
  Panel8->hide();
  opened_ = {f.old_name, f.opened_folder, f.version_text, f.last_saved_text};
  recipe_name->setText(f.name);
  choose(cb1, f.folder);
  CheckBox1->setChecked(f.trial);
  select_kind(f.kind_category);
  set_rows(f.rows);
  Label26->setText(f.sum_text);
  Label28->setText(f.version_text);
  Label20->setText(f.last_saved_text);
  CheckBox2->setChecked(f.hot_cold);
  Panel6->setVisible(f.hot_cold);
  choose(ing_list, f.hot_inf_ingr);
  ing_per->setText(f.hot_inf_ingr_perc);
  choose(wat_type, f.hot_inf_water);
  wat_per->setText(f.hot_inf_water_perc);
  const std::array<QComboBox*, 3> names = {infusion1, infusion2, infusion3};
  const std::array<QLineEdit*, 3> factors = {infusion_fac1, infusion_fac2, infusion_fac3};
  for (int i = 0; i < 3; ++i) {
    choose(names[i], f.infusion[i]);
    factors[i]->setText(f.infusion_factor[i]);
  }
  set_infusion_panel(f.infusion_panel);
  sy_brix->setText(f.syrup_brix);
  sy_brix_var->setText(f.syrup_brix_var);
  pr_brix->setText(f.final_brix);
  pr_brix_var->setText(f.final_brix_var);
  sy_ph->setText(f.syrup_ph);
  sy_ph_var->setText(f.syrup_ph_var);
  yield->setText(f.yield);
  info->setText(f.info);
  choose(fs, f.filter_size);
  appby->setText(f.approved_by);
  appon->setText(f.approved_on);
}

RecipeForm TRecipe_editor::form() const {
  RecipeForm f;
  f.old_name = opened_.name;
  f.opened_folder = opened_.folder;
  f.name = recipe_name->text();
  f.folder = cb1->currentText();
  f.trial = CheckBox1->isChecked();
  f.kind_category = chosen_kind();
  f.rows = rows();
  f.sum_text = Label26->text();
  f.version_text = opened_.version_text;
  f.last_saved_text = opened_.last_saved_text;
  f.hot_cold = CheckBox2->isChecked();
  f.hot_inf_ingr = ing_list->currentText();
  f.hot_inf_ingr_perc = ing_per->text();
  f.hot_inf_water = wat_type->currentText();
  f.hot_inf_water_perc = wat_per->text();
  f.infusion_panel = !Panel7->isHidden();
  f.infusion = {infusion1->currentText(), infusion2->currentText(), infusion3->currentText()};
  f.infusion_factor = {infusion_fac1->text(), infusion_fac2->text(), infusion_fac3->text()};
  f.syrup_brix = sy_brix->text();
  f.syrup_brix_var = sy_brix_var->text();
  f.final_brix = pr_brix->text();
  f.final_brix_var = pr_brix_var->text();
  f.syrup_ph = sy_ph->text();
  f.syrup_ph_var = sy_ph_var->text();
  f.yield = yield->text();
  f.info = info->text();
  f.filter_size = fs->currentText();
  f.approved_by = appby->text();
  f.approved_on = appon->text();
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
  auto* group = kind_buttons[0]->group();
  group->setExclusive(false);
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    kind_buttons[i]->setChecked(all[i].lot_category == category);
  group->setExclusive(true);
}

QString TRecipe_editor::chosen_kind() const {
  const std::vector<RecipeKind>& all = recipe_kinds();
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    if (kind_buttons[i]->isChecked()) return all[i].lot_category;
  return {};
}

void TRecipe_editor::set_infusion_panel(bool shown) {
  Panel7->setVisible(shown);
  hot_cold_area_->setVisible(!shown);
}

void TRecipe_editor::kind_clicked(int kind) {
  set_infusion_panel(recipe_kinds().at(kind).infusion_panel);
}

void TRecipe_editor::CheckBox2Click() { Panel6->setVisible(CheckBox2->isChecked()); }

void TRecipe_editor::set_rows(const std::vector<RecipeIngredient>& rows) {
  const QSignalBlocker quiet(lv1);
  lv1->clear();
  for (const RecipeIngredient& row : rows) append_row(row);
}

void TRecipe_editor::append_row(const RecipeIngredient& row) {
  const QSignalBlocker quiet(lv1);
  auto* item = new QTreeWidgetItem(lv1, {row.name, row.percentage});
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  item->setSizeHint(0, QSize(0, kRowHeight));
}

std::vector<RecipeIngredient> TRecipe_editor::rows() const {
  std::vector<RecipeIngredient> out;
  out.reserve(lv1->topLevelItemCount());
  for (int i = 0; i < lv1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = lv1->topLevelItem(i);
    out.push_back({item->text(0), item->text(1)});
  }
  return out;
}

bool TRecipe_editor::Button10Click() {
  try {
    Label26->setText(percentage_sum(rows(), services_.regional));
    return true;
  } catch (const InputError& e) {
    services_.mess.show_message(MessageRequest::plain(
        e.message(), recipe_name->text(), QStringLiteral("Correct the percentage in the list.")));
    return false;
  }
}

void TRecipe_editor::button3Click() {
  if (ingredients1->count() > 0) ingredients1->setCurrentIndex(0);
  ingredients2->setText("0");
  button7->show();
  button9->hide();
  Panel8->show();
  Panel8->raise();
  ingredients1->setFocus();
}

void TRecipe_editor::button7Click() {
  append_row({ingredients1->currentText(), ingredients2->text()});
  Panel8->hide();
  lv1->setCurrentItem(lv1->topLevelItem(lv1->topLevelItemCount() - 1));
  lv1->setFocus();
  Button10Click();
}

void TRecipe_editor::lv1DblClick() {
  QTreeWidgetItem* item = lv1->currentItem();
  if (!item || !item->isSelected()) return;
  const int index =
      ingredients1->findText(item->text(0), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index >= 0) ingredients1->setCurrentIndex(index);
  ingredients2->setText(item->text(1));
  button9->show();
  button7->hide();
  Panel8->show();
  Panel8->raise();
  ingredients2->setFocus();
}

void TRecipe_editor::button9Click() {
  QTreeWidgetItem* item = lv1->currentItem();
  if (!item || !item->isSelected()) return;
  {
    const QSignalBlocker quiet(lv1);
    item->setText(0, ingredients1->currentText());
    item->setText(1, ingredients2->text());
  }
  Panel8->hide();
  lv1->setFocus();
  Button10Click();
}

void TRecipe_editor::button8Click() {
  Panel8->hide();
  lv1->setFocus();
}

void TRecipe_editor::del1Click() {
  const QList<QTreeWidgetItem*> selected = lv1->selectedItems();
  if (selected.isEmpty()) return;
  delete selected.front();
  Button10Click();
}

void TRecipe_editor::button5Click() {
  const Approval a =
      approval(services_.user.login_name(), services_.clock.now().date(), services_.regional);
  appby->setText(a.by);
  appon->setText(a.on);
}

void TRecipe_editor::button2Click() { hide(); }

void TRecipe_editor::button1Click() {
  const RecipeForm f = form();
  switch (save_step(f)) {
    case SaveStep::NoName:
      recipe_name->setFocus();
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
  pb1->show();
  struct HideBusy {
    QProgressBar* bar;
    ~HideBusy() { bar->hide(); }
  } busy{pb1};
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
      Label28->setText(opened_.version_text);
      Label20->setText(opened_.last_saved_text);
      return;
    case SaveResult::Saved:
      break;
  }
  hide();
}

void TRecipe_editor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  button5->setEnabled(may_approve(services_.user.level_caption()));
  size_columns();
}

void TRecipe_editor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  size_columns();
}

void TRecipe_editor::size_columns() {
  lv1->setColumnWidth(0, std::max(100, lv1->viewport()->width() - 180));
  lv1->setColumnWidth(1, kPercentColumnWidth);
}

bool TRecipe_editor::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == cb1 || watched == cb1->view()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Tab and Escape move on; arrows, space and Enter choose from the list.
    static const std::vector<int> allowed = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Escape,
                                             Qt::Key_Up,    Qt::Key_Down,    Qt::Key_Return,
                                             Qt::Key_Enter, Qt::Key_Space,   Qt::Key_F4};
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return true;
  }
  if ((watched == ingredients1 || watched == ingredients2) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    QPushButton* pressed = nullptr;
    if (key == Qt::Key_Escape)
      pressed = button8;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
      pressed = button7->isVisible() ? button7 : button9;
    if (pressed) {
      pressed->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
