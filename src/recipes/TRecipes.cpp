#include "recipes/TRecipes.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

#include "recipes/recipe_images_resources.h"

namespace {

// Paints the image markup of the Status and Brand cells. A folder has thousands of rows
// but only a handful of distinct cells, so one laid-out document serves every cell
// with the same markup.
class HtmlCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString html = plain.text;
    plain.text.clear();
    plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    if (html.isEmpty()) return;
    QTextDocument& doc = document(html);
    painter->save();
    const QSizeF size = doc.size();
    painter->translate(option.rect.left(),
                       option.rect.top() + (option.rect.height() - size.height()) / 2);
    doc.drawContents(painter, QRectF(0, 0, option.rect.width(), option.rect.height()));
    painter->restore();
  }

 private:
  QTextDocument& document(const QString& html) const {
    auto it = documents_.find(html);
    if (it == documents_.end()) {
      auto doc = std::make_shared<QTextDocument>();
      doc->setDocumentMargin(0);
      doc->setHtml(html);
      it = documents_.insert(html, doc);
    }
    return **it;
  }
  mutable QHash<QString, std::shared_ptr<QTextDocument>> documents_;
};

}  // namespace

TRecipes::TRecipes() {
  register_recipe_images();
  setWindowTitle("Recipes");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(970, 660);
  resize(1000, 700);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* search_label = new QLabel("&Search:", this);
  auto* search_row = new QHBoxLayout;
  Edit1 = new QLineEdit(this);
  Edit1->setAccessibleName("Search recipes");
  search_label->setBuddy(Edit1);
  Button6 = new QPushButton("X", this);
  Button6->setAccessibleName("Clear search");
  Button6->setFixedWidth(32);
  search_row->addWidget(Edit1, 1);
  search_row->addWidget(Button6);
  left->addWidget(search_label);
  left->addLayout(search_row);

  grid1 = new QTableWidget(0, kRecipeListColumns, this);
  QStringList headers;
  for (const QString& h : recipe_list_headers()) headers << h;
  grid1->setHorizontalHeaderLabels(headers);
  grid1->horizontalHeaderItem(kNameColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The name takes whatever the fixed image columns leave, at any window size.
  grid1->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  grid1->setColumnHidden(kFolderColumn, true);
  grid1->setColumnHidden(kTypeColumn, true);
  grid1->setColumnHidden(kCategoryColumn, true);
  grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid1->setSelectionMode(QAbstractItemView::SingleSelection);
  grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid1->verticalHeader()->hide();
  grid1->verticalHeader()->setDefaultSectionSize(50);
  grid1->setAccessibleName("Recipes");
  auto* images = new HtmlCellDelegate(grid1);
  grid1->setItemDelegateForColumn(kStatusColumn, images);
  grid1->setItemDelegateForColumn(kBrandColumn, images);
  left->addWidget(grid1, 1);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  button1 = new QPushButton("Add new", this);
  button2 = new QPushButton("Edit selected", this);
  button3 = new QPushButton("Delete selected", this);
  for (QPushButton* b : {button1, button2, button3}) {
    b->setMinimumHeight(40);
    right->addWidget(b);
  }
  auto* folder_label = new QLabel("&Folder:", this);
  folder1 = new QComboBox(this);
  folder1->setAccessibleName("Folder");
  folder_label->setBuddy(folder1);
  folder1->installEventFilter(this);
  folder1->view()->installEventFilter(this);
  right->addWidget(folder_label);
  right->addWidget(folder1);
  right->addStretch();
  auto* folder_line = new QHBoxLayout;
  folder_line->addWidget(new QLabel("Folder:", this));
  Label3 = new QLabel("standard", this);
  folder_line->addWidget(Label3, 1);
  right->addLayout(folder_line);
  auto* count_line = new QHBoxLayout;
  count_line->addWidget(new QLabel("Total items:", this));
  Label2 = new QLabel("0", this);
  count_line->addWidget(Label2, 1);
  right->addLayout(count_line);
  Button4 = new QPushButton(this);
  Button4->hide();
  layout->addLayout(right);

  connect(Edit1, &QLineEdit::textChanged, this, &TRecipes::Edit1Change);
  // The search field takes capitals, as recipe names are written.
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = Edit1->cursorPosition();
    Edit1->setText(upper);
    Edit1->setCursorPosition(cursor);
  });
  connect(Button6, &QPushButton::clicked, this, &TRecipes::Button6Click);
  connect(button1, &QPushButton::clicked, this, &TRecipes::add_recipe_requested);
  connect(button2, &QPushButton::clicked, this, &TRecipes::button2Click);
  connect(grid1, &QTableWidget::cellDoubleClicked, this, &TRecipes::button2Click);
  connect(button3, &QPushButton::clicked, this, &TRecipes::button3Click);
  connect(Button4, &QPushButton::clicked, this, &TRecipes::Button4Click);
  connect(folder1, qOverload<int>(&QComboBox::activated), this, &TRecipes::folder1Select);
  size_columns();
}

