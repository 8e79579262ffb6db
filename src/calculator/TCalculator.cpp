#include "calculator/TCalculator.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "calculator/blend_calculation.h"
#include "calculator/infusion_calculation.h"
#include "calculator/ingredient_lots.h"
#include "calculator/lot_numbers.h"
#include "calculator/syrup_calculation.h"
#include "common/formats.h"
#include "common/guarded.h"
#include "documents/checklist.h"
#include "documents/checklist_printer.h"
#include "documents/document_printer.h"
#include "documents/export_xlsx.h"
#include "documents/print_plan.h"
#include "recipes/recipe_save.h"
#include "widgets/busy_guard.h"
#include "widgets/control_names.h"
#include "widgets/look.h"
#include "widgets/screen_fit.h"

namespace {
// Recipe type -> input page and calculation mode; any other type keeps both.
struct TypeChoice {
  const char* type;
  int page;
  const char* mode;
};
constexpr TypeChoice kTypeTable[] = {
    {"Bottling", 0, "syrup"},
    {"Blend", 1, "elderflower blend"},
    {"FInfusion", 1, "fruit"},
    {"EInfusion", 2, "infusion"},
};

// The entries sorted; a refill (a list window added or deleted an entry) keeps the entry
// chosen before, otherwise the first one is selected.
void fill_sorted(QComboBox* box, QStringList entries) {
  const QString chosen = box->currentText();
  entries.sort();
  box->clear();
  box->addItems(entries);
  const int kept = entries.indexOf(chosen);
  box->setCurrentIndex(entries.isEmpty() ? -1 : std::max(kept, 0));
}

// The selector's rows as the recipe index holds them, the save date small and bold.
class ChoiceLook : public QIdentityProxyModel {
 public:
  explicit ChoiceLook(QAbstractItemModel& choices, QObject* parent) : QIdentityProxyModel(parent) {
    saved_font_.setBold(true);
    saved_font_.setPointSizeF(saved_font_.pointSizeF() * 0.85);
    setSourceModel(&choices);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::FontRole && index.column() == 1) return saved_font_;
    return QIdentityProxyModel::data(index, role);
  }

 private:
  QFont saved_font_;
};

class FolderBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void hidePopup() override {
    QComboBox::hidePopup();
    hide();  // ComboBox3CloseUp
  }
};
}  // namespace

