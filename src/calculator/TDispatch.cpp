#include "calculator/TDispatch.h"

#include <QKeyEvent>

#include "calculator/ingredient_lots.h"
#include "common/gs1.h"
#include "common/guarded.h"
#include "ui_TDispatch.h"
#include "widgets/form.h"
#include "widgets/look.h"

QStringList DispatchState::ssccs() const {
  QStringList out;
  for (const PalletRecord& p : pallets) out << p.sscc;
  return out;
}

TDispatch::TDispatch(DispatchServices services)
    : ui_(set_up_form<Ui::TDispatch>(this)), services_(std::move(services)) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  make_report_list(*ui_->pallets1, 26, true);
  // A scanner sends FNC1 as the group separator, which a line edit drops as unprintable.
  ui_->scan1->installEventFilter(this);
  MessagePresenter& mess = services_.mess;
  connect(ui_->scan1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TDispatch::scan1Return));
  connect(ui_->remove1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TDispatch::remove1Click));
  connect(ui_->save1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TDispatch::save1Click));
}

TDispatch::~TDispatch() = default;

bool TDispatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->scan1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() == QString(gs1::group_separator)) {
      ui_->scan1->insert(key->text());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TDispatch::open(const QRect& over) {
  state_.customers = services_.lists.names(NameList::customers);
  state_.pallets.clear();
  ui_->customer1->clear();
  ui_->customer1->addItems(state_.customers);
  ui_->customer1->setCurrentIndex(-1);
  ui_->customer1->setEditText(QString());
  ui_->date1->setText(services_.clock.now().date().toString(QStringLiteral("yyyy-MM-dd")));
  ui_->reference1->clear();
  ui_->scan1->clear();
  ui_->status1->clear();
  show_pallets();
  setGeometry(over);
  show();
  raise();
  activateWindow();
  ui_->customer1->setFocus();
}

void TDispatch::scan1Return() {
  const QString scanned = ui_->scan1->text();
  if (scanned.trimmed().isEmpty()) return;
  ui_->scan1->clear();  // ready for the next label, whatever this one was
  const DispatchScan scan =
      scan_pallet(services_.db, scanned, state_.ssccs(), services_.clock.now().date());
  if (scan.refusal) {
    ui_->status1->setText(QStringLiteral("Refused: %1 %2 %3")
                              .arg(scan.refusal->line1, scan.refusal->line2, scan.refusal->line3)
                              .simplified());
    services_.mess.show_message(*scan.refusal);
    return;
  }
  state_.pallets.push_back(*scan.pallet);
  ui_->status1->setText(QStringLiteral("Added %1.").arg(scan.pallet->sscc));
  show_pallets();
}

void TDispatch::remove1Click() {
  const int row = ui_->pallets1->indexOfTopLevelItem(ui_->pallets1->currentItem());
  if (row < 0 || row >= static_cast<int>(state_.pallets.size())) return;
  ui_->status1->setText(QStringLiteral("Removed %1.").arg(state_.pallets[row].sscc));
  state_.pallets.erase(state_.pallets.begin() + row);
  show_pallets();
}

void TDispatch::save1Click() {
  const Dispatch dispatch{ui_->customer1->currentText(), ui_->date1->text(),
                          ui_->reference1->text(),       state_.ssccs(),
                          services_.user.login_name(),   services_.clock.now()};
  const DispatchOutcome outcome = save_dispatch(services_.db, dispatch, state_.customers);
  services_.mess.show_message(outcome.message);
  if (!outcome.saved) return;
  // The next dispatch starts empty: same date, a new customer and reference.
  state_.pallets.clear();
  ui_->reference1->clear();
  ui_->status1->setText(outcome.message.line2);
  show_pallets();
}

void TDispatch::show_pallets() {
  ui_->pallets1->clear();
  long long kg = 0;
  QList<QTreeWidgetItem*> items;
  for (const PalletRecord& p : state_.pallets) {
    items << new QTreeWidgetItem(QStringList{p.sscc, lot_line(p.lot), p.product, p.net_kg});
    kg += p.net_kg.toLongLong();
  }
  ui_->pallets1->addTopLevelItems(items);
  ui_->pallets1->header()->resizeSections(QHeaderView::ResizeToContents);
  ui_->totals1->setText(QStringLiteral("%1 pallets, %2 kg").arg(state_.pallets.size()).arg(kg));
  ui_->remove1->setEnabled(!state_.pallets.empty());
}
