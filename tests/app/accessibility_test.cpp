#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <set>

#include "app/TMess.h"
#include "app/TValue_editor.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "calculator/TDispatch.h"
#include "calculator/TDomke.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_trace.h"
#include "documents/TGs1_settings.h"
#include "calculator/TRecall_exercises.h"
#include "calculator/TReceive_ingredients.h"
#include "masterdata/TSuppliers.h"
#include "documents/TPallet_cards.h"
#include "documents/TPrint_preview.h"
#include "documents/document_viewer.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "settings/TSettings.h"
#include "window_controls.h"
#include "eventually.h"

namespace {

// Parts of a compound control (a combo box's line edit and list, a spin box's field,
// a grid's headers and scroll bars, a tab bar's arrows) are named through their owner.
bool inside_compound(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p) ||
        qobject_cast<const QMenuBar*>(p) || qobject_cast<const QTextEdit*>(p))
      return true;
  return false;
}

// Something a person works with: fields, lists, grids, viewers, buttons, and labels that
// act on a click (a hand cursor, or rich text whose links do something).
bool is_control(const QWidget* w) {
  if (qobject_cast<const QHeaderView*>(w)) return false;
  if (auto* label = qobject_cast<const QLabel*>(w))
    return label->cursor().shape() == Qt::PointingHandCursor ||
           (label->textFormat() == Qt::RichText &&
            label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w);
}

QString accessible_name(QWidget* w) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
  return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// The stacked pages a widget sits on: controls on different pages never show together.
std::map<const QStackedWidget*, int> pages_of(const QWidget* w) {
  std::map<const QStackedWidget*, int> pages;
  for (const QWidget* child = w; child && child->parentWidget(); child = child->parentWidget())
    if (auto* stack = qobject_cast<const QStackedWidget*>(child->parentWidget()))
      pages[stack] = stack->indexOf(const_cast<QWidget*>(child));
  return pages;
}

bool shown_together(const QWidget* a, const QWidget* b) {
  const auto pa = pages_of(a), pb = pages_of(b);
  for (const auto& [stack, page] : pa)
    if (pb.count(stack) && pb.at(stack) != page) return false;
  return true;
}

QChar mnemonic(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1].toLower();
    ++i;
  }
  return {};
}

// The given controls in the order Tab takes them.
std::vector<QWidget*> tab_order(QWidget* window, const std::vector<QWidget*>& controls) {
  std::vector<QWidget*> order;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
    if (std::find(controls.begin(), controls.end(), w) != controls.end()) order.push_back(w);
  return order;
}

class Accessibility : public ::testing::Test {
 protected:
  Accessibility() {
    add_user(db.connection(), "john.smith", "admin", "NOT");
    h.start();
  }
  TestDatabase db{true};
  AppHarness h{db};
};

