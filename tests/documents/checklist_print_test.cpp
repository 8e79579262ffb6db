#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/errors.h"
#include "documents/checklist_printer.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString run_tool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString page_text(const QString& pdf, int page) {
  return run_tool("pdftotext",
                  {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

int page_count(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(R"(Pages:\s+(\d+))").match(run_tool("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

Checklist long_checklist(int ingredients) {
  Checklist checklist;
  checklist.title = "Ingrediens for: Cola Classic, B: 12 5000 330ml";
  for (int i = 1; i <= ingredients; ++i)
    checklist.rows.push_back({QString("Ingredient number %1").arg(i), QString("%1.00 kg").arg(i)});
  checklist.rows.push_back({"Checked by:", " "});
  return checklist;
}

const QDateTime printed_at(QDate(2025, 3, 7), QTime(14, 5, 9));

class ChecklistPrint : public ::testing::Test {
 protected:
  QString print(const Checklist& checklist, int* pages_printed = nullptr,
                const Regional& regional = Regional::c_locale()) {
    const QString pdf = folder.filePath("checklist.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const int pages = print_checklist(checklist, printer, printed_at, regional);
    if (pages_printed) *pages_printed = pages;
    return pdf;
  }
  QTemporaryDir folder;
};

TEST_F(ChecklistPrint, HeadersAndFooterOnEveryPageOfALongTable) {
  int pages = 0;
  const QString pdf = print(long_checklist(120), &pages);
  ASSERT_GE(pages, 2);
  EXPECT_EQ(page_count(pdf), pages);

  const QString first = page_text(pdf, 1);
  EXPECT_TRUE(first.contains("Ingrediens for: Cola Classic, B: 12 5000 330ml"))
      << first.toStdString();
  EXPECT_TRUE(first.contains("Ingredient number 1 "));

  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const QString text = page_text(pdf, page);
    EXPECT_EQ(text.count("Avaliable"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(R"(Ingredient\s+Needed\s+BBE\s+Avaliable)")));
    EXPECT_TRUE(text.contains(QString("%1/%2").arg(page).arg(pages)));
    EXPECT_TRUE(text.contains("14:05:09"));
    EXPECT_TRUE(text.contains("07/03/2025"));
  }
  const QString second = page_text(pdf, 2);
  EXPECT_FALSE(second.contains("Ingrediens for:"));  // the title opens the first page only
  EXPECT_FALSE(second.contains("Ingredient number 1 "));
  EXPECT_TRUE(page_text(pdf, pages).contains("Checked by:"));
}

TEST_F(ChecklistPrint, FooterDateUnderTheCLocaleKeepsItsSlashes) {
  const QString pdf = print(long_checklist(3), nullptr, Regional::from_locale(QLocale::c()));
  const QString text = page_text(pdf, 1);
  EXPECT_TRUE(text.contains("07/03/2025")) << text.toStdString();
}

TEST_F(ChecklistPrint, EveryRowIsPrintedOnce) {
  const QString pdf = print(long_checklist(120));
  QString all = run_tool("pdftotext", {"-layout", pdf, "-"});
  for (int i : {1, 37, 60, 119, 120}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all.count(QRegularExpression(QString(R"(Ingredient number %1\s+%1\.00 kg)").arg(i))),
              1);
  }
}

TEST_F(ChecklistPrint, ShortChecklistIsOnePageNamedAfterTheJob) {
  int pages = 0;
  const QString pdf = print(long_checklist(3), &pages);
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(page_text(pdf, 1).contains("1/1"));
  EXPECT_TRUE(run_tool("pdfinfo", {pdf}).contains("Mixwright - checklist"));
}

TEST_F(ChecklistPrint, UnusablePrinterIsReported) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath("no/such/folder/checklist.pdf"));
  EXPECT_THROW(print_checklist(long_checklist(3), printer, printed_at, Regional::c_locale()),
               AppError);
}

}  // namespace
