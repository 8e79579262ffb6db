#include "documents/document_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>

#include <QPointer>

#include "common/errors.h"
#include "common/guarded.h"
#include "documents/checklist.h"

namespace {

// Documents are laid out as on a 96 dpi screen (CSS pixels) whatever the printer's
// resolution, so pixel sizes in a template print at the size they show.
constexpr double kLayoutDpi = 96.0;

// A copy of `source` laid out at the layout resolution on pages of the printer's printable
// area at `scale`; `device_per_layout` gets the factor from layout to printer pixels.
std::unique_ptr<QTextDocument> laid_out_copy(const QTextDocument& source, QPrinter& printer,
                                             double scale, QImage& layout_device,
                                             double& device_per_layout) {
  // The copy's parent is the shown document, so it finds the images already loaded.
  std::unique_ptr<QTextDocument> document(source.clone(const_cast<QTextDocument*>(&source)));
  layout_device = QImage(1, 1, QImage::Format_RGB32);
  layout_device.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
  layout_device.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
  document->documentLayout()->setPaintDevice(&layout_device);
  document->setDocumentMargin(0);

  const QRectF printable = printer.pageLayout().paintRectPixels(printer.resolution());
  device_per_layout = printer.resolution() / kLayoutDpi * scale;
  document->setPageSize(
      QSizeF(printable.width() / device_per_layout, printable.height() / device_per_layout));
  return document;
}

void render_page(QTextDocument& document, QPainter& painter, double device_per_layout,
                 int page_index) {
  const QSizeF page = document.pageSize();
  painter.save();
  painter.scale(device_per_layout, device_per_layout);
  painter.translate(0, -page.height() * page_index);
  document.drawContents(&painter, QRectF(QPointF(0, page.height() * page_index), page));
  painter.restore();
}

void render_first_page(const QTextDocument& source, QPrinter& printer, QPainter& painter,
                       double scale) {
  QImage layout_device;
  double device_per_layout = 1;
  const auto document = laid_out_copy(source, printer, scale, layout_device, device_per_layout);
  render_page(*document, painter, device_per_layout, 0);
}

QString cm_text(double cm) { return QString::number(cm, 'g', 6); }

}  // namespace

void PrintDialogChooser::open(const QString& current, PrinterAnswer answer) {
  // The dialog edits a printer of its own, kept until the dialog is gone.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  if (!current.isEmpty()) printer->setPrinterName(current);
  // Without a parent of its own the dialog belongs to the window that asked, so it is
  // not hidden behind the windows that stay on top.
  auto* dialog = new QPrintDialog(printer.get(), parent_ ? parent_ : QApplication::activeWindow());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(
      dialog, &QDialog::finished, dialog, [printer, answer = std::move(answer)](int result) {
        answer(result == QDialog::Accepted ? std::optional(printer->printerName()) : std::nullopt);
      });
  dialog->open();
}

PrintJob::~PrintJob() {
  if (!finished_ && painter_.isActive()) {
    printer_->abort();
    painter_.end();
  }
}

void PrintJob::finish() {
  if (finished_) return;
  finished_ = true;
  if (!painter_.end() || printer_->printerState() == QPrinter::Error)
    throw AppError(QStringLiteral("The print job \"%1\" could not be handed to %2.")
                       .arg(job_name_, pdf_file_.isEmpty() ? "the printer \"" + printer_name_ + "\""
                                                           : "the file " + pdf_file_));
  owner_->printed_.push_back({job_name_, printer_name_, pdf_file_});
}

DocumentPrinter::DocumentPrinter(PrintTarget target, PrinterChooser& chooser)
    : target_(std::move(target)), chooser_(&chooser) {}

QString DocumentPrinter::destination() const {
  return print_destination(target_.pdf_folder, printer_name_, QPrinterInfo::defaultPrinterName());
}

void DocumentPrinter::print_on_default_or_chosen(bool ask, MessagePresenter& mess, QObject& context,
                                                 std::function<void()> print,
                                                 std::function<void()> cancelled) {
  if (!ask) {
    use_default_printer();
    run_guarded(mess, print);
    return;
  }
  chooser_->open(printer_name_,
                 [this, &mess, alive = QPointer<QObject>(&context), print = std::move(print),
                  cancelled = std::move(cancelled)](const std::optional<QString>& chosen) {
                   if (!alive) return;
                   if (chosen) printer_name_ = *chosen;
                   if (chosen)
                     run_guarded(mess, print);
                   else if (cancelled)
                     run_guarded(mess, cancelled);
                 });
}

QString DocumentPrinter::new_pdf_file(const QString& job_name) {
  QDir folder(target_.pdf_folder);
  if (!folder.exists() && !QDir().mkpath(target_.pdf_folder))
    throw AppError(QStringLiteral("The folder for PDF print jobs, %1, cannot be created.")
                       .arg(target_.pdf_folder));
  static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
  const QString stem =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + "-" +
      QString(job_name).replace(unsafe, QStringLiteral("_"));
  QString path = folder.absoluteFilePath(stem + ".pdf");
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = folder.absoluteFilePath(stem + "-" + QString::number(n) + ".pdf");
  return path;
}

