#include "documents/TPallet_cards.h"

#include <memory>

#include <QApplication>
#include <QEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <array>

#include "common/formats.h"
#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/pallet_cards.h"
#include "documents/pallets.h"
#include "documents/print_plan.h"
#include "store/connection.h"
#include "store/recipe_kind.h"
#include "ui_TPallet_cards.h"
#include "widgets/busy_guard.h"
#include "widgets/form.h"
#include "widgets/screen_fit.h"

namespace {

const QString kLogoFile = QStringLiteral("lgo.jpg");
const QString kDrumStartWeight = QStringLiteral("210");
const QString kJobName = QStringLiteral("Pallet card");

// PRINT's printer side: each card goes through the viewer, as one landscape job.
class ViewerCardPrinter : public PalletCardPrinter {
 public:
  ViewerCardPrinter(DocumentViewer& viewer, DocumentPrinter& printer, PalletPrinterChoice choice)
      : viewer_(viewer),
        printer_(printer),
        choice_(choice),
        orientation_before_(printer.orientation()) {}
  // The printer is shared: the next window's jobs get the orientation they had.
  ~ViewerCardPrinter() override { printer_.set_orientation(orientation_before_); }

  void print_card(const QString& card_html) override {
    if (choice_ == PalletPrinterChoice::default_printer) printer_.use_default_printer();
    printer_.set_orientation(PageOrientation::landscape);
    viewer_.load_html(card_html);
    viewer_.print_page_range(printer_, 1, 1, kJobName);
  }

 private:
  DocumentViewer& viewer_;
  DocumentPrinter& printer_;
  PalletPrinterChoice choice_;
  PageOrientation orientation_before_;
};

}  // namespace

TPallet_cards::TPallet_cards(PalletCardServices services)
    : ui_(set_up_form<Ui::TPallet_cards>(this)), services_(std::move(services)) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  setWindowIcon(QApplication::windowIcon());
  fit_to_screen(*this, QSize(1018, 727));
  ui_->hv1->set_picture_folder(services_.program_folder);
  for (QLineEdit* number : {ui_->Edit3, ui_->Edit4, ui_->Edit7, ui_->Edit8, ui_->Edit5, ui_->Edit6})
    number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));

  for (QLineEdit* field : findChildren<QLineEdit*>()) field->installEventFilter(this);
  connect(ui_->ComboBox1, &QComboBox::activated, this,
          guarded_slot(services_.mess, this, &TPallet_cards::ComboBox1Select));
  for (QLineEdit* field :
       {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit7, ui_->Edit8, ui_->Edit5})
    connect(field, &QLineEdit::textChanged, ui_->Button3, &QPushButton::click);
  connect(ui_->Button3, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TPallet_cards::Button3Click));
  connect(ui_->button2, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TPallet_cards::Button2Click));
  connect(ui_->reprint1, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TPallet_cards::reprint1Click));
  connect(ui_->void1, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TPallet_cards::void1Click));
  for (const RecipeKind& kind : recipe_kinds())
    ui_->lot_kind1->addItem(kind.caption, kind.lot_category);
  connect(ui_->lot_kind1, &QComboBox::activated, this,
          guarded_slot(services_.mess, this, &TPallet_cards::show_label_facts));
  for (QLineEdit* lot_field : {ui_->lot_year1, ui_->lot_number1})
    connect(lot_field, &QLineEdit::editingFinished, this,
            guarded_slot(services_.mess, this, &TPallet_cards::show_label_facts));
  print_step_.setSingleShot(true);
  print_step_.setInterval(0);
  connect(&print_step_, &QTimer::timeout, this, &TPallet_cards::print_next_card);
}

TPallet_cards::~TPallet_cards() = default;

