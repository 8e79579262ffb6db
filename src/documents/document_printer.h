#pragma once

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "documents/print_format.h"

class QObject;
class QTextDocument;
class QWidget;

// Where print jobs go. With a PDF folder every job is written there as a PDF file
// instead of going to a printer (workstations without a printer, the local run, tests).
struct PrintTarget {
  QString pdf_folder;
};

// The printer setup dialog, behind an interface so that a test can answer it.
using PrinterAnswer = std::function<void(const std::optional<QString>& chosen)>;
class PrinterChooser {
 public:
  virtual ~PrinterChooser() = default;
  // Opens the workstation's printers with `current` selected (empty: the default one) and
  // returns; `answer` gets the chosen printer's name, or nothing when the user cancelled.
  // A chooser that answers at once (a test's) gives its answer by choose_printer.
  virtual void open(const QString& current, PrinterAnswer answer) {
    answer(choose_printer(current));
  }
  virtual std::optional<QString> choose_printer(const QString& current) {
    (void)current;
    return std::nullopt;
  }
};

// The real dialog (QPrintDialog), opened with open(): the handler that asked returns and
// the answer comes from the dialog's finished signal, not from a nested event loop.
class PrintDialogChooser : public PrinterChooser {
 public:
  explicit PrintDialogChooser(QWidget* parent = nullptr) : parent_(parent) {}
  void open(const QString& current, PrinterAnswer answer) override;

 private:
  QWidget* parent_;
};

// One print job on the current printer, painter active from creation; the job is
// handed to the printing system by finish(). A job that goes unfinished (an error while
// painting) is aborted: nothing of it is printed.
class DocumentPrinter;

class PrintJob {
 public:
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  ~PrintJob();

  QPrinter& printer() { return *printer_; }
  QPainter& painter() { return painter_; }
  const QString& pdf_file() const { return pdf_file_; }  // empty when sent to a printer
  // Throws AppError when the printing system refuses the job.
  void finish();

 private:
  friend class DocumentPrinter;
  PrintJob() = default;
  DocumentPrinter* owner_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  QString job_name_;
  QString printer_name_;
  QString pdf_file_;
  bool finished_ = false;
};

// A record of one job handed to the printing system.
struct PrintedJob {
  QString job_name;
  QString printer;   // the printer the job went to (or was meant for, when writing PDFs)
  QString pdf_file;  // the file written, with a PDF folder
};

// The printer of the program: one choice shared by every window that prints (the
// preview, the checklist, the pallet cards), the default printer or the one chosen in
// the dialog, and the orientation of the following jobs.
class DocumentPrinter {
 public:
  DocumentPrinter(PrintTarget target, PrinterChooser& chooser);

  // The printer setup dialog from now on (tests answer it themselves).
  void set_chooser(PrinterChooser& chooser) { chooser_ = &chooser; }

  void set_target(PrintTarget target) { target_ = std::move(target); }
  const PrintTarget& target() const { return target_; }

  // "Use system's default printer": following jobs go to the workstation's default printer.
  void use_default_printer() { printer_name_.clear(); }
  // "Print on the default printer or ask", the step before every print. Without `ask` the
  // default printer becomes current and `print` runs at once. With it the printer dialog
  // opens and the handler returns; `print` runs once a printer is chosen (then current),
  // `cancelled` once the dialog is closed without one (the current printer stays). What
  // runs shows its error in `mess`, and nothing runs once `context` is gone.
  void print_on_default_or_chosen(bool ask, MessagePresenter& mess, QObject& context,
                                  std::function<void()> print,
                                  std::function<void()> cancelled = {});
  // Empty while the default printer is current.
  const QString& current_printer() const { return printer_name_; }
  // Where the next job goes, as the user reads it: the PDF folder, the chosen printer or
  // the default printer (by its name when the system gives one).
  QString destination() const;

  void set_orientation(PageOrientation orientation) { orientation_ = orientation; }
  PageOrientation orientation() const { return orientation_; }

  // Starts one job named `job_name` with the given margins, on the current printer and
  // orientation. Throws AppError when there is no printer to take it (no printer installed
  // and no PDF folder set, an unknown printer, a folder that cannot be written).
  std::unique_ptr<PrintJob> begin_job(const QString& job_name, const PrintFormat& format);

  // A printer set up for one job on the current printer (or a new PDF file in the folder)
  // and orientation, with its own margins, not yet started: for documents that paint
  // themselves (the checklist). Throws AppError as begin_job does. Such jobs are not
  // listed in printed_jobs().
  std::unique_ptr<QPrinter> printer_for_job(const QString& job_name);

  // Lays `document` out on pages of the current printer with the format's margins, at the
  // format's scale, and prints exactly its first page as one job. Returns the PDF file
  // written when printing to a folder, empty otherwise.
  QString print_first_page(const QTextDocument& document, const PrintFormat& format,
                           const QString& job_name);

  // The same layout, every page of `document` printed in order as one job (reports that
  // may run over a page). Returns the number of pages printed; `pdf_file` gets the file
  // written when printing to a folder.
  int print_all_pages(const QTextDocument& document, const PrintFormat& format,
                      const QString& job_name, QString* pdf_file = nullptr);

  const std::vector<PrintedJob>& printed_jobs() const { return printed_; }

 private:
  friend class PrintJob;
  QString new_pdf_file(const QString& job_name);
  std::unique_ptr<QPrinter> make_printer(const QString& job_name, QString& printer_name,
                                         QString& pdf_file);

  PrintTarget target_;
  PrinterChooser* chooser_;
  QString printer_name_;
  PageOrientation orientation_ = PageOrientation::portrait;
  std::vector<PrintedJob> printed_;
};
