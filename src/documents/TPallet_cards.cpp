#include "documents/TPallet_cards.h"

#include <memory>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>

#include "common/formats.h"
#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/pallet_cards.h"
#include "documents/print_plan.h"
#include "store/connection.h"
#include "widgets/control_names.h"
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

  bool choose_printer() override { return printer_.choose_printer(); }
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

QLineEdit* number_field(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setAlignment(Qt::AlignRight);
  field->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  return field;
}

QLabel* caption_for(const QString& caption, QWidget* field, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setBuddy(field);
  QString name = caption;
  field->setAccessibleName(name.remove('&').remove(':').simplified());
  return label;
}

}  // namespace

TPallet_cards::TPallet_cards(PalletCardServices services) : services_(std::move(services)) {
  setWindowTitle("Pallet cards");
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  setWindowIcon(QApplication::windowIcon());
  setMinimumSize(1018, 600);
  fit_to_screen(*this, QSize(1018, 727));

  hv1 = new DocumentViewer(this);
  hv1->setAccessibleName("Pallet card");
  hv1->set_picture_folder(services_.program_folder);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  for (QLineEdit* centred : {Edit1, Edit2}) centred->setAlignment(Qt::AlignCenter);
  Edit3 = number_field(this);
  Edit4 = number_field(this);
  Edit7 = number_field(this);
  Edit8 = number_field(this);
  Label10 = new QLabel("0", this);
  Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label10->setStyleSheet("font-weight: bold; font-size: 14pt;");
  Label10->setAccessibleName("Total pallet weight");
  Edit5 = number_field(this);
  Edit6 = number_field(this);
  button2 = new QPushButton("PRINT", this);
  button2->setMinimumHeight(48);
  button2->setStyleSheet("font-weight: bold; font-size: 14pt;");
  Button3 = new QPushButton("Refresh", this);
  Button3->hide();
  // Its text is its accessible name, so a screen reader hears each change.
  print_status = new QLabel(this);
  print_status->setTextFormat(Qt::PlainText);
  print_status->setWordWrap(true);
  print_status->setAccessibleDescription("What the last PRINT did");

  auto* panel = new QWidget(this);
  panel->setFixedWidth(340);
  auto* form = new QGridLayout(panel);
  int row = 0;
  auto add_row = [&](const QString& caption, QWidget* field) {
    form->addWidget(caption_for(caption, field, panel), row, 0);
    form->addWidget(field, row++, 1);
  };
  form->addWidget(caption_for("&Product name:", ComboBox1, panel), row++, 0, 1, 2);
  form->addWidget(ComboBox1, row++, 0, 1, 2);
  add_row("Product &batch number:", Edit1);
  add_row("Production &date:", Edit2);
  add_row("Drum &1 weight:", Edit3);
  add_row("Drum  &2 weight:", Edit4);
  add_row("Drum  &3 weight:", Edit7);
  add_row("Drum  &4 weight:", Edit8);
  auto* total_caption = new QLabel("Total pallet weight:", panel);
  total_caption->setBuddy(Label10);
  form->addWidget(total_caption, row, 0);
  form->addWidget(Label10, row++, 1);
  form->addWidget(new QLabel("<b>Pallet numbers:</b>", panel), row++, 0, 1, 2);
  add_row("&From:", Edit5);
  add_row("&To:", Edit6);
  form->setRowStretch(row++, 1);
  form->addWidget(button2, row++, 0, 1, 2);
  form->addWidget(print_status, row++, 0, 1, 2);
  form->addWidget(Button3, row++, 0, 1, 2);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(hv1, 1);
  layout->addWidget(panel);

  connect(ComboBox1, &QComboBox::activated, this,
          guarded_slot(services_.mess, this, &TPallet_cards::ComboBox1Select));
  for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit7, Edit8, Edit5})
    connect(field, &QLineEdit::textChanged, Button3, &QPushButton::click);
  connect(Button3, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TPallet_cards::Button3Click));
  connect(button2, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TPallet_cards::Button2Click));
  panel_ = panel;
  print_step_.setSingleShot(true);
  print_step_.setInterval(0);
  connect(&print_step_, &QTimer::timeout, this, &TPallet_cards::print_next_card);
  name_controls({{hv1, "hv1"},
                 {ComboBox1, "ComboBox1"},
                 {Edit1, "Edit1"},
                 {Edit2, "Edit2"},
                 {Edit3, "Edit3"},
                 {Edit4, "Edit4"},
                 {Edit7, "Edit7"},
                 {Edit8, "Edit8"},
                 {Edit5, "Edit5"},
                 {Edit6, "Edit6"},
                 {Label10, "Label10"},
                 {button2, "button2"},
                 {print_status, "print_status"},
                 {Button3, "Button3"}});
}

