#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "calculator/TLot_trace.h"
#include "calculator/TRecall_exercises.h"
#include "calculator/TReceive_ingredients.h"
#include "calculator/ingredient_lots.h"
#include "calculator/lot_numbers.h"
#include "calculator/mass_balance.h"
#include "common/gs1.h"
#include "common/reference_data.h"
#include "documents/document_printer.h"
#include "masterdata/TSuppliers.h"
#include "masterdata/reference_store.h"
#include "sheet_pdf_tools.h"
#include "test_database.h"
#include "test_recipes.h"
#include "window_alone.h"
#include "eventually.h"

namespace {

const QDateTime kNow(QDate(2027, 1, 3), QTime(9, 30, 0));
const QString gs(gs1::group_separator);

class ReceiptWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    c().execute(
        "INSERT INTO ingredients (name, info1, info2, info3) VALUES ('SUGAR', '', '', ''), "
        "('CITRIC ACID', '', '', '')");
    c().execute(
        "INSERT INTO suppliers (name, contact) VALUES ('CANE & CO', 'Anna Berg, 01632 960001'), "
        "('ACIDS LTD', '')");
    lists.reset(NameList::ingredients, {"CITRIC ACID", "SUGAR"});
    store.fill_suppliers();
    clock.at = kNow;
    user.login = "rita";
  }
  Connection& c() { return db.connection(); }
  template <typename T = QWidget>
  T* find(QWidget& w, const QString& name) {
    T* found = w.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  int count(const QString& table) {
    return c().select("SELECT COUNT(*) FROM " + table).value(0, 0).toInt();
  }
  // What a scanner does: the label's characters (FNC1 as the group separator), then Enter.
  void scan(QLineEdit* field, const QString& text) {
    for (QChar ch : text) {
      if (ch == gs1::group_separator)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      else
        QTest::keyClicks(field, QString(ch));
    }
    QTest::keyClick(field, Qt::Key_Return);
  }

  TestDatabase db;
  RecordedMessages mess;
  FixedClock clock;
  TestUser user;
  Regional regional = comma();
  ReferenceData lists;
  ReferenceStore store{db.connection(), lists};
};

