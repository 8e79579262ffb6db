#include "documents/TPrint_preview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include "common/guarded.h"
#include "documents/batch_sheet_printing.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "documents/print_plan.h"
#include "widgets/control_names.h"
#include "widgets/screen_fit.h"

TPrint_preview::TPrint_preview(DocumentPrinter& printer, MessagePresenter& mess,
                               const Regional& regional, const PersonalSettings& settings)
    : printer_(printer), mess_(mess), regional_(regional), settings_(settings) {
  setWindowTitle("Print preview");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setMinimumSize(1010, 600);
  fit_to_screen(*this, QSize(1010, 720));
  if (!qApp->windowIcon().isNull()) setWindowIcon(qApp->windowIcon());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Pagecontrol1 = new QTabWidget(this);
  Pagecontrol1->setTabPosition(QTabWidget::South);
  Pagecontrol1->setStyleSheet(
      "QTabWidget::tab-bar { alignment: center; }"
      "QTabBar::tab { height: 40px; min-width: 160px; font-weight: bold; }");
  auto make_page = [this](const QString& caption, DocumentViewer*& viewer) {
    auto* page = new QWidget(Pagecontrol1);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    viewer = new DocumentViewer(page);
    viewer->setAccessibleName(caption);
    page_layout->addWidget(viewer);
    Pagecontrol1->addTab(page, caption);
    return page;
  };
  page1 = make_page("MAKE SHEET", hv1);
  page3 = make_page("SUMMARY SHEET", hv2);
  QFont sheet_font(QStringLiteral("Segoe UI"));
  hv1->document()->setDefaultFont(sheet_font);
  hv1->set_link_colour(QColor(0x17, 0x85, 0xC6));
  Pagecontrol1->setTabVisible(1, false);
  layout->addWidget(Pagecontrol1, 1);

  auto* bar = new QWidget(this);
  auto* bar_layout = new QHBoxLayout(bar);
  bar_layout->setContentsMargins(12, 6, 12, 8);
  CheckBox1 = new QCheckBox("Print ingredient &checklist", bar);
  CheckBox1->setChecked(false);
  button1 = new QPushButton("PRINT", bar);
  button1->setMinimumSize(140, 44);
  button1->setAccessibleName("Print");
  print_status = new QLabel(bar);
  print_status->setObjectName("print_status");
  print_status->setTextFormat(Qt::PlainText);
  print_status->setWordWrap(true);
  bar_layout->addWidget(CheckBox1);
  bar_layout->addWidget(print_status, 1);
  bar_layout->addWidget(button1);
  layout->addWidget(bar);

  // The tabs sit under the sheet, so Tab reaches them after the sheet, before the bar.
  if (auto* tab_bar = Pagecontrol1->findChild<QTabBar*>()) {
    setTabOrder(hv2, tab_bar);
    setTabOrder(tab_bar, CheckBox1);
  }

  connect(button1, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TPrint_preview::Button1Click));
  connect(Pagecontrol1, &QTabWidget::currentChanged, this, &TPrint_preview::Pagecontrol1Change);
  name_controls({{Pagecontrol1, "Pagecontrol1"},
                 {page1, "page1"},
                 {page3, "page3"},
                 {hv1, "hv1"},
                 {hv2, "hv2"},
                 {CheckBox1, "CheckBox1"},
                 {button1, "button1"}});
}

void TPrint_preview::clear_documents() {
  hv1->clear_document();
  hv2->clear_document();
  Pagecontrol1->setTabVisible(1, false);
  print_status->clear();  // a new run: nothing printed of it yet
  mixes_ = 1;
}

void TPrint_preview::load_documents(const BatchSheets& sheets, int mixes) {
  hv1->set_picture_folder(sheets.picture_folder);
  hv2->set_picture_folder(sheets.picture_folder);
  hv1->load_html(sheets.make_sheet);
  if (sheets.has_summary)
    hv2->load_html(sheets.summary_sheet);
  else
    hv2->clear_document();
  Pagecontrol1->setTabVisible(1, sheets.has_summary);
  // A hidden summary tab must not stay in front.
  if (!sheets.has_summary) Pagecontrol1->setCurrentIndex(0);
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

void TPrint_preview::Pagecontrol1Change(int index) { (index == 1 ? hv2 : hv1)->setFocus(); }

void TPrint_preview::Button1Click() {
  BatchPrintRequest request;
  request.settings = settings_.print_settings();
  request.make_sheet_tab_visible = Pagecontrol1->isTabVisible(0) && hv1->has_document();
  request.summary_tab_visible = summary_tab_visible() && hv2->has_document();
  request.mixes = mixes_;
  request.checklist_checked = CheckBox1->isChecked();
  const PrintPlan plan = plan_batch_sheet_print(request, regional_);
  if (!print_batch_sheets(plan, *hv1, *hv2, printer_)) return;
  print_status->setText(printed_pages_text(plan.make_sheet_copies + plan.summary_sheet_copies,
                                           printer_.destination()));
  if (plan.print_checklist) emit checklist_requested();
}
