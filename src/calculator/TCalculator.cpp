#include "calculator/TCalculator.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

TCalculator::TCalculator() {
  setWindowTitle("Mixwright");
  setMinimumSize(1280, 840);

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
  file->addAction("Exit");
  QMenu* lists = menuBar()->addMenu("&Lists");
  add(lists, "Recipes", MenuAction::Recipes);
  add(lists, "Ingredients", MenuAction::Ingredients);
  add(lists, "Mixing Tanks", MenuAction::MixingTanks);
  add(lists, "Bottle/Can Sizes", MenuAction::BottleSizes);
  add(lists, "Water types", MenuAction::WaterTypes);
  add(lists, "Hot/Cold Infusion Ingredients", MenuAction::InfusionIngredients);
  add(lists, "Recipes history", MenuAction::RecipesHistory);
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
  auto* model = new QStandardItemModel(0, 2, recipe_list);
  recipe_list->setModel(model);
  auto* view = new QTreeView(recipe_list);
  view->setRootIsDecorated(false);
  view->header()->hide();
  view->setColumnWidth(1, 160);
  recipe_list->setView(view);
  recipe_list->setMaxVisibleItems(30);
  recipe_list->setMinimumWidth(320);
  Label13->setBuddy(recipe_list);
  recipe_list->setAccessibleName("Select recipe");
  folder_label = new QLabel("standard", top_bar_);
  folder_label->setCursor(Qt::PointingHandCursor);
  folder_label->setStyleSheet("font-weight: bold; text-decoration: underline;");
  folder_label->setFixedWidth(96);
  folder_label->setAccessibleName("Folder");
  ComboBox3 = new QComboBox(top_bar_);
  ComboBox3->setAccessibleName("Choose folder");
  ComboBox3->hide();
  auto* recipe_box = new QVBoxLayout;
  recipe_box->addWidget(Label13);
  auto* recipe_row = new QHBoxLayout;
  recipe_row->addWidget(recipe_list, 1);
  recipe_row->addWidget(folder_label);
  recipe_row->addWidget(ComboBox3);
  recipe_box->addLayout(recipe_row);
  top->addLayout(recipe_box, 3);

  pc1 = new QStackedWidget(top_bar_);
  auto make_page = [this](const QString& caption, QLineEdit*& edit, QComboBox** sizes) {
    auto* page = new QWidget(pc1);
    auto* grid = new QGridLayout(page);
    auto* label = new QLabel(caption, page);
    edit = new QLineEdit("0", page);
    edit->setAlignment(Qt::AlignRight);
    label->setBuddy(edit);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edit, 1, 0);
    if (sizes) {
      auto* size_label = new QLabel("Si&ze:", page);
      *sizes = new QComboBox(page);
      size_label->setBuddy(*sizes);
      grid->addWidget(size_label, 0, 1);
      grid->addWidget(*sizes, 1, 1);
    }
    pc1->addWidget(page);
  };
  make_page("No of &bottles/cans:", se1, &size1);
  make_page("&Quantity needed:", qty1, nullptr);
  make_page("KG of &Flowers:", Edit1, nullptr);
  top->addWidget(pc1, 2);

  auto add_field = [&](const QString& caption, QWidget* field) {
    auto* box = new QVBoxLayout;
    auto* label = new QLabel(caption, top_bar_);
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    top->addLayout(box, 1);
  };
  b_num = new QLineEdit(top_bar_);
  b_num->setAlignment(Qt::AlignCenter);
  b_num->setStyleSheet("color: darkgreen;");
  add_field("&Lot no:", b_num);
  tanks1 = new QComboBox(top_bar_);
  add_field("Mixing &tank:", tanks1);
  mixes1 = new QSpinBox(top_bar_);
  mixes1->setRange(1, 25);
  mixes1->setValue(1);
  add_field("No of &mixes:", mixes1);
  button1 = new QPushButton("OK", top_bar_);
  button1->setMinimumSize(90, 60);
  top->addWidget(button1);
  outer->addWidget(top_bar_);

  auto* body = new QWidget(central);
  auto* body_layout = new QHBoxLayout(body);
  lv1 = new QTreeWidget(body);
  lv1->setHeaderLabels({"Ingredient", "Weight", "%"});
  lv1->setRootIsDecorated(false);
  lv1->setFixedWidth(633);
  lv1->setAccessibleName("Ingredients of the run");
  body_layout->addWidget(lv1);
  result_area = new QWidget(body);
  auto* result_layout = new QVBoxLayout(result_area);
  result_layout->addStretch();
  button3 = new QPushButton("PRINT PREVIEW", result_area);
  button3->setEnabled(false);
  result_layout->addWidget(button3);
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

  connect(recipe_list, qOverload<int>(&QComboBox::activated), this, &TCalculator::recipe_listChange);
}

void TCalculator::layout_cover() {
  const int top = top_bar_->geometry().bottom() + 1;
  Panel5->setGeometry(0, top, centralWidget()->width(), centralWidget()->height() - top);
  Panel5->raise();
}

void TCalculator::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layout_cover();
}

void TCalculator::set_recipes(std::vector<std::pair<QString, QString>> recipes) {
  std::stable_sort(recipes.begin(), recipes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto* model = static_cast<QStandardItemModel*>(recipe_list->model());
  model->removeRows(0, model->rowCount());
  for (const auto& [name, saved_on] : recipes) {
    auto* saved = new QStandardItem(saved_on);
    saved->setTextAlignment(Qt::AlignCenter);
    model->appendRow({new QStandardItem(name), saved});
  }
  if (recipes.empty()) {
    recipe_list->setCurrentIndex(-1);
    return;
  }
  recipe_list->setCurrentIndex(0);
  recipe_listChange();
}

QString TCalculator::selected_recipe() const { return recipe_list->currentIndex() < 0 ? QString() : recipe_list->currentText(); }

void TCalculator::set_folders(const QStringList& folders, const QString& current) {
  QStringList sorted = folders;
  sorted.sort();
  ComboBox3->clear();
  ComboBox3->addItems(sorted);
  ComboBox3->setCurrentText(current);
  folder_label->setText(current);
}

void TCalculator::set_sizes(const QStringList& sizes) {
  QStringList sorted = sizes;
  sorted.sort();
  size1->clear();
  size1->addItems(sorted);
  size1->setCurrentIndex(sorted.isEmpty() ? -1 : 0);
}

void TCalculator::set_tanks(const QStringList& tanks) {
  QStringList sorted = tanks;
  sorted.sort();
  tanks1->clear();
  tanks1->addItems(sorted);
  tanks1->setCurrentIndex(sorted.isEmpty() ? -1 : 0);
}

void TCalculator::set_resolution_warning(const std::optional<QString>& warning) {
  Label7->setText(warning.value_or(QString()));
  Label7->setVisible(warning.has_value());
}

void TCalculator::place_over(QWidget* window) const { window->setGeometry(geometry()); }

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
  emit recipe_selected(selected_recipe());
}

void TCalculator::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit close_requested();
}
