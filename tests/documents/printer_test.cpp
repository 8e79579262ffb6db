#include <gtest/gtest.h>

#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextDocument>

#include "common/errors.h"
#include "documents/batch_sheet_printing.h"
#include "documents/checklist_printer.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "sheet_pdf_tools.h"
#include "window_alone.h"

namespace {

constexpr double kPointsPerCm = 72.0 / 2.54;

// Answers the printer dialog as a person would.
struct ScriptedChooser : PrinterChooser {
  std::optional<QString> answer;
  int shown = 0;
  std::optional<QString> choose_printer(const QString&) override {
    ++shown;
    return answer;
  }
};

class Printing : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  ScriptedChooser chooser;
  DocumentPrinter printer{PrintTarget{folder.path()}, chooser};
  DocumentViewer viewer;

  QString print(const QString& html, const PrintFormat& format) {
    viewer.set_picture_folder(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/"));
    viewer.load_html(html);
    viewer.set_print_format(format);
    return viewer.print_page_range(printer, 1, 1, "test");
  }
};

PrintFormat format(double top, double left, double scale = 1) {
  PrintFormat f;
  f.top_cm = top;
  f.left_cm = left;
  f.right_cm = 1;
  f.bottom_cm = 1;
  f.scale = scale;
  return f;
}

TEST_F(Printing, OneJobIsOnePdfOfTheFirstPageOnly) {
  QString html;
  for (int i = 1; i <= 300; ++i) html += QStringLiteral("<p>Line%1</p>").arg(i);
  const QString file = print(html, format(2, 2));
  EXPECT_EQ(pdf::files_in(folder.path()).size(), 1);
  EXPECT_EQ(pdf::page_count(file), 1);
  EXPECT_NEAR(pdf::page_size(file).first, 595.3, 1);  // A4 portrait
  EXPECT_NEAR(pdf::page_size(file).second, 841.9, 1);
  const QString text = pdf::text(file);
  EXPECT_TRUE(text.contains("Line1\n"));
  EXPECT_FALSE(text.contains("Line300"));
  ASSERT_EQ(printer.printed_jobs().size(), 1u);
  EXPECT_EQ(printer.printed_jobs()[0].pdf_file, file);
}

TEST_F(Printing, AReportPrintsEveryPageInOrderAsOneJob) {
  QTextDocument report;
  QString html;
  for (int i = 1; i <= 300; ++i) html += QStringLiteral("<p>Line%1</p>").arg(i);
  report.setHtml(html);
  QString file;
  const int pages = printer.print_all_pages(report, format(2, 2), "report", &file);
  EXPECT_GT(pages, 1);
  EXPECT_EQ(pdf::files_in(folder.path()).size(), 1);
  EXPECT_EQ(pdf::page_count(file), pages);
  const QString text = pdf::text(file);
  EXPECT_TRUE(text.contains("Line1\n"));
  EXPECT_TRUE(text.contains("Line300"));
  EXPECT_LT(text.indexOf("Line150\n"), text.indexOf("Line151\n"));
  // Each line on exactly one page: nothing drawn twice across a page break.
  EXPECT_EQ(text.count("Line200\n"), 1);
}

TEST_F(Printing, MarginsAreCentimetresFromThePageEdge) {
  const QString html = "<p>Marker</p>";
  const auto narrow = pdf::word_box(print(html, format(1, 1)), "Marker");
  const auto wide = pdf::word_box(print(html, format(4, 3)), "Marker");
  ASSERT_TRUE(narrow && wide);
  EXPECT_NEAR(narrow->x_min, 1 * kPointsPerCm, 1.5);
  EXPECT_NEAR(wide->x_min, 3 * kPointsPerCm, 1.5);
  EXPECT_NEAR(wide->y_min - narrow->y_min, 3 * kPointsPerCm, 0.5);
}

TEST_F(Printing, ScaleEnlargesOrShrinksTheContent) {
  const QString html = "<p style=\"font-size: 20pt\">Marker</p>";
  const auto actual = pdf::word_box(print(html, format(1, 1, 1.0)), "Marker");
  const auto ninety = pdf::word_box(print(html, format(1, 1, 0.9)), "Marker");
  const auto larger = pdf::word_box(print(html, format(1, 1, 1.35)), "Marker");
  ASSERT_TRUE(actual && ninety && larger);
  EXPECT_NEAR(ninety->width() / actual->width(), 0.9, 0.02);
  EXPECT_NEAR(larger->width() / actual->width(), 1.35, 0.02);
  EXPECT_NEAR(ninety->x_min, 1 * kPointsPerCm, 1.5);  // the margin is not scaled
}

TEST_F(Printing, OrientationOfTheFollowingJobs) {
  printer.set_orientation(PageOrientation::landscape);
  const QString file = print("<p>Card</p>", format(1, 1));
  EXPECT_NEAR(pdf::page_size(file).first, 841.9, 1);
  EXPECT_NEAR(pdf::page_size(file).second, 595.3, 1);
}

TEST_F(Printing, ImagesNamedByAFullPathAreLoadedAndPrinted) {
  const QString logo = QStringLiteral(MIXWRIGHT_SOURCE_DIR) + "/assets/lgo.jpg";
  const QString file =
      print("<p><img src=\"" + logo + "\" width=\"150\" height=\"50\"> Logo</p>", format(1, 1));
  EXPECT_EQ(pdf::image_count(file), 1);
}

TEST_F(Printing, AClearedViewerHasNothingToPrint) {
  viewer.load_html("<p>Old</p>");
  viewer.clear_document();
  EXPECT_FALSE(viewer.has_document());
  EXPECT_TRUE(viewer.toPlainText().isEmpty());
  EXPECT_THROW(viewer.print_page_range(printer, 1, 1, "test"), AppError);
  EXPECT_TRUE(pdf::files_in(folder.path()).isEmpty());
}

TEST_F(Printing, WithoutPrinterOrPdfFolderPrintingFailsLoudly) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  printer.set_target({});
  viewer.load_html("<p>Nothing</p>");
  try {
    viewer.print_page_range(printer, 1, 1, "test");
    ADD_FAILURE() << "printed without a printer";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().contains("No printer is installed")) << e.what();
  }
  EXPECT_TRUE(printer.printed_jobs().empty());
}