void TPallet_cards::open() {
  card_template_ = load_pallet_card_template(services_.db, services_.program_folder + kLogoFile);
  ui_->hv1->load_html(card_template_);
  const QStringList products = load_pallet_products(services_.db);
  {
    // One refresh for the whole reset, not one per field.
    const QSignalBlocker quiet_batch(ui_->Edit1), quiet_date(ui_->Edit2), quiet_1(ui_->Edit3),
        quiet_2(ui_->Edit4), quiet_3(ui_->Edit7), quiet_4(ui_->Edit8), quiet_from(ui_->Edit5);
    ui_->ComboBox1->clear();
    ui_->ComboBox1->addItems(products);
    ui_->ComboBox1->setCurrentIndex(-1);
    ui_->ComboBox1->setEditText(QString());
    ui_->Edit1->clear();
    ui_->Edit2->setText(format_datetime(QStringLiteral("yyyy-mm-dd"),
                                        QDateTime(services_.clock.now().date(), QTime(0, 0)),
                                        services_.regional));
    for (QLineEdit* drum : {ui_->Edit3, ui_->Edit4, ui_->Edit7, ui_->Edit8})
      drum->setText(kDrumStartWeight);
    ui_->Edit5->clear();
    ui_->Edit6->clear();
  }
  ui_->lot_year1->setText(services_.clock.now().toString(QStringLiteral("yyyy")));
  ui_->lot_number1->clear();
  ui_->sscc1->clear();
  ui_->void_reason1->clear();
  show_label_facts();
  ui_->print_status->clear();
  Button3Click();
  showMaximized();
  raise();
  activateWindow();
  // The first field has the keys, not the card shown.
  ui_->ComboBox1->setFocus();
}

bool TPallet_cards::eventFilter(QObject* watched, QEvent* event) {
  // A field's text is selected when it takes the focus, by mouse as by Tab, so what is
  // typed replaces it ("1" in a filled "From:" stays "1").
  if (event->type() == QEvent::FocusIn)
    if (auto* field = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, field, [field] { field->selectAll(); });
  return QWidget::eventFilter(watched, event);
}

void TPallet_cards::confirm_print() {
  print_confirmed_ = true;
  BusyGuard once([this] { print_confirmed_ = false; });
  Button2Click();
}

void TPallet_cards::ComboBox1Select() {
  const PalletProductChoice choice = choose_pallet_product(
      services_.db, ui_->ComboBox1->currentText(), services_.clock.now().date());
  {
    const QSignalBlocker quiet_batch(ui_->Edit1), quiet_from(ui_->Edit5);
    ui_->Edit1->setText(choice.batch_number);
    ui_->Edit5->setText(choice.from_text);
    ui_->Edit6->setText(choice.to_text);
  }
  Button3Click();
  show_label_facts();
}

