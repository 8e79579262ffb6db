#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>

#include "documents/TPallet_cards.h"
#include "documents/document_printer.h"
#include "documents/document_viewer.h"
#include "documents/print_plan.h"
#include "sheet_pdf_tools.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"
#include "eventually.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QString kOrange = "ORANGE SQUASH VARNO 12x750ml";  // last_numb 41, batch "OSV/yyyy/"

struct ScriptedChooser : PrinterChooser {
  std::optional<QString> answer;
  int shown = 0;
  std::optional<QString> choose_printer(const QString&) override {
    ++shown;
    return answer;
  }
};

// The pallet-card window alone over the three products of the demo data, printing into a
// PDF folder; its messages are kept, in order.
class PalletCardsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [product, format, last] : std::vector<std::tuple<QString, QString, QString>>{
             {kOrange, "OSV/yyyy/", "41"},
             {"LEMON CORDIAL TILKE 6x500ml", "LCT-YYYY-", "1"},
             {"ELDERFLOWER BLEND FENWY DRUMS", "EBF yyyy ", "120"}})
      db.connection().execute(
          "INSERT INTO pallet_cards (product, batch_format, last_numb) VALUES (:P, :F, :L)",
          {{"P", product}, {"F", format}, {"L", last}});
    QFile::copy(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/lgo.jpg"),
                program_folder() + "lgo.jpg");
  }
  // The user prints on the default printer, or chooses a printer every time.
  void open_window(bool default_printer = true) {
    settings.default_printer = default_printer;
    settings.print.select_printer_every_time = !default_printer;
    win.open();
    ASSERT_TRUE(w().isVisible());
  }
  QString program_folder() const { return program.path() + "/"; }
  TPallet_cards& w() { return win; }

  void choose_product(const QString& product) {
    QComboBox* box = control<QComboBox>(w(), "ComboBox1");
    const int index = box->findText(product);
    ASSERT_GE(index, 0) << product.toStdString();
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(index, 0)).center());
  }
  static void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }
  // PRINT, and the range's cards, which print one per turn of the event loop.
  void print() {
    QTest::mouseClick(control<QPushButton>(w(), "button2"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().printing(); }, 20000));
  }
  QString stored(const QString& product) {
    const ResultSet r = db.connection().select(
        "SELECT last_numb FROM pallet_cards WHERE product = :P", {{"P", product}});
    return r.empty() ? QString() : r.value(0, "last_numb");
  }
  QStringList pdfs() {
    QStringList files;
    for (const QString& f : pdf::files_in(folder.path())) files << folder.filePath(f);
    return files;
  }
  QString status() { return control<QLabel>(w(), "print_status")->text(); }
  QString error_shown() { return mess.shown.empty() ? QString() : mess.shown.back().line2; }

  TestDatabase db;
  QTemporaryDir folder, program;
  RecordedMessages mess;
  CancelledPrinterDialog no_dialog;
  DocumentPrinter printer{PrintTarget{folder.path()}, no_dialog};
  FixedSettings settings;
  FixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 30))};
  Regional regional = Regional::c_locale();
  TestUser user;
  TPallet_cards win{{
      .db = db.connection(),
      .mess = mess,
      .printer = printer,
      .settings = settings,
      .clock = clock,
      .regional = regional,
      .user = user,
      .program_folder = program_folder(),
  }};
};