TEST_F(Printing, APdfFolderThatCannotBeMadeIsAClearError) {
  QFile blocker(folder.filePath("not-a-folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  printer.set_target({blocker.fileName() + "/jobs"});
  viewer.load_html("<p>Nothing</p>");
  try {
    viewer.print_page_range(printer, 1, 1, "test");
    ADD_FAILURE() << "printed into nowhere";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().contains("cannot be created")) << e.what();
  }
  EXPECT_TRUE(printer.printed_jobs().empty());
}

TEST_F(Printing, DocumentsThatPaintThemselvesGetAPrinterForTheirJob) {
  printer.set_orientation(PageOrientation::landscape);
  Checklist checklist;
  checklist.title = "Ingrediens for: Cola, B: 007";
  checklist.rows = {{"Sugar", "12.40 kg"}};
  std::unique_ptr<QPrinter> job = printer.printer_for_job(checklist.job_name);
  EXPECT_EQ(print_checklist(checklist, *job, QDateTime::currentDateTime(), {}), 1);
  const QString file = job->outputFileName();
  job.reset();
  EXPECT_TRUE(file.startsWith(folder.path()));
  EXPECT_GT(pdf::page_size(file).first, pdf::page_size(file).second);  // landscape kept
  EXPECT_TRUE(pdf::text(file).contains("Sugar"));
}

class BatchPrinting : public Printing {
 protected:
  DocumentViewer summary;
  void SetUp() override {
    viewer.load_html("<h1>MAKE</h1>");
    summary.load_html("<h1>SUMMARY</h1>");
  }
  PrintPlan plan(int make, int summary_copies, bool ask) {
    PrintPlan p;
    p.ask_for_printer = ask;
    p.format = format(1, 1, 0.9);
    p.make_sheet_copies = make;
    p.summary_sheet_copies = summary_copies;
    return p;
  }
  // PRINT as the preview does it: the printer's step, then the sheets. False when nothing
  // was printed.
  bool print_sheets(const PrintPlan& p) {
    bool printed = false;
    QObject window;
    printer.print_on_default_or_chosen(p.ask_for_printer, mess, window, [&] {
      print_batch_sheets(p, viewer, summary, printer);
      printed = true;
    });
    EXPECT_TRUE(mess.shown.empty()) << mess.last().join(' ').toStdString();
    return printed;
  }
  RecordedMessages mess;
  QStringList job_names() const {
    QStringList names;
    for (const PrintedJob& job : printer.printed_jobs()) {
      names << job.job_name;
      EXPECT_EQ(pdf::page_count(job.pdf_file), 1);
    }
    return names;
  }
};

TEST_F(BatchPrinting, SyrupRunOfThreeMixesPrintsThreeMakeSheetsThenTheSummary) {
  chooser.answer = "Office Laser";
  ASSERT_TRUE(print_sheets(plan(3, 1, true)));
  EXPECT_EQ(chooser.shown, 1);
  EXPECT_EQ(job_names(), QStringList({"Mixwright - make sheet", "Mixwright - make sheet",
                                      "Mixwright - make sheet", "Mixwright - summary sheet"}));
  EXPECT_EQ(pdf::files_in(folder.path()).size(), 4);
  EXPECT_TRUE(pdf::text(printer.printed_jobs()[3].pdf_file).contains("SUMMARY"));
  for (const PrintedJob& job : printer.printed_jobs()) EXPECT_EQ(job.printer, "Office Laser");
  EXPECT_DOUBLE_EQ(summary.print_format().scale, 0.9);
}

TEST_F(BatchPrinting, BlendRunOfTwoMixesOnTheDefaultPrinter) {
  ASSERT_TRUE(print_sheets(plan(2, 0, false)));
  EXPECT_EQ(chooser.shown, 0);
  EXPECT_EQ(job_names(), QStringList({"Mixwright - make sheet", "Mixwright - make sheet"}));
  EXPECT_TRUE(printer.printed_jobs()[0].printer.isEmpty());
}

TEST_F(BatchPrinting, CancelledPrinterChoicePrintsNothing) {
  chooser.answer.reset();
  EXPECT_FALSE(print_sheets(plan(3, 1, true)));
  EXPECT_EQ(chooser.shown, 1);
  EXPECT_TRUE(printer.printed_jobs().empty());
  EXPECT_TRUE(pdf::files_in(folder.path()).isEmpty());
}

}  // namespace