TEST_F(Accessibility, EveryControlOfEveryWindowIsNamedReachableByTabAndHasItsOwnMnemonic) {
  MixwrightApp& app = *h.app;
  ASSERT_TRUE(app.startup_done());

  const std::vector<std::pair<const char*, QWidget*>> windows = {
      {"TSplashscreen", &seam(app).splash()},
      {"TCalculator", &seam(app).calculator()},
      {"TSettings", &seam(app).settings_window()},
      {"TMess", &seam(app).mess()},
      {"TRecipes", &seam(app).recipes()},
      {"TIngredients", &seam(app).ingredients()},
      {"TTanks", &seam(app).tanks()},
      {"TBottles", &seam(app).bottles()},
      {"TInfusions", &seam(app).infusions()},
      {"TWater_types", &seam(app).water_types()},
      {"TDomke", &seam(app).domke()},
      {"TPrint_preview", &seam(app).print_preview()},
      {"TValue_editor", &seam(app).value_editor()},
      {"TRecipe_editor", &seam(app).recipe_editor()},
      {"TIngredient_editor", &seam(app).ingredient_editor()},
      {"TRecipe_history", &seam(app).recipe_history()},
      {"TPallet_cards", &seam(app).pallet_cards()},
      {"TLot_ingredients", &seam(app).lot_ingredients()},
      {"TLot_trace", &seam(app).lot_trace()},
      {"TDispatch", &seam(app).dispatch_window()},
      {"TGs1_settings", &seam(app).gs1_settings()},
      {"TCustomers", &seam(app).customers()},
      {"TReceive_ingredients", &seam(app).receive_ingredients()},
      {"TSuppliers", &seam(app).suppliers()},
      {"TRecall_exercises", &seam(app).recall_exercises()},
      {"TLot_readings", &seam(app).lot_readings()},
      {"TQuality_chart", &seam(app).quality_chart()},
  };
  // The seventeen, the two of the lot records, dispatch, the GS1 settings, customers,
  // receiving, suppliers, recall exercises and the two of quality control.
  ASSERT_EQ(windows.size(), 27u);

  // Hidden by design and never shown to a person: code presses or reads them.
  const std::set<const QWidget*> holders = {
      control<QPushButton>(seam(app).calculator(),
                           "calculate_syrup"),  // the three calculations, pressed by OK
      control<QPushButton>(seam(app).calculator(), "calculate_infusion"),  //
      control<QPushButton>(seam(app).calculator(), "calculate_blend"),     //
      control<QTreeWidget>(seam(app).calculator(),
                           "lv1a"),  // the checklist's rows, printed, never shown
  };

  for (const QWidget* holder : holders) EXPECT_TRUE(holder->isHidden());

  int controls = 0;
  for (const auto& [title, window] : windows) {
    SCOPED_TRACE(title);
    std::vector<std::pair<QChar, QWidget*>> mnemonics;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
        if (const QChar key = mnemonic(label->text()); !key.isNull())
          mnemonics.emplace_back(key, w);
      if (auto* button = qobject_cast<QAbstractButton*>(w); button && !holders.count(w))
        if (const QChar key = mnemonic(button->text()); !key.isNull())
          mnemonics.emplace_back(key, w);
      if (holders.count(w) || inside_compound(w, window) || !is_control(w)) continue;
      ++controls;
      const QString what =
          QStringLiteral("%1 %2").arg(w->metaObject()->className(), w->objectName());
      EXPECT_FALSE(accessible_name(w).isEmpty()) << what.toStdString() << " has no name";
      EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus)
          << what.toStdString() << " " << accessible_name(w).toStdString()
          << " is not reached by Tab";
    }
    if (auto* main = qobject_cast<QMainWindow*>(window))
      for (QAction* menu : main->menuBar()->actions())
        if (const QChar key = mnemonic(menu->text()); !key.isNull())
          mnemonics.emplace_back(key, main->menuBar());
    for (size_t i = 0; i < mnemonics.size(); ++i)
      for (size_t j = i + 1; j < mnemonics.size(); ++j)
        EXPECT_FALSE(mnemonics[i].first == mnemonics[j].first &&
                     shown_together(mnemonics[i].second, mnemonics[j].second))
            << "Alt+" << QString(mnemonics[i].first).toStdString() << " is taken twice";
  }
  EXPECT_GT(controls, 60);
}

// One letter is one action across the recipe windows: Alt+P in the editor does not approve
// where in the history it compares. The one action both offer has the same letter.
TEST_F(Accessibility, TheRecipeWindowsActionsEachHaveTheirOwnLetter) {
  MixwrightApp& app = *h.app;
  std::map<QChar, QStringList> actions;
  for (QWidget* window : std::initializer_list<QWidget*>{
           &seam(app).recipe_editor(), &seam(app).recipe_history(), &seam(app).recipes()})
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
      if (const QChar key = mnemonic(button->text()); !key.isNull()) {
        const QString caption = QString(button->text()).remove('&');
        if (!actions[key].contains(caption)) actions[key] << caption;
      }
  for (const auto& [key, captions] : actions)
    EXPECT_EQ(captions.size(), 1) << "Alt+" << QString(key).toStdString() << ": "
                                  << captions.join(", ").toStdString();
  EXPECT_EQ(actions[QChar('p')], QStringList{"Approve"});
}