TCalculator::TCalculator(CalculatorServices services) : services_(std::move(services)) {
  connect(&services_.lists, &ReferenceData::names_changed, this,
          [this](NameList list, const QStringList& names) {
            if (list == NameList::sizes) set_sizes(names);
            if (list == NameList::tanks) set_tanks(names);
            if (list == NameList::folders) {
              fill_sorted(ComboBox3, names);
              ComboBox3->setCurrentText(state_.folder);
            }
          });
  setWindowTitle("Mixwright");
  // 1280 x 840 where the screen has room for it; on the smallest screen the lists and the
  // result texts give up the height.
  setMinimumSize(kSmallestWindowArea);
  fit_to_screen(*this, QSize(1280, 840));

  auto add = [this](QMenu* menu, const QString& caption, MenuAction action) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(gate_rule(action).handler);
    menu_actions_[action] = a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, "Add recipe", MenuAction::AddRecipe);
  add(file, "Add ingredient", MenuAction::AddIngredient);
  add(file, "Brix/Gravity/Sugar calculator", MenuAction::BrixCalculator);
  add(file, "Pallet cards", MenuAction::PalletCards);
  add(file, "GS1 labels", MenuAction::Gs1Labels);
  QAction* exit = file->addAction("Exit");
  exit->setObjectName("Exit1Click");
  // Ends the program, as closing the calculator does.
  connect(exit, &QAction::triggered, this, &TCalculator::close_requested);
  QMenu* lists = menuBar()->addMenu("&Lists");
  add(lists, "Recipes", MenuAction::Recipes);
  add(lists, "Ingredients", MenuAction::Ingredients);
  add(lists, "Mixing Tanks", MenuAction::MixingTanks);
  add(lists, "Bottle/Can Sizes", MenuAction::BottleSizes);
  add(lists, "Water types", MenuAction::WaterTypes);
  add(lists, "Hot/Cold Infusion Ingredients", MenuAction::InfusionIngredients);
  add(lists, "Recipes history", MenuAction::RecipesHistory);
  QMenu* traceability = menuBar()->addMenu("Tr&aceability");
  add(traceability, "Record ingredient lots", MenuAction::RecordIngredientLots);
  add(traceability, "Trace a lot", MenuAction::TraceLot);
  add(traceability, "Dispatch", MenuAction::Dispatch);
  add(traceability, "Receive ingredients", MenuAction::ReceiveIngredients);
  add(traceability, "Suppliers", MenuAction::Suppliers);
  add(traceability, "Recall exercises", MenuAction::RecallExercises);
  QAction* lots = menuBar()->addAction("Lot &numbers");
  lots->setObjectName("Lotnumbers1Click");
  menu_actions_[MenuAction::LotNumbers] = lots;
  QAction* settings = menuBar()->addAction("&Settings");
  settings->setObjectName("Settings1Click");
  menu_actions_[MenuAction::Settings] = settings;

  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  top_bar_ = new QWidget(central);
  top_bar_->setFixedHeight(97);
  auto* top = new QHBoxLayout(top_bar_);
  Image1 = new QLabel(top_bar_);
  Image1->setFixedSize(180, 80);
  Image1->setScaledContents(true);
  Image1->setAccessibleName("Company logo");
  top->addWidget(Image1);

  Label13 = new QLabel("Select &recipe:", top_bar_);
  recipe_list = new QComboBox(top_bar_);
  recipe_list->setModel(new ChoiceLook(services_.recipes.choice_model(), recipe_list));
  // Sized by a typical name, not by measuring every recipe of a large folder.
  recipe_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  recipe_list->setMinimumContentsLength(24);
  auto* view = new QTableView(recipe_list);
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setShowGrid(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setWordWrap(false);  // a date on one line, sized by choose_first_recipe
  view->setColumnWidth(1, 160);
  recipe_list->setView(view);
  recipe_list->setMaxVisibleItems(30);
  // A list of 30 rows under the box: the style's own popup would ignore the 30 and measure
  // every entry of the folder before it opens.
  recipe_list->setStyleSheet("QComboBox { combobox-popup: 0; }");
  recipe_list->setMinimumWidth(320);
  Label13->setBuddy(recipe_list);
  recipe_list->setAccessibleName("Select recipe");
  folder_label = new QLabel("standard", top_bar_);
  folder_label->setCursor(Qt::PointingHandCursor);
  folder_label->setStyleSheet("font-weight: bold; text-decoration: underline;");
  folder_label->setFixedWidth(96);
  folder_label->setAccessibleDescription("Press Space to choose another folder");
  folder_label->setAccessibleName("Folder: standard");
  // Keyboard users reach the folder chooser by Tab or Alt+D as mouse users do by a click.
  folder_label->setFocusPolicy(Qt::StrongFocus);
  ComboBox3 = new FolderBox(top_bar_);
  ComboBox3->setAccessibleName("Choose folder");
  ComboBox3->hide();
  auto* recipe_box = new QVBoxLayout;
  recipe_box->addWidget(Label13);
  auto* recipe_row = new QHBoxLayout;
  recipe_row->addWidget(recipe_list, 1);
  recipe_row->addWidget(folder_label);
  // ComboBox3 is in no layout: it is laid over the label when shown, so the bar keeps
  // its places.
  recipe_box->addLayout(recipe_row);
  top->addLayout(recipe_box, 3);

  pc1 = new QStackedWidget(top_bar_);
  auto make_page = [this](const QString& caption, QLineEdit*& edit, QComboBox** sizes) {
    auto* page = new QWidget(pc1);
    auto* grid = new QGridLayout(page);
    auto* label = new QLabel(caption, page);
    edit = new QLineEdit("0", page);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    edit->setAccessibleName(QString(caption).remove('&').remove(':'));
    label->setBuddy(edit);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edit, 1, 0);
    if (sizes) {
      auto* size_label = new QLabel("Si&ze:", page);
      *sizes = new QComboBox(page);
      (*sizes)->setAccessibleName("Size");
      size_label->setBuddy(*sizes);
      grid->addWidget(size_label, 0, 1);
      grid->addWidget(*sizes, 1, 1);
    }
    pc1->addWidget(page);
  };
  make_page("No of &bottles/cans:", se1, &size1);
  make_page("&Quantity needed:", qty1, nullptr);
  make_page("&KG of Flowers:", Edit1, nullptr);
  top->addWidget(pc1, 2);

  auto add_field = [&](const QString& caption, QWidget* field) {
    auto* box = new QVBoxLayout;
    auto* label = new QLabel(caption, top_bar_);
    label->setBuddy(field);
    // Named by its label, so that a screen reader says what the drop-down is for.
    if (field->accessibleName().isEmpty())
      field->setAccessibleName(QString(caption).remove('&').remove(':'));
    box->addWidget(label);
    box->addWidget(field);
    top->addLayout(box, 1);
    return label;
  };
  b_num = new QLineEdit(top_bar_);
  b_num->setAlignment(Qt::AlignCenter);
  b_num->setStyleSheet("color: darkgreen;");
  b_num->setAccessibleName("Lot number");
  Label3 = add_field("L&ot no:", b_num);
  tanks1 = new QComboBox(top_bar_);
  Label4 = add_field("Mixing &tank:", tanks1);
  mixes1 = new QSpinBox(top_bar_);
  mixes1->setRange(1, 25);
  mixes1->setValue(1);
  Label5 = add_field("No of &mixes:", mixes1);
  button1 = new QPushButton("OK", top_bar_);
  button1->setMinimumSize(90, 60);
  button1->setAutoDefault(true);  // Enter on the focused OK calculates, as a click does
  top->addWidget(button1);
  outer->addWidget(top_bar_);

  auto* body = new QWidget(central);
  auto* body_layout = new QHBoxLayout(body);
  lv1 = new QTreeWidget(body);
  lv1->setHeaderLabels({"Ingredient", "Weight", "%"});
  lv1->setRootIsDecorated(false);
  lv1->setUniformRowHeights(true);
  make_report_list(*lv1, 30, true);
  lv1->setFixedWidth(633);
  lv1->header()->setStretchLastSection(false);
  lv1->header()->setMinimumSectionSize(1);  // the "%" column is kept but not shown
  lv1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lv1->header()->resizeSection(1, 170);
  lv1->header()->resizeSection(2, 1);
  lv1->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  lv1->setAccessibleName("Ingredients of the run");
  lv1->setContextMenuPolicy(Qt::CustomContextMenu);
  body_layout->addWidget(lv1);
  lv1a = new QTreeWidget(body);
  lv1a->setHeaderLabels({"Ingredient", "Needed", "BBE", "Avaliable"});
  lv1a->hide();
  build_result_area(body);
  body_layout->addWidget(result_area, 1);
  outer->addWidget(body, 1);

  pb2 = new QProgressBar(top_bar_);
  pb2->setRange(0, 0);
  pb2->setFixedWidth(60);
  pb2->hide();
  top->addWidget(pb2);

  Panel5 = new QWidget(central);
  Panel5->setAutoFillBackground(true);
  Panel5->setStyleSheet("background: #f4f7f4;");
  auto* cover = new QVBoxLayout(Panel5);
  pb1 = new QProgressBar(Panel5);
  pb1->setRange(0, 0);
  pb1->hide();
  cover->addStretch();
  cover->addWidget(pb1, 0, Qt::AlignCenter);
  cover->addStretch();
  for (QLabel** l : {&Label12, &Label6, &Label7}) {
    *l = new QLabel(Panel5);
    (*l)->setAlignment(Qt::AlignCenter);
    (*l)->setStyleSheet("font-size: 18pt; color: #1b5e3b;");
    cover->addWidget(*l);
  }
  Label7->setStyleSheet("font-size: 14pt; color: #b00020;");
  Label7->hide();

  PopupMenu1 = new QMenu(this);
  Savelotnumber1 = PopupMenu1->addAction("Save lot number");
  Savelotnumber1->setEnabled(false);
  Generatelotnumber1 = PopupMenu1->addAction("Generate lot number");
  // Offered once the run's lot is saved: what went into it is recorded next.
  Recordingredientlots2 = PopupMenu1->addAction("Record ingredient lots");
  Recordingredientlots2->setObjectName("Recordingredientlots2");
  Recordingredientlots2->setEnabled(false);
  b_num->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu2 = new QMenu(this);
  Printchecklist1 = PopupMenu2->addAction("Print checklist");
  Printchecklist1->setShortcut(QKeySequence("Ctrl+P"));
  ExporttoMSExcel1 = PopupMenu2->addAction("Export to MS Excel");
  lv1->addAction(Printchecklist1);

  for (QObject* o : std::initializer_list<QObject*>{folder_label, ComboBox3, se1, qty1, Edit1,
                                                    size1, b_num, tanks1})
    o->installEventFilter(this);
  ComboBox3->view()->installEventFilter(this);
  recipe_list->view()->installEventFilter(this);
  auto* folder_key = new QShortcut(QKeySequence("Alt+D"), this);
  connect(folder_key, &QShortcut::activated, this,
          guarded_slot(services_.mess, this, &TCalculator::open_folder_chooser));

  connect(recipe_list, qOverload<int>(&QComboBox::activated), this,
          guarded_slot(services_.mess, this, &TCalculator::recipe_listChange));
  // The selector follows the recipe index: a fill of the current folder, and the chosen
  // entry removed in place (deleted, or saved into another folder).
  connect(&services_.recipes, &RecipeIndex::current_folder_filled, this,
          guarded_slot(services_.mess, this, &TCalculator::current_folder_filled));
  const QAbstractItemModel& choices = services_.recipes.choice_model();
  connect(&choices, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) {
            const int chosen = recipe_list->currentIndex();
            chosen_leaving_ = chosen >= first && chosen <= last;
          });
  connect(&choices, &QAbstractItemModel::rowsRemoved, this, [this] {
    if (std::exchange(chosen_leaving_, false))
      run_guarded(services_.mess, [this] { choose_first_recipe(); });
  });
  connect(ComboBox3, qOverload<int>(&QComboBox::activated), this,
          guarded_slot(services_.mess, this, &TCalculator::ComboBox3Select));
  connect(button1, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TCalculator::Button1Click));
  connect(calculate_syrup, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TCalculator::calculate_syrupClick));
  connect(calculate_infusion, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TCalculator::calculate_infusionClick));
  connect(calculate_blend, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TCalculator::calculate_blendClick));
  connect(desc2, &QLabel::linkActivated, this,
          guarded_slot(services_.mess, this, &TCalculator::desc2AnchorClick));
  connect(label_inf, &QLabel::linkActivated, this,
          guarded_slot(services_.mess, this, &TCalculator::label_infAnchorClick));
  connect(lv1, &QTreeWidget::itemDoubleClicked, this,
          guarded_slot(services_.mess, this, &TCalculator::lv1DblClick));
  connect(lv1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(lv1->viewport()->mapToGlobal(at)); });
  connect(b_num, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(b_num->mapToGlobal(at)); });
  connect(Generatelotnumber1, &QAction::triggered, this,
          guarded_slot(services_.mess, this, &TCalculator::b_numDblClick));
  connect(Recordingredientlots2, &QAction::triggered, this,
          [this] { emit record_ingredient_lots_requested(); });
  connect(Savelotnumber1, &QAction::triggered, this,
          guarded_slot(services_.mess, this, &TCalculator::Savelotnumber1Click));
  connect(button3, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TCalculator::button3Click));
  connect(Printchecklist1, &QAction::triggered, this,
          guarded_slot(services_.mess, this, &TCalculator::Printchecklist1Click));
  connect(ExporttoMSExcel1, &QAction::triggered, this,
          guarded_slot(services_.mess, this, &TCalculator::Exporttoxls1Click));
  // What OK worked from: a change to any of it makes the run uncalculated again.
  for (QLineEdit* input : {se1, qty1, Edit1, b_num})
    connect(input, &QLineEdit::textChanged, this, &TCalculator::run_inputs_changed);
  for (QComboBox* input : {size1, tanks1})
    connect(input, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TCalculator::run_inputs_changed);
  connect(size1, qOverload<int>(&QComboBox::activated), this, [this] { b_num->setFocus(); });
  connect(tanks1, qOverload<int>(&QComboBox::activated), this, [this] { button1->setFocus(); });
  name_controls({{Image1, "Image1"},
                 {Label13, "Label13"},
                 {recipe_list, "recipe_list"},
                 {folder_label, "folder_label"},
                 {ComboBox3, "ComboBox3"},
                 {pc1, "pc1"},
                 {se1, "se1"},
                 {qty1, "qty1"},
                 {Edit1, "Edit1"},
                 {size1, "size1"},
                 {Label3, "Label3"},
                 {Label4, "Label4"},
                 {Label5, "Label5"},
                 {b_num, "b_num"},
                 {tanks1, "tanks1"},
                 {mixes1, "mixes1"},
                 {button1, "button1"},
                 {lv1, "lv1"},
                 {lv1a, "lv1a"},
                 {result_area, "result_area"},
                 {Label15, "Label15"},
                 {desc1, "desc1"},
                 {desc2, "desc2"},
                 {Label8, "Label8"},
                 {alerg, "alerg"},
                 {Label14, "Label14"},
                 {Label9, "Label9"},
                 {filter_label, "filter_label"},
                 {label_inf, "label_inf"},
                 {desc4, "desc4"},
                 {br_panel, "br_panel"},
                 {l1, "l1"},
                 {l2, "l2"},
                 {l3, "l3"},
                 {l4, "l4"},
                 {Panel4, "Panel4"},
                 {button3, "button3"},
                 {calculate_syrup, "calculate_syrup"},
                 {calculate_infusion, "calculate_infusion"},
                 {calculate_blend, "calculate_blend"},
                 {PopupMenu1, "PopupMenu1"},
                 {PopupMenu2, "PopupMenu2"},
                 {Savelotnumber1, "Savelotnumber1"},
                 {Generatelotnumber1, "Generatelotnumber1"},
                 {Printchecklist1, "Printchecklist1"},
                 {ExporttoMSExcel1, "ExporttoMSExcel1"},
                 {Recordingredientlots2, "Recordingredientlots2"},
                 {Panel5, "Panel5"},
                 {pb1, "pb1"},
                 {pb2, "pb2"},
                 {Label12, "Label12"},
                 {Label6, "Label6"},
                 {Label7, "Label7"}});
}