TEST_F(ReceiptWindows, ReceivingByScannerStoresOneReceiptPerScanAndARefusalNothing) {
  TReceive_ingredients w({db.connection(), mess, regional, clock, user, lists});
  w.open(QRect(0, 0, 1000, 680));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QComboBox* ingredient = find<QComboBox>(w, "ingredient1");
  ASSERT_EVENTUALLY(ingredient->hasFocus());
  QTest::keyClicks(ingredient, "SUGAR");
  QComboBox* supplier = find<QComboBox>(w, "supplier1");
  QTest::keyClick(ingredient, Qt::Key_Tab);
  ASSERT_TRUE(supplier->hasFocus());
  QTest::keyClicks(supplier, "CANE & CO");
  QTest::keyClicks(find<QLineEdit>(w, "delivery1"), "DN-4471");
  QLineEdit* scan1 = find<QLineEdit>(w, "scan1");
  scan1->setFocus();

  // A full label, the lot ended by FNC1: its line at once.
  scan(scan1, "]C1010950600013435210L24-0915" + gs + "172712313102002500");
  QTreeWidget* lines = find<QTreeWidget>(w, "lines1");
  ASSERT_EQ(lines->topLevelItemCount(), 1);
  EXPECT_EQ(lines->topLevelItem(0)->text(0), "L24-0915");
  EXPECT_EQ(lines->topLevelItem(0)->text(2), "25,00");
  EXPECT_TRUE(scan1->hasFocus());
  // A label whose use-by does not exist: refused, nothing added.
  scan(scan1,
       "]C117270230"
       "10L9");
  EXPECT_EQ(mess.last().value(0), "This label cannot be read:");
  EXPECT_TRUE(mess.last().value(1).contains("(17)")) << mess.last().value(1).toStdString();
  EXPECT_EQ(lines->topLevelItemCount(), 1);
  // A plain lot: the best-before and the weight are typed, the last Enter adds it.
  scan1->clear();
  scan(scan1, "S-77");
  QLineEdit* best_before = find<QLineEdit>(w, "best_before1");
  ASSERT_TRUE(best_before->hasFocus());
  scan(best_before, "30/06/2027");
  QLineEdit* kg = find<QLineEdit>(w, "kg1");
  ASSERT_TRUE(kg->hasFocus());
  scan(kg, "0");  // refused: a weight of zero
  EXPECT_TRUE(mess.last().value(1).contains("cannot be 0 kg"));
  EXPECT_EQ(lines->topLevelItemCount(), 1);
  kg->selectAll();
  scan(kg, "1000,5");
  ASSERT_EQ(lines->topLevelItemCount(), 2);
  EXPECT_EQ(count("ingredient_receipts"), 0);

  QTest::mouseClick(find<QPushButton>(w, "save1"), Qt::LeftButton);
  EXPECT_EQ(mess.last(), (QStringList{"Receipts have been saved to database.",
                                      "2 receipts of SUGAR from CANE & CO.", "Thank You."}));
  EXPECT_EQ(first_column(c(),
                         "SELECT CONCAT_WS('|', ingredient, supplier, supplier_lot, "
                         "received_on, kg, best_before, delivery_ref, gtin, received_by, "
                         "recorded_on) FROM ingredient_receipts ORDER BY id"),
            QStringList({"SUGAR|CANE & CO|L24-0915|2027-01-03|25.0000|2027-12-31|DN-4471|"
                         "09506000134352|rita|2027-01-03 09:30:00",
                         "SUGAR|CANE & CO|S-77|2027-01-03|1000.5000|2027-06-30|DN-4471||rita|"
                         "2027-01-03 09:30:00"}));
  EXPECT_EQ(lines->topLevelItemCount(), 0);

  // Read Only may look but not store.
  user.caption = "Read Only";
  scan(scan1, "]C110L1" + gs + "3102001000");
  QTest::mouseClick(find<QPushButton>(w, "save1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().value(0),
            "You do not have permission to receive ingredients. To unlock, contact the "
            "administrator and provide your name:");
  EXPECT_EQ(count("ingredient_receipts"), 2);
}

// A receipt corrected in the window: a new row naming the old one, which is kept; the
// balance counts the correction; a second correction of the same receipt from another
// workstation is refused; Read Only stores nothing.
TEST_F(ReceiptWindows, AReceiptIsCorrectedAsANewRowAndOnlyOnce) {
  c().execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "best_before, delivery_ref, received_by, recorded_on) VALUES ('SUGAR', 'CANE & CO', "
      "'S24-01', '2026-12-20', 500, '2027-06-30', 'DN-9', 'x', '2026-12-20 08:00:00'), "
      "('SUGAR', 'CANE & CO', 'S24-02', '2026-12-21', 250, NULL, 'DN-10', 'x', "
      "'2026-12-21 08:00:00'), ('CITRIC ACID', 'ACIDS LTD', 'C1', '2026-12-22', 25, NULL, "
      "'DN-11', 'x', '2026-12-22 08:00:00')");
  TReceive_ingredients w({db.connection(), mess, regional, clock, user, lists});
  TReceive_ingredients other({db.connection(), mess, regional, clock, user, lists});
  w.open(QRect(0, 0, 1000, 680));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QComboBox* ingredient = find<QComboBox>(w, "ingredient1");
  ASSERT_EVENTUALLY(ingredient->hasFocus());
  QTest::keyClicks(ingredient, "SUGAR");
  QTreeWidget* recent = find<QTreeWidget>(w, "recent1");
  ASSERT_EQ(recent->topLevelItemCount(), 2);  // newest first, this ingredient only
  EXPECT_EQ(recent->topLevelItem(0)->text(0), "S24-02");
  recent->setFocus();
  QTest::keyClick(recent, Qt::Key_Down);
  QTest::keyClick(recent, Qt::Key_Down);
  ASSERT_EQ(recent->currentItem()->text(0), "S24-01");
  QTest::keyClick(find<QPushButton>(w, "correct1"), Qt::Key_Space);
  EXPECT_EQ(find<QComboBox>(w, "supplier1")->currentText(), "CANE & CO");
  EXPECT_EQ(find<QDateEdit>(w, "received1")->date(), QDate(2026, 12, 20));
  EXPECT_EQ(find<QLineEdit>(w, "delivery1")->text(), "DN-9");
  EXPECT_EQ(find<QLineEdit>(w, "scan1")->text(), "S24-01");
  EXPECT_EQ(find<QLineEdit>(w, "best_before1")->text(), "2027-06-30");
  QLineEdit* kg = find<QLineEdit>(w, "kg1");
  ASSERT_TRUE(kg->hasFocus());
  EXPECT_EQ(kg->text(), "500,00");
  QLineEdit* delivery = find<QLineEdit>(w, "delivery1");
  delivery->selectAll();
  QTest::keyClicks(delivery, "DN-9A");
  kg->setFocus();
  kg->selectAll();
  QTest::keyClicks(kg, "480,5");
  QTest::keyClick(kg, Qt::Key_Return);
  QTreeWidget* lines = find<QTreeWidget>(w, "lines1");
  ASSERT_EQ(lines->topLevelItemCount(), 1);
  EXPECT_EQ(lines->topLevelItem(0)->text(4), "correction");

  // Another workstation has the same receipt in its fields.
  other.open(QRect(0, 0, 1000, 680));
  QTest::keyClicks(find<QComboBox>(other, "ingredient1"), "SUGAR");
  QTreeWidget* other_recent = find<QTreeWidget>(other, "recent1");
  other_recent->setCurrentItem(other_recent->topLevelItem(1));
  QTest::keyClick(find<QPushButton>(other, "correct1"), Qt::Key_Space);
  QLineEdit* other_kg = find<QLineEdit>(other, "kg1");
  other_kg->selectAll();
  QTest::keyClicks(other_kg, "490");
  QTest::keyClick(other_kg, Qt::Key_Return);

  // Read Only: refused, nothing stored.
  user.caption = "Read Only";
  QTest::keyClick(find<QPushButton>(w, "save1"), Qt::Key_Space);
  EXPECT_TRUE(mess.last().value(0).startsWith("You do not have permission to receive"));
  EXPECT_EQ(count("ingredient_receipts"), 3);
  user.caption = TestUser().caption;
  QTest::keyClick(find<QPushButton>(w, "save1"), Qt::Key_Space);
  EXPECT_EQ(mess.last().value(0), "Receipts have been saved to database.");
  EXPECT_EQ(first_column(c(),
                         "SELECT CONCAT_WS('|', r.supplier_lot, r.supplier, r.received_on, r.kg, "
                         "r.best_before, r.delivery_ref, r.received_by, o.supplier_lot) FROM "
                         "ingredient_receipts r JOIN ingredient_receipts o ON o.id = r.replaces"),
            QStringList({"S24-01|CANE & CO|2026-12-20|480.5000|2027-06-30|DN-9A|rita|S24-01"}));
  EXPECT_EQ(count("ingredient_receipts"), 4);  // the old row kept
  const SupplierLotBalance balance = supplier_lot_balance(c(), "SUGAR", "S24-01");
  ASSERT_EQ(balance.receipts.size(), 1u);
  EXPECT_EQ(balance.receipts[0].delivery_ref, "DN-9A");
  EXPECT_EQ(balance.received_kg, "480.5000");
  // The list shows the correction in place of the receipt it replaced.
  ASSERT_EQ(recent->topLevelItemCount(), 2);
  EXPECT_EQ(recent->topLevelItem(1)->text(3), "480,50");
  EXPECT_EQ(recent->topLevelItem(1)->text(7), "corrected");

  QTest::keyClick(find<QPushButton>(other, "save1"), Qt::Key_Space);
  EXPECT_EQ(mess.last(),
            (QStringList{"The receipt to correct has been corrected already, or is gone:", "S24-01",
                         "Nothing was stored. Choose the ingredient again to see its latest "
                         "receipts."}));
  EXPECT_EQ(count("ingredient_receipts"), 4);
}