TEST_F(PalletCardsWindow, MenuOpensTheResetWindowWithEveryFieldNamed) {
  open_window();
  TPallet_cards& win = w();
  EXPECT_EQ(win.windowTitle(), "Pallet cards");
  EXPECT_TRUE(win.isMaximized());
  EXPECT_TRUE(win.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_GE(win.minimumWidth(), 1018);
  EXPECT_EQ(control<QComboBox>(win, "ComboBox1")->count(), 3);
  EXPECT_GE(control<QComboBox>(win, "ComboBox1")->findText(kOrange), 0);
  EXPECT_EQ(control<QComboBox>(win, "ComboBox1")->currentText(), "");
  EXPECT_EQ(control<QLineEdit>(win, "Edit1")->text(), "");
  EXPECT_EQ(control<QLineEdit>(win, "Edit2")->text(), "2024-03-04");
  for (QLineEdit* drum : {control<QLineEdit>(win, "Edit3"), control<QLineEdit>(win, "Edit4"),
                          control<QLineEdit>(win, "Edit7"), control<QLineEdit>(win, "Edit8")})
    EXPECT_EQ(drum->text(), "210");
  EXPECT_EQ(control<QLabel>(win, "Label10")->text(), "840");
  EXPECT_EQ(control<QLineEdit>(win, "Edit5")->text(), "");
  EXPECT_EQ(control<QLineEdit>(win, "Edit6")->text(), "");
  // The logo comes in quotes with the program folder; the card still waits for its number.
  EXPECT_TRUE(win.card_template().contains('"' + program_folder() + "lgo.jpg\""));
  const QString shown = control<DocumentViewer>(win, "hv1")->toPlainText();
  EXPECT_TRUE(shown.contains("#pn")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("840 kg"));
  EXPECT_TRUE(shown.contains("2024-03-04"));

  for (QWidget* input : win.findChildren<QWidget*>()) {
    if (!qobject_cast<QLineEdit*>(input) && !qobject_cast<QComboBox*>(input)) continue;
    if (qobject_cast<QComboBox*>(input->parentWidget())) continue;  // the combo's own edit
    bool has_buddy = false;
    for (QLabel* label : win.findChildren<QLabel*>()) has_buddy |= label->buddy() == input;
    EXPECT_TRUE(has_buddy) << input->accessibleName().toStdString();
    EXPECT_FALSE(input->accessibleName().isEmpty());
  }
  for (QPushButton* button : win.findChildren<QPushButton*>())
    EXPECT_FALSE(button->text().isEmpty());
}

// Opened again for another product, the window starts over and prints the second one's
// card and range, not what the first opening left.
TEST_F(PalletCardsWindow, OpenedAgainItShowsAndPrintsTheSecondProduct) {
  open_window();
  choose_product(kOrange);
  ASSERT_EQ(control<QLineEdit>(w(), "Edit5")->text(), "41");
  retype(control<QLineEdit>(w(), "Edit3"), "100");
  w().close();

  open_window();
  EXPECT_EQ(control<QComboBox>(w(), "ComboBox1")->currentText(), "");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), "");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit3")->text(), "210");
  EXPECT_EQ(control<QLabel>(w(), "Label10")->text(), "840");
  choose_product("LEMON CORDIAL TILKE 6x500ml");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit1")->text(), "LCT-2024-");
  retype(control<QLineEdit>(w(), "Edit6"), "1");
  print();
  ASSERT_EQ(pdfs().size(), 1);
  const QString card = pdf::text(pdfs()[0]);
  EXPECT_TRUE(card.contains("LEMON CORDIAL")) << card.toStdString();
  EXPECT_FALSE(card.contains("ORANGE"));
  EXPECT_EQ(stored("LEMON CORDIAL TILKE 6x500ml"), "2");
  EXPECT_EQ(stored(kOrange), "41");
}

TEST_F(PalletCardsWindow, OfferedRangePrintsTwoLandscapeCardsStoresTheCounterAndOffersOneCard) {
  open_window();
  choose_product(kOrange);
  EXPECT_EQ(control<QComboBox>(w(), "ComboBox1")->currentText(), kOrange);
  EXPECT_EQ(control<QLineEdit>(w(), "Edit1")->text(), "OSV/2024/");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), "41");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit6")->text(), "42");
  EXPECT_TRUE(control<DocumentViewer>(w(), "hv1")->toPlainText().contains(kOrange));

  print();
  EXPECT_EQ(error_shown(), "");
  const QStringList files = pdfs();
  ASSERT_EQ(files.size(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pdf::page_count(files[i]), 1);
    EXPECT_GT(pdf::page_size(files[i]).first, pdf::page_size(files[i]).second);  // landscape
    const QString text = pdf::text(files[i]).simplified();  // a long product name wraps
    EXPECT_TRUE(text.contains(QString::number(41 + i))) << text.toStdString();
    EXPECT_FALSE(text.contains("#pn"));
    EXPECT_TRUE(text.contains(kOrange));
    EXPECT_TRUE(text.contains("OSV/2024/"));
    EXPECT_TRUE(text.contains("840 kg"));
    EXPECT_EQ(pdf::image_count(files[i]), 1);  // the logo
  }
  EXPECT_FALSE(pdf::text(files[0]).contains("42"));
  EXPECT_EQ(status(), "2 pages sent to the PDF folder " + folder.path() + ".");
  EXPECT_EQ(stored(kOrange), "43");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), "43");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit6")->text(), "43");
  EXPECT_TRUE(
      control<DocumentViewer>(w(), "hv1")->toPlainText().contains("#pn"));  // the filled card again

  print();
  EXPECT_EQ(pdfs().size(), 3);
  EXPECT_EQ(status(), "1 page sent to the PDF folder " + folder.path() + ".");
  EXPECT_TRUE(pdf::text(pdfs().last()).contains("43"));
  EXPECT_EQ(stored(kOrange), "44");
}