void TCalculator::build_result_area(QWidget* body) {
  result_area = new QWidget(body);
  auto* outer = new QVBoxLayout(result_area);
  outer->setContentsMargins(0, 0, 0, 0);
  // The texts give up height on a small screen and scroll; the quality strip and PRINT
  // PREVIEW below them always show.
  auto* texts_scroll = new QScrollArea(result_area);
  texts_scroll->setWidgetResizable(true);
  texts_scroll->setFrameShape(QFrame::NoFrame);
  texts_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  texts_scroll->setFocusPolicy(Qt::NoFocus);
  auto* texts = new QWidget(texts_scroll);
  texts_scroll->setWidget(texts);
  texts_scroll->viewport()->setAutoFillBackground(false);
  texts->setAutoFillBackground(false);
  outer->addWidget(texts_scroll, 1);
  auto* layout = new QVBoxLayout(texts);
  auto label = [texts](const QString& style, bool rich = false) {
    auto* l = new QLabel(texts);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    if (rich) {
      l->setTextFormat(Qt::RichText);
      l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    } else {
      // Recipe texts are shown as typed: a "<b>" in an info text is no markup.
      l->setTextFormat(Qt::PlainText);
    }
    return l;
  };
  Label15 = label("font-size: 26pt; color: #b00020;");
  Label15->setAlignment(Qt::AlignCenter);
  desc1 = label("font-size: 13pt; font-weight: bold;");
  desc2 = label("font-size: 13pt;", true);
  desc2->setAccessibleDescription("Calculation summary");
  desc2->setAccessibleName(desc2->accessibleDescription());  // its text once calculated
  Label8 = label("font-size: 12pt; color: #b00020; font-weight: bold;");
  Label8->hide();
  for (QLabel* l : {Label15, desc1, desc2, Label8}) layout->addWidget(l);
  layout->addStretch();
  alerg = label("font-size: 11pt; color: #b00020;");
  Label14 = label("font-size: 11pt;");
  Label9 = label("font-size: 11pt;");
  filter_label = label("font-size: 11pt;");
  label_inf = label("font-size: 11pt;", true);
  label_inf->setAccessibleDescription("Infusion");
  label_inf->setAccessibleName(label_inf->accessibleDescription());
  desc4 = label("font-size: 11pt;");
  for (QLabel* l : {alerg, Label14, Label9, filter_label, label_inf, desc4}) layout->addWidget(l);
  layout = outer;

  br_panel = new QWidget(result_area);
  br_panel->setAutoFillBackground(true);
  br_panel->setStyleSheet("background: #dff0d8;");
  auto* strip = new QHBoxLayout(br_panel);
  for (QLabel** l : {&l1, &l2, &l3, &l4}) {
    *l = new QLabel(br_panel);
    (*l)->setTextFormat(Qt::PlainText);
    (*l)->setAlignment(Qt::AlignCenter);
    strip->addWidget(*l, 1);
  }
  layout->addWidget(br_panel);

  Panel4 = new QWidget(result_area);
  auto* buttons = new QHBoxLayout(Panel4);
  button3 = new QPushButton("PRINT PREVIEW", Panel4);
  button3->setMinimumHeight(50);
  button3->setEnabled(false);
  buttons->addWidget(button3);
  layout->addWidget(Panel4);

  calculate_syrup = new QPushButton(result_area);
  calculate_infusion = new QPushButton(result_area);
  calculate_blend = new QPushButton(result_area);
  for (QPushButton* b : {calculate_syrup, calculate_infusion, calculate_blend}) b->hide();
}