// A sack's label scanned into the forward trace's supplier lot traces its lot (10), the
// FNC1 kept as the scanner sends it; a label that does not read is refused, naming why.
TEST_F(ReceiptWindows, TheTracesSupplierLotFieldReadsASacksLabel) {
  LotSave s;
  s.lot_category = "syrup";
  s.b_num = "7";
  s.recipe_name = "LEMON SYRUP";
  s.bottles = "1000";
  s.size = "330";
  s.batch_litres = 100;
  s.rounding_pattern = "0.00";
  s.now = kNow;
  s.regional = point();
  ASSERT_TRUE(save_lot_number(c(), s).saved);
  ASSERT_TRUE(record_ingredient_lots(c(), {production_lot("syrup", "2027", "7"),
                                           {{"SUGAR", "120,00", "120", "S24-01", false, {}, {}}},
                                           "ann",
                                           kNow,
                                           regional})
                  .saved);
  QTemporaryDir pdfs, exports;
  FixedSettings settings;
  CancelledPrinterDialog dialog;
  DocumentPrinter printer{{pdfs.path()}, dialog};
  RecordingOpener opener;
  TLot_trace trace({db.connection(), mess, regional, clock, user, settings, printer, opener,
                    exports.path(), lists});
  trace.open(QRect(0, 0, 1100, 760));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&trace));
  QComboBox* ingredient = find<QComboBox>(trace, "ingredient1");
  ASSERT_EVENTUALLY(ingredient->hasFocus());
  QTest::keyClicks(ingredient, "SUGAR");
  QLineEdit* lot = find<QLineEdit>(trace, "supplier_lot1");
  QLabel* question = find<QLabel>(trace, "question1");
  QTreeWidget* results = find<QTreeWidget>(trace, "results1");
  const struct {
    const char* what;
    QString scanned;
  } labels[] = {
      {"the lot ended by FNC1", "]C1010950600013435210S24-01" + gs + "3102002500"},
      {"the lot last",
       "]C10109506000134352172712313102002500"
       "10S24-01"},
  };
  for (const auto& k : labels) {
    lot->setFocus();
    lot->clear();
    scan(lot, k.scanned);
    EXPECT_EQ(lot->text(), "S24-01") << k.what;
    EXPECT_EQ(question->text(), "Forward trace: ingredient SUGAR, supplier lot S24-01") << k.what;
    EXPECT_EQ(results->topLevelItemCount(), 1) << k.what;
  }
  // The group separator as Ctrl+], as some scanners send it.
  lot->clear();
  QTest::keyClicks(lot, "]C110S24-01");
  QTest::keyClick(lot, Qt::Key_BracketRight, Qt::ControlModifier);
  QTest::keyClicks(lot, "3102002500");
  EXPECT_EQ(lot->text(), "]C110S24-01" + gs + "3102002500");
  QTest::keyClick(lot, Qt::Key_Return);
  EXPECT_EQ(lot->text(), "S24-01");

  // A label that does not read: refused, the field selected for the next scan.
  const size_t shown = mess.shown.size();
  lot->clear();
  scan(lot, "]C110S24-01" + gs + "ZZ9");
  ASSERT_EQ(mess.shown.size(), shown + 1);
  EXPECT_EQ(mess.last().value(0), "This label cannot be read:");
  EXPECT_TRUE(mess.last().value(1).contains("position")) << mess.last().value(1).toStdString();
  EXPECT_EQ(lot->selectedText(), lot->text());
  lot->clear();
  scan(lot,
       "]C117270230"
       "10S24-01");
  EXPECT_TRUE(mess.last().value(1).contains("(17)")) << mess.last().value(1).toStdString();
  // A plain text is the lot, as before.
  lot->clear();
  scan(lot, "S24-01");
  EXPECT_EQ(question->text(), "Forward trace: ingredient SUGAR, supplier lot S24-01");
}

