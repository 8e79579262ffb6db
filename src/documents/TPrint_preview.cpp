#include "documents/TPrint_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTabBar>

#include "common/guarded.h"
#include "documents/batch_sheet_printing.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "documents/print_plan.h"
#include "ui_TPrint_preview.h"
#include "widgets/form.h"
#include "widgets/screen_fit.h"

TPrint_preview::TPrint_preview(DocumentPrinter& printer, MessagePresenter& mess,
                               const Regional& regional, const PersonalSettings& settings)
    : ui_(set_up_form<Ui::TPrint_preview>(this)),
      printer_(printer),
      mess_(mess),
      regional_(regional),
      settings_(settings) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  fit_to_screen(*this, QSize(1010, 720));
  if (!qApp->windowIcon().isNull()) setWindowIcon(qApp->windowIcon());
  ui_->hv1->document()->setDefaultFont(QFont(QStringLiteral("Segoe UI")));
  ui_->hv1->set_link_colour(QColor(0x17, 0x85, 0xC6));
  ui_->Pagecontrol1->setTabVisible(1, false);

  // The tabs sit under the sheet, so Tab reaches them after the sheet, before the bar.
  if (auto* tab_bar = ui_->Pagecontrol1->findChild<QTabBar*>()) {
    setTabOrder(ui_->hv2, tab_bar);
    setTabOrder(tab_bar, ui_->CheckBox1);
  }

  connect(ui_->button1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TPrint_preview::Button1Click));
  connect(ui_->Pagecontrol1, &QTabWidget::currentChanged, this,
          &TPrint_preview::Pagecontrol1Change);
}

TPrint_preview::~TPrint_preview() = default;

bool TPrint_preview::summary_tab_visible() const { return has_summary_; }

void TPrint_preview::clear_documents() {
  ui_->hv1->clear_document();
  ui_->hv2->clear_document();
  ui_->Pagecontrol1->setTabVisible(1, false);
  ui_->print_status->clear();  // a new run: nothing printed of it yet
  has_summary_ = false;
  mixes_ = 1;
}

void TPrint_preview::load_documents(const BatchSheets& sheets, int mixes) {
  ui_->hv1->set_picture_folder(sheets.picture_folder);
  ui_->hv2->set_picture_folder(sheets.picture_folder);
  ui_->hv1->load_html(sheets.make_sheet);
  if (sheets.has_summary)
    ui_->hv2->load_html(sheets.summary_sheet);
  else
    ui_->hv2->clear_document();
  ui_->Pagecontrol1->setTabVisible(1, sheets.has_summary);
  has_summary_ = sheets.has_summary;
  // A hidden summary tab must not stay in front.
  if (!sheets.has_summary) ui_->Pagecontrol1->setCurrentIndex(0);
  mixes_ = mixes;
}

void TPrint_preview::open(const QWidget* centre_on) {
  centre_on_ = centre_on;
  show();
  raise();
  activateWindow();
}

void TPrint_preview::showEvent(QShowEvent* event) {
  const QWidget* anchor = centre_on_;
  const QRect area = anchor && anchor->isVisible()
                         ? anchor->frameGeometry()
                         : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720));
  move(area.center() - rect().center());
  QWidget::showEvent(event);
}

void TPrint_preview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TPrint_preview::Pagecontrol1Change(int index) {
  (index == 1 ? ui_->hv2 : ui_->hv1)->setFocus();
}

void TPrint_preview::Button1Click() {
  BatchPrintRequest request;
  request.settings = settings_.print_settings();
  request.make_sheet_tab_visible = ui_->hv1->has_document();
  request.summary_tab_visible = summary_tab_visible() && ui_->hv2->has_document();
  request.mixes = mixes_;
  request.checklist_checked = ui_->CheckBox1->isChecked();
  const PrintPlan plan = plan_batch_sheet_print(request, regional_);
  // A cancelled printer dialog prints nothing, the checklist neither.
  printer_.print_on_default_or_chosen(plan.ask_for_printer, mess_, *this, [this, plan] {
    print_batch_sheets(plan, *ui_->hv1, *ui_->hv2, printer_);
    ui_->print_status->setText(printed_pages_text(
        plan.make_sheet_copies + plan.summary_sheet_copies, printer_.destination()));
    if (plan.print_checklist) emit checklist_requested();
  });
}
