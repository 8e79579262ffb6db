#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTest>

#include "app/TMess.h"
#include "app/answer_routing.h"
#include "app/companion.h"
#include "app_harness.h"
#include "calculator/TRecall_exercises.h"
#include "calculator/TReceive_ingredients.h"
#include "masterdata/TSuppliers.h"
#include "calculator/TCalculator.h"
#include "common/access_levels.h"
#include "common/errors.h"
#include "common/guarded.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "routed_dialog.h"
#include "window_controls.h"

namespace {

TEST(Gate, RightsByCaption) {
  using A = MenuAction;
  const std::vector<A> actions = {
      A::AddRecipe,  A::AddIngredient,       A::BrixCalculator, A::PalletCards,
      A::Recipes,    A::Ingredients,         A::MixingTanks,    A::BottleSizes,
      A::WaterTypes, A::InfusionIngredients, A::RecipesHistory, A::LotNumbers,
      A::Settings};
  // 1 allowed, 0 refused, in the order of `actions`.
  const struct {
    const char* caption;
    const char* allowed;
  } cases[] = {
      {"Administrator", "1111111111111"}, {"NPD", "1111111111111"},
      {"Technical", "0011111111011"},     {"Read Only", "0011000000011"},
      {"LEVEL", "1111111111111"},         {"read only", "1111111111111"},
  };
  for (const auto& c : cases)
    for (std::size_t i = 0; i < actions.size(); ++i)
      EXPECT_EQ(!refusal_for(actions[i], c.caption).has_value(), c.allowed[i] == '1')
          << c.caption << " action " << i;
  EXPECT_EQ(refusal_for(A::RecipesHistory, "Technical").value_or(""),
            "You do not have permission to view recipes history. To unlock, contact the "
            "administrator and "
            "provide your name:");
  EXPECT_TRUE(may_approve("NPD"));
  EXPECT_TRUE(may_approve("Administrator"));
  EXPECT_FALSE(may_approve("LEVEL"));
  EXPECT_FALSE(list_changes_allowed("Technical"));
  EXPECT_TRUE(list_changes_allowed("LEVEL"));
}

class Shell : public ::testing::Test {
 protected:
  TestDatabase db{true};
  void start_as(AppHarness& h, const QString& level) {
    add_user(db.connection(), "john.smith", level, "NOT");
    h.start();
    ASSERT_TRUE(h.app->startup_done());
  }
};

TEST_F(Shell, RefusalThroughTheMenuAndReadOnlyLists) {
  AppHarness h(db);
  start_as(h, "qa");
  TCalculator& calc = h.seam().calculator();
  calc.menu_action(MenuAction::RecipesHistory)->trigger();
  TMess& m = h.seam().mess();
  EXPECT_TRUE(m.isVisible());
  EXPECT_TRUE(control<QLabel>(m, "Label1")
                  ->text()
                  .startsWith("You do not have permission to view recipes history."));
  EXPECT_EQ(control<QLabel>(m, "Label2")->text(), "john.smith");
  EXPECT_EQ(control<QLabel>(m, "Label3")->text(), "Thank You.");
  EXPECT_TRUE(control<QPushButton>(m, "button2")->isVisible());
  EXPECT_FALSE(control<QPushButton>(m, "button4")->isVisible());
  QTest::mouseClick(control<QPushButton>(m, "button2"), Qt::LeftButton);
  EXPECT_FALSE(m.isVisible());

  calc.menu_action(MenuAction::Recipes)->trigger();
  TRecipes& list = h.seam().recipes();
  EXPECT_TRUE(list.isVisible());
  // The calculator's place and size, never below the list's own minimum.
  EXPECT_EQ(list.geometry(), QRect(calc.geometry().topLeft(),
                                   calc.geometry().size().expandedTo(list.minimumSize())));
  EXPECT_FALSE(control<QPushButton>(list, "button1")->isEnabled());
  EXPECT_FALSE(control<QPushButton>(list, "button2")->isEnabled());
  EXPECT_FALSE(control<QPushButton>(list, "button3")->isEnabled());
}

TEST_F(Shell, FileExitEndsTheProgram) {
  AppHarness h(db);
  start_as(h, "view");
  QAction* exit = h.seam().calculator().findChild<QAction*>("Exit1Click");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->text(), "Exit");
  exit->trigger();
  EXPECT_TRUE(h.ended);
}