TEST_F(ReceiptWindows, SuppliersAreAddedByNameAndContactAndTechnicalOnlyReads) {
  // The receiving window follows the list as the store announces it.
  TReceive_ingredients receiving({db.connection(), mess, regional, clock, user, lists});
  QComboBox* offered = find<QComboBox>(receiving, "supplier1");
  EXPECT_EQ(offered->count(), 2);
  TSuppliers w(db.connection(), mess, store);
  w.open_for(true, QRect(0, 0, 760, 560));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QLineEdit* name = find<QLineEdit>(w, "name1");
  ASSERT_EVENTUALLY(name->hasFocus());
  QTest::keyClicks(name, "  SACKS LTD ");
  QTest::keyClick(name, Qt::Key_Return);
  QLineEdit* contact = find<QLineEdit>(w, "contact1");
  ASSERT_TRUE(contact->hasFocus());
  QTest::keyClicks(contact, "J. Doe, 01632 960002");
  QTest::keyClick(contact, Qt::Key_Return);
  EXPECT_EQ(first_column(c(), "SELECT CONCAT(name, '|', contact) FROM suppliers ORDER BY name"),
            QStringList({"ACIDS LTD|", "CANE & CO|Anna Berg, 01632 960001",
                         "SACKS LTD|J. Doe, 01632 960002"}));
  ASSERT_EQ(offered->count(), 3);
  EXPECT_EQ(offered->itemText(2), "SACKS LTD");
  EXPECT_EQ(find<QTreeWidget>(w, "grid1")->topLevelItemCount(), 3);
  QTest::keyClicks(name, "cane & co");  // taken, whatever the case
  QTest::keyClick(find<QPushButton>(w, "add1"), Qt::Key_Space);
  EXPECT_EQ(mess.last().value(1), "cane & co");
  EXPECT_EQ(count("suppliers"), 3);

  // A supplier with receipts stays: the recall needs its contact.
  c().execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "received_by, recorded_on) VALUES ('SUGAR', 'CANE & CO', 'S1', '2027-01-01', 5, 'x', "
      "'2027-01-01 08:00:00')");
  QTreeWidget* grid = find<QTreeWidget>(w, "grid1");
  grid->setCurrentItem(grid->topLevelItem(1));
  QTest::mouseClick(find<QPushButton>(w, "delete1"), Qt::LeftButton);
  EXPECT_EQ(mess.shown.back().action_code, kSupplierDeleteCode);
  w.confirm_delete();
  EXPECT_EQ(mess.last().value(0), "This supplier cannot be deleted: receipts name it.");
  grid->setCurrentItem(grid->topLevelItem(0));
  QTest::mouseClick(find<QPushButton>(w, "delete1"), Qt::LeftButton);
  w.confirm_delete();
  EXPECT_EQ(first_column(c(), "SELECT name FROM suppliers ORDER BY name"),
            QStringList({"CANE & CO", "SACKS LTD"}));
  EXPECT_EQ(lists.names(NameList::suppliers), QStringList({"CANE & CO", "SACKS LTD"}));

  w.open_for(false, QRect(0, 0, 760, 560));
  EXPECT_FALSE(find<QPushButton>(w, "add1")->isEnabled());
  EXPECT_FALSE(find<QPushButton>(w, "delete1")->isEnabled());
}

