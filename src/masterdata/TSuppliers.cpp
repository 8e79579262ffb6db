#include "masterdata/TSuppliers.h"

#include "common/guarded.h"
#include "ui_TSuppliers.h"
#include "widgets/form.h"
#include "widgets/look.h"

TSuppliers::TSuppliers(Connection& db, MessagePresenter& mess, ReferenceStore& store)
    : ui_(set_up_form<Ui::TSuppliers>(this)), db_(db), mess_(mess), store_(store) {
  // The rows with their contacts are read again when the list changed, by this window or
  // another.
  connect(&store_.lists(), &ReferenceData::names_changed, this,
          [this](NameList list, const QStringList&) {
            if (list != NameList::suppliers || !isVisible()) return;
            run_guarded(mess_, [this] {
              state_.suppliers = read_suppliers(db_);
              show_list();
            });
          });
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  make_report_list(*ui_->grid1, 26, true);
  ui_->grid1->setColumnWidth(0, 260);
  connect(ui_->add1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TSuppliers::add1Click));
  connect(ui_->contact1, &QLineEdit::returnPressed, this,
          guarded_slot(mess_, this, &TSuppliers::add1Click));
  connect(ui_->name1, &QLineEdit::returnPressed, ui_->contact1, qOverload<>(&QWidget::setFocus));
  connect(ui_->delete1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TSuppliers::delete1Click));
}

TSuppliers::~TSuppliers() = default;

void TSuppliers::open_for(bool may_change, const QRect& over) {
  state_.may_change = may_change;
  store_.fill_suppliers();
  state_.suppliers = read_suppliers(db_);
  show_list();
  setGeometry(over);
  show();
  raise();
  activateWindow();
  (may_change ? static_cast<QWidget*>(ui_->name1) : ui_->grid1)->setFocus();
}

void TSuppliers::show_list() {
  ui_->grid1->clear();
  for (const SupplierRecord& s : state_.suppliers)
    ui_->grid1->addTopLevelItem(new QTreeWidgetItem({s.name, s.contact}));
  ui_->count_label->setText(QStringLiteral("%1 suppliers").arg(state_.suppliers.size()));
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->name1, ui_->contact1, ui_->add1})
    w->setEnabled(state_.may_change);
  ui_->delete1->setEnabled(state_.may_change && !state_.suppliers.empty());
}

void TSuppliers::add1Click() {
  if (!state_.may_change) return;
  const SupplierRecord entry = supplier_to_store({ui_->name1->text(), ui_->contact1->text()});
  if (std::optional<MessageRequest> refusal = supplier_refusal(entry, state_.suppliers)) {
    mess_.show_message(*refusal);
    return;
  }
  if (!store_.add_supplier(entry)) {
    mess_.show_message(MessageRequest::plain(
        "The name cannot be used because it is already listed. Please enter a different name "
        "and try again.",
        entry.name, "Thank You"));
    return;
  }
  ui_->name1->clear();
  ui_->contact1->clear();
  ui_->name1->setFocus();
}

void TSuppliers::delete1Click() {
  QTreeWidgetItem* item = ui_->grid1->currentItem();
  if (!state_.may_change || !item) return;
  state_.asked_name = item->text(0);
  mess_.show_message(supplier_delete_question(state_.asked_name));
}

void TSuppliers::confirm_delete() {
  if (state_.asked_name.isEmpty()) return;
  const QString name = std::exchange(state_.asked_name, QString());
  if (std::optional<MessageRequest> refusal = store_.delete_supplier(name))
    mess_.show_message(*refusal);
}