TEST_F(PalletCardsWindow, DrumWeightsTypedRefreshCountAndTotal) {
  open_window();
  retype(control<QLineEdit>(w(), "Edit7"), "0");
  EXPECT_EQ(control<QLabel>(w(), "Label10")->text(), "630");
  const QString shown = control<DocumentViewer>(w(), "hv1")->toPlainText();
  EXPECT_TRUE(shown.contains("630 kg"));
  EXPECT_TRUE(shown.contains(QRegularExpression("Number of drums\\s+3\\s"))) << shown.toStdString();
  QTest::keyClicks(control<QLineEdit>(w(), "Edit8"), "x5");  // digits only
  EXPECT_EQ(control<QLineEdit>(w(), "Edit8")->text(), "2105");
  EXPECT_EQ(control<QLabel>(w(), "Label10")->text(), "2525");
  // Dates and batch numbers refresh too; "To:" does not.
  retype(control<QLineEdit>(w(), "Edit1"), "LOT-9");
  EXPECT_TRUE(control<DocumentViewer>(w(), "hv1")->toPlainText().contains("LOT-9"));
  const QString before = w().filled_card();
  retype(control<QLineEdit>(w(), "Edit6"), "77");
  EXPECT_EQ(w().filled_card(), before);
  // Typing a product neither selects it nor refreshes.
  QTest::keyClicks(control<QComboBox>(w(), "ComboBox1")->lineEdit(), kOrange);
  EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), "");
  EXPECT_EQ(w().filled_card(), before);
}

TEST_F(PalletCardsWindow, EmptyDrumWeightIsReportedAndTheCardStays) {
  open_window();
  const QString before = control<DocumentViewer>(w(), "hv1")->toPlainText();
  control<QLineEdit>(w(), "Edit4")->setFocus();
  control<QLineEdit>(w(), "Edit4")->selectAll();
  QTest::keyClick(control<QLineEdit>(w(), "Edit4"), Qt::Key_Delete);
  EXPECT_EQ(error_shown(),
            "Drum 2 weight: enter a whole number of kilograms (0 for no drum), not \"\".");
  EXPECT_EQ(control<QLabel>(w(), "Label10")->text(), "840");
  EXPECT_EQ(control<DocumentViewer>(w(), "hv1")->toPlainText(), before);
}

struct RangeCase {
  const char* from;
  const char* to;
  std::optional<QString> dialog_answer;
  int cards;
  const char* stored;
  const char* status;  // %1: the PDF folder
};

TEST_F(PalletCardsWindow, CounterStoredAfterEveryPrintThatReadTheRange) {
  open_window(false);
  for (const RangeCase& c : std::vector<RangeCase>{
           {"50", "45", QString("Office"), 0, "46", "No card printed."},
           {"41", "42", std::nullopt, 0, "43", "No card printed."},  // the dialog cancelled
           {"7", "9", QString("Office"), 3, "10", "3 pages sent to the PDF folder %1."},
       }) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    QTemporaryDir jobs;
    ScriptedChooser chooser;
    chooser.answer = c.dialog_answer;
    printer.set_chooser(chooser);
    printer.set_target(PrintTarget{jobs.path()});
    const std::size_t before = printer.printed_jobs().size();
    choose_product(kOrange);
    retype(control<QLineEdit>(w(), "Edit5"), c.from);
    retype(control<QLineEdit>(w(), "Edit6"), c.to);
    print();
    EXPECT_EQ(error_shown(), "");
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(static_cast<int>(printer.printed_jobs().size() - before), c.cards);
    for (std::size_t j = before; j < printer.printed_jobs().size(); ++j)
      EXPECT_EQ(printer.printed_jobs()[j].printer, "Office");
    EXPECT_EQ(status(), QString(c.status).arg(jobs.path()));
    EXPECT_EQ(stored(kOrange), c.stored);
    EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), c.stored);
    EXPECT_EQ(control<QLineEdit>(w(), "Edit6")->text(), c.stored);
    // The shared printer goes back to how the next window expects it.
    EXPECT_EQ(printer.orientation(), PageOrientation::portrait);
    db.connection().execute("UPDATE pallet_cards SET last_numb = '41' WHERE product = :P",
                            {{"P", kOrange}});
  }
}