// A mock recall: started with who asked what, a backward trace that names the supplier and
// shows the balance, the printed report, the close; the list gives the time to answer.
TEST_F(ReceiptWindows, ATimedRecallExerciseRecordsItsStepsAndItsDuration) {
  LotSave s;
  s.lot_category = "syrup";
  s.b_num = "7";
  s.recipe_name = "LEMON SYRUP";
  s.bottles = "1000";
  s.size = "330";
  s.batch_litres = 100;
  s.rounding_pattern = "0.00";
  s.now = kNow;
  s.regional = point();
  ASSERT_TRUE(save_lot_number(c(), s).saved);
  c().execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "best_before, delivery_ref, received_by, recorded_on) VALUES ('SUGAR', 'CANE & CO', "
      "'S24-01', '2026-12-20', 500, '2027-06-30', 'DN-9', 'x', '2026-12-20 08:00:00')");
  ASSERT_TRUE(record_ingredient_lots(c(), {production_lot("syrup", "2027", "7"),
                                           {{"SUGAR", "120,00", "120", "S24-01", false, {}, {}}},
                                           "ann",
                                           kNow,
                                           regional})
                  .saved);
  QTemporaryDir pdfs, exports;
  FixedSettings settings;
  CancelledPrinterDialog dialog;
  DocumentPrinter printer{{pdfs.path()}, dialog};
  RecordingOpener opener;
  TLot_trace trace({db.connection(), mess, regional, clock, user, settings, printer, opener,
                    exports.path(), lists});
  trace.open(QRect(0, 0, 1100, 760));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&trace));

  QTest::keyClicks(find<QLineEdit>(trace, "asked_by1"), "Auditor B. Shaw");
  QTest::keyClicks(find<QLineEdit>(trace, "asked1"), "What went into syrup lot 7?");
  QTest::mouseClick(find<QPushButton>(trace, "start_exercise1"), Qt::LeftButton);
  EXPECT_TRUE(find<QLabel>(trace, "exercise1")->text().startsWith("Recall exercise 1 running"));
  clock.at = kNow.addSecs(40);
  QTest::keyClick(&trace, Qt::Key_A, Qt::AltModifier);  // the backward page
  QLineEdit* lot = find<QLineEdit>(trace, "lot1");
  ASSERT_EVENTUALLY(find<QWidget>(trace, "kind1")->hasFocus() || lot->isVisible());
  lot->setFocus();
  QTest::keyClicks(lot, "7");
  QTest::keyClick(lot, Qt::Key_Return);
  const QString sections = find<QTextBrowser>(trace, "sections1")->toPlainText();
  EXPECT_TRUE(sections.contains("CANE & CO")) << sections.toStdString();
  EXPECT_TRUE(sections.contains("DN-9"));
  EXPECT_TRUE(sections.contains("Mass balance of the production lot"));
  clock.at = kNow.addSecs(75);
  QTest::mouseClick(find<QPushButton>(trace, "print1"), Qt::LeftButton);
  ASSERT_EQ(QDir(pdfs.path()).entryList({"*.pdf"}).size(), 1);
  const QString text = pdf::text(pdfs.filePath(QDir(pdfs.path()).entryList({"*.pdf"})[0]));
  EXPECT_TRUE(text.contains("CANE & CO")) << text.toStdString();
  clock.at = kNow.addSecs(200);
  QTest::mouseClick(find<QPushButton>(trace, "close_exercise1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().value(0), "The recall exercise is closed; the answer took:");
  EXPECT_EQ(mess.last().value(1), "3 min 20 s");

  TRecall_exercises list({db.connection(), mess, regional, clock, user, settings, printer});
  list.open(QRect(0, 0, 1000, 560));
  QTreeWidget* rows = find<QTreeWidget>(list, "exercises1");
  ASSERT_EQ(rows->topLevelItemCount(), 1);
  EXPECT_EQ(rows->topLevelItem(0)->text(1), "Auditor B. Shaw");
  EXPECT_EQ(rows->topLevelItem(0)->text(4), "2");  // the trace and the printed report
  EXPECT_EQ(rows->topLevelItem(0)->text(6), "3 min 20 s");
  QTest::mouseClick(find<QPushButton>(list, "print1"), Qt::LeftButton);
  EXPECT_EQ(QDir(pdfs.path()).entryList({"*.pdf"}).size(), 2);
}

}  // namespace