std::unique_ptr<QPrinter> DocumentPrinter::make_printer(const QString& job_name,
                                                        QString& printer_name, QString& pdf_file) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!target_.pdf_folder.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    pdf_file = new_pdf_file(job_name);
    printer->setOutputFileName(pdf_file);
    printer_name = printer_name_;
  } else {
    // Without a usable printer QPrinter quietly turns into a PDF writer with no file;
    // say so instead of printing nothing.
    const QStringList available = QPrinterInfo::availablePrinterNames();
    if (available.isEmpty())
      throw AppError(QStringLiteral(
          "No printer is installed on this workstation, so nothing was printed. Install a "
          "printer, or set a folder for PDF print jobs in the program's settings."));
    const QString name =
        printer_name_.isEmpty() ? QPrinterInfo::defaultPrinterName() : printer_name_;
    if (name.isEmpty())
      throw AppError(QStringLiteral(
          "This workstation has no default printer, so nothing was printed. Set a default "
          "printer, or choose \"Select printer every time\" in Settings."));
    if (!available.contains(name))
      throw AppError(QStringLiteral("The printer \"%1\" is not available on this workstation, "
                                    "so nothing was printed.")
                         .arg(name));
    printer->setPrinterName(name);
    if (printer->outputFormat() != QPrinter::NativeFormat || !printer->isValid())
      throw AppError(
          QStringLiteral("The printer \"%1\" cannot be used, so nothing was printed.").arg(name));
    pdf_file.clear();
    printer_name = name;
  }
  printer->setDocName(job_name);
  printer->setCreator(QStringLiteral("Mixwright"));
  printer->setFullPage(false);
  printer->setPageOrientation(orientation_ == PageOrientation::landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
  return printer;
}

std::unique_ptr<QPrinter> DocumentPrinter::printer_for_job(const QString& job_name) {
  QString printer_name, pdf_file;
  return make_printer(job_name, printer_name, pdf_file);
}

std::unique_ptr<PrintJob> DocumentPrinter::begin_job(const QString& job_name,
                                                     const PrintFormat& format) {
  std::unique_ptr<PrintJob> job(new PrintJob());
  job->owner_ = this;
  job->job_name_ = job_name;
  job->printer_ = make_printer(job_name, job->printer_name_, job->pdf_file_);
  QPrinter& printer = *job->printer_;
  const QMarginsF margins_mm(format.left_cm * 10, format.top_cm * 10, format.right_cm * 10,
                             format.bottom_cm * 10);
  if (!printer.setPageMargins(margins_mm, QPageLayout::Millimeter))
    throw AppError(QStringLiteral("Margins of %1 cm (top), %2 cm (left), %3 cm (right) and %4 cm "
                                  "(bottom) do not fit on the printer's page.")
                       .arg(cm_text(format.top_cm), cm_text(format.left_cm),
                            cm_text(format.right_cm), cm_text(format.bottom_cm)));
  if (!job->painter_.begin(&printer))
    throw AppError(QStringLiteral("The print job \"%1\" could not be started on %2.")
                       .arg(job_name, job->pdf_file_.isEmpty()
                                          ? "the printer \"" + job->printer_name_ + "\""
                                          : "the file " + job->pdf_file_));
  return job;
}

QString DocumentPrinter::print_first_page(const QTextDocument& document, const PrintFormat& format,
                                          const QString& job_name) {
  if (!(format.scale > 0)) throw AppError(QStringLiteral("The print scale must be above 0."));
  std::unique_ptr<PrintJob> job = begin_job(job_name, format);
  render_first_page(document, job->printer(), job->painter(), format.scale);
  job->finish();
  return job->pdf_file();
}

int DocumentPrinter::print_all_pages(const QTextDocument& document, const PrintFormat& format,
                                     const QString& job_name, QString* pdf_file) {
  if (!(format.scale > 0)) throw AppError(QStringLiteral("The print scale must be above 0."));
  std::unique_ptr<PrintJob> job = begin_job(job_name, format);
  QImage layout_device;
  double device_per_layout = 1;
  const auto laid_out =
      laid_out_copy(document, job->printer(), format.scale, layout_device, device_per_layout);
  const int pages = std::max(1, laid_out->pageCount());
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !job->printer().newPage())
      throw AppError(
          QStringLiteral("The printer refused page %1 of \"%2\".").arg(page + 1).arg(job_name));
    render_page(*laid_out, job->painter(), device_per_layout, page);
  }
  job->finish();
  if (pdf_file) *pdf_file = job->pdf_file();
  return pages;
}