// The window opens with the keys in its first field; a field's text is selected when it
// takes the focus, so a typed number replaces it; more than ten cards are asked about.
TEST_F(PalletCardsWindow, KeysStartInTheFirstFieldTypingReplacesAndALongRangeIsAsked) {
  open_window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
  ASSERT_EVENTUALLY(control<QComboBox>(w(), "ComboBox1")->hasFocus());
  choose_product(kOrange);
  QLineEdit* from = control<QLineEdit>(w(), "Edit5");
  QLineEdit* to = control<QLineEdit>(w(), "Edit6");
  ASSERT_EQ(from->text(), "41");
  QTest::mouseClick(from, Qt::LeftButton);
  ASSERT_EVENTUALLY_EQ(from->selectedText(), QString("41"));
  QTest::keyClicks(from, "1");
  EXPECT_EQ(from->text(), "1");
  w().activateWindow();  // a field takes the focus only in the active window
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
  to->setFocus(Qt::MouseFocusReason);
  ASSERT_EVENTUALLY_EQ(to->selectedText(), QString("42"));
  QTest::keyClicks(to, "15");
  QTest::mouseClick(control<QPushButton>(w(), "button2"), Qt::LeftButton);
  ASSERT_FALSE(mess.shown.empty());
  EXPECT_EQ(mess.shown.back().line1, "Do you want to print 15 pallet cards?");
  EXPECT_EQ(mess.shown.back().action_code, kPalletRangeQuestion);
  EXPECT_EQ(stored(kOrange), "41");  // nothing printed, nothing stored
  EXPECT_TRUE(pdfs().isEmpty());
  w().confirm_print();  // YES, as the application routes it
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w().printing(); }, 20000));
  EXPECT_EQ(stored(kOrange), "16");
}

// A range prints one card per turn of the event loop: PRINT pressed again meanwhile starts
// nothing, and Cancel stops between cards, the rest offered again.
TEST_F(PalletCardsWindow, RangeInProgressTakesNoSecondPrintAndCancelsBetweenCards) {
  open_window();
  const auto jobs = [&] { return int(printer.printed_jobs().size()); };
  choose_product(kOrange);
  retype(control<QLineEdit>(w(), "Edit6"), "45");  // 41 to 45
  EXPECT_EQ(runs_during_one_click(control<QPushButton>(w(), "button2"), jobs, true), 0);
  ASSERT_TRUE(w().printing());
  EXPECT_FALSE(control<QPushButton>(w(), "button2")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w().printing(); }, 20000));
  EXPECT_EQ(jobs(), 5);  // the queued PRINT found the button locked
  EXPECT_EQ(status(), "5 pages sent to the PDF folder " + folder.path() + ".");
  EXPECT_EQ(stored(kOrange), "46");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), "46");
  EXPECT_TRUE(control<QPushButton>(w(), "button2")->isEnabled());

  retype(control<QLineEdit>(w(), "Edit6"), "50");  // 46 to 50
  QTest::mouseClick(control<QPushButton>(w(), "button2"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return jobs() == 6; }, 20000));
  auto* progress = w().findChild<QProgressDialog*>();
  ASSERT_NE(progress, nullptr);
  auto* cancel = progress->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w().printing(); }, 20000));
  EXPECT_LT(jobs(), 10);
  const QString next = QString::number(46 + jobs() - 5);
  EXPECT_EQ(status(),
            printed_pages_text(jobs() - 5, "the PDF folder " + folder.path()) +
                (next == "50" ? " Cancelled: card 50 was not printed."
                              : " Cancelled: cards " + next + " to 50 were not printed."));
  EXPECT_EQ(stored(kOrange), next);
  EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), next);
  EXPECT_EQ(control<QLineEdit>(w(), "Edit6")->text(), "50");
}

TEST_F(PalletCardsWindow, UnreadableRangeOrPrintSettingIsReportedAndStoresNothing) {
  open_window();
  print();  // nothing chosen: "From:" and "To:" are empty
  EXPECT_EQ(error_shown(), "\"From:\" is empty: enter a whole pallet number.");
  mess.shown.clear();

  choose_product(kOrange);
  control<QLineEdit>(w(), "Edit6")->clear();
  print();
  EXPECT_EQ(error_shown(), "\"To:\" is empty: enter a whole pallet number.");
  mess.shown.clear();

  control<QLineEdit>(w(), "Edit6")->setText("42");
  settings.print.scale = "1,x";  // as typed in the settings window
  print();
  EXPECT_TRUE(error_shown().contains("Print Scale")) << error_shown().toStdString();
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_EQ(stored(kOrange), "41");
  EXPECT_EQ(control<QLineEdit>(w(), "Edit5")->text(), "41");
}

TEST_F(PalletCardsWindow, MarginsAndScaleComeFromTheUsersSettings) {
  open_window();
  choose_product(kOrange);
  retype(control<QLineEdit>(w(), "Edit6"), "41");
  settings.print.margin_left = "4";
  settings.print.scale = "1";
  print();
  ASSERT_EQ(pdfs().size(), 1);
  const auto box = pdf::word_box(pdfs()[0], "Product");
  ASSERT_TRUE(box);
  EXPECT_GT(box->x_min, 4 * 72 / 2.54);
  EXPECT_LT(box->x_min, 4 * 72 / 2.54 + 20);
}

}  // namespace
