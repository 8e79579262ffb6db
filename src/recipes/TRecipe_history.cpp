#include "recipes/TRecipe_history.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <QTextDocument>

#include "common/errors.h"
#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/export_xlsx.h"
#include "documents/print_format.h"
#include "widgets/capitals_as_typed.h"
#include "widgets/control_names.h"

namespace {
constexpr int kSheetRowHeight = 30;
const QString kComparisonJob = QStringLiteral("Mixwright - version comparison");
}  // namespace

struct TRecipe_history::CompareForm {
  QPushButton* compare_button;
  QPushButton* compare_previous_button;
  QWidget* page;
  QLabel* title;
  QCheckBox* only_changes;
  QTreeWidget* lines;
  QPushButton* print_button;
  QPushButton* export_button;
  QPushButton* back_button;
  QLabel* status;
};

TRecipe_history::~TRecipe_history() = default;

TRecipe_history::TRecipe_history(RecipeHistoryServices services)
    : services_(std::move(services)),
      db_(services_.db),
      mess_(services_.mess),
      compare_(std::make_unique<CompareForm>()) {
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
  // Ctrl+click (or Shift with the arrow keys) chooses a second version to compare.
  grid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid1->verticalHeader()->hide();
  // Fixed row heights: the view never measures fifty thousand rows.
  grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid1->verticalHeader()->setDefaultSectionSize(50);
  grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid1->horizontalHeader()->setVisible(false);
  grid1->setWordWrap(false);
  list->addWidget(grid1, 1);
  auto* compare_row = new QHBoxLayout;
  compare_->compare_button = new QPushButton("&Compare", list_page_);
  compare_->compare_button->setObjectName("compare_button");
  compare_->compare_previous_button = new QPushButton("Compare with &previous", list_page_);
  compare_->compare_previous_button->setObjectName("compare_previous_button");
  compare_row->addStretch(1);
  compare_row->addWidget(compare_->compare_button);
  compare_row->addWidget(compare_->compare_previous_button);
  list->addLayout(compare_row);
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
  // The names as wide as they need: each percentage stands beside its name.
  lv1->header()->setStretchLastSection(true);
  lv1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  sheet->addWidget(lv1);
  Panel2->hide();
  layout->addWidget(Panel2);
  build_comparison_page(layout);

  connect(compare_->compare_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { compare_chosen(false); }); });
  connect(compare_->compare_previous_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { compare_chosen(true); }); });
  // On the toggled state, whatever changed it (a click, Space, an assistive technology).
  connect(compare_->only_changes, &QCheckBox::toggled, this, [this](bool on) {
    run_guarded(mess_, [&] {
      view_.only_changes = on;
      fill_comparison();
    });
  });
  connect(compare_->print_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { print_comparison(); }); });
  connect(compare_->export_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { export_comparison(); }); });
  connect(compare_->back_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { back_to_list(); }); });
  compare_->lines->installEventFilter(this);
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
  name_controls(
      {{Edit1, "Edit1"}, {Button1, "Button1"}, {grid1, "grid1"}, {Panel2, "Panel2"}, {lv1, "lv1"}});
}

