#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "common/message_request.h"
#include "documents/pallets.h"
#include "store/connection.h"

namespace Ui {
class TGs1_settings;
}

struct Gs1SettingsServices {
  Connection& db;
  MessagePresenter& mess;
};

// "GS1 labels" (Administrator): the plant's company prefix and SSCC extension digit, and
// each pallet-card product's GTIN, each checked before it is stored.
class TGs1_settings : public QWidget {
  Q_OBJECT
 public:
  explicit TGs1_settings(Gs1SettingsServices services);
  ~TGs1_settings() override;

  // Reads the settings and the products anew and shows the window over `over`.
  void open(const QRect& over);

 private:
  void save_plant1Click();
  void save_gtin1Click();
  void product1Change();

  std::unique_ptr<Ui::TGs1_settings> ui_;
  Gs1SettingsServices services_;
};