// The gate as the windows meet it: one program per level, every refused window of the table.
TEST_F(Shell, RefusedWindowsStayClosedAtEachLevel) {
  const QString add =
      "You do not have permission to add recipes. To unlock, contact the "
      "administrator and provide your name:";
  const QString history =
      "You do not have permission to view recipes history. To unlock, "
      "contact the administrator and provide your name:";
  const QString receive =
      "You do not have permission to receive ingredients. To unlock, contact the "
      "administrator and provide your name:";
  const QString suppliers =
      "You do not have permission to view suppliers. To unlock, contact the administrator "
      "and provide your name:";
  const QString exercises =
      "You do not have permission to run recall exercises. To unlock, contact the "
      "administrator and provide your name:";
  add_user(db.connection(), "john.smith", "view", "NOT");
  for (const char* level : {"view", "qa"}) {
    SCOPED_TRACE(level);
    db.connection().execute("UPDATE users_recipe SET level = :L WHERE name = 'john.smith'",
                            {{"L", level}});
    AppHarness h(db);
    h.start();
    ASSERT_TRUE(h.app->startup_done());
    const struct {
      MenuAction action;
      QWidget* window;
      const QString& refusal;
    } cases[] = {
        {MenuAction::AddRecipe, &h.seam().recipe_editor(), add},
        {MenuAction::RecipesHistory, &h.seam().recipe_history(), history},
        {MenuAction::ReceiveIngredients, &h.seam().receive_ingredients(), receive},
        {MenuAction::Suppliers, &h.seam().suppliers(), suppliers},
        {MenuAction::RecallExercises, &h.seam().recall_exercises(), exercises},
    };
    for (const auto& c : cases) {
      // Technical receives, reads the suppliers and runs recall exercises; Read Only does not.
      if (QString(level) == "qa" && (c.action == MenuAction::ReceiveIngredients ||
                                     c.action == MenuAction::Suppliers ||
                                     c.action == MenuAction::RecallExercises)) {
        h.seam().calculator().menu_action(c.action)->trigger();
        EXPECT_TRUE(c.window->isVisible());
        c.window->hide();
        continue;
      }
      h.seam().calculator().menu_action(c.action)->trigger();
      EXPECT_FALSE(c.window->isVisible());
      EXPECT_EQ(h.seam().mess().shown_request().line1, c.refusal);
      EXPECT_EQ(h.seam().mess().shown_request().line2, "john.smith");
      QTest::mouseClick(control<QPushButton>(h.seam().mess(), "button2"), Qt::LeftButton);
    }
  }
}