void TRecipe_history::build_comparison_page(QVBoxLayout* layout) {
  CompareForm& f = *compare_;
  f.page = new QWidget(this);
  f.page->setObjectName("compare_page");
  auto* page = new QVBoxLayout(f.page);
  page->setContentsMargins(0, 0, 0, 0);
  f.title = new QLabel(f.page);
  f.title->setObjectName("compare_title");
  f.title->setTextFormat(Qt::PlainText);
  page->addWidget(f.title);
  f.lines = new QTreeWidget(f.page);
  f.lines->setObjectName("compare_lines");
  f.lines->setAccessibleName("Version comparison");
  f.lines->setColumnCount(4);
  f.lines->setRootIsDecorated(false);
  f.lines->setWordWrap(true);
  f.lines->setSelectionBehavior(QAbstractItemView::SelectRows);
  f.lines->header()->setStretchLastSection(false);
  f.lines->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column <= 3; ++column)
    f.lines->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  page->addWidget(f.lines, 1);
  auto* buttons = new QHBoxLayout;
  f.only_changes = new QCheckBox("&Only changes", f.page);
  f.only_changes->setObjectName("only_changes_box");
  f.status = new QLabel(f.page);
  f.status->setObjectName("compare_status");
  f.status->setTextFormat(Qt::PlainText);
  f.print_button = new QPushButton("P&rint", f.page);
  f.print_button->setObjectName("compare_print_button");
  f.export_button = new QPushButton("&Export to MS Excel", f.page);
  f.export_button->setObjectName("compare_export_button");
  f.back_button = new QPushButton("&Back", f.page);
  f.back_button->setObjectName("compare_back_button");
  buttons->addWidget(f.only_changes);
  buttons->addWidget(f.status, 1);
  buttons->addWidget(f.print_button);
  buttons->addWidget(f.export_button);
  buttons->addWidget(f.back_button);
  page->addLayout(buttons);
  f.page->hide();
  layout->addWidget(f.page);
}

bool TRecipe_history::comparison_shown() const { return !compare_->page->isHidden(); }

std::vector<HistoryEntry> TRecipe_history::chosen_entries() const {
  QModelIndexList rows = grid1->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end());
  std::vector<HistoryEntry> chosen;
  for (const QModelIndex& row : rows)
    if (const HistoryEntry* entry = filter_.entry(row.row())) chosen.push_back(*entry);
  return chosen;
}

void TRecipe_history::compare_chosen(bool with_previous) {
  const ComparisonChoice choice =
      choose_versions(chosen_entries(), model_.entries(), with_previous);
  if (!choice.refusal.isEmpty()) {
    mess_.show_message(MessageRequest::plain(choice.refusal, {}, {}));
    return;
  }
  const std::vector<RecipeRecord> versions =
      read_history_pair(db_, choice.earlier_key, choice.later_key);
  if (versions.size() != 2) {
    mess_.show_message(MessageRequest::plain(
        QStringLiteral("One of the two versions is no longer in the history."), {}, {}));
    return;
  }
  show_comparison(compare_recipe_versions(versions[0], versions[1], services_.regional));
}

void TRecipe_history::compare_with_previous(const QString& folder, const QString& name,
                                            const QString& version, const QRect& geometry) {
  const std::vector<RecipeRecord> versions = read_version_and_previous(db_, folder, name, version);
  if (versions.size() != 2) {
    mess_.show_message(
        MessageRequest::plain(comparison_refusal_no_previous(name, version), {}, {}));
    return;
  }
  view_.opened_for_comparison = isHidden();
  if (geometry.isValid() && isHidden()) setGeometry(geometry);
  show_comparison(compare_recipe_versions(versions[0], versions[1], services_.regional));
  show();
  raise();
  activateWindow();
}

void TRecipe_history::show_comparison(RecipeComparison comparison) {
  view_.comparison = std::move(comparison);
  compare_->status->clear();
  fill_comparison();
  list_page_->hide();
  Panel2->hide();
  compare_->page->show();
  compare_->lines->setFocus();
}