void TRecipes::attach(Connection& db, MessagePresenter& mess) {
  db_ = &db;
  mess_ = &mess;
}

std::vector<RecipeChoice> TRecipes::fill(const QString& folder) {
  RecipeListFill filled = FillRecipeList(*db_, folder);
  show_list(std::move(filled.list));
  const int index = folder1->findText(folder);
  if (index >= 0) folder1->setCurrentIndex(index);
  return std::move(filled.choices);
}

void TRecipes::show_list(RecipeList list) {
  list_ = std::move(list);
  grid1->setUpdatesEnabled(false);
  grid1->clearContents();
  grid1->setRowCount(list_.count());
  for (int r = 0; r < list_.count(); ++r) {
    const RecipeListRow& row = list_.rows()[r];
    for (int c = 0; c < kRecipeListColumns; ++c) {
      auto* item = new QTableWidgetItem(row.cell(c));
      if (c == kNameColumn) item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      grid1->setItem(r, c, item);
    }
  }
  grid1->horizontalHeader()->setVisible(list_.fixed_header_row());
  size_columns();
  grid1->setUpdatesEnabled(true);
  Label2->setText(list_.count_text());
  Label3->setText(list_.folder_text());
  Edit1Change();
}

void TRecipes::set_folders(const QStringList& folders, const QString& current) {
  QStringList sorted = folders;
  sorted.sort();
  folder1->clear();
  folder1->addItems(sorted);
  folder1->setCurrentText(current);
}

std::optional<RecipeListRow> TRecipes::recipe_row(const QString& name) const {
  if (const auto row = list_.find(name)) return list_.rows()[*row];
  return std::nullopt;
}

int TRecipes::selected_row() const {
  const int row = grid1->currentRow();
  if (!list_.valid_row(row) || grid1->isRowHidden(row)) return -1;
  return grid1->selectionModel()->isRowSelected(row, {}) ? row : -1;
}

void TRecipes::Edit1Change() {
  filter_recipe_rows(list_.search_keys(), Edit1->text(), visible_);
  grid1->setUpdatesEnabled(false);
  for (int r = 0; r < static_cast<int>(visible_.size()); ++r) {
    const bool hide = !visible_[r];
    if (grid1->isRowHidden(r) != hide) grid1->setRowHidden(r, hide);
  }
  grid1->setUpdatesEnabled(true);
}

void TRecipes::Button6Click() {
  Edit1->clear();
  Edit1Change();
}

void TRecipes::button2Click() {
  if (const auto request = recipe_edit_request(list_, selected_row(), button2->isEnabled()))
    emit edit_recipe_requested(list_.folder(), request->name, geometry());
}

void TRecipes::button3Click() {
  if (const auto question = recipe_delete_question(list_, selected_row()))
    mess_->show_message(*question);
}

void TRecipes::Button4Click() {
  const int row = selected_row();
  grid1->setEnabled(false);
  std::optional<QString> deleted;
  try {
    deleted = delete_recipe(*db_, list_, row);
  } catch (...) {
    grid1->setEnabled(true);
    throw;
  }
  if (deleted) {
    grid1->removeRow(row);
    if (recipe_deleted) recipe_deleted(*deleted);
  }
  grid1->setEnabled(true);
  Label2->setText(list_.count_text());
}

void TRecipes::folder1Select(int index) {
  if (index < 0) return;
  Edit1->clear();
  fill(folder1->itemText(index));
}

void TRecipes::closeEvent(QCloseEvent* event) {
  if (calculator_folder && db_) {
    const QString folder = calculator_folder();
    if (list_.folder() != folder) {
      Edit1->clear();
      fill(folder);
    }
  }
  QWidget::closeEvent(event);
}

void TRecipes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  size_columns();
}

void TRecipes::size_columns() {
  grid1->setColumnWidth(kNameColumn, std::max(100, name_column_width(grid1->viewport()->width())));
  grid1->setColumnWidth(kStatusColumn, kStatusColumnWidth);
  grid1->setColumnWidth(kBrandColumn, kBrandColumnWidth);
}

bool TRecipes::eventFilter(QObject* watched, QEvent* event) {
  // A folder is only chosen from the list: typed keys would pick one by its letters.
  if ((watched == folder1 || watched == folder1->view()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape) return true;
  }
  return QWidget::eventFilter(watched, event);
}