void TCalculator::layout_cover() {
  const int top = top_bar_->geometry().bottom() + 1;
  Panel5->setGeometry(0, top, centralWidget()->width(), centralWidget()->height() - top);
  Panel5->raise();
}

void TCalculator::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layout_cover();
  if (ComboBox3->isVisible()) ComboBox3->setGeometry(folder_label->geometry());
  if (auto* view = qobject_cast<QTableView*>(recipe_list->view()))
    view->setColumnWidth(0, std::max(0, recipe_list->width() - view->columnWidth(1)));
}

void TCalculator::load_folder(const QString& folder) {
  services_.recipes.load_current_folder(folder);  // followed by current_folder_filled
}

void TCalculator::current_folder_filled(const QString& folder) {
  show_folder(folder);
  ComboBox3->hide();
  choose_first_recipe();
}

void TCalculator::choose_first_recipe() {
  if (recipe_list->count() == 0) {
    recipe_list->setCurrentIndex(-1);
    Panel5->show();
    state_.calculated.reset();
    button3->setEnabled(false);
    Savelotnumber1->setEnabled(false);
    return;
  }
  if (auto* view = qobject_cast<QTableView*>(recipe_list->view())) {
    // The save dates share one format: the first one gives the column its width.
    const QModelIndex date = recipe_list->model()->index(0, 1);
    const QFontMetrics metrics(date.data(Qt::FontRole).value<QFont>());
    view->setColumnWidth(1, std::max(160, metrics.horizontalAdvance(date.data().toString()) + 24));
    view->setColumnWidth(0, std::max(0, recipe_list->width() - view->columnWidth(1)));
  }
  recipe_list->setCurrentIndex(0);
  recipe_listChange();
}

