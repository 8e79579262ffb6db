#include "recipes/TRecipe_history.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTextDocument>

#include "common/errors.h"
#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/export_xlsx.h"
#include "documents/print_format.h"
#include "ui_TRecipe_history.h"
#include "widgets/busy_guard.h"
#include "widgets/capitals_as_typed.h"
#include "widgets/form.h"

namespace {
constexpr int kSheetRowHeight = 30;
const QString kComparisonJob = QStringLiteral("Mixwright - version comparison");
}  // namespace

TRecipe_history::~TRecipe_history() = default;

TRecipe_history::TRecipe_history(RecipeHistoryServices services)
    : ui_(set_up_form<Ui::TRecipe_history>(this)),
      services_(std::move(services)),
      db_(services_.db),
      mess_(services_.mess) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  Ui::TRecipe_history& ui = *ui_;
  ui.grid1->setModel(&filter_);
  ui.grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ui.grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ui.grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // The names as wide as they need: each percentage stands beside its name.
  ui.lv1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  ui.compare_lines->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column <= 3; ++column)
    ui.compare_lines->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

  connect(ui_->compare_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { compare_chosen(false); }); });
  connect(ui_->compare_previous_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { compare_chosen(true); }); });
  // On the toggled state, whatever changed it (a click, Space, an assistive technology).
  connect(ui_->only_changes_box, &QCheckBox::toggled, this, [this](bool on) {
    run_guarded(mess_, [&] {
      view_.only_changes = on;
      fill_comparison();
    });
  });
  connect(ui_->compare_print_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { print_comparison(); }); });
  connect(ui_->compare_export_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { export_comparison(); }); });
  connect(ui_->compare_back_button, &QPushButton::clicked, this,
          [this] { run_guarded(mess_, [this] { back_to_list(); }); });
  ui_->compare_lines->installEventFilter(this);
  connect(ui_->Edit1, &QLineEdit::textChanged, this, &TRecipe_history::Edit1Change);
  // The search field takes capitals, as recipe names are written.
  capitals_as_typed(ui_->Edit1);
  connect(ui_->Button1, &QPushButton::clicked, this, &TRecipe_history::Button1Click);
  connect(ui_->grid1, &QAbstractItemView::doubleClicked, this,
          [this] { run_guarded(mess_, [this] { grid1DblClick(); }); });
  // Enter opens the current version as a double click does; Escape on the sheet goes back.
  ui_->grid1->installEventFilter(this);
  ui_->lv1->installEventFilter(this);
  // The columns follow the grid's own visible width, which is known only once the grid
  // itself has been laid out (not yet when the window's resize arrives at first showing).
  ui_->grid1->viewport()->installEventFilter(this);
  size_columns();
}

bool TRecipe_history::sheet_shown() const { return !ui_->Panel2->isHidden(); }

bool TRecipe_history::comparison_shown() const { return !ui_->compare_page->isHidden(); }

std::vector<HistoryEntry> TRecipe_history::chosen_entries() const {
  QModelIndexList rows = ui_->grid1->selectionModel()->selectedRows();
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
  ui_->compare_status->clear();
  fill_comparison();
  ui_->list_page->hide();
  ui_->Panel2->hide();
  ui_->compare_page->show();
  ui_->compare_lines->setFocus();
}

