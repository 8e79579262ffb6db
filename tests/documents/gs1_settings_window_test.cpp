#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "documents/TGs1_settings.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

TEST(Gs1SettingsWindow, ThePrefixAndEachProductsGtinAreStoredOnlyWhenTheyCheck) {
  TestDatabase db;
  db.connection().execute(
      "INSERT INTO pallet_cards (product, batch_format, last_numb) VALUES "
      "('LEMON SYRUP 4x25kg', 'LS', '1'), ('COLA SYRUP 4x25kg', 'CS', '1')");
  RecordedMessages mess;
  TGs1_settings win({db.connection(), mess});
  win.open(QRect(0, 0, 900, 600));
  EXPECT_EQ(win.windowTitle(), "GS1 labels");

  QLineEdit* prefix = control<QLineEdit>(win, "prefix1");
  type_into(prefix, "06141");  // five digits: too short
  type_into(control<QLineEdit>(win, "extension1"), "3");
  QTest::mouseClick(control<QPushButton>(win, "save_plant1"), Qt::LeftButton);
  EXPECT_EQ(mess.last().value(0), "GS1 company prefix: '06141' is not a company prefix.");
  EXPECT_EQ(load_gs1_settings(db.connection()), Gs1Settings{});
  QTest::keyClicks(prefix, "41");
  QTest::mouseClick(control<QPushButton>(win, "save_plant1"), Qt::LeftButton);
  EXPECT_EQ(load_gs1_settings(db.connection()), (Gs1Settings{"0614141", "3"}));

  choose(control<QComboBox>(win, "product1"), "LEMON SYRUP 4x25kg");
  QLineEdit* gtin = control<QLineEdit>(win, "gtin1");
  type_into(gtin, "09506000134353");  // wrong check digit
  QTest::keyClick(gtin, Qt::Key_Return);
  EXPECT_EQ(mess.last().value(0), "GTIN: '09506000134353' is not a GTIN.");
  EXPECT_EQ(load_pallet_gtin(db.connection(), "LEMON SYRUP 4x25kg"), "");
  gtin->selectAll();
  QTest::keyClicks(gtin, "09506000134352");
  QTest::keyClick(gtin, Qt::Key_Return);
  EXPECT_EQ(load_pallet_gtin(db.connection(), "LEMON SYRUP 4x25kg"), "09506000134352");
  EXPECT_EQ(load_pallet_gtin(db.connection(), "COLA SYRUP 4x25kg"), "");

  // Opened again, the window shows what is stored.
  win.open(QRect(0, 0, 900, 600));
  EXPECT_EQ(prefix->text(), "0614141");
  choose(control<QComboBox>(win, "product1"), "LEMON SYRUP 4x25kg");
  EXPECT_EQ(gtin->text(), "09506000134352");
}

}  // namespace