QString TCalculator::selected_recipe() const {
  return recipe_list->currentIndex() < 0 ? QString() : recipe_list->currentText();
}

void TCalculator::set_sizes(const QStringList& sizes) { fill_sorted(size1, sizes); }

void TCalculator::set_tanks(const QStringList& tanks) { fill_sorted(tanks1, tanks); }

void TCalculator::set_resolution_warning(const std::optional<QString>& warning) {
  Label7->setText(warning.value_or(QString()));
  Label7->setVisible(warning.has_value());
}

void TCalculator::show_connection_notice(const QString& notice) {
  statusBar()->showMessage(notice);
  // The whole line, also where several notices together are wider than the window.
  statusBar()->setToolTip(notice);
}

void TCalculator::show_status(const QString& line) { statusBar()->showMessage(line); }

void TCalculator::place_over(QWidget* window) const { window->setGeometry(geometry()); }

void TCalculator::show_welcome(const QString& greeting, const QString& date_line) {
  Label12->setText(greeting);
  Label6->setText(date_line);
}

void TCalculator::set_logo(const QPixmap& logo) { Image1->setPixmap(logo); }

void TCalculator::set_busy(bool busy) { pb1->setVisible(busy); }

void TCalculator::set_fetching(bool fetching) {
  pb2->setVisible(fetching);
  // Painted at once: the fetch runs without the event loop turning.
  if (fetching) pb2->repaint();
}

