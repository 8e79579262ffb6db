#pragma once

#include <QDate>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "documents/pallet_cards.h"

#include "common/clock.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "documents/print_format.h"

class Connection;
class DocumentPrinter;
namespace Ui {
class TPallet_cards;
}

// What the pallet-card window works with, handed over by the application.
struct PalletCardServices {
  Connection& db;
  MessagePresenter& mess;
  DocumentPrinter& printer;          // the program's one printer
  const PersonalSettings& settings;  // the print settings at this moment
  const Clock& clock;
  const Regional& regional;
  const SignedInUser& user;  // who printed or voided a card
  QString program_folder;    // ends with a separator; holds the logo lgo.jpg
};

// One printed card per pallet: the card template filled with the product's details,
// printed once per pallet number of a range, with the product's next number kept in
// the database.
class TPallet_cards : public QWidget {
  Q_OBJECT
 public:
  explicit TPallet_cards(PalletCardServices services);
  ~TPallet_cards() override;

  // Palletcards1Click: loads the template and the products, resets the fields and shows
  // the window. Throws AppError when the template is missing.
  void open();

  const QString& card_template() const { return card_template_; }
  const QString& filled_card() const { return filled_card_; }
  // A range of cards is printing, one card per turn of the event loop.
  bool printing() const { return run_ != nullptr; }
  // YES to "Do you want to print N pallet cards?": the range is printed.
  void confirm_print();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ComboBox1Select();
  void Button3Click();  // every change of a field too: the card shown again
  void Button2Click();
  // PRINT once the printer is asked for: one card at once, a longer range a card a turn.
  void start_printing(PalletPrinterChoice choice, bool printer_ready,
                      std::optional<PalletLabelling> labelling);
  bool print_confirmed_ = false;  // PRINT of a long range after YES
  void reprint1Click();
  void void1Click();
  // The plant's GS1 settings set: what the next cards' labels need (the lot named, the
  // product's GTIN), or nothing when a refusal was shown. Nothing either when the plant has
  // no prefix set: its cards print without labels, as before.
  struct LabelReading {
    bool refused = false;
    std::optional<PalletLabelling> labelling;
  };
  LabelReading read_labelling();
  // The product's GTIN and the lot's best-before, shown beside the fields.
  void show_label_facts();
  void print_next_card();
  // Stores the next number and offers the next range.
  void finish_printing();
  void end_printing();

  std::unique_ptr<Ui::TPallet_cards> ui_;
  PalletCardServices services_;
  QTimer print_step_;
  std::unique_ptr<PalletCardPrinter> card_printer_;
  std::unique_ptr<PalletPrintRun> run_;
  std::unique_ptr<QProgressDialog> progress_;
  QString card_template_;
  QString filled_card_;
};