void TRecipe_history::fill_comparison() {
  CompareForm& f = *compare_;
  f.lines->clear();
  if (!view_.comparison) return;
  const RecipeComparison& c = *view_.comparison;
  const int changes = c.change_count();
  f.title->setText(QStringLiteral("%1: version %2 and version %3, %4")
                       .arg(c.name, c.left_version, c.right_version,
                            changes == 0   ? QStringLiteral("no change")
                            : changes == 1 ? QStringLiteral("1 change")
                                           : QStringLiteral("%1 changes").arg(changes)));
  f.lines->setHeaderLabels({QString(), QStringLiteral("Version %1").arg(c.left_version),
                            QStringLiteral("Version %1").arg(c.right_version),
                            QStringLiteral("Change")});
  const QBrush dimmed = palette().brush(QPalette::Disabled, QPalette::Text);
  QList<QTreeWidgetItem*> items;
  for (const ComparisonLine& line : shown_lines(c, view_.only_changes)) {
    if (line.role == LineRole::title) continue;
    auto* item =
        new QTreeWidgetItem({line.caption, line.left, line.right, change_mark(line.change)});
    if (line.role == LineRole::heading) {
      QFont bold = item->font(0);
      bold.setBold(true);
      item->setFont(0, bold);
    } else if (line.role == LineRole::value && line.change == LineChange::unchanged) {
      for (int column = 0; column < 4; ++column) item->setForeground(column, dimmed);
    } else if (line.change != LineChange::unchanged) {
      QFont bold = item->font(3);
      bold.setBold(true);
      item->setFont(3, bold);
    }
    items.append(item);
  }
  f.lines->addTopLevelItems(items);
}

void TRecipe_history::print_comparison() {
  if (!view_.comparison) return;
  CompareForm& f = *compare_;
  const PrintFormat format =
      read_print_format(services_.settings.print_settings(), services_.regional);
  DocumentPrinter& printer = services_.printer;
  if (services_.settings.uses_default_printer())
    printer.use_default_printer();
  else if (!printer.choose_printer())
    return;
  // No second job while this one is laid out.
  f.print_button->setEnabled(false);
  f.print_button->repaint();
  struct Enable {
    QPushButton* button;
    ~Enable() { button->setEnabled(true); }
  } enable{f.print_button};
  QTextDocument document;
  document.setHtml(comparison_html(*view_.comparison, view_.only_changes));
  QString pdf_file;
  const int pages = printer.print_all_pages(document, format, kComparisonJob, &pdf_file);
  const QString count =
      pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
  if (!pdf_file.isEmpty())
    f.status->setText(QStringLiteral("Printed %1 into %2").arg(count, pdf_file));
  else if (!printer.current_printer().isEmpty())
    f.status->setText(QStringLiteral("Printed %1 on %2").arg(count, printer.current_printer()));
  else
    f.status->setText(QStringLiteral("Printed %1 on the default printer").arg(count));
}

void TRecipe_history::export_comparison() {
  if (!view_.comparison) return;
  const RecipeComparison& c = *view_.comparison;
  const QString path = write_export_to_folder(
      comparison_export_plan(c, view_.only_changes), services_.export_folder,
      QStringLiteral("%1 versions %2 and %3").arg(c.name, c.left_version, c.right_version),
      services_.clock.now());
  // The notice comes once the spreadsheet program has shown the file or failed.
  open_exported_file(services_.files, mess_, this, QStringLiteral("The comparison"), path);
}

void TRecipe_history::open(const QRect& geometry) {
  model_.set_entries(read_history_list(db_));
  grid1->horizontalHeader()->setVisible(model_.rowCount() > 0);
  view_.opened_for_comparison = false;
  Panel2->hide();
  compare_->page->hide();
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
  if (comparison_shown() && view_.opened_for_comparison) {
    // Opened only for the comparison: closing it closes the window.
    compare_->page->hide();
    view_.opened_for_comparison = false;
    QWidget::closeEvent(event);
    return;
  }
  if (sheet_shown() || comparison_shown()) {
    // Closing the sheet goes back to the list; the window stays.
    event->ignore();
    back_to_list();
    return;
  }
  QWidget::closeEvent(event);
}

void TRecipe_history::back_to_list() {
  if (comparison_shown() && view_.opened_for_comparison) {
    close();
    return;
  }
  Panel2->hide();
  compare_->page->hide();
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
    if ((watched == lv1 || watched == compare_->lines) && key == Qt::Key_Escape) {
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
  grid1->setColumnWidth(kHistorySavedColumn, kHistorySavedColumnWidth);
}