TEST_F(Shell, YesRunsOnlyTheOperationOfItsCode) {
  int builds = 0;
  RoutedDialog d([&] {
    ++builds;
    return true;
  });
  ActionDispatch& dispatch = d.dispatch;
  TMess& m = d.m;
  std::vector<QString> ran;
  for (const QString& code : ActionDispatch::known_codes())
    if (code != "LOT1") dispatch.add(code, [&ran, code] { ran.push_back(code); });
  m.show_message(
      MessageRequest::question("TANK1", "Do you want to delete this mixing tank?", "TANK 1"));
  QTest::mouseClick(control<QPushButton>(m, "button4"), Qt::LeftButton);
  EXPECT_EQ(ran, std::vector<QString>{"TANK1"});
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(builds, 0);

  // NO to anything but a lot question only hides the dialog.
  m.show_message(
      MessageRequest::question("SIZE1", "Do you want to delete this Bottle/Can size?", "330"));
  QTest::mouseClick(control<QPushButton>(m, "button5"), Qt::LeftButton);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(builds, 0);

  // A later notice has no YES: the stale code can never run.
  m.show_message(MessageRequest::notice("Lot number saved", "007", "Thank You."));
  EXPECT_FALSE(control<QPushButton>(m, "button4")->isVisible());
  EXPECT_EQ(m.action_code(), "SIZE1");
  QTest::mouseClick(control<QPushButton>(m, "button2"), Qt::LeftButton);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(builds, 1);

  // An unknown code runs nothing.
  m.show_message(MessageRequest::question("NOPE", "?", ""));
  QTest::mouseClick(control<QPushButton>(m, "button4"), Qt::LeftButton);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(Shell, LotQuestionAndCloseBoxLeadToTheBatchSheet) {
  // The dialog alone, over a dispatch of its own: the application's "LOT1" is the
  // calculator's save, tested with the calculator.
  int builds = 0, saves = 0;
  RoutedDialog d([&] {
    ++builds;
    return true;
  });
  ActionDispatch& dispatch = d.dispatch;
  TMess& m = d.m;
  dispatch.add("LOT1", [&] { ++saves; });
  m.show_message(MessageRequest::question("LOT1", "Do you want to save lot number?", "007"));
  QTest::mouseClick(control<QPushButton>(m, "button5"), Qt::LeftButton);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(m.isVisible());

  m.show_message(MessageRequest::question("LOT1", "Do you want to save lot number?", "007"));
  QTest::mouseClick(control<QPushButton>(m, "button4"), Qt::LeftButton);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(builds, 1);

  // A deletion question closed by its frame deletes nothing and builds.
  m.show_message(
      MessageRequest::question("TANK1", "Do you want to delete this mixing tank?", "TANK 1"));
  m.close();
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(saves, 1);

  // A plain notice's OK only closes.
  m.show_message(MessageRequest::plain("You need to fill field below:", "Lot number",
                                       "Please fill required field and try again."));
  QTest::mouseClick(control<QPushButton>(m, "button6"), Qt::LeftButton);
  EXPECT_EQ(builds, 2);

  // The OK of a refusal that ends the program ends it, through the frame too.
  m.show_message(MessageRequest::fatal("Blocked.", "john.smith", "Application will now close."));
  m.close();
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(builds, 2);
}

TEST_F(Shell, DialogCentresOnTheWindowItIsGivenWhileThatIsShown) {
  RoutedDialog d([] { return true; });
  QWidget main_window;
  main_window.setGeometry(100, 80, 900, 700);
  d.m.centre_on(&main_window);
  const auto centre_offset = [&] {
    return (d.m.frameGeometry().center() - main_window.frameGeometry().center()).manhattanLength();
  };
  main_window.show();
  d.m.show_message(MessageRequest::plain("a", "b", "c"));
  EXPECT_LE(centre_offset(), 8);  // the frame's own margins aside
  QTest::mouseClick(control<QPushButton>(d.m, "button6"), Qt::LeftButton);
  main_window.move(400, 300);
  d.m.show_message(MessageRequest::plain("a", "b", "c"));
  EXPECT_LE(centre_offset(), 8);  // the frame's own margins aside
}

TEST_F(Shell, ABuildThatFailsDoesNotBringItsErrorBack) {
  int attempts = 0;
  TMess* dialog = nullptr;
  // As the application wires it: the build's error is shown in this dialog.
  RoutedDialog d([&] {
    return run_guarded(*dialog, [&] {
      ++attempts;
      throw AppError("No recipe selected");
    });
  });
  TMess& m = d.m;
  dialog = &m;
  m.show_message(MessageRequest::notice("Lot number saved", "007", "Thank You."));
  QTest::mouseClick(control<QPushButton>(m, "button2"),
                    Qt::LeftButton);  // the build fails; its error is shown
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(control<QLabel>(m, "Label1")->text(), "Ops! Something went wrong:");
  EXPECT_EQ(control<QLabel>(m, "Label2")->text(), "No recipe selected");
  QTest::mouseClick(control<QPushButton>(m, "button2"),
                    Qt::LeftButton);  // OK on that error: no new attempt
  EXPECT_EQ(attempts, 1);
  EXPECT_FALSE(m.isVisible());

  // NO to the lot question fails the same way: its error stays, its OK does not retry.
  m.show_message(MessageRequest::question("LOT1", "Do you want to save lot number?", "007"));
  QTest::mouseClick(control<QPushButton>(m, "button5"), Qt::LeftButton);
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(control<QLabel>(m, "Label2")->text(), "No recipe selected");
  EXPECT_FALSE(control<QPushButton>(m, "button4")->isVisible());
  QTest::mouseClick(control<QPushButton>(m, "button2"), Qt::LeftButton);
  EXPECT_EQ(attempts, 2);
}

TEST_F(Shell, CompanionProgramStartsOnlyWhenPresentOrVerified) {
  AppHarness h(db);
  start_as(h, "view");
  const QString program = h.platform.program_folder() + kCompanionProgram;
  h.seam().calculator().menu_action(MenuAction::LotNumbers)->trigger();
  // Absent, and no update location: nothing starts, and the status line says so.
  EXPECT_TRUE(h.platform.started.empty());
  EXPECT_EQ(h.seam().calculator().statusBar()->currentMessage(),
            "The lot-number program is not installed: it is looked for as " + program + ".");
  QFile f(program);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\n");
  f.close();
  h.seam().calculator().menu_action(MenuAction::LotNumbers)->trigger();
  ASSERT_EQ(h.platform.started.size(), 1u);
  EXPECT_EQ(h.platform.started[0], program);
  EXPECT_TRUE(h.platform.fetched.empty());
}

}  // namespace
