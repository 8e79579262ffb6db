#include "documents/TGs1_settings.h"

#include "common/guarded.h"
#include "documents/pallet_cards.h"
#include "ui_TGs1_settings.h"
#include "widgets/form.h"

TGs1_settings::TGs1_settings(Gs1SettingsServices services)
    : ui_(set_up_form<Ui::TGs1_settings>(this)), services_(std::move(services)) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  MessagePresenter& mess = services_.mess;
  connect(ui_->save_plant1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TGs1_settings::save_plant1Click));
  connect(ui_->save_gtin1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TGs1_settings::save_gtin1Click));
  connect(ui_->gtin1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TGs1_settings::save_gtin1Click));
  connect(ui_->product1, &QComboBox::currentIndexChanged, this,
          guarded_slot(mess, this, &TGs1_settings::product1Change));
}

TGs1_settings::~TGs1_settings() = default;

void TGs1_settings::open(const QRect& over) {
  const Gs1Settings plant = load_gs1_settings(services_.db);
  ui_->prefix1->setText(plant.company_prefix);
  ui_->extension1->setText(plant.extension_digit);
  QStringList products = load_pallet_products(services_.db);
  products.sort();
  {
    const QSignalBlocker quiet(ui_->product1);
    ui_->product1->clear();
    ui_->product1->addItems(products);
  }
  product1Change();
  ui_->status1->clear();
  setGeometry(QRect(over.topLeft() + QPoint(40, 40), size()));
  show();
  raise();
  activateWindow();
  ui_->prefix1->setFocus();
}

void TGs1_settings::product1Change() {
  const QString product = ui_->product1->currentText();
  ui_->gtin1->setText(product.isEmpty() ? QString() : load_pallet_gtin(services_.db, product));
}

void TGs1_settings::save_plant1Click() {
  const Gs1Settings plant{ui_->prefix1->text(), ui_->extension1->text()};
  if (std::optional<MessageRequest> refusal = gs1_settings_refusal(plant)) {
    services_.mess.show_message(*refusal);
    return;
  }
  store_gs1_settings(services_.db, plant);
  ui_->status1->setText(QStringLiteral("The company prefix %1 and extension digit %2 are stored.")
                            .arg(plant.company_prefix.trimmed(), plant.extension_digit.trimmed()));
}

void TGs1_settings::save_gtin1Click() {
  const QString product = ui_->product1->currentText();
  if (product.isEmpty()) return;
  const QString gtin = ui_->gtin1->text();
  if (std::optional<MessageRequest> refusal = gtin_refusal(gtin)) {
    services_.mess.show_message(*refusal);
    return;
  }
  store_pallet_gtin(services_.db, product, gtin);
  ui_->status1->setText(QStringLiteral("The GTIN of %1 is stored.").arg(product));
}
