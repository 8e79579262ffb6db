#pragma once
// The calculator window built alone over the demo data, with what start-up gives it, and
// the ways the window tests work it; and the same window inside the whole program with
// john.smith (NPD) logged in, for the tests of how the program joins it to other windows.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/TMess.h"
#include "app/startup.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "common/guarded.h"
#include "common/reference_data.h"
#include "documents/document_printer.h"
#include "recipes/recipe_index.h"
#include "shared_lists.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"
#include "window_input.h"

// The mixing tanks with their capacities, as the tanks window lists them.
struct ListedTanks : TankList {
  std::vector<TankRow> rows;
  std::vector<TankRow> tank_rows() const override { return rows; }
};

// The calculator alone over a database: it prints into a PDF folder, exports into a folder
// of its own and opens nothing; its messages are kept, in order. A dialog's answer is the
// intent the program routes it to, called by the test through answer().
struct CalculatorAlone {
  explicit CalculatorAlone(Connection& db) : db(db) {}
  // What start-up gives the window: the lists, the "standard" folder, the window shown.
  void start() {
    fill_shared_lists(db, reference);
    for (const auto& [name, capacity] : load_reference_lists(db).tanks)
      tanks.rows.push_back({name, capacity});
    window.load_folder("standard");
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The last message shown; an empty one when none was.
  MessageRequest shown() const { return mess.shown.empty() ? MessageRequest{} : mess.shown.back(); }
  // Runs the intent a dialog's answer is routed to, as the program runs it: an error it
  // throws is shown.
  void answer(const std::function<void()>& intent) { run_guarded(mess, intent); }

  Connection& db;
  QTemporaryDir pdf_folder, export_folder, program_folder;
  RecordedMessages mess;
  FixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 30))};
  FixedSettings settings;
  ListedTanks tanks;
  RecipeIndex recipes{db};  // the current folder's recipes, the recipes window's too
  ReferenceData reference;
  CancelledPrinterDialog no_dialog;
  DocumentPrinter printer{PrintTarget{pdf_folder.path()}, no_dialog};
  RecordingOpener opener;
  Regional regional = Regional::c_locale();
  TCalculator window{CalculatorServices{
      .db = db,
      .mess = mess,
      .regional = regional,
      .clock = clock,
      .settings = settings,
      .tanks = tanks,
      .recipes = recipes,
      .lists = reference,
      .printer = printer,
      .files = opener,
      .program_folder = program_folder.path() + "/",
      .export_folder = export_folder.path(),
  }};
};

// The calculator alone over the demo data.
class CalculatorWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    seed(db.connection());
    alone.start();
  }
  // What a test adds to the demo data before the window is given its lists.
  virtual void seed(Connection&) {}

  TCalculator& calc() { return alone.window; }
  void press_ok() { QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton); }
  QStringList message() const { return alone.mess.last(); }
  MessageRequest shown() const { return alone.shown(); }
  void answer(const std::function<void()>& intent) { alone.answer(intent); }

  TestDatabase db{true};
  CalculatorAlone alone{db.connection()};
  RecordedMessages& mess = alone.mess;
};

// The whole program over the demo data, started as john.smith (NPD).
class CalculatorInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    add_user(db.connection(), "john.smith", "npd", "NOT");
    seed(db.connection());
    h.start();
    ASSERT_TRUE(h.app->startup_done());
  }
  // What a test adds to the demo data before the program starts.
  virtual void seed(Connection&) {}

  TCalculator& calc() { return h.seam().calculator(); }
  TMess& mess() { return h.seam().mess(); }

  void press_ok() { QTest::mouseClick(control<QPushButton>(calc(), "button1"), Qt::LeftButton); }

  TestDatabase db{true};
  AppHarness h{db};
};
