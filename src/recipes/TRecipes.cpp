#include "recipes/TRecipes.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <memory>

#include "common/guarded.h"
#include "recipes/recipe_images_resources.h"
#include "ui_TRecipes.h"
#include "widgets/busy_guard.h"
#include "widgets/capitals_as_typed.h"
#include "widgets/form.h"
#include "widgets/screen_fit.h"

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

TRecipes::TRecipes(MessagePresenter& mess, RecipeIndex& index, const ReferenceData& lists)
    : ui_(set_up_form<Ui::TRecipes>(this)), mess_(mess), index_(index) {
  connect(&lists, &ReferenceData::names_changed, this,
          [this](NameList list, const QStringList& names) {
            if (list == NameList::folders) set_folders(names, this->list().folder());
          });
  connect(&index_, &RecipeIndex::list_filled, this, &TRecipes::show_list);
  connect(&index_, &RecipeIndex::listed_changed, this, &TRecipes::show_count);
  connect(&index_, &RecipeIndex::listed_removed, this, &TRecipes::show_count);
  register_recipe_images();
  setWindowFlag(Qt::WindowStaysOnTopHint);
  fit_to_screen(*this, QSize(1000, 700));
  filter_ = new RecipeListFilter(index_.list_model(), this);
  QTableView* grid1 = ui_->grid1;
  grid1->setModel(filter_);
  // The name takes whatever the fixed image columns leave, at any window size.
  grid1->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  grid1->setColumnHidden(kFolderColumn, true);
  grid1->setColumnHidden(kTypeColumn, true);
  grid1->setColumnHidden(kCategoryColumn, true);
  grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  auto* images = new HtmlCellDelegate(grid1);
  grid1->setItemDelegateForColumn(kStatusColumn, images);
  grid1->setItemDelegateForColumn(kBrandColumn, images);
  ui_->folder1->installEventFilter(this);
  ui_->folder1->view()->installEventFilter(this);

  connect(ui_->Edit1, &QLineEdit::textChanged, this, &TRecipes::Edit1Change);
  ui_->Edit1->installEventFilter(this);
  ui_->grid1->installEventFilter(this);
  // The search field takes capitals, as recipe names are written.
  capitals_as_typed(ui_->Edit1);
  connect(ui_->Button6, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TRecipes::Button6Click));
  connect(ui_->button3, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TRecipes::button3Click));
  connect(ui_->folder1, qOverload<int>(&QComboBox::activated), this,
          guarded_slot(mess_, this, &TRecipes::folder1Select));
  connect(ui_->button1, &QPushButton::clicked, this, &TRecipes::add_recipe_requested);
  connect(ui_->button2, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TRecipes::button2Click));
  connect(ui_->grid1, &QAbstractItemView::doubleClicked, this,
          [this] { run_guarded(mess_, [this] { button2Click(); }); });
  size_columns();
}

TRecipes::~TRecipes() = default;

void TRecipes::fill(const QString& folder) { index_.list_folder(folder); }

void TRecipes::open_for(bool changes_allowed) {
  for (QPushButton* b : {ui_->button1, ui_->button2, ui_->button3}) b->setEnabled(changes_allowed);
  ui_->Edit1->clear();
  ui_->Edit1->setFocus();
}

void TRecipes::show_list() {
  ui_->grid1->horizontalHeader()->setVisible(list().fixed_header_row());
  size_columns();
  ui_->Label2->setText(list().count_text());
  ui_->Label3->setText(list().folder_text());
  const int index = ui_->folder1->findText(list().folder());
  if (index >= 0) ui_->folder1->setCurrentIndex(index);
}

void TRecipes::show_count() {
  ui_->Label2->setText(shown_count_text(filter_->rowCount(), list().count()));
}

void TRecipes::set_folders(const QStringList& folders, const QString& current) {
  QStringList sorted = folders;
  sorted.sort();
  ui_->folder1->clear();
  ui_->folder1->addItems(sorted);
  ui_->folder1->setCurrentText(current);
}

std::optional<RecipeListRow> TRecipes::recipe_row(const QString& name) const {
  if (const auto row = list().find(name)) return list().rows()[*row];
  return std::nullopt;
}

int TRecipes::selected_row() const {
  const QModelIndex current = ui_->grid1->currentIndex();
  if (!current.isValid() || !ui_->grid1->selectionModel()->isRowSelected(current.row(), {}))
    return -1;
  return filter_->list_row(current.row());
}

void TRecipes::Edit1Change() {
  // The chosen recipe stays chosen while the search shows it.
  const int chosen = selected_row();
  filter_->set_search(ui_->Edit1->text());
  const int shown = filter_->shown_row(chosen);
  if (shown >= 0) ui_->grid1->selectRow(shown);
  show_count();
}

void TRecipes::Button6Click() {
  ui_->Edit1->clear();
  Edit1Change();
}

void TRecipes::button2Click() {
  if (const auto request = recipe_edit_request(list(), selected_row(), ui_->button2->isEnabled()))
    emit edit_recipe_requested(list().folder(), request->name, geometry());
}

void TRecipes::button3Click() {
  if (const auto question = recipe_delete_question(list(), selected_row()))
    mess_.show_message(*question);
}

void TRecipes::confirm_delete() {
  const int row = selected_row();
  ui_->grid1->setEnabled(false);
  BusyGuard busy([this] { ui_->grid1->setEnabled(true); });
  index_.delete_listed(row);  // the count follows listed_removed
}

void TRecipes::folder1Select(int index) {
  if (index < 0) return;
  ui_->Edit1->clear();
  fill(ui_->folder1->itemText(index));
}

void TRecipes::closeEvent(QCloseEvent* event) {
  // The list goes back to the calculator's folder, so that both show the same one.
  run_guarded(mess_, [this] {
    if (list().folder() == index_.current_folder()) return;
    ui_->Edit1->clear();
    fill(index_.current_folder());
  });
  QWidget::closeEvent(event);
}

void TRecipes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  size_columns();
}

void TRecipes::size_columns() {
  ui_->grid1->setColumnWidth(kNameColumn,
                             std::max(100, name_column_width(ui_->grid1->viewport()->width())));
  ui_->grid1->setColumnWidth(kStatusColumn, kStatusColumnWidth);
  ui_->grid1->setColumnWidth(kBrandColumn, kBrandColumnWidth);
}

bool TRecipes::eventFilter(QObject* watched, QEvent* event) {
  // A folder is only chosen from the list: typed letters would pick one by its name. The
  // keys that move in the list, open it and choose in it still work, as in every drop-down.
  if ((watched == ui_->folder1 || watched == ui_->folder1->view()) &&
      event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint() && key->key() != Qt::Key_Space) return true;
  }
  // Down in the search field goes on into the grid, to the chosen row or the first.
  if (watched == ui_->Edit1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && filter_->rowCount() > 0) {
    if (selected_row() < 0) ui_->grid1->selectRow(0);
    ui_->grid1->setFocus();
    return true;
  }
  // Enter on the chosen row opens it, as a double click does.
  if (watched == ui_->grid1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selected_row() >= 0) {
      run_guarded(mess_, [this] { button2Click(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