TPallet_cards::~TPallet_cards() = default;

void TPallet_cards::open() {
  card_template_ = load_pallet_card_template(services_.db, services_.program_folder + kLogoFile);
  hv1->load_html(card_template_);
  const QStringList products = load_pallet_products(services_.db);
  {
    // One refresh for the whole reset, not one per field.
    const QSignalBlocker quiet_batch(Edit1), quiet_date(Edit2), quiet_1(Edit3), quiet_2(Edit4),
        quiet_3(Edit7), quiet_4(Edit8), quiet_from(Edit5);
    ComboBox1->clear();
    ComboBox1->addItems(products);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    Edit1->clear();
    Edit2->setText(format_datetime(QStringLiteral("yyyy-mm-dd"),
                                   QDateTime(services_.clock.now().date(), QTime(0, 0)),
                                   services_.regional));
    for (QLineEdit* drum : {Edit3, Edit4, Edit7, Edit8}) drum->setText(kDrumStartWeight);
    Edit5->clear();
    Edit6->clear();
  }
  print_status->clear();
  Button3Click();
  showMaximized();
  raise();
  activateWindow();
}

void TPallet_cards::ComboBox1Select() {
  const PalletProductChoice choice =
      choose_pallet_product(services_.db, ComboBox1->currentText(), services_.clock.now().date());
  {
    const QSignalBlocker quiet_batch(Edit1), quiet_from(Edit5);
    Edit1->setText(choice.batch_number);
    Edit5->setText(choice.from_text);
    Edit6->setText(choice.to_text);
  }
  Button3Click();
}

void TPallet_cards::Button3Click() {
  const DrumSummary drums =
      summarise_drums({Edit3->text(), Edit4->text(), Edit7->text(), Edit8->text()});
  Label10->setText(QString::number(drums.total_kg));
  filled_card_ = fill_pallet_card(card_template_,
                                  {ComboBox1->currentText(), Edit2->text(), Edit1->text(), drums});
  hv1->load_html(filled_card_);
}

void TPallet_cards::Button2Click() {
  const PrintSettingsTexts settings = services_.settings.print_settings();
  hv1->set_print_format(read_print_format(settings, services_.regional));
  const PalletPrinterChoice choice = settings.select_printer_every_time
                                         ? PalletPrinterChoice::select_every_time
                                         : PalletPrinterChoice::default_printer;
  if (run_) return;  // a range is printing: its cards come first
  print_status->clear();
  auto card_printer = std::make_unique<ViewerCardPrinter>(*hv1, services_.printer, choice);
  auto run = std::make_unique<PalletPrintRun>(services_.db, ComboBox1->currentText(), Edit5->text(),
                                              Edit6->text(), filled_card_, choice, *card_printer);
  card_printer_ = std::move(card_printer);
  run_ = std::move(run);
  if (run_->done() || run_->total() < 2) {
    try {
      run_->print_next();
    } catch (...) {
      end_printing();
      throw;
    }
    finish_printing();
    return;
  }
  // A longer range prints one card per turn of the event loop: the progress shows, Cancel
  // works between cards, and the form is locked so nothing starts a second range.
  panel_->setEnabled(false);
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
      print_status->setText(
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
  PalletPrintOutcome outcome;
  try {
    outcome = run_->finish();
  } catch (...) {
    end_printing();
    throw;
  }
  end_printing();
  print_status->setText(pallet_print_status(outcome, services_.printer.destination()));
  // Changing "From:" refreshes, so the window shows the filled card again.
  Edit5->setText(outcome.plan.next_from_text);
  Edit6->setText(outcome.plan.next_to_text);
}

void TPallet_cards::end_printing() {
  print_step_.stop();
  progress_.reset();
  run_.reset();
  card_printer_.reset();
  panel_->setEnabled(true);
}

bool TPallet_cards::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) raise();
  return handled;
}
