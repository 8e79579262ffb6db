#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/TMess.h"
#include "app/action_dispatch.h"
#include "app/answer_routing.h"
#include "app/dialog_keys.h"
#include "window_controls.h"

namespace {

TEST(DialogKeys, EveryQuestionHasItsDefaultInDispatchOrder) {
  std::vector<QString> codes;
  for (const QuestionDefault& d : question_defaults()) {
    codes.push_back(d.code);
    EXPECT_TRUE(d.button == MessageButton::Yes || d.button == MessageButton::No) << d.code;
  }
  EXPECT_EQ(codes, ActionDispatch::known_codes());
  const auto question = [](const char* code) {
    return default_button(MessageRequest::question(code, "?", "x"), code);
  };
  // Deletes and the rename into every recipe open on NO; saves and the lot on YES.
  EXPECT_EQ(question("RECIPED"), MessageButton::No);
  EXPECT_EQ(question("INGREDIENT2"), MessageButton::No);
  EXPECT_EQ(question("RECIPE1"), MessageButton::Yes);
  EXPECT_EQ(question("LOT1"), MessageButton::Yes);
  EXPECT_EQ(question("UNKNOWN"), MessageButton::No);
}

// The shared dialog alone, with a record of which answer each key gave.
class DialogKeysWindow : public ::testing::Test {
 protected:
  DialogKeysWindow() {
    for (const QString& code : ActionDispatch::known_codes())
      dispatch.add(code, [this, code] { answers.push_back("YES " + code); });
    QObject::connect(&m, &TMess::answered,
                     [this](const MessageAnswer& answer) { routing.route(answer); });
    for (auto [button, name] : {std::pair{control<QPushButton>(m, "button1"), "END"},
                                {control<QPushButton>(m, "button5"), "NO"},
                                {control<QPushButton>(m, "button6"), "CLOSE"}})
      QObject::connect(button, &QPushButton::clicked,
                       [this, name = QString(name)] { answers.push_back(name); });
  }
  // The dialog opens over a window the person was working in, as the calculator is.
  void open(const MessageRequest& request) {
    below.show();
    below.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&below));
    m.show_message(request);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
  }
  // The key as a person gives it: to whatever has the keyboard.
  void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

  QWidget below;
  ActionDispatch dispatch;
  QStringList answers;
  TMess m;
  // Its answers go where the application sends them.
  AnswerRouting routing{{.dispatch = dispatch,
                         .build_sheets =
                             [this] {
                               answers.push_back("BUILD");
                               return true;
                             },
                         .end_program = [] {},
                         .notice_closed = [] {},
                         .dialog_busy = [](bool) {}}};
};

TEST_F(DialogKeysWindow, EnterPressesTheDefaultAndEscapeMeansNoOrOk) {
  const MessageRequest notice = MessageRequest::notice("Saved", "007", "Thank You.");
  const MessageRequest plain = MessageRequest::plain("Missing input", "", "");
  const MessageRequest fatal =
      MessageRequest::fatal("Blocked", "john", "Application will now close.");
  const MessageRequest save = MessageRequest::question("RECIPE1", "Save?", "COLA");
  const MessageRequest remove = MessageRequest::question("TANK1", "Delete?", "TANK 1");
  const struct {
    const char* what;
    MessageRequest request;
    QPushButton* focused;
    Qt::Key key;
    const char* answer;
  } cases[] = {
      {"notice Enter", notice, control<QPushButton>(m, "button2"), Qt::Key_Return, "BUILD"},
      {"notice Escape", notice, control<QPushButton>(m, "button2"), Qt::Key_Escape, "BUILD"},
      {"plain Enter", plain, control<QPushButton>(m, "button6"), Qt::Key_Enter, "CLOSE"},
      {"plain Escape", plain, control<QPushButton>(m, "button6"), Qt::Key_Escape, "CLOSE"},
      {"fatal Enter", fatal, control<QPushButton>(m, "button1"), Qt::Key_Return, "END"},
      {"fatal Escape", fatal, control<QPushButton>(m, "button1"), Qt::Key_Escape, "END"},
      {"save Enter", save, control<QPushButton>(m, "button4"), Qt::Key_Return, "YES RECIPE1"},
      {"save Space", save, control<QPushButton>(m, "button4"), Qt::Key_Space, "YES RECIPE1"},
      {"save Escape", save, control<QPushButton>(m, "button4"), Qt::Key_Escape, "NO"},
      {"delete Enter", remove, control<QPushButton>(m, "button5"), Qt::Key_Return, "NO"},
      {"delete Escape", remove, control<QPushButton>(m, "button5"), Qt::Key_Escape, "NO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    open(c.request);
    EXPECT_EQ(QApplication::focusWidget(), c.focused);
    key(c.key);
    EXPECT_EQ(answers, QStringList{c.answer});
    if (c.request.end_program) m.hide();  // the program would have ended
    EXPECT_FALSE(m.isVisible());
  }
}

TEST_F(DialogKeysWindow, EnterPressesTheButtonTabReached) {
  open(MessageRequest::question("RECIPE1", "Save?", "COLA"));
  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(m, "button5"));
  key(Qt::Key_Return);
  EXPECT_EQ(answers, QStringList{"NO"});

  // A click on a line takes the focus off the buttons; Enter still presses the default.
  answers.clear();
  open(MessageRequest::question("TANK1", "Delete?", "TANK 1"));
  QTest::mouseClick(control<QLabel>(m, "Label2"), Qt::LeftButton);
  QTest::keyClick(&m, Qt::Key_Return);
  EXPECT_EQ(answers, QStringList{"NO"});
}

}  // namespace