void TPallet_cards::show_label_facts() {
  const QString product = ui_->ComboBox1->currentText().trimmed();
  const QString gtin = product.isEmpty() ? QString() : load_pallet_gtin(services_.db, product);
  ui_->gtin1->setText(gtin.isEmpty() ? QStringLiteral("none set") : gtin);
  QString best;
  try {
    const ProductionLot lot = production_lot(ui_->lot_kind1->currentData().toString(),
                                             ui_->lot_year1->text(), ui_->lot_number1->text());
    const QDate produced =
        QDate::fromString(ui_->Edit2->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (produced.isValid())
      if (const std::optional<QDate> date =
              best_before(produced, shelf_life_of_lot(services_.db, lot)))
        best = date->toString(QStringLiteral("yyyy-MM-dd"));
  } catch (const InputError&) {
    // A lot not named yet, or a shelf life that is not a number: nothing to show yet; PRINT
    // says what is wrong.
  }
  ui_->best_before1->setText(best.isEmpty() ? QStringLiteral("not known") : best);
}

TPallet_cards::LabelReading TPallet_cards::read_labelling() {
  const Gs1Settings plant = load_gs1_settings(services_.db);
  if (gs1_settings_refusal(plant)) return {};
  ProductionLot lot;
  try {
    lot = production_lot(ui_->lot_kind1->currentData().toString(), ui_->lot_year1->text(),
                         ui_->lot_number1->text());
  } catch (const InputError& e) {
    services_.mess.show_message(MessageRequest::plain(
        QStringLiteral("The card's production lot is not right:"), e.message(),
        QStringLiteral("Each card's label names its lot. Nothing was printed.")));
    return {true, std::nullopt};
  }
  const QString product = ui_->ComboBox1->currentText().trimmed();
  const QString gtin = load_pallet_gtin(services_.db, product);
  if (std::optional<MessageRequest> refusal = label_refusal(services_.db, plant, gtin, lot)) {
    if (refusal->line2.isEmpty()) refusal->line2 = product;
    services_.mess.show_message(*refusal);
    return {true, std::nullopt};
  }
  const QDate produced =
      QDate::fromString(ui_->Edit2->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!produced.isValid()) {
    services_.mess.show_message(MessageRequest::plain(
        QStringLiteral("Production date: '%1' is not a date.").arg(ui_->Edit2->text()),
        QStringLiteral("Write it as yyyy-mm-dd: the label carries it."),
        QStringLiteral("Nothing was printed.")));
    return {true, std::nullopt};
  }
  const DrumSummary drums = summarise_drums(
      {ui_->Edit3->text(), ui_->Edit4->text(), ui_->Edit7->text(), ui_->Edit8->text()});
  PalletLabelling labelling{
      plant,
      gtin,
      {lot, product, ui_->Edit1->text(), QString(), drums.drum_count, drums.total_kg, produced,
       services_.user.login_name(), services_.clock.now()},
      best_before(produced, shelf_life_of_lot(services_.db, lot))};
  return {false, std::move(labelling)};
}

void TPallet_cards::Button3Click() {
  const DrumSummary drums = summarise_drums(
      {ui_->Edit3->text(), ui_->Edit4->text(), ui_->Edit7->text(), ui_->Edit8->text()});
  ui_->Label10->setText(QString::number(drums.total_kg));
  filled_card_ = fill_pallet_card(card_template_, {ui_->ComboBox1->currentText(),
                                                   ui_->Edit2->text(), ui_->Edit1->text(), drums});
  ui_->hv1->load_html(filled_card_);
}

void TPallet_cards::Button2Click() {
  const PrintSettingsTexts settings = services_.settings.print_settings();
  ui_->hv1->set_print_format(read_print_format(settings, services_.regional));
  const PalletPrinterChoice choice = settings.select_printer_every_time
                                         ? PalletPrinterChoice::select_every_time
                                         : PalletPrinterChoice::default_printer;
  if (run_) return;  // a range is printing: its cards come first
  // A long range is asked about first, naming how many cards it makes; a range that cannot
  // be read goes on to PRINT's own refusal.
  if (!print_confirmed_) {
    try {
      const PalletPrintPlan plan = plan_pallet_print(ui_->Edit5->text(), ui_->Edit6->text());
      const long long cards = plan.last_card - plan.first_card + 1;
      if (cards > kPalletCardsAskedAbove) {
        services_.mess.show_message(MessageRequest::question(
            kPalletRangeQuestion,
            QStringLiteral("Do you want to print %1 pallet cards?").arg(cards),
            QStringLiteral("From %1 to %2").arg(plan.first_card).arg(plan.last_card),
            QStringLiteral("NO: correct \"From:\" or \"To:\".")));
        return;
      }
    } catch (const InputError&) {
    }
  }
  LabelReading label = read_labelling();
  if (label.refused) return;
  ui_->print_status->clear();
  plan_pallet_print(ui_->Edit5->text(), ui_->Edit6->text());  // a wrong range asks no printer
  // A cancelled printer dialog prints no card but stores the next number, as ever.
  services_.printer.print_on_default_or_chosen(
      choice == PalletPrinterChoice::select_every_time, services_.mess, *this,
      [this, choice, labelling = label.labelling] { start_printing(choice, true, labelling); },
      [this, choice, labelling = label.labelling] { start_printing(choice, false, labelling); });
}

void TPallet_cards::start_printing(PalletPrinterChoice choice, bool printer_ready,
                                   std::optional<PalletLabelling> labelling) {
  if (run_) return;
  auto card_printer = std::make_unique<ViewerCardPrinter>(*ui_->hv1, services_.printer, choice);
  auto run = std::make_unique<PalletPrintRun>(services_.db, ui_->ComboBox1->currentText(),
                                              ui_->Edit5->text(), ui_->Edit6->text(), filled_card_,
                                              printer_ready, *card_printer, std::move(labelling));
  card_printer_ = std::move(card_printer);
  run_ = std::move(run);
  if (run_->done() || run_->total() < 2) {
    BusyGuard printing([this] { end_printing(); });
    run_->print_next();
    printing.keep();  // finish_printing ends the run, whatever becomes of it
    finish_printing();
    return;
  }
  // A longer range prints one card per turn of the event loop: the progress shows, Cancel
  // works between cards, and the form is locked so nothing starts a second range.
  ui_->panel->setEnabled(false);
  progress_ = std::make_unique<QProgressDialog>(QStringLiteral("Printing pallet cards..."),
                                                QStringLiteral("Cancel"), 0,
                                                static_cast<int>(run_->total()), this);
  progress_->setWindowModality(Qt::NonModal);
  progress_->setMinimumDuration(500);
  progress_->setValue(0);
  connect(progress_.get(), &QProgressDialog::canceled, this, [this] {
    if (run_) run_->cancel();
  });
  print_step_.start();
}

void TPallet_cards::print_next_card() {
  if (!run_) return;
  const bool printed = run_guarded(services_.mess, [this] {
    if (!run_->done()) run_->print_next();
    if (progress_) progress_->setValue(static_cast<int>(run_->printed()));
  });
  if (!printed) {
    // The error stands in the dialog; as before, the counter stays where it was.
    if (run_->printed() > 0)
      ui_->print_status->setText(
          printed_pages_text(static_cast<int>(run_->printed()), services_.printer.destination()));
    end_printing();
    return;
  }
  if (!run_->done()) {
    print_step_.start();
    return;
  }
  run_guarded(services_.mess, [this] { finish_printing(); });
  end_printing();
}

void TPallet_cards::finish_printing() {
  BusyGuard printing([this] { end_printing(); });
  const PalletPrintOutcome outcome = run_->finish();
  printing.finish();
  ui_->print_status->setText(pallet_print_status(outcome, services_.printer.destination()));
  // Changing "From:" refreshes, so the window shows the filled card again.
  ui_->Edit5->setText(outcome.plan.next_from_text);
  ui_->Edit6->setText(outcome.plan.next_to_text);
}

void TPallet_cards::end_printing() {
  print_step_.stop();
  progress_.reset();
  run_.reset();
  card_printer_.reset();
  ui_->panel->setEnabled(true);
}

void TPallet_cards::reprint1Click() {
  if (run_) return;
  const ScannedSscc read = read_scanned_sscc(ui_->sscc1->text(), services_.clock.now().date());
  if (read.refusal) {
    services_.mess.show_message(*read.refusal);
    return;
  }
  const std::optional<PalletRecord> pallet = find_pallet(services_.db, read.sscc);
  if (!pallet) {
    services_.mess.show_message(MessageRequest::plain(QStringLiteral("No pallet has this SSCC:"),
                                                      read.sscc,
                                                      QStringLiteral("Nothing was printed.")));
    return;
  }
  if (pallet->is_void) {
    services_.mess.show_message(
        MessageRequest::plain(QStringLiteral("This card is void:"), read.sscc,
                              pallet->void_reason + QStringLiteral(" Nothing was printed.")));
    return;
  }
  const PrintSettingsTexts settings = services_.settings.print_settings();
  ui_->hv1->set_print_format(read_print_format(settings, services_.regional));
  const PalletPrinterChoice choice = settings.select_printer_every_time
                                         ? PalletPrinterChoice::select_every_time
                                         : PalletPrinterChoice::default_printer;
  services_.printer.print_on_default_or_chosen(
      choice == PalletPrinterChoice::select_every_time, services_.mess, *this,
      [this, choice, card = reprinted_card(card_template_, *pallet, services_.regional),
       line = QStringLiteral("Card %1 printed again with SSCC %2.")
                  .arg(pallet->card_number, pallet->sscc)] {
        ViewerCardPrinter printer(*ui_->hv1, services_.printer, choice);
        printer.print_card(card);
        ui_->hv1->load_html(filled_card_);
        ui_->print_status->setText(line);
      });
}

void TPallet_cards::void1Click() {
  const ScannedSscc read = read_scanned_sscc(ui_->sscc1->text(), services_.clock.now().date());
  if (read.refusal) {
    services_.mess.show_message(*read.refusal);
    return;
  }
  if (std::optional<MessageRequest> refusal =
          void_pallet(services_.db, read.sscc, ui_->void_reason1->text(),
                      services_.user.login_name(), services_.clock.now())) {
    services_.mess.show_message(*refusal);
    return;
  }
  ui_->void_reason1->clear();
  ui_->print_status->setText(QStringLiteral("The card with SSCC %1 is void.").arg(read.sscc));
}

bool TPallet_cards::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) raise();
  return handled;
}
