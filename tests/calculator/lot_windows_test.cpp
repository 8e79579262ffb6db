#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "calculator/TDispatch.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_trace.h"
#include "calculator/dispatch.h"
#include "calculator/lot_numbers.h"
#include "calculator_window_fixture.h"
#include "documents/document_printer.h"
#include "masterdata/reference_store.h"
#include "shared_lists.h"
#include "sheet_pdf_tools.h"
#include "test_database.h"
#include "test_recipes.h"
#include "window_alone.h"
#include "window_controls.h"
#include "eventually.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

using Recorder = RecordedMessages;
using User = TestUser;
using Settings = FixedSettings;
using NoDialog = CancelledPrinterDialog;
using Opener = RecordingOpener;

LotSave lot_save(const QString& category, const QString& number, const QString& recipe) {
  LotSave s;
  s.lot_category = category;
  s.b_num = number;
  s.recipe_name = recipe;
  s.bottles = "1000";
  s.size = "330";
  s.batch_litres = 100;
  s.rounding_pattern = "0.00";
  s.now = kNow;
  s.regional = point();
  return s;
}

class LotWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(save_lot_number(c(), lot_save("syrup", "7", "LEMON SYRUP")).saved);
    run.lot = production_lot("syrup", "2026", "7");
    run.recipe_name = "LEMON SYRUP";
    run.rows = {{"SUGAR", "120.50", "120.50", {}, false, {}},
                {"CITRIC ACID", "1.25", "1.25", {}, false, {}},
                {"GINGER", "2.00", "2.00", {}, false, {}}};
  }
  Connection& c() { return db.connection(); }
  template <typename T = QWidget>
  T* find(QWidget& w, const QString& name) {
    T* found = w.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  int entries() {
    return c().select("SELECT COUNT(*) AS n FROM lot_ingredients").value(0, "n").toInt();
  }
  // Types a scan into the row's supplier lot and presses Enter, as the scanner does.
  void scan(TLot_ingredients& w, int row, const QString& lot) {
    QLineEdit* field = find<QLineEdit>(w, QString("supplier_lot_%1").arg(row));
    ASSERT_TRUE(field->hasFocus()) << row;
    QTest::keyClicks(field, lot);
    QTest::keyClick(field, Qt::Key_Return);
  }

  TestDatabase db;
  Recorder mess;
  FixedClock clock;
  User user;
  Regional regional = point();
  SavedLotRun run;
  LotWeightLimits limits;  // at most 100000 kg; a question beyond 10% of the calculated
  TLot_ingredients recording{{db.connection(), mess, regional, clock, user, limits}};
};