void TCalculator::show_folder(const QString& folder) {
  state_.folder = folder;
  folder_label->setText(folder);
  folder_label->setAccessibleName("Folder: " + folder);
}

void TCalculator::folder_labelClick() {
  ComboBox3->setGeometry(folder_label->geometry());
  const int index = ComboBox3->findText(state_.folder);
  if (index >= 0) ComboBox3->setCurrentIndex(index);
  ComboBox3->show();
  ComboBox3->raise();
  ComboBox3->setFocus();
}

void TCalculator::open_folder_chooser() {
  folder_labelClick();
  ComboBox3->showPopup();
}

void TCalculator::ComboBox3Select(int index) {
  if (index < 0) return;
  load_folder(ComboBox3->itemText(index));
}

void TCalculator::recipe_listChange() {
  mixes1->setValue(1);
  tanks1->setCurrentIndex(tanks1->count() ? 0 : -1);
  b_num->clear();
  Edit1->setText("0");
  qty1->setText("0");
  se1->setText("0");
  size1->setCurrentIndex(size1->count() ? 0 : -1);
  Panel5->show();
  pb1->hide();
  layout_cover();
  Savelotnumber1->setEnabled(false);
  // The results shown belong to the previous run: no sheet until this one is worked out.
  button3->setEnabled(false);
  state_.calculated.reset();
  forget_saved_lot();

  const RecipeList& recipes = services_.recipes.list();
  const std::optional<int> row = recipes.find(selected_recipe());
  const RecipeListRow* listed = row ? &recipes.rows()[*row] : nullptr;
  // A recipe missing from the list has no category: OK then reports the unknown lot table.
  state_.lot_category = listed ? listed->category : QString();
  const QString type = listed ? listed->type : QString();
  for (const TypeChoice& choice : kTypeTable)
    if (type == QLatin1String(choice.type)) {
      pc1->setCurrentIndex(choice.page);
      state_.calc_mode = QString::fromLatin1(choice.mode);
    }
  emit recipe_selected(selected_recipe());
}

QString TCalculator::rounding() const { return services_.settings.rounding_pattern(); }

QDateTime TCalculator::now() const { return services_.clock.now(); }

QString TCalculator::year() const { return lot_year(now()); }

double TCalculator::tank_capacity() const {
  return tank_capacity_for(services_.tanks.tank_rows(), tanks1->currentText(), services_.regional);
}

RecipeRecord TCalculator::selected_record() const {
  return recipe_for_calculation(services_.db, selected_recipe(), current_folder());
}

void TCalculator::run_inputs_changed() {
  if (!calculated()) return;
  state_.calculated.reset();
  forget_saved_lot();
  Savelotnumber1->setEnabled(false);
  button3->setEnabled(false);
  Panel5->show();
  layout_cover();
}

void TCalculator::Button1Click() {
  if (selected_recipe().isEmpty()) return;  // an empty folder: nothing to work out
  const LotCheck check = check_lot_for_ok(services_.db, state_.lot_category, year(), b_num->text());
  if (check.fill_b_num) b_num->setText(*check.fill_b_num);
  if (!check.ok()) {
    services_.mess.show_message(*check.refusal);
    return;
  }
  Panel5->show();
  layout_cover();
  pb1->show();
  button3->setEnabled(false);
  // The busy bar is painted now; no event is processed until the run is worked out, so a
  // second press waits for this one instead of running inside it.
  Panel5->repaint();
  switch (pc1->currentIndex()) {
    case 0:
      calculate_syrup->click();
      break;
    case 1:
      calculate_blend->click();
      break;
    default:
      calculate_infusion->click();
      break;
  }
}

void TCalculator::calculate_syrupClick() {
  const SyrupInputs inputs{se1->text(),       size1->currentText(), b_num->text(),
                           selected_record(), tank_capacity(),      rounding(),
                           services_.regional};
  show_outcome(::calculate_syrup(inputs, run_results_));
}

void TCalculator::calculate_infusionClick() {
  const InfusionInputs inputs{Edit1->text(),   b_num->text(), selected_record(),
                              tank_capacity(), rounding(),    services_.regional};
  show_outcome(::calculate_infusion(inputs, run_results_));
}

void TCalculator::calculate_blendClick() {
  const BlendInputs inputs{qty1->text(),    b_num->text(), state_.calc_mode,  selected_record(),
                           tank_capacity(), rounding(),    services_.regional};
  show_outcome(::calculate_blend(inputs, run_results_));
}

