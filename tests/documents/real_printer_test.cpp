#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

#include "documents/document_printer.h"
#include "window_alone.h"

namespace {

// Jobs sent through the workstation's printing system to a real CUPS queue whose
// output lands as PDF files (the test command sets one up where the machine allows).
class RealPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = QString::fromLocal8Bit(qgetenv("MIXWRIGHT_TEST_CUPS_PDF_DIR"));
    if (folder.isEmpty()) GTEST_SKIP() << "no CUPS printer on this machine";
  }
  QStringList pdfs() const { return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Time); }
  // The new file once the queue has written all of it (pdfinfo reads its pages), or
  // empty after half a minute.
  QString wait_for_new_pdf(const QStringList& before) const {
    QString written;
    const auto complete = [&] {
      for (const QString& f : pdfs())
        if (!before.contains(f) && pages(QDir(folder).filePath(f)) > 0) {
          written = QDir(folder).filePath(f);
          return true;
        }
      return false;
    };
    return QTest::qWaitFor(complete, 30000) ? written : QString();
  }
  static int pages(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  }
  QString folder;
};

struct Chooses : PrinterChooser {
  std::optional<QString> answer;
  std::optional<QString> choose_printer(const QString&) override { return answer; }
};

TEST_F(RealPrinter, DefaultAndChosenPrinterEachTakeOneOnePageJob) {
  RecordedMessages messages;
  Chooses chooser;
  chooser.answer = QStringLiteral("VirtualPDF");
  DocumentPrinter printer(PrintTarget{}, chooser);
  QTextDocument document;
  QString long_text;
  for (int i = 0; i < 300; ++i) long_text += QStringLiteral("<p>Line %1</p>").arg(i);
  document.setHtml("<h1>Make sheet</h1>" + long_text);

  printer.use_default_printer();
  QStringList before = pdfs();
  printer.print_first_page(document, PrintFormat{}, "Mixwright - make sheet");
  const QString first = wait_for_new_pdf(before);
  ASSERT_FALSE(first.isEmpty()) << "the default printer wrote nothing";
  EXPECT_EQ(pages(first), 1);

  QObject window;
  bool chosen = false;
  printer.print_on_default_or_chosen(true, messages, window, [&] { chosen = true; });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(printer.current_printer(), "VirtualPDF");
  before = pdfs();
  printer.print_first_page(document, PrintFormat{}, "Mixwright - summary sheet");
  const QString second = wait_for_new_pdf(before);
  ASSERT_FALSE(second.isEmpty()) << "the chosen printer wrote nothing";
  EXPECT_EQ(pages(second), 1);
  ASSERT_EQ(printer.printed_jobs().size(), 2u);
  EXPECT_EQ(printer.printed_jobs()[1].printer, "VirtualPDF");
}

}  // namespace