TEST_F(LotWindows, AScannedRunIsRecordedRowByRowAndSavedByTheLastEnter) {
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  ASSERT_EVENTUALLY(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  scan(recording, 0, "S24-01");
  scan(recording, 1, "CA-9");
  scan(recording, 2, "G-3");
  QPushButton* save = find<QPushButton>(recording, "save1");
  ASSERT_TRUE(save->hasFocus());
  QTest::keyClick(save, Qt::Key_Return);

  EXPECT_EQ(mess.last(),
            (QStringList{"Ingredient lots have been saved to database.",
                         "3 entries stored for Syrup lot 007 of 2026.", "Thank You."}));
  const ResultSet rows = c().select(
      "SELECT ingredient, supplier_lot, kg, recorded_by, recorded_on, lot_category, year, batch "
      "FROM lot_ingredients ORDER BY id");
  ASSERT_EQ(rows.size(), 3);
  const QStringList expected[] = {{"SUGAR", "S24-01", "120.5000"},
                                  {"CITRIC ACID", "CA-9", "1.2500"},
                                  {"GINGER", "G-3", "2.0000"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ((QStringList{rows.value(i, "ingredient"), rows.value(i, "supplier_lot"),
                           rows.value(i, "kg")}),
              expected[i]);
    EXPECT_EQ(rows.value(i, "recorded_by"), "floor.operator");
    EXPECT_EQ(rows.value(i, "recorded_on"), "2026-03-07 14:05:09");
    EXPECT_EQ(rows.value(i, "lot_category"), "syrup");
    EXPECT_EQ(rows.value(i, "year"), "2026");
    EXPECT_EQ(rows.value(i, "batch").toInt(), 7);
  }
  // Saved rows leave the rows to record and show among the recorded ones.
  EXPECT_TRUE(recording.state().rows.empty());
  EXPECT_EQ(find<QTreeWidget>(recording, "recorded1")->topLevelItemCount(), 3);
  EXPECT_FALSE(save->isEnabled());
}

TEST_F(LotWindows, ARowWithoutSupplierLotIsRefusedByNameAndWhatWasTypedStays) {
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  ASSERT_EVENTUALLY(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  scan(recording, 0, "S24-01");
  QTest::keyClick(find<QLineEdit>(recording, "supplier_lot_1"), Qt::Key_Return);  // no scan
  scan(recording, 2, "G-3");
  QTest::keyClick(find<QPushButton>(recording, "save1"), Qt::Key_Return);
  EXPECT_EQ(mess.last(),
            (QStringList{"The supplier lot is missing for:", "CITRIC ACID",
                         "Scan or type its supplier lot, or tick it \"not lot-controlled\"."}));
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(find<QLineEdit>(recording, "supplier_lot_2")->text(), "G-3");
  // The next scan lands in the row named, not in the first row's weight.
  QLineEdit* named = find<QLineEdit>(recording, "supplier_lot_1");
  EXPECT_TRUE(named->hasFocus());
  QTest::keyClicks(named, "4471");
  EXPECT_EQ(find<QLineEdit>(recording, "used_kg_0")->text(), "120.50");
  EXPECT_EQ(named->text(), "4471");
  named->clear();

  // Ticked "not lot-controlled", the row is stored as such.
  QCheckBox* tick = find<QCheckBox>(recording, "not_lot_controlled_1");
  tick->setFocus();
  QTest::keyClick(tick, Qt::Key_Space);
  QTest::mouseClick(find<QPushButton>(recording, "save1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().first(), "Ingredient lots have been saved to database.");
  EXPECT_EQ(first_column(c(), "SELECT lot_controlled FROM lot_ingredients ORDER BY id"),
            (QStringList{"1", "0", "1"}));
}

// A weight used is a plain decimal up to the maximum, refused with its row and field; one
// far from the calculated weight is saved only after YES to a question naming the row.
TEST_F(LotWindows, AWeightUsedIsAPlainDecimalAndOneFarFromTheCalculatedIsAskedAbout) {
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  ASSERT_EVENTUALLY(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  scan(recording, 0, "S24-01");
  scan(recording, 1, "CA-9");
  scan(recording, 2, "G-3");
  QLineEdit* sugar = find<QLineEdit>(recording, "used_kg_0");
  QPushButton* save = find<QPushButton>(recording, "save1");
  for (const QString& typed :
       QStringList{"1e3", "1E+308", QString(35, '9'), "-1", "12.3456", "1,5", "100001"}) {
    sugar->selectAll();
    QTest::keyClicks(sugar, typed);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(mess.last().mid(0, 2), (QStringList{"The weight used cannot be read for:", "SUGAR"}))
        << typed.toStdString();
    EXPECT_TRUE(
        mess.last().at(2).startsWith("Row 1, \"kg used\": please type the kilograms "
                                     "used as a plain number from 0 to 100000"))
        << mess.last().at(2).toStdString();
    EXPECT_TRUE(sugar->hasFocus()) << typed.toStdString();
    EXPECT_EQ(sugar->selectedText(), typed);
  }
  EXPECT_EQ(entries(), 0);

  sugar->selectAll();
  QTest::keyClicks(sugar, "4471");
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(mess.last(),
            (QStringList{"The weight used is far from the calculated one:",
                         "SUGAR (row 1): 4471 kg used, 120.50 kg calculated",
                         "It differs by more than 10%. YES: it is right, record it. NO: correct "
                         "the row."}));
  EXPECT_EQ(mess.shown.back().action_code, kLotWeightQuestion);
  EXPECT_TRUE(sugar->hasFocus());
  EXPECT_EQ(entries(), 0);
  // Within the share it is saved without a question.
  sugar->selectAll();
  QTest::keyClicks(sugar, "130");
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(mess.last().first(), "Ingredient lots have been saved to database.");
  EXPECT_EQ(first_column(c(), "SELECT CAST(kg AS DOUBLE) FROM lot_ingredients ORDER BY id"),
            (QStringList{"130", "1.25", "2"}));
}

TEST_F(LotWindows, AFarWeightConfirmedByYesIsStoredAsTyped) {
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  ASSERT_EVENTUALLY(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  scan(recording, 0, "S24-01");
  scan(recording, 1, "CA-9");
  scan(recording, 2, "G-3");
  QLineEdit* ginger = find<QLineEdit>(recording, "used_kg_2");
  ginger->selectAll();
  QTest::keyClicks(ginger, "0.5");
  QTest::keyClick(find<QPushButton>(recording, "save1"), Qt::Key_Return);
  ASSERT_EQ(mess.shown.back().action_code, kLotWeightQuestion);
  EXPECT_EQ(mess.last().at(1), "GINGER (row 3): 0.5 kg used, 2.00 kg calculated");
  recording.confirm_weight();
  EXPECT_EQ(mess.last().first(), "Ingredient lots have been saved to database.");
  EXPECT_EQ(first_column(c(), "SELECT CAST(kg AS DOUBLE) FROM lot_ingredients ORDER BY id"),
            (QStringList{"120.5", "1.25", "0.5"}));
}

// A supplier lot another workstation recorded for the lot meanwhile is not counted twice:
// the question names that entry, NO keeps the rows, YES records a second use.
TEST_F(LotWindows, ASupplierLotTheLotHoldsIsNotCountedTwiceWithoutYes) {
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  ASSERT_EVENTUALLY(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  scan(recording, 0, "S24-01");
  scan(recording, 1, "CA-9");
  scan(recording, 2, "G-3");
  ASSERT_TRUE(record_ingredient_lots(c(), {run.lot,
                                           {{"SUGAR", "", "120.5", "S24-01", false, {}}},
                                           "ann",
                                           kNow.addSecs(-60),
                                           regional})
                  .saved);
  QTest::keyClick(find<QPushButton>(recording, "save1"), Qt::Key_Return);
  EXPECT_EQ(mess.last(),
            (QStringList{"This lot holds the same ingredient and supplier lot already:",
                         "SUGAR, supplier lot S24-01: 120.5 kg, recorded by ann on 2026-03-07 "
                         "14:04:09 (row 1)",
                         "Nothing was stored. YES: this is a second use of the same supplier "
                         "lot, record it too. NO: to change the entry, choose it above and press "
                         "CORRECT SELECTED."}));
  EXPECT_EQ(mess.shown.back().action_code, kLotSecondUseQuestion);
  EXPECT_EQ(entries(), 1);
  EXPECT_TRUE(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  EXPECT_EQ(recording.state().rows.size(), 3u);  // NO: the rows stay as typed

  recording.confirm_second_use();
  EXPECT_EQ(mess.last().at(1), "3 entries stored for Syrup lot 007 of 2026.");
  EXPECT_EQ(entries(), 4);
}

// Two workstations, each a process with the window and its own connection, press SAVE's
// Enter on the same supplier lot of the same lot at once: one stores it, the other is asked.
TEST_F(LotWindows, TwoWorkstationsSavingOneSupplierLotAtOnceCountItOnce) {
  const int lots = 6;
  for (int n = 20; n < 20 + lots; ++n)
    ASSERT_TRUE(save_lot_number(c(), lot_save("syrup", QString::number(n), "LEMON SYRUP")).saved);
  const qint64 start = QDateTime::currentMSecsSinceEpoch() + 2500;
  std::vector<std::unique_ptr<QProcess>> processes;
  for (int n = 20; n < 20 + lots; ++n)
    for (const char* who : {"ann", "bob"}) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->start(LOT_RECORDER_PATH,
               {"--database", db.name(), "--user", who, "--lot", QString::number(n),
                "--supplier-lot", "S24-01", "--start-ms", QString::number(start + 40 * (n - 20))});
      processes.push_back(std::move(p));
    }
  QStringList said;
  for (auto& p : processes) {
    ASSERT_TRUE(p->waitForFinished(60000));
    said << QString::fromUtf8(p->readAll()).trimmed().split('\n').last();
  }
  EXPECT_EQ(said.count("Ingredient lots have been saved to database."), lots)
      << said.join(" | ").toStdString();
  EXPECT_EQ(said.count("This lot holds the same ingredient and supplier lot already:"), lots)
      << said.join(" | ").toStdString();
  EXPECT_EQ(first_column(c(),
                         "SELECT COUNT(*) FROM lot_ingredients GROUP BY batch HAVING "
                         "COUNT(*) > 1"),
            QStringList{});
  EXPECT_EQ(entries(), lots);
}

// An earlier lot's rows come with the weights its recipe gives for the lot's bottles and size.
TEST_F(LotWindows, AnEarlierLotsRowsComeWithTheirCalculatedWeights) {
  insert_recipe(c(), example_recipe("LEMON SYRUP", "Bottling", "syrup", "60", "10",
                                    {{"SUGAR", "60"}, {"WATER", "40"}}));
  recording.open_for_lot(QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  QLineEdit* lot = find<QLineEdit>(recording, "lot1");
  QTest::keyClicks(lot, "7");
  QTest::keyClick(lot, Qt::Key_Return);
  ASSERT_EQ(recording.state().rows.size(), 2u);
  auto* rows = find<QTableWidget>(recording, "rows1");
  for (int i = 0; i < 2; ++i) {
    const QString calculated = rows->item(i, 1)->text();
    EXPECT_FALSE(calculated.isEmpty()) << i;
    EXPECT_EQ(find<QLineEdit>(recording, QString("used_kg_%1").arg(i))->text(), calculated);
  }
  EXPECT_TRUE(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
}

// Closing the window with scanned rows not saved asks first, naming how many.
TEST_F(LotWindows, ClosingWithTypedEntriesAsksBeforeDiscardingThem) {
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  ASSERT_EVENTUALLY(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  scan(recording, 0, "S24-01");
  scan(recording, 1, "CA-9");
  recording.close();
  EXPECT_TRUE(recording.isVisible());
  EXPECT_EQ(mess.last(),
            (QStringList{"Close without saving?",
                         "2 typed entries of Syrup lot 007 of 2026 are not saved.",
                         "YES: close and discard them. NO: go back to them and press SAVE."}));
  EXPECT_EQ(mess.shown.back().action_code, kLotDiscardQuestion);
  recording.confirm_discard();
  EXPECT_FALSE(recording.isVisible());
  EXPECT_EQ(entries(), 0);
  // Nothing typed: it closes without a word.
  const size_t said = mess.shown.size();
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  recording.close();
  EXPECT_FALSE(recording.isVisible());
  EXPECT_EQ(mess.shown.size(), said);
}

TEST_F(LotWindows, ReadOnlyIsRefusedAndNothingIsStored) {
  user.caption = "Read Only";
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  for (int i = 0; i < 3; ++i)
    QTest::keyClicks(find<QLineEdit>(recording, QString("supplier_lot_%1").arg(i)), "L");
  QTest::mouseClick(find<QPushButton>(recording, "save1"), Qt::LeftButton);
  EXPECT_EQ(mess.last(),
            (QStringList{"You do not have permission to record ingredient lots. To unlock, "
                         "contact the administrator and provide your name:",
                         "floor.operator", "Thank You."}));
  EXPECT_EQ(entries(), 0);
}

// The supplier lot's field offers the received lots of its row's ingredient, newest first;
// Down and Enter take one, as a scan would.
TEST_F(LotWindows, TheSupplierLotFieldOffersTheIngredientsReceivedLots) {
  c().execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "best_before, received_by, recorded_on) VALUES "
      "('SUGAR', 'CANE & CO', 'S-OLD', '2026-02-01', 500, '2026-08-01', 'x', '2026-02-01'), "
      "('SUGAR', 'BEET BV', 'S-NEW', '2026-03-01', 1000, NULL, 'x', '2026-03-01'), "
      "('CITRIC ACID', 'ACIDS LTD', 'CA-9', '2026-03-02', 25, NULL, 'x', '2026-03-02')");
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  QLineEdit* sugar = find<QLineEdit>(recording, "supplier_lot_0");
  ASSERT_EVENTUALLY(sugar->hasFocus());
  QTreeWidget* received = find<QTreeWidget>(recording, "received1");
  ASSERT_EQ(received->topLevelItemCount(), 2);
  EXPECT_EQ(received->topLevelItem(0)->text(0), "S-NEW");
  EXPECT_EQ(received->topLevelItem(0)->text(1), "BEET BV");
  EXPECT_EQ(received->topLevelItem(1)->text(3), "2026-08-01");
  QTest::keyClick(sugar, Qt::Key_Down);
  ASSERT_TRUE(received->hasFocus());
  QTest::keyClick(received, Qt::Key_Down);
  QTest::keyClick(received, Qt::Key_Return);
  EXPECT_EQ(sugar->text(), "S-OLD");
  QLineEdit* acid = find<QLineEdit>(recording, "supplier_lot_1");
  ASSERT_TRUE(acid->hasFocus());
  ASSERT_EQ(received->topLevelItemCount(), 1);
  EXPECT_EQ(received->topLevelItem(0)->text(0), "CA-9");
  scan(recording, 1, "CA-10");  // a scan is taken as before
  EXPECT_EQ(recording.state().rows[1].supplier_lot, "CA-10");
}

// A sack's GS1 label scanned into a supplier-lot field gives its (10) lot, FNC1 kept; a
// label that does not read is refused and the focus stays for the next scan.
TEST_F(LotWindows, ASacksLabelScannedAtTheRunGivesItsLot) {
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  QLineEdit* sugar = find<QLineEdit>(recording, "supplier_lot_0");
  ASSERT_EVENTUALLY(sugar->hasFocus());
  QTest::keyClicks(sugar, "]C11012AB");
  QTest::sendKeyEvent(QTest::Click, sugar, Qt::Key_unknown, QString(QChar(0x1D)), Qt::NoModifier);
  QTest::keyClicks(sugar, "15270630");
  QTest::keyClick(sugar, Qt::Key_Return);
  EXPECT_EQ(sugar->text(), "12AB");
  EXPECT_EQ(recording.state().rows[0].supplier_lot, "12AB");
  QLineEdit* acid = find<QLineEdit>(recording, "supplier_lot_1");
  ASSERT_TRUE(acid->hasFocus());
  QTest::keyClicks(acid, "]C11727023010CA-9");  // 30 February
  QTest::keyClick(acid, Qt::Key_Return);
  EXPECT_EQ(mess.last().value(0), "This label cannot be read:");
  EXPECT_TRUE(acid->hasFocus());
}

// A scanned supplier lot the plant never received asks first, naming it; YES (the answer the
// shared dialog routes to the window) records the entry with that confirmation.
TEST_F(LotWindows, AnUnreceivedSupplierLotIsRecordedOnlyAfterTheQuestion) {
  c().execute(
      "INSERT INTO ingredient_receipts (ingredient, supplier, supplier_lot, received_on, kg, "
      "received_by, recorded_on) VALUES ('SUGAR', 'CANE & CO', 'S24-01', '2026-03-01', 500, "
      "'rita', '2026-03-01 08:00:00')");
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  ASSERT_EVENTUALLY(find<QLineEdit>(recording, "supplier_lot_0")->hasFocus());
  scan(recording, 0, "S24-99");
  scan(recording, 1, "CA-9");
  scan(recording, 2, "G-3");
  QTest::keyClick(find<QPushButton>(recording, "save1"), Qt::Key_Return);
  ASSERT_FALSE(mess.shown.empty());
  EXPECT_EQ(mess.shown.back().action_code, kSupplierLotQuestion);
  EXPECT_EQ(mess.last(),
            (QStringList{"Please confirm these supplier lots before they are recorded:",
                         "SUGAR S24-99: never received",
                         "YES records them as they are, with your confirmation."}));
  EXPECT_EQ(entries(), 0);
  recording.confirm_supplier_lots();
  EXPECT_EQ(mess.last().value(0), "Ingredient lots have been saved to database.");
  EXPECT_EQ(first_column(c(),
                         "SELECT CONCAT(ingredient, '|', confirmed) FROM lot_ingredients "
                         "ORDER BY id"),
            QStringList({"SUGAR|unreceived", "CITRIC ACID|", "GINGER|"}));
}

TEST_F(LotWindows, AnEarlierLotIsShownWithItsEntriesAndACorrectionKeepsBoth) {
  ASSERT_TRUE(record_ingredient_lots(
                  c(), {run.lot, {{"SUGAR", "", "100", "S-OLD", false, {}}}, "ann", kNow, regional})
                  .saved);
  recording.open_for_lot(QRect(0, 0, 1000, 700));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
  QComboBox* kind = find<QComboBox>(recording, "kind1");
  ASSERT_EVENTUALLY(kind->hasFocus());
  QTest::keyClicks(kind, "Syrup");  // chosen by keys
  EXPECT_EQ(kind->currentText(), "Syrup");
  QLineEdit* lot = find<QLineEdit>(recording, "lot1");
  EXPECT_EQ(find<QLineEdit>(recording, "year1")->text(), "2026");
  QTest::keyClicks(lot, "7");
  QTest::keyClick(lot, Qt::Key_Return);
  EXPECT_EQ(find<QLabel>(recording, "lot_caption")->text(),
            "Syrup lot 007 of 2026: LEMON SYRUP, saved 2026-03-07");
  QTreeWidget* recorded = find<QTreeWidget>(recording, "recorded1");
  ASSERT_EQ(recorded->topLevelItemCount(), 1);
  EXPECT_EQ(recorded->topLevelItem(0)->text(3), "ann");

  recorded->setFocus();
  QTest::keyClick(recorded, Qt::Key_Down);
  QTest::mouseClick(find<QPushButton>(recording, "correct1"), Qt::LeftButton);
  ASSERT_EQ(recording.state().rows.size(), 1u);
  QLineEdit* supplier_lot = find<QLineEdit>(recording, "supplier_lot_0");
  EXPECT_EQ(supplier_lot->text(), "S-OLD");
  supplier_lot->selectAll();
  QTest::keyClicks(supplier_lot, "S-NEW");
  QTest::keyClick(supplier_lot, Qt::Key_Return);
  QTest::keyClick(find<QPushButton>(recording, "save1"), Qt::Key_Return);
  EXPECT_EQ(mess.last().at(1), "1 entry stored for Syrup lot 007 of 2026.");

  ASSERT_EQ(recorded->topLevelItemCount(), 1);
  QTreeWidgetItem* latest = recorded->topLevelItem(0);
  EXPECT_EQ(latest->text(1), "S-NEW");
  EXPECT_EQ(latest->text(3), "floor.operator");
  EXPECT_EQ(latest->text(5), "corrected");
  ASSERT_EQ(latest->childCount(), 1);
  EXPECT_EQ(latest->child(0)->text(1), "S-OLD");
  EXPECT_EQ(latest->child(0)->text(5), "replaced");
  EXPECT_EQ(entries(), 2);

  // A lot that was never saved is refused.
  lot->selectAll();
  QTest::keyClicks(lot, "8");
  QTest::keyClick(lot, Qt::Key_Return);
  EXPECT_EQ(mess.last().first(), "This lot number is not in the database:");
}

// The trace window over a small fixture: two syrup lots and a blend sharing a sugar lot.
class TraceWindow : public LotWindows {
 protected:
  void SetUp() override {
    LotWindows::SetUp();
    ASSERT_TRUE(save_lot_number(c(), lot_save("syrup", "8", "ORANGE SYRUP")).saved);
    ASSERT_TRUE(save_lot_number(c(), lot_save("blend", "1", "ELDER BLEND")).saved);
    c().execute(
        "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) VALUES "
        "('SUGAR', '', '0', '', '', ''), ('CITRIC ACID', '', '0', '', '', '')");
    fill_shared_lists(c(), lists);  // the pick list follows the shared ingredient list
    auto rec = [&](const QString& cat, const QString& n, std::vector<LotRecordingRow> rows) {
      ASSERT_TRUE(record_ingredient_lots(
                      c(), {production_lot(cat, "2026", n), std::move(rows), "ann", kNow, regional})
                      .saved);
    };
    rec("syrup", "7", {{"SUGAR", "", "100", "S24-01", false, {}}});
    rec("syrup", "8", {{"SUGAR", "", "80.5", "S24-01", false, {}}});
    rec("blend", "1", {{"SUGAR", "", "20", "S24-02", false, {}}});
    printer.set_target({pdfs.path()});
    trace.open(QRect(0, 0, 1100, 700));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&trace));
  }
  QTemporaryDir pdfs, exports;
  Settings settings;
  NoDialog dialog;
  DocumentPrinter printer{{}, dialog};
  Opener opener;
  ReferenceData lists;
  TLot_trace trace{{db.connection(), mess, regional, clock, user, settings, printer, opener,
                    exports.path(), lists}};
};

QStringList cells(const QTreeWidget* list, int column) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
  return out;
}

// The pick list is the shared ingredient list: a name another window stores while the trace
// window is open is offered at once, and what is typed stays.
TEST_F(TraceWindow, ThePickListFollowsTheSharedIngredientListKeepingWhatIsTyped) {
  QComboBox* ingredient = find<QComboBox>(trace, "ingredient1");
  QStringList offered;
  for (int i = 0; i < ingredient->count(); ++i) offered << ingredient->itemText(i);
  EXPECT_EQ(offered, (QStringList{"CITRIC ACID", "SUGAR"}));
  QTest::keyClicks(ingredient, "SUG");
  ReferenceStore store(c(), lists);
  ASSERT_EQ(store.add_ingredient({"ALOE", "", "0", "", "", ""}), IngredientWrite::Done);
  EXPECT_EQ(trace.state().ingredients, (QStringList{"ALOE", "CITRIC ACID", "SUGAR"}));
  EXPECT_EQ(ingredient->count(), 3);
  EXPECT_EQ(ingredient->currentText(), "SUG");
}

TEST_F(TraceWindow, AForwardTraceIsPrintedAsOneReportAndExportedWithTheSameRows) {
  QComboBox* ingredient = find<QComboBox>(trace, "ingredient1");
  ASSERT_EVENTUALLY(ingredient->hasFocus());
  QTest::keyClicks(ingredient, "SUGAR");
  QLineEdit* lot = find<QLineEdit>(trace, "supplier_lot1");
  QTest::keyClicks(lot, "S24-");
  QCheckBox* prefix = find<QCheckBox>(trace, "prefix1");
  prefix->setFocus();
  QTest::keyClick(prefix, Qt::Key_Space);
  QTest::mouseClick(find<QPushButton>(trace, "trace_forward1"), Qt::LeftButton);

  const QTreeWidget* results = find<QTreeWidget>(trace, "results1");
  EXPECT_EQ(cells(results, 2), (QStringList{"007", "008", "001"}));
  EXPECT_EQ(cells(results, 3), (QStringList{"LEMON SYRUP", "ORANGE SYRUP", "ELDER BLEND"}));
  EXPECT_EQ(find<QLabel>(trace, "totals1")->text(),
            "Total of supplier lot S24-01: 180.5 kg\nTotal of supplier lot S24-02: 20 kg");

  QTest::mouseClick(find<QPushButton>(trace, "print1"), Qt::LeftButton);
  const QStringList pdf_files = QDir(pdfs.path()).entryList({"*.pdf"});
  ASSERT_EQ(pdf_files.size(), 1);
  const QString file = pdfs.filePath(pdf_files[0]);
  EXPECT_EQ(pdf::page_count(file), 1);
  EXPECT_EQ(pdf::page_size(file).first, 595);  // A4
  const QString text = pdf::text(file);
  for (const char* word : {"Recall report", "ORANGE SYRUP", "S24-02", "180.5"})
    EXPECT_TRUE(text.contains(word)) << word;
  EXPECT_EQ(mess.last().first(), "The recall report has been printed.");

  QTest::mouseClick(find<QPushButton>(trace, "export1"), Qt::LeftButton);
  ASSERT_EQ(opener.opened.size(), 1u);
  ASSERT_EVENTUALLY_EQ(mess.last().first(),
               QString("The recall report has been exported to a spreadsheet in:"));
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import json, sys, openpyxl\n"
                "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                "print(json.dumps([[c.value or '' for c in r] for r in ws.iter_rows(min_row=5, "
                "max_row=7, max_col=12)]))",
                opener.opened[0]});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QJsonArray sheet = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  ASSERT_EQ(sheet.size(), results->topLevelItemCount());
  for (int r = 0; r < sheet.size(); ++r)
    for (int col = 0; col < results->columnCount(); ++col)
      EXPECT_EQ(sheet[r].toArray()[col].toString(), results->topLevelItem(r)->text(col))
          << r << "," << col;
}

TEST_F(TraceWindow, ABackwardTraceListsTheLotsIngredientsAndALongOnePrintsWhole) {
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(record_ingredient_lots(c(), {run.lot,
                                             {{QString("ING %1").arg(i, 2, 10, QChar('0')),
                                               "",
                                               "1",
                                               QString("L%1").arg(i),
                                               false,
                                               {}}},
                                             "bob",
                                             kNow,
                                             regional})
                    .saved);
  find<QTabWidget>(trace, "pages1")->setCurrentIndex(1);
  QComboBox* kind = find<QComboBox>(trace, "kind1");
  kind->setFocus();
  QTest::keyClicks(kind, "Syrup");
  QLineEdit* lot = find<QLineEdit>(trace, "lot1");
  QTest::keyClicks(lot, "7");
  QTest::keyClick(lot, Qt::Key_Return);
  EXPECT_EQ(find<QLabel>(trace, "question1")->text(),
            "Backward trace: Syrup lot 007 of 2026 (LEMON SYRUP)");
  const QTreeWidget* results = find<QTreeWidget>(trace, "results1");
  ASSERT_EQ(results->topLevelItemCount(), 61);
  EXPECT_EQ(results->topLevelItem(60)->text(0), "SUGAR");
  EXPECT_EQ(results->topLevelItem(60)->text(1), "S24-01");

  QTest::mouseClick(find<QPushButton>(trace, "print1"), Qt::LeftButton);
  const QStringList pdf_files = QDir(pdfs.path()).entryList({"*.pdf"});
  ASSERT_EQ(pdf_files.size(), 1);
  const QString file = pdfs.filePath(pdf_files[0]);
  EXPECT_GE(pdf::page_count(file), 2);
  EXPECT_TRUE(pdf::text(file).contains("Total of SUGAR: 100 kg"));
}

// The printer dialog opens without an event loop inside PRINT's handler: the click returns
// with the dialog shown, and its answer prints, or not.
TEST_F(TraceWindow, ThePrinterDialogIsOpenWhenPrintReturnsAndItsAnswerDecides) {
  QComboBox* ingredient = find<QComboBox>(trace, "ingredient1");
  ASSERT_EVENTUALLY(ingredient->hasFocus());
  QTest::keyClicks(ingredient, "SUGAR");
  QLineEdit* lot = find<QLineEdit>(trace, "supplier_lot1");
  QTest::keyClicks(lot, "S24-01");
  QTest::keyClick(lot, Qt::Key_Return);
  PrintDialogChooser real_dialog(&trace);
  printer.set_chooser(real_dialog);
  settings.default_printer = false;
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    mess.shown.clear();
    QTest::mouseClick(find<QPushButton>(trace, "print1"), Qt::LeftButton);
    QPrintDialog* dialog = nullptr;
    ASSERT_EVENTUALLY((dialog = trace.findChild<QPrintDialog*>()) && dialog->isVisible());
    EXPECT_TRUE(mess.shown.empty());  // nothing printed while the dialog asks
    accept ? dialog->accept() : dialog->reject();
    if (!accept) {
      EXPECT_TRUE(mess.shown.empty());
      EXPECT_TRUE(QDir(pdfs.path()).entryList({"*.pdf"}).isEmpty());
    } else {
      EXPECT_EQ(mess.last().first(), "The recall report has been printed.");
    }
    ASSERT_EVENTUALLY(!trace.findChild<QPrintDialog*>());  // closed, and deleted
  }
}

// The forward trace reaches the customers of the lots' pallets; a scanned pallet label traces
// back to what went into its lot and says where it went.
TEST_F(TraceWindow, TheTraceReachesTheCustomersAndComesBackFromAPalletLabel) {
  const Gs1Settings plant{"0614141", "3"};
  auto card = [&](const QString& category, const QString& lot, long long kg) {
    return record_printed_pallet(c(), plant, "09506000134352",
                                 {production_lot(category, "2026", lot), "P", "B", "1", 4, kg,
                                  QDate(2026, 3, 7), "ann", kNow},
                                 std::nullopt)
        .sscc;
  };
  const QString lemon = card("syrup", "7", 800), orange = card("syrup", "8", 500),
                blend = card("blend", "1", 300);
  c().execute("INSERT INTO customers (name) VALUES ('NORTH STORES')");
  // The lots' recipes call for no reading (they are in limits and may go).
  c().execute("UPDATE lot_quality SET version_source = 'saved'");
  c().execute("INSERT IGNORE INTO lot_quality (lot_category, year, batch, version_source) VALUES "
              "('blend', '2026', 1, 'saved')");
  ASSERT_TRUE(save_dispatch(c(),
                            {"NORTH STORES", "2026-03-08", "DN-1", {lemon, blend}, "ann", kNow},
                            {"NORTH STORES"})
                  .saved);

  QComboBox* ingredient = find<QComboBox>(trace, "ingredient1");
  ASSERT_EVENTUALLY(ingredient->hasFocus());
  QTest::keyClicks(ingredient, "SUGAR");
  QLineEdit* supplier_lot = find<QLineEdit>(trace, "supplier_lot1");
  QTest::keyClicks(supplier_lot, "S24-01");
  QTest::keyClick(supplier_lot, Qt::Key_Return);
  const QTreeWidget* pallets = find<QTreeWidget>(trace, "pallets1");
  EXPECT_EQ(cells(pallets, 0), (QStringList{lemon, orange}));
  EXPECT_EQ(cells(pallets, 4), (QStringList{"NORTH STORES", "not dispatched"}));
  EXPECT_EQ(find<QLabel>(trace, "customers1")->text(),
            "Customers to contact:\nNORTH STORES: 1 pallets, 800 kg: " + lemon +
                "\nNot yet dispatched: 1 pallets, 500 kg: " + orange);
  QTest::mouseClick(find<QPushButton>(trace, "print1"), Qt::LeftButton);
  const QStringList pdf_files = QDir(pdfs.path()).entryList({"*.pdf"});
  ASSERT_EQ(pdf_files.size(), 1);
  const QString text = pdf::text(pdfs.filePath(pdf_files[0]));
  EXPECT_TRUE(text.contains("Customers to contact"));
  EXPECT_TRUE(text.contains("NORTH STORES: 1 pallets, 800 kg"));

  find<QTabWidget>(trace, "pages1")->setCurrentIndex(2);
  QLineEdit* sscc = find<QLineEdit>(trace, "sscc1");
  sscc->setFocus();
  QTest::keyClicks(sscc, "]C100" + blend);
  QTest::keyClick(sscc, Qt::Key_Return);
  EXPECT_EQ(find<QLabel>(trace, "question1")->text(),
            "Backward trace from pallet " + blend +
                ": Blend lot 001 of 2026 (ELDER BLEND), dispatched to NORTH STORES on "
                "2026-03-08 (DN-1)");
  const QTreeWidget* results = find<QTreeWidget>(trace, "results1");
  ASSERT_EQ(results->topLevelItemCount(), 1);
  EXPECT_EQ(results->topLevelItem(0)->text(1), "S24-02");
}

// A batch sheet's lot bar code scanned into the lot number opens that lot, whatever kind
// and year the fields showed.
TEST_F(TraceWindow, AScannedLotCodeOpensThatLot) {
  find<QTabWidget>(trace, "pages1")->setCurrentIndex(1);
  QLineEdit* lot = find<QLineEdit>(trace, "lot1");
  lot->setFocus();
  QTest::keyClicks(lot, "BLEND-2026-001");
  QTest::keyClick(lot, Qt::Key_Return);
  EXPECT_EQ(find<QLabel>(trace, "question1")->text(),
            "Backward trace: Blend lot 001 of 2026 (ELDER BLEND)");
  EXPECT_EQ(find<QComboBox>(trace, "kind1")->currentText(), "Blend");
  EXPECT_EQ(lot->text(), "001");
}

// Each window opened a second time for another lot shows and acts on the second one: the
// fields are read when the action runs, so a field set to the text it already showed (this
// year, on each earlier-lot opening) counts as typed.
TEST_F(TraceWindow, AWindowOpenedAgainForAnotherLotShowsAndActsOnThatLot) {
  auto name_lot = [](QWidget& w, const QString& number) {
    QComboBox* kind = control<QComboBox>(w, "kind1");
    kind->setFocus();
    QTest::keyClicks(kind, "Syrup");
    QLineEdit* lot = control<QLineEdit>(w, "lot1");
    lot->selectAll();
    QTest::keyClicks(lot, number);
    QTest::keyClick(lot, Qt::Key_Return);
  };
  recording.open_for_run(run, QRect(0, 0, 1000, 700));
  recording.close();
  for (const QString number : {"7", "8"}) {
    SCOPED_TRACE(number.toStdString());
    recording.open_for_lot(QRect(0, 0, 1000, 700));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recording));
    EXPECT_EQ(control<QLineEdit>(recording, "year1")->text(), "2026");
    name_lot(recording, number);
    const QString lot = QString("%1").arg(number.toInt(), 3, 10, QChar('0'));
    EXPECT_TRUE(control<QLabel>(recording, "lot_caption")
                    ->text()
                    .startsWith("Syrup lot " + lot + " of 2026:"))
        << mess.last().join(" ").toStdString();
    ASSERT_TRUE(recording.state().lot);
    EXPECT_EQ(recording.state().lot->batch, lot);
    EXPECT_FALSE(recording.state().run);  // the saved run opened first is forgotten
    recording.close();

    trace.open(QRect(0, 0, 1100, 700));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&trace));
    control<QTabWidget>(trace, "pages1")->setCurrentIndex(1);
    name_lot(trace, number);
    EXPECT_TRUE(control<QLabel>(trace, "question1")
                    ->text()
                    .startsWith("Backward trace: Syrup lot " + lot + " of 2026"));
    trace.close();
  }
}

// Each direction shows its own columns, none before the first trace; the printed report
// keeps codes and dates whole, in the workstation's date form.
TEST_F(TraceWindow, EachDirectionShowsItsOwnColumnsAndTheReportKeepsCodesAndDatesWhole) {
  QTreeWidget* results = find<QTreeWidget>(trace, "results1");
  EXPECT_TRUE(results->isHeaderHidden());
  // A long recipe name leaves the other columns little room.
  ASSERT_TRUE(save_lot_number(c(), lot_save("syrup", "9",
                                            "ORANGE AND PASSION FRUIT SYRUP WITH GINGER AND "
                                            "ELDERFLOWER, REDUCED SUGAR, FOR THE 330 ML CANS"))
                  .saved);
  ASSERT_TRUE(record_ingredient_lots(
                  c(), {production_lot("syrup", "2026", "9"),
                        {{"SUGAR", "", "13", "SUG-2026-1190-LONG-SUPPLIER-CODE", false, {}}},
                        "ann",
                        kNow,
                        regional})
                  .saved);
  QComboBox* ingredient = find<QComboBox>(trace, "ingredient1");
  ASSERT_EVENTUALLY(ingredient->hasFocus());
  QTest::keyClicks(ingredient, "SUGAR");
  QTest::keyClicks(find<QLineEdit>(trace, "supplier_lot1"), "SUG-2026-1190-LONG-SUPPLIER-CODE");
  QTest::mouseClick(find<QPushButton>(trace, "trace_forward1"), Qt::LeftButton);
  ASSERT_EQ(results->topLevelItemCount(), 1);
  EXPECT_FALSE(results->isHeaderHidden());
  EXPECT_EQ(results->columnCount(), 12);
  EXPECT_EQ(results->topLevelItem(0)->text(4), "07/03/2026");
  EXPECT_EQ(results->topLevelItem(0)->text(9), "13.00");
  EXPECT_EQ(results->topLevelItem(0)->text(10), "on hold");  // no reading recorded yet

  QTest::mouseClick(find<QPushButton>(trace, "print1"), Qt::LeftButton);
  const QStringList pdf_files = QDir(pdfs.path()).entryList({"*.pdf"});
  ASSERT_EQ(pdf_files.size(), 1);
  const QString text = pdf::text(pdfs.filePath(pdf_files[0]));
  for (const char* whole :
       {"SUG-2026-1190-LONG-SUPPLIER-CODE", "07/03/2026 14:05:09", "07/03/2026"})
    EXPECT_TRUE(text.contains(whole)) << whole << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("2026-03-07")) << text.toStdString();
  // The lot's row holds the whole code and date on its first line.
  const QStringList row = text.split('\n').filter(QRegularExpression("^\\s*Syrup\\s+2026\\s+009"));
  ASSERT_EQ(row.size(), 1) << text.toStdString();
  EXPECT_TRUE(row[0].contains("SUG-2026-1190-LONG-SUPPLIER-CODE")) << text.toStdString();
  EXPECT_TRUE(row[0].contains("07/03/2026")) << text.toStdString();

  QLineEdit* lot = find<QLineEdit>(trace, "lot1");
  lot->setFocus();
  QTest::keyClicks(lot, "9");
  QTest::mouseClick(find<QPushButton>(trace, "trace_backward1"), Qt::LeftButton);
  EXPECT_EQ(results->columnCount(), 6);
  QStringList headers;
  for (int i = 0; i < results->columnCount(); ++i) headers << results->headerItem()->text(i);
  EXPECT_EQ(headers, (QStringList{"Ingredient", "Supplier lot", "kg", "Recorded by", "Recorded on",
                                  "Entry"}));
  EXPECT_EQ(results->topLevelItem(0)->text(4), "07/03/2026 14:05:09");
}

// The recorded entries' columns are as wide as what they show, their weights as the
// calculated ones beside them are written.
TEST_F(LotWindows, TheRecordedEntriesShowWholeDatesAndWeightsWithTwoDecimals) {
  ASSERT_TRUE(record_ingredient_lots(
                  c(), {run.lot, {{"SUGAR", "", "13", "S-1", false, {}}}, "ann", kNow, regional})
                  .saved);
  recording.open_for_run(run, QRect(0, 0, 1280, 720));
  QTreeWidget* recorded = find<QTreeWidget>(recording, "recorded1");
  ASSERT_EQ(recorded->topLevelItemCount(), 1);
  QTreeWidgetItem* entry = recorded->topLevelItem(0);
  EXPECT_EQ(entry->text(2), "13.00");
  EXPECT_EQ(entry->text(4), "07/03/2026 14:05:09");
  const QFontMetrics metrics(recorded->font());
  EXPECT_GE(recorded->columnWidth(4), metrics.horizontalAdvance(entry->text(4)));
  EXPECT_LT(recorded->columnWidth(5), recorded->columnWidth(4));
}

// The wiring: the calculator offers the saved lot's run, and the gate refuses Read Only.
class RecordAfterSavedLot : public CalculatorInTheProgram {
 protected:
  void save_a_lot() {
    choose(control<QComboBox>(calc(), "recipe_list"), "ORANGE SQUASH VARNO");
    type_into(control<QLineEdit>(calc(), "se1"), "1000");
    press_ok();
    ASSERT_TRUE(calc().calculated());
    QTest::mouseClick(control<QPushButton>(calc(), "button3"),
                      Qt::LeftButton);  // PRINT PREVIEW asks to save the lot
    QTest::mouseClick(control<QPushButton>(mess(), "button4"), Qt::LeftButton);  // YES
    ASSERT_EQ(control<QLabel>(mess(), "Label1")->text(),
              "Lot number below has been saved to database.");
  }
  QAction* offer() { return calc().findChild<QAction*>("Recordingredientlots2"); }
};

TEST_F(RecordAfterSavedLot, TheSavedLotsRunIsOfferedWithItsWeightsAndRecorded) {
  EXPECT_FALSE(offer()->isEnabled());
  save_a_lot();
  ASSERT_TRUE(offer()->isEnabled());
  offer()->trigger();
  TLot_ingredients& w = h.seam().lot_ingredients();
  ASSERT_TRUE(w.isVisible());
  const int listed = control<QTreeWidget>(calc(), "lv1")->topLevelItemCount();
  ASSERT_GT(listed, 0);
  ASSERT_EQ(w.state().rows.size(), size_t(listed));
  for (int i = 0; i < listed; ++i) {
    EXPECT_EQ(w.state().rows[i].ingredient,
              control<QTreeWidget>(calc(), "lv1")->topLevelItem(i)->text(0));
    EXPECT_EQ(w.state().rows[i].used_kg,
              control<QTreeWidget>(calc(), "lv1")->topLevelItem(i)->text(1));
  }
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (int i = 0; i < listed; ++i) {
    QLineEdit* field = w.findChild<QLineEdit*>(QString("supplier_lot_%1").arg(i));
    ASSERT_TRUE(field->hasFocus()) << i;
    QTest::keyClicks(field, QString("SL-%1").arg(i));
    QTest::keyClick(field, Qt::Key_Return);
  }
  QTest::keyClick(w.findChild<QPushButton*>("save1"), Qt::Key_Return);
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "Ingredient lots have been saved to database.");
  const ResultSet stored = db.connection().select(
      "SELECT kg, recorded_by, lot_category, year, batch FROM lot_ingredients ORDER BY id");
  ASSERT_EQ(stored.size(), listed);
  EXPECT_EQ(stored.value(0, "recorded_by"), "john.smith");
  EXPECT_EQ(stored.value(0, "year"), "2024");
  EXPECT_EQ(stored.value(0, "batch").toInt(), control<QLineEdit>(calc(), "b_num")->text().toInt());
  EXPECT_EQ(stored.value(0, "kg").toDouble(),
            control<QTreeWidget>(calc(), "lv1")->topLevelItem(0)->text(1).toDouble());

  // A new calculation is another run: the offer goes until its lot is saved.
  press_ok();
  EXPECT_FALSE(offer()->isEnabled());
}

class ReadOnlyRecording : public RecordAfterSavedLot {
  void seed(Connection& c) override {
    c.execute("UPDATE users_recipe SET level = 'view' WHERE name = 'john.smith'");
  }
};

TEST_F(ReadOnlyRecording, TheGateRefusesReadOnlyWithItsOwnMessageAndTracingIsOpen) {
  save_a_lot();
  offer()->trigger();
  EXPECT_FALSE(h.seam().lot_ingredients().isVisible());
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "You do not have permission to record ingredient lots. To unlock, contact the "
            "administrator and provide your name:");
  calc().menu_action(MenuAction::RecordIngredientLots)->trigger();
  EXPECT_FALSE(h.seam().lot_ingredients().isVisible());
  calc().menu_action(MenuAction::TraceLot)->trigger();
  EXPECT_TRUE(h.seam().lot_trace().isVisible());
  // A dispatch says where pallets went: Read Only is refused through the same gate.
  calc().menu_action(MenuAction::Dispatch)->trigger();
  EXPECT_FALSE(h.seam().dispatch_window().isVisible());
  EXPECT_EQ(control<QLabel>(mess(), "Label1")->text(),
            "You do not have permission to dispatch pallets. To unlock, contact the "
            "administrator and provide your name:");
}

}  // namespace