void TCalculator::show_outcome(const CalculationOutcome& outcome) {
  if (!outcome.ok()) {
    pb1->hide();
    services_.mess.show_message(*outcome.problem);
    return;
  }
  lv1->clear();
  for (const IngredientRow& row : outcome.rows) {
    auto* item = new QTreeWidgetItem(lv1, {row.caption, row.weight_text, row.percent_text});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  mixes1->setValue(outcome.mixes);
  const std::pair<const std::optional<QString>*, QLabel*> captions[] = {
      {&outcome.desc1, desc1},
      {&outcome.desc2, desc2},
      {&outcome.desc4, desc4},
      {&outcome.label_inf, label_inf},
      {&outcome.filter_label, filter_label},
      {&outcome.Label8, Label8},
      {&outcome.Label14, Label14},
      {&outcome.Label15, Label15},
      {&outcome.l1, l1},
      {&outcome.l2, l2},
      {&outcome.l3, l3},
      {&outcome.l4, l4},
  };
  for (const auto& [text, label] : captions)
    if (*text) label->setText(**text);
  // A rich-text label would otherwise be read out with its markup: its name is its text.
  for (QLabel* rich : {desc2, label_inf}) {
    const QString read = QTextDocumentFragment::fromHtml(rich->text()).toPlainText();
    rich->setAccessibleName(read.isEmpty() ? rich->accessibleDescription() : read);
  }
  Label8->setVisible(!Label8->text().isEmpty());
  // A calculation that names no recipe id keeps the one before, as the lot save expects.
  if (outcome.id_label) state_.recipe_id = *outcome.id_label;
  Savelotnumber1->setEnabled(true);
  button3->setEnabled(true);
  state_.calculated = shown_run();
  state_.calculated_recipe_id = state_.recipe_id;
  forget_saved_lot();
  Panel5->hide();
  pb1->hide();
}

QLineEdit* TCalculator::active_input_edit() const {
  switch (pc1->currentIndex()) {
    case 0:
      return se1;
    case 1:
      return qty1;
    default:
      return Edit1;
  }
}

QString TCalculator::active_input() const { return active_input_edit()->text(); }

void TCalculator::set_active_input(const QString& text) { active_input_edit()->setText(text); }

void TCalculator::recalculate() { button1->click(); }

void TCalculator::open_value_editor(const QString& caption, double value) {
  emit value_edit_requested(
      caption, format_number(run_results_.rounding_pattern, value, services_.regional));
}

void TCalculator::desc2AnchorClick(const QString& link) {
  if (link == "litres")
    open_value_editor("Litres of product", run_results_.batch_litres);
  else if (link == "kilograms")
    open_value_editor("Kilograms of product",
                      pc1->currentIndex() == 2 ? run_results_.base_weight : run_results_.batch_kg);
}

void TCalculator::label_infAnchorClick(const QString& link) {
  if (link == "amount")
    open_value_editor(run_results_.hot_infusion_ingredient, run_results_.hot_infusion_kg);
}

void TCalculator::lv1DblClick() {
  QTreeWidgetItem* item = lv1->currentItem();
  if (!item || !item->isSelected()) return;
  emit value_edit_requested(item->text(0), item->text(1));
}

void TCalculator::b_numDblClick() {
  b_num->setText(generate_lot_number(services_.db, state_.lot_category, year()));
}

void TCalculator::Savelotnumber1Click() {
  if (!has_calculated_run()) return;
  // What was calculated is what is saved: the bottles, size and lot OK worked from.
  const CalculatedRun& run = *state_.calculated;
  LotSave save;
  save.lot_category = state_.lot_category;
  save.b_num = run.lot_number_text;
  save.recipe_name = run.recipe_name;
  save.bottles = run.bottles_text;
  save.size = run.size_text;
  save.recipe_id = state_.calculated_recipe_id;
  save.batch_litres = run.results.batch_litres;
  save.rounding_pattern = run.results.rounding_pattern;
  save.now = now();
  save.regional = services_.regional;
  const LotSaveOutcome outcome = save_lot_number(services_.db, save);
  if (outcome.saved) {
    state_.saved_lot_run =
        SavedLotRun{production_lot(save.lot_category, lot_year(save.now), run.lot_number_text),
                    run.recipe_name, recording_rows(run, services_.regional)};
    Recordingredientlots2->setEnabled(true);
  }
  services_.mess.show_message(outcome.message);
}

void TCalculator::forget_saved_lot() {
  state_.saved_lot_run.reset();
  Recordingredientlots2->setEnabled(false);
}

void TCalculator::button3Click() {
  if (b_num->text().isEmpty() || !has_calculated_run()) return;
  services_.mess.show_message(
      MessageRequest::question(kLotQuestionAction, "Do you want to save lot number?",
                               lot_text(parse_integer(state_.calculated->lot_number_text)), ""));
}

void TCalculator::lot_question_yes() {
  if (Savelotnumber1->isEnabled()) Savelotnumber1Click();
}

CalculatedRun TCalculator::shown_run() const {
  CalculatedRun run;
  run.recipe_name = selected_recipe();
  run.active_page = static_cast<InputPage>(pc1->currentIndex());
  for (int i = 0; i < lv1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = lv1->topLevelItem(i);
    run.rows.push_back({item->text(0), item->text(1), item->text(2)});
  }
  run.mixes = mixes1->value();
  run.bottles_text = se1->text();
  run.size_text = size1->currentText();
  run.flowers_kg_text = Edit1->text();
  run.lot_number_text = b_num->text();
  run.tank = tanks1->currentIndex() < 0 ? QString() : tanks1->currentText();
  run.label_inf = label_inf->text();
  run.desc2 = desc2->text();
  run.desc4 = desc4->text();
  run.filter_label = filter_label->text();
  run.desc1 = desc1->text();
  run.alerg = alerg->text();
  run.Label14 = Label14->text();
  run.Label15 = Label15->text();
  run.results = run_results_;
  return run;
}

void TCalculator::build_sheets() {
  emit sheet_build_started();
  if (!has_calculated_run()) return;
  // The sheets print the calculated run; only the number of mixes is read as it stands.
  CalculatedRun run = *state_.calculated;
  run.mixes = mixes1->value();
  SheetInputs inputs{run, services_.program_folder};
  try {
    inputs.lot_code = lot_code(production_lot(state_.lot_category, year(), run.lot_number_text));
  } catch (const InputError&) {
    // No lot number yet (or no kind): the sheets carry no lot bar code.
  }
  const BatchSheets sheets = build_batch_sheets(services_.db, inputs, now(), services_.regional);
  emit sheets_built(sheets, inputs.mixes);
}

bool TCalculator::has_calculated_run() const {
  // After a recipe selection the list still holds the previous recipe's weights under
  // the cover; they must not go out under the new recipe's name.
  if (calculated()) return true;
  services_.mess.show_message(MessageRequest::plain(
      "There is no calculated run yet.", selected_recipe(), "Please press OK to calculate first."));
  return false;
}

void TCalculator::print_checklist() {
  if (!has_calculated_run()) return;
  const Checklist checklist = build_checklist(*state_.calculated, services_.regional);
  const bool on_default = services_.settings.uses_default_printer();
  const std::optional<int> pages = print_checklist_with_choice(
      checklist, services_.printer, on_default, now(), services_.regional);
  if (!pages) return;
  // Both name where the job went: the PDF folder, the chosen printer or the default one.
  const QString destination = services_.printer.destination();
  show_status(printed_pages_text(*pages, destination));
  services_.mess.show_message(checklist_printed_message(destination));
}

void TCalculator::Exporttoxls1Click() {
  if (!has_calculated_run()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  BusyGuard waiting([] { QApplication::restoreOverrideCursor(); });
  const QString path =
      export_run_to_folder(*state_.calculated, services_.export_folder, now(), services_.regional);
  waiting.finish();
  // The notice comes once the spreadsheet program has shown the file or failed (a few
  // seconds at most); meanwhile the status line says what is going on.
  const QString opening_line = QStringLiteral("Opening %1 in the spreadsheet application...")
                                   .arg(QFileInfo(path).fileName());
  show_status(opening_line);
  open_exported_file(services_.files, services_.mess, this, QStringLiteral("The run"), path,
                     [this, opening_line] {
                       // Cleared unless another line has taken its place meanwhile.
                       if (statusBar()->currentMessage() == opening_line) show_status(QString());
                     });
}

bool TCalculator::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == folder_label && type == QEvent::MouseButtonRelease) {
    folder_labelClick();
    return true;
  }
  if (watched == folder_label && type == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_F4 || (key == Qt::Key_Down && press->modifiers() & Qt::AltModifier)) {
      open_folder_chooser();
      return true;
    }
  }
  if (watched == recipe_list->view() && type == QEvent::KeyPress) {
    // Home and End go to the first and last recipe, as in any drop-down, not to the
    // row's first and last column.
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int rows = recipe_list->model()->rowCount();
    if ((key == Qt::Key_Home || key == Qt::Key_End) && rows > 0) {
      recipe_list->view()->setCurrentIndex(
          recipe_list->model()->index(key == Qt::Key_Home ? 0 : rows - 1, 0));
      return true;
    }
  }
  if ((watched == ComboBox3 || watched == ComboBox3->view()) && type == QEvent::KeyPress) {
    // No typing: letters would pick a folder by its name. The open list still moves with
    // the arrow keys and takes Enter, so a folder can be chosen without the mouse.
    const int key = static_cast<QKeyEvent*>(event)->key();
    static const QSet<int> list_keys = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,
                                        Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
                                        Qt::Key_Return, Qt::Key_Enter};
    const bool moves_in_open_list = watched == ComboBox3->view() && list_keys.contains(key);
    if (key != Qt::Key_Escape && !moves_in_open_list) return true;
  }
  auto* input = qobject_cast<QLineEdit*>(watched);
  const bool number_input = input == se1 || input == qty1 || input == Edit1;
  if (number_input && type == QEvent::MouseButtonPress) input->clear();
  if (number_input && type == QEvent::Enter) {
    input->setFocus();
    input->selectAll();
  }
  if (watched == b_num && type == QEvent::MouseButtonDblClick) {
    run_guarded(services_.mess, [this] { b_numDblClick(); });
    return true;
  }
  if (type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == se1) {
        size1->setFocus();
        return true;
      }
      if (watched == size1 || watched == qty1 || watched == Edit1) {
        b_num->setFocus();
        return true;
      }
      if (watched == b_num) {
        run_guarded(services_.mess, [this] { b_numDblClick(); });
        tanks1->setFocus();
        return true;
      }
      if (watched == tanks1) {
        button1->setFocus();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TCalculator::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit close_requested();
}
