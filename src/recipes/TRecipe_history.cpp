#include "recipes/TRecipe_history.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/guarded.h"
#include "widgets/capitals_as_typed.h"

namespace {
constexpr int kSheetRightColumnWidth = 270;
constexpr int kSheetRowHeight = 30;
}  // namespace

TRecipe_history::TRecipe_history(Connection& db, MessagePresenter& mess) : db_(db), mess_(mess) {
  setWindowTitle("Recipes history");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(778, 527);
  resize(900, 600);
  auto* layout = new QVBoxLayout(this);

  list_page_ = new QWidget(this);
  auto* list = new QVBoxLayout(list_page_);
  list->setContentsMargins(0, 0, 0, 0);
  auto* search_label = new QLabel("&Search:", list_page_);
  Edit1 = new QLineEdit(list_page_);
  Edit1->setAccessibleName("Search versions");
  search_label->setBuddy(Edit1);
  Button1 = new QPushButton("X", list_page_);
  Button1->setAccessibleName("Clear search");
  Button1->setFixedWidth(32);
  auto* search_row = new QHBoxLayout;
  search_row->addWidget(Edit1, 1);
  search_row->addWidget(Button1);
  list->addWidget(search_label);
  list->addLayout(search_row);
  grid1 = new QTableView(list_page_);
  grid1->setAccessibleName("Recipe versions");
  grid1->setModel(&filter_);
  grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid1->setSelectionMode(QAbstractItemView::SingleSelection);
  grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid1->verticalHeader()->hide();
  // Fixed row heights: the view never measures fifty thousand rows.
  grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid1->verticalHeader()->setDefaultSectionSize(50);
  grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid1->horizontalHeader()->setVisible(false);
  list->addWidget(grid1, 1);
  layout->addWidget(list_page_);

  Panel2 = new QWidget(this);
  auto* sheet = new QVBoxLayout(Panel2);
  sheet->setContentsMargins(0, 0, 0, 0);
  lv1 = new QTreeWidget(Panel2);
  lv1->setAccessibleName("Version sheet");
  lv1->setColumnCount(2);
  lv1->setHeaderHidden(true);
  lv1->setRootIsDecorated(false);
  lv1->setWordWrap(true);
  lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv1->header()->setStretchLastSection(false);
  lv1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lv1->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  lv1->header()->resizeSection(1, kSheetRightColumnWidth);
  sheet->addWidget(lv1);
  Panel2->hide();
  layout->addWidget(Panel2);

  connect(Edit1, &QLineEdit::textChanged, this, &TRecipe_history::Edit1Change);
  // The search field takes capitals, as recipe names are written.
  capitals_as_typed(Edit1);
  connect(Button1, &QPushButton::clicked, this, &TRecipe_history::Button1Click);
  connect(grid1, &QAbstractItemView::doubleClicked, this,
          [this] { run_guarded(mess_, [this] { grid1DblClick(); }); });
  // Enter opens the current version as a double click does; Escape on the sheet goes back.
  grid1->installEventFilter(this);
  lv1->installEventFilter(this);
  // The columns follow the grid's own visible width, which is known only once the grid
  // itself has been laid out (not yet when the window's resize arrives at first showing).
  grid1->viewport()->installEventFilter(this);
  size_columns();
}

void TRecipe_history::open(const QRect& geometry) {
  model_.set_entries(read_history_list(db_));
  grid1->horizontalHeader()->setVisible(model_.rowCount() > 0);
  Panel2->hide();
  list_page_->show();
  if (geometry.isValid()) setGeometry(geometry);
  size_columns();
  show();
  raise();
  activateWindow();
  Edit1->setFocus();
}

void TRecipe_history::Edit1Change() { filter_.set_search_text(Edit1->text()); }

void TRecipe_history::Button1Click() {
  Edit1->clear();
  Edit1Change();
}

void TRecipe_history::grid1DblClick() {
  const QModelIndex current = grid1->currentIndex();
  if (!current.isValid() || !grid1->selectionModel()->isRowSelected(current.row(), {})) return;
  const HistoryEntry* entry = filter_.entry(current.row());
  if (!entry) return;
  const std::vector<SheetLine> lines =
      history_sheet_lines(entry->name, read_history_version(db_, entry->key));
  lv1->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(lines.size()));
  for (const auto& [left, right] : lines) {
    auto* item = new QTreeWidgetItem({left, right});
    item->setSizeHint(0, QSize(0, kSheetRowHeight));
    items.append(item);
  }
  lv1->addTopLevelItems(items);
  list_page_->hide();
  Panel2->show();
  lv1->setFocus();
}

void TRecipe_history::closeEvent(QCloseEvent* event) {
  if (sheet_shown()) {
    // Closing the sheet goes back to the list; the window stays.
    event->ignore();
    back_to_list();
    return;
  }
  QWidget::closeEvent(event);
}

void TRecipe_history::back_to_list() {
  Panel2->hide();
  list_page_->show();
  grid1->setFocus();
}

bool TRecipe_history::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid1->viewport() && event->type() == QEvent::Resize) size_columns();
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == grid1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      run_guarded(mess_, [this] { grid1DblClick(); });
      return true;
    }
    if (watched == lv1 && key == Qt::Key_Escape) {
      back_to_list();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TRecipe_history::size_columns() {
  const int width = grid1->viewport()->width();
  grid1->setColumnWidth(kHistoryNameColumn, std::max(100, history_name_column_width(width)));
  grid1->setColumnWidth(kHistoryVersionColumn, kHistoryFixedColumnWidth);
  grid1->setColumnWidth(kHistorySavedColumn, kHistoryFixedColumnWidth);
}