void TRecipe_history::fill_comparison() {
  ui_->compare_lines->clear();
  if (!view_.comparison) return;
  const RecipeComparison& c = *view_.comparison;
  const int changes = c.change_count();
  ui_->compare_title->setText(QStringLiteral("%1: version %2 and version %3, %4")
                                  .arg(c.name, c.left_version, c.right_version,
                                       changes == 0   ? QStringLiteral("no change")
                                       : changes == 1 ? QStringLiteral("1 change")
                                                      : QStringLiteral("%1 changes").arg(changes)));
  ui_->compare_lines->setHeaderLabels({QString(), QStringLiteral("Version %1").arg(c.left_version),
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
  ui_->compare_lines->addTopLevelItems(items);
}

void TRecipe_history::print_comparison() {
  if (!view_.comparison) return;
  const PrintFormat format =
      read_print_format(services_.settings.print_settings(), services_.regional);
  services_.printer.print_on_default_or_chosen(!services_.settings.uses_default_printer(), mess_,
                                               *this,
                                               [this, format] { print_comparison_on(format); });
}

void TRecipe_history::print_comparison_on(const PrintFormat& format) {
  if (!view_.comparison) return;
  DocumentPrinter& printer = services_.printer;
  // No second job while this one is laid out.
  ui_->compare_print_button->setEnabled(false);
  ui_->compare_print_button->repaint();
  BusyGuard busy([this] { ui_->compare_print_button->setEnabled(true); });
  QTextDocument document;
  document.setHtml(comparison_html(*view_.comparison, view_.only_changes));
  QString pdf_file;
  const int pages = printer.print_all_pages(document, format, kComparisonJob, &pdf_file);
  const QString count =
      pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
  if (!pdf_file.isEmpty())
    ui_->compare_status->setText(QStringLiteral("Printed %1 into %2").arg(count, pdf_file));
  else if (!printer.current_printer().isEmpty())
    ui_->compare_status->setText(
        QStringLiteral("Printed %1 on %2").arg(count, printer.current_printer()));
  else
    ui_->compare_status->setText(QStringLiteral("Printed %1 on the default printer").arg(count));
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
  ui_->grid1->horizontalHeader()->setVisible(model_.rowCount() > 0);
  view_.opened_for_comparison = false;
  ui_->Panel2->hide();
  ui_->compare_page->hide();
  ui_->list_page->show();
  if (geometry.isValid()) setGeometry(geometry);
  size_columns();
  show();
  raise();
  activateWindow();
  ui_->Edit1->setFocus();
}

void TRecipe_history::Edit1Change() { filter_.set_search_text(ui_->Edit1->text()); }

void TRecipe_history::Button1Click() {
  ui_->Edit1->clear();
  Edit1Change();
}

void TRecipe_history::grid1DblClick() {
  const QModelIndex current = ui_->grid1->currentIndex();
  if (!current.isValid() || !ui_->grid1->selectionModel()->isRowSelected(current.row(), {})) return;
  const HistoryEntry* entry = filter_.entry(current.row());
  if (!entry) return;
  const std::vector<SheetLine> lines =
      history_sheet_lines(entry->name, read_history_version(db_, entry->key));
  ui_->lv1->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(lines.size()));
  for (const auto& [left, right] : lines) {
    auto* item = new QTreeWidgetItem({left, right});
    item->setSizeHint(0, QSize(0, kSheetRowHeight));
    items.append(item);
  }
  ui_->lv1->addTopLevelItems(items);
  ui_->list_page->hide();
  ui_->Panel2->show();
  ui_->lv1->setFocus();
}

void TRecipe_history::closeEvent(QCloseEvent* event) {
  if (comparison_shown() && view_.opened_for_comparison) {
    // Opened only for the comparison: closing it closes the window.
    ui_->compare_page->hide();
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
  ui_->Panel2->hide();
  ui_->compare_page->hide();
  ui_->list_page->show();
  ui_->grid1->setFocus();
}

bool TRecipe_history::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->grid1->viewport() && event->type() == QEvent::Resize) size_columns();
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == ui_->grid1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      run_guarded(mess_, [this] { grid1DblClick(); });
      return true;
    }
    if ((watched == ui_->lv1 || watched == ui_->compare_lines) && key == Qt::Key_Escape) {
      back_to_list();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TRecipe_history::size_columns() {
  const int width = ui_->grid1->viewport()->width();
  ui_->grid1->setColumnWidth(kHistoryNameColumn, std::max(100, history_name_column_width(width)));
  ui_->grid1->setColumnWidth(kHistoryVersionColumn, kHistoryFixedColumnWidth);
  ui_->grid1->setColumnWidth(kHistorySavedColumn, kHistorySavedColumnWidth);
}