TEST_F(Accessibility, TabFollowsTheWindowsFromTopLeft) {
  MixwrightApp& app = *h.app;
  TCalculator& calc = seam(app).calculator();
  TIngredients& ingredients = seam(app).ingredients();
  TInfusions& infusions = seam(app).infusions();
  TPrint_preview& preview = seam(app).print_preview();
  TPallet_cards& pallet = seam(app).pallet_cards();
  TSettings& settings = seam(app).settings_window();
  TRecipes& recipes = seam(app).recipes();
  TRecipe_editor& editor = seam(app).recipe_editor();
  TRecipe_history& history = seam(app).recipe_history();
  const std::vector<std::pair<QWidget*, std::vector<QWidget*>>> windows = {
      {&editor,
       {control<QLineEdit>(editor, "recipe_name"),
        control<QComboBox>(editor, "cb1"),
        control<QCheckBox>(editor, "CheckBox1"),
        control<QRadioButton>(editor, "cb_syrup"),
        control<QRadioButton>(editor, "cb_ingredient"),
        control<QPushButton>(editor, "button3"),
        control<QTreeWidget>(editor, "lv1"),
        control<QCheckBox>(editor, "CheckBox2"),
        control<QComboBox>(editor, "ing_list"),
        control<QLineEdit>(editor, "ing_per"),
        control<QComboBox>(editor, "wat_type"),
        control<QLineEdit>(editor, "wat_per"),
        control<QLineEdit>(editor, "sy_brix"),
        control<QLineEdit>(editor, "sy_brix_var"),
        control<QLineEdit>(editor, "pr_brix"),
        control<QLineEdit>(editor, "sy_ph"),
        control<QLineEdit>(editor, "yield"),
        control<QLineEdit>(editor, "info"),
        control<QComboBox>(editor, "fs"),
        control<QLineEdit>(editor, "appby"),
        control<QLineEdit>(editor, "appon"),
        control<QPushButton>(editor, "button5"),
        control<QPushButton>(editor, "button2"),
        control<QPushButton>(editor, "button1")}},
      {&history,
       {control<QLineEdit>(history, "Edit1"), control<QPushButton>(history, "Button1"),
        control<QTableView>(history, "grid1")}},
      {&calc,
       {control<QComboBox>(calc, "recipe_list"), control<QLabel>(calc, "folder_label"),
        control<QLineEdit>(calc, "se1"), control<QComboBox>(calc, "size1"),
        control<QLineEdit>(calc, "b_num"), control<QComboBox>(calc, "tanks1"),
        control<QSpinBox>(calc, "mixes1"), control<QPushButton>(calc, "button1"),
        control<QTreeWidget>(calc, "lv1"), control<QLabel>(calc, "desc2"),
        control<QLabel>(calc, "label_inf"), control<QPushButton>(calc, "button3")}},
      {&recipes,
       {control<QLineEdit>(recipes, "Edit1"), control<QPushButton>(recipes, "Button6"),
        control<QTableView>(recipes, "grid1"), control<QPushButton>(recipes, "button1"),
        control<QPushButton>(recipes, "button2"), control<QPushButton>(recipes, "button3"),
        control<QComboBox>(recipes, "folder1")}},
      {&ingredients,
       {control<QLineEdit>(ingredients, "Edit1"), control<QPushButton>(ingredients, "Button6"),
        control<QTableView>(ingredients, "grid1"), control<QPushButton>(ingredients, "button2"),
        control<QPushButton>(ingredients, "button1"), control<QPushButton>(ingredients, "button3"),
        control<QPushButton>(ingredients, "button4")}},
      {&infusions,
       {control<QTableWidget>(infusions, "grid1"), control<QPushButton>(infusions, "add_button"),
        control<QPushButton>(infusions, "delete_button"),
        control<QComboBox>(infusions, "ComboBox1"), control<QPushButton>(infusions, "save_button"),
        control<QPushButton>(infusions, "cancel_button")}},
      {&preview,
       {control<DocumentViewer>(preview, "hv1"),
        control<QTabWidget>(preview, "Pagecontrol1")->findChild<QTabBar*>(),
        control<QCheckBox>(preview, "CheckBox1"), control<QPushButton>(preview, "button1")}},
      {&pallet,
       {control<DocumentViewer>(pallet, "hv1"), control<QComboBox>(pallet, "ComboBox1"),
        control<QLineEdit>(pallet, "Edit1"), control<QLineEdit>(pallet, "Edit2"),
        control<QLineEdit>(pallet, "Edit3"), control<QLineEdit>(pallet, "Edit4"),
        control<QLineEdit>(pallet, "Edit7"), control<QLineEdit>(pallet, "Edit8"),
        control<QLineEdit>(pallet, "Edit5"), control<QLineEdit>(pallet, "Edit6"),
        control<QPushButton>(pallet, "button2")}},
      {&settings,
       {control<QLineEdit>(settings, "Edit1"),
        control<QRadioButton>(settings, "RadioButton1"),
        control<QRadioButton>(settings, "RadioButton2"),
        control<QLineEdit>(settings, "Edit2"),
        control<QLineEdit>(settings, "Edit3"),
        control<QLineEdit>(settings, "Edit4"),
        control<QLineEdit>(settings, "Edit5"),
        control<QLineEdit>(settings, "Edit6"),
        control<QPushButton>(settings, "button2"),
        control<QTreeWidget>(settings, "lv1a"),
        control<QComboBox>(settings, "ComboBox1"),
        control<QComboBox>(settings, "ComboBox2"),
        control<QPushButton>(settings, "button1"),
        control<QPushButton>(settings, "button3"),
        control<QTreeView>(settings, "lv2"),
        control<QLineEdit>(settings, "Edit7"),
        control<QLineEdit>(settings, "Edit9"),
        control<QComboBox>(settings, "edit8"),
        control<QComboBox>(settings, "edit10"),
        control<QPushButton>(settings, "button4"),
        control<QPushButton>(settings, "button5")}},
  };
  for (const auto& [window, visual_order] : windows)
    EXPECT_EQ(tab_order(window, visual_order), visual_order) << window->windowTitle().toStdString();
}

