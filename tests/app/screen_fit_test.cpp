#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>

#include "app/TMess.h"
#include "app/TSplashscreen.h"
#include "app/TValue_editor.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "calculator/TDispatch.h"
#include "calculator/TDomke.h"
#include "documents/TGs1_settings.h"
#include "documents/TPallet_cards.h"
#include "documents/TPrint_preview.h"
#include "masterdata/ReferenceWindows.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "settings/TSettings.h"
#include "widgets/screen_fit.h"
#include "window_controls.h"
#include "window_input.h"

namespace {

// Controls a person works with; the parts of a compound control go with their owner.
bool is_control(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p) ||
        qobject_cast<const QMenuBar*>(p))
      return false;
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A control inside a scrolled area is reached by scrolling; the area itself must show.
bool scrolled(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QScrollArea*>(p)) return true;
  return false;
}

// Every shown control lies wholly on the window, uncovered and not squeezed below the
// height it needs to be read.
void expect_every_control_shown(QWidget* window) {
  int checked = 0;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || !is_control(w, window) || scrolled(w, window)) continue;
    ++checked;
    const QString what =
        QStringLiteral("%1 %2 %3")
            .arg(w->metaObject()->className(), w->objectName(), w->accessibleName());
    const QRect on_window(w->mapTo(window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(window->rect().contains(on_window))
        << what.toStdString() << " lies partly off the window";
    EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect())
        << what.toStdString() << " is cut or covered";
    if (w->minimumSizeHint().isValid() && !qobject_cast<QAbstractItemView*>(w))
      EXPECT_GE(w->height(), w->minimumSizeHint().height()) << what.toStdString() << " is squeezed";
  }
  EXPECT_GT(checked, 0);
}

class ScreenFit : public ::testing::Test {
 protected:
  ScreenFit() {
    add_user(db.connection(), "john.smith", "admin", "NOT");
    h.start();
  }
  TestDatabase db{true};
  AppHarness h{db};
};

TEST_F(ScreenFit, EveryWindowShowsAllItsControlsOnTheSmallestScreen) {
  MixwrightApp& app = *h.app;
  ASSERT_TRUE(app.startup_done());
  TCalculator& calc = seam(app).calculator();
  // A calculated run: the result area and its buttons stand where the cover was.
  QLineEdit* input = control<QStackedWidget>(calc, "pc1")->currentWidget()->findChild<QLineEdit*>();
  type_into(input, "1000");
  QTest::mouseClick(control<QPushButton>(calc, "button1"), Qt::LeftButton);
  ASSERT_TRUE(calc.calculated());
  seam(app).mess().show_message(
      MessageRequest::question("TANK1", "Do you want to delete?", "TANK"));
  seam(app).recipe_editor().open_new(calc.geometry());
  control<QRadioButton>(seam(app).recipe_editor(), "cb_fruit")->click();

  EXPECT_LE(seam(app).splash().height(), kSmallestWindowArea.height());  // no controls on it
  const std::vector<std::pair<const char*, QWidget*>> windows = {
      {"TCalculator", &calc},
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
      {"TDispatch", &seam(app).dispatch_window()},
      {"TGs1_settings", &seam(app).gs1_settings()},
      {"TCustomers", &seam(app).customers()},
  };
  for (const auto& [title, window] : windows) {
    SCOPED_TRACE(title);
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    EXPECT_LE(least.width(), kSmallestWindowArea.width());
    EXPECT_LE(least.height(), kSmallestWindowArea.height());
    window->show();
    window->resize(least);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->size(), least);
    if (auto* tabs = window->findChild<QTabWidget*>()) {
      for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        expect_every_control_shown(window);
      }
    } else {
      expect_every_control_shown(window);
    }
    window->hide();
  }
  // The two the plant trips over first.
  EXPECT_TRUE(control<QPushButton>(calc, "button3")->isVisibleTo(&calc));
  EXPECT_TRUE(control<QPushButton>(seam(app).recipe_editor(), "button1")
                  ->isVisibleTo(&seam(app).recipe_editor()));
}

}  // namespace
