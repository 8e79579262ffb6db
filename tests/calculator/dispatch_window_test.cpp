#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "calculator/TDispatch.h"
#include "common/gs1.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const ProductionLot kLot{"syrup", "2027", "007"};

// The dispatch window alone over a lot with three printed pallets (one void) and two customers.
class DispatchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    c().execute("INSERT INTO batches_syrup (year, batch, product) VALUES ('2027', 7, 'LEMON')");
    // Its recipe calls for no reading: the lot is in limits and may go.
    c().execute("INSERT INTO lot_quality (lot_category, year, batch, version_source) VALUES "
                "('syrup', '2027', 7, 'saved')");
    c().execute("INSERT INTO customers (name) VALUES ('NORTH STORES'), ('SOUTH DEPOT')");
    for (int i = 0; i < 3; ++i)
      pallets << record_printed_pallet(c(), {"0614141", "3"}, "09506000134352",
                                       {kLot, "LEMON 4x25kg", "B", QString::number(i + 1), 4,
                                        100 + i, QDate(2027, 1, 2), "anna", clock.at},
                                       std::nullopt)
                     .sscc;
    void_pallet(c(), pallets[2], "printed twice", "anna", clock.at);
    lists.reset(NameList::customers, load_customers(c()));
    win.open(QRect(0, 0, 900, 640));
  }
  // What a scanner types for a pallet's label: its element string with FNC1 as the group
  // separator, then Enter.
  void scan(const QString& text) {
    QLineEdit* field = control<QLineEdit>(win, "scan1");
    field->setFocus();
    for (QChar ch : text) {
      if (ch == gs1::group_separator)  // Ctrl+], as the scanner's keyboard sends it
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_BracketRight, QString(ch),
                            Qt::ControlModifier);
      else
        QTest::keyClicks(field, QString(ch));
    }
    QTest::keyClick(field, Qt::Key_Return);
  }
  QString label(const QString& sscc) {
    return gs1::scanner_text(label_elements(label_of(*find_pallet(c(), sscc))));
  }
  int listed() { return control<QTreeWidget>(win, "pallets1")->topLevelItemCount(); }
  Connection& c() { return db.connection(); }
  QString count(const QString& what) {
    return first_column(c(), "SELECT COUNT(*) FROM " + what).value(0);
  }

  TestDatabase db;
  RecordedMessages mess;
  FixedClock clock{QDateTime(QDate(2027, 1, 3), QTime(9, 0))};
  TestUser user;
  ReferenceData lists;
  TDispatch win{{db.connection(), mess, clock, user, lists}};
  QStringList pallets;
};

TEST_F(DispatchWindow, ScannedLabelsAreSavedAsOneDispatch) {
  EXPECT_EQ(win.windowTitle(), "Dispatch");
  EXPECT_EQ(control<QLineEdit>(win, "date1")->text(), "2027-01-03");
  choose(control<QComboBox>(win, "customer1"), "SOUTH DEPOT");
  type_into(control<QLineEdit>(win, "reference1"), "DN-42");
  scan(label(pallets[0]));
  scan(pallets[1]);  // the plain 18 digits
  ASSERT_EQ(listed(), 2) << (mess.shown.empty() ? "" : mess.shown.back().line1.toStdString());
  EXPECT_EQ(control<QLabel>(win, "totals1")->text(), "2 pallets, 201 kg");
  EXPECT_TRUE(mess.shown.empty());
  QTest::mouseClick(control<QPushButton>(win, "save1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().value(0), "The dispatch has been saved.");
  EXPECT_EQ(first_column(c(),
                         "SELECT CONCAT(customer, '/', reference, '/', saved_by) FROM "
                         "dispatches"),
            QStringList{"SOUTH DEPOT/DN-42/floor.operator"});
  EXPECT_EQ(count("pallets WHERE dispatch_id IS NOT NULL"), "2");
  EXPECT_EQ(listed(), 0);  // ready for the next dispatch
}

TEST_F(DispatchWindow, ARefusedScanJoinsNothingAndASaveWithoutTheFieldsStoresNothing) {
  scan(label(pallets[2]));  // void
  EXPECT_EQ(mess.last().value(0), "This pallet's card is void:");
  scan(gs1::make_sscc(3, "0614141", 77));
  EXPECT_EQ(mess.last().value(0), "No pallet has this SSCC:");
  scan(pallets[0]);
  scan(pallets[0]);
  EXPECT_EQ(mess.last().value(0), "This pallet is on the list already:");
  EXPECT_EQ(listed(), 1);
  QTest::mouseClick(control<QPushButton>(win, "save1"), Qt::LeftButton);  // no customer
  EXPECT_EQ(mess.last().value(1), "Customer");
  EXPECT_EQ(count("dispatches"), "0");
  EXPECT_EQ(count("pallets WHERE dispatch_id IS NOT NULL"), "0");

  // Removed from the list by keys, it is not dispatched.
  QTreeWidget* list = control<QTreeWidget>(win, "pallets1");
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(0));
  QTest::mouseClick(control<QPushButton>(win, "remove1"), Qt::LeftButton);
  EXPECT_EQ(listed(), 0);
}

}  // namespace