TEST_F(Accessibility, FolderIsChosenByKeyboardWithoutTyping) {
  TCalculator& calc = h.seam().calculator();
  calc.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&calc));
  const QString first = control<QLabel>(calc, "folder_label")->text();
  QTest::keyClick(&calc, Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(control<QComboBox>(calc, "ComboBox3")->isVisible());
  QAbstractItemView* list = control<QComboBox>(calc, "ComboBox3")->view();
  ASSERT_EVENTUALLY(list->isVisible());
  QTest::keyClicks(list, "zz");
  EXPECT_EQ(list->currentIndex().data().toString(), first);
  QTest::keyClick(list, list->currentIndex().row() > 0 ? Qt::Key_Up : Qt::Key_Down);
  const QString next = list->currentIndex().data().toString();
  ASSERT_NE(next.toStdString(), first.toStdString());
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(control<QLabel>(calc, "folder_label")->text(), next);
  EXPECT_FALSE(control<QComboBox>(calc, "ComboBox3")->isVisible());

  // Space on the focused label opens the list as well.
  control<QLabel>(calc, "folder_label")->setFocus();
  QTest::keyClick(control<QLabel>(calc, "folder_label"), Qt::Key_Space);
  ASSERT_EVENTUALLY(control<QComboBox>(calc, "ComboBox3")->view()->isVisible());
  QTest::keyClick(control<QComboBox>(calc, "ComboBox3")->view(), Qt::Key_Escape);
  EXPECT_EQ(control<QLabel>(calc, "folder_label")->text(), next);
  calc.hide();
}

}  // namespace
