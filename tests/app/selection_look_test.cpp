#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <cmath>

#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "calculator/TDispatch.h"
#include "calculator/TLot_ingredients.h"
#include "calculator/TLot_trace.h"
#include "calculator/TRecall_exercises.h"
#include "calculator/TReceive_ingredients.h"
#include "masterdata/ReferenceWindows.h"
#include "masterdata/TIngredients.h"
#include "masterdata/TSuppliers.h"
#include "recipes/TRecipe_editor.h"
#include "recipes/TRecipe_history.h"
#include "recipes/TRecipes.h"
#include "settings/TSettings.h"
#include "window_controls.h"
#include "eventually.h"

namespace {

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The program's palette, as a list has it: the selected text reads at 4.5:1 at least
// in every colour group, and a selection stands out from the rows around it.
void expect_readable_selection_colours(const QWidget* list) {
  const QPalette p = list->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    EXPECT_GE(contrast(p.color(g, QPalette::HighlightedText), p.color(g, QPalette::Highlight)), 4.5)
        << "group " << g;
    EXPECT_NE(p.color(g, QPalette::Highlight), p.color(g, QPalette::Base)) << "group " << g;
  }
}

// Draws `list` as it is now and checks the selected `row` cell by cell: every column is
// selected, its background is the palette's highlight of `group`, and something in it
// (the text) stands out from that background.
void expect_row_selected_and_readable(QAbstractItemView* list, int row, QPalette::ColorGroup group,
                                      const char* name) {
  SCOPED_TRACE(name);
  QAbstractItemModel* model = list->model();
  ASSERT_GT(model->rowCount(), row);
  const QImage image = list->viewport()->grab().toImage();
  const QColor highlight = list->palette().color(group, QPalette::Highlight);
  int drawn = 0;
  for (int column = 0; column < model->columnCount(); ++column) {
    const QModelIndex index = model->index(row, column);
    EXPECT_TRUE(list->selectionModel()->isSelected(index)) << "column " << column;
    const QRect cell = list->visualRect(index).adjusted(2, 2, -2, -3) & image.rect();
    if (cell.width() < 4 || model->data(index).toString().isEmpty()) continue;
    ++drawn;
    EXPECT_EQ(image.pixelColor(cell.topLeft()).name(), highlight.name()) << "column " << column;
    double strongest = 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        strongest = std::max(strongest, contrast(image.pixelColor(x, y), highlight));
    EXPECT_GE(strongest, 3.0) << "column " << column << ": the selected text cannot be read";
  }
  EXPECT_GE(drawn, 1);
}

class SelectionLook : public ::testing::Test {
 protected:
  void SetUp() override {
    add_user(db.connection(), "john.smith", "admin", "NOT");
    h.start();
    ASSERT_TRUE(h.app->startup_done());
  }
  // Another window takes the focus, as a context menu or a message does.
  void make_inactive(QWidget* window) {
    other.show();
    other.activateWindow();
    ASSERT_EVENTUALLY(!window->isActiveWindow());
  }
  TestDatabase db{true};
  AppHarness h{db};
  QWidget other;
};

TEST_F(SelectionLook, CalculatorIngredientListKeepsTheWholeSelectedRowReadable) {
  TCalculator& calc = h.seam().calculator();
  QTest::mouseClick(control<QLineEdit>(calc, "se1"), Qt::LeftButton);
  QTest::keyClicks(control<QLineEdit>(calc, "se1"), "1000");
  QTest::mouseClick(control<QPushButton>(calc, "button1"), Qt::LeftButton);
  ASSERT_GE(control<QTreeWidget>(calc, "lv1")->topLevelItemCount(), 2);
  QTreeWidgetItem* second = control<QTreeWidget>(calc, "lv1")->topLevelItem(1);
  QTest::mouseClick(control<QTreeWidget>(calc, "lv1")->viewport(), Qt::LeftButton, {},
                    control<QTreeWidget>(calc, "lv1")->visualItemRect(second).center());
  ASSERT_EQ(control<QTreeWidget>(calc, "lv1")->currentItem(), second);
  EXPECT_EQ(control<QTreeWidget>(calc, "lv1")->visualItemRect(second).height(), 30);
  expect_readable_selection_colours(control<QTreeWidget>(calc, "lv1"));

  make_inactive(&calc);
  expect_row_selected_and_readable(control<QTreeWidget>(calc, "lv1"), 1, QPalette::Inactive,
                                   "lv1, inactive");
  control<QTreeWidget>(calc, "lv1")->setEnabled(false);
  expect_row_selected_and_readable(control<QTreeWidget>(calc, "lv1"), 1, QPalette::Disabled,
                                   "lv1, disabled");
}

// A list on a tab page is laid out and drawn only with its page in front.
void bring_page_to_front(QWidget* list) {
  for (QWidget* child = list; child->parentWidget(); child = child->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget());
        tabs && tabs->indexOf(child) >= 0)
      tabs->setCurrentWidget(child);
}

TEST_F(SelectionLook, EveryWholeRowListSelectsAndShowsEveryColumn) {
  MixwrightApp& app = *h.app;
  // The recipe editor's ingredients, as a recipe being written has them.
  for (const QStringList& row : {QStringList{"SUGAR", "60"}, QStringList{"WATER", "40"}})
    new QTreeWidgetItem(control<QTreeWidget>(seam(app).recipe_editor(), "lv1"), row);
  // A version sheet, as a double click on a version shows it.
  for (const QStringList& row : {QStringList{"Recipe name:", "COLA"}, QStringList{"SUGAR", "60"}})
    new QTreeWidgetItem(control<QTreeWidget>(seam(app).recipe_history(), "lv1"), row);
  control<QWidget>(seam(app).recipe_history(), "Panel2")->show();
  // The lot records' lists, as a lot's entries and a trace show them.
  auto* recorded = seam(app).lot_ingredients().findChild<QTreeWidget*>("recorded1");
  auto* traced = seam(app).lot_trace().findChild<QTreeWidget*>("results1");
  traced->setColumnCount(6);
  auto* dispatched = seam(app).dispatch_window().findChild<QTreeWidget*>("pallets1");
  auto* traced_pallets = seam(app).lot_trace().findChild<QTreeWidget*>("pallets1");
  traced_pallets->setColumnCount(4);
  for (QTreeWidget* list : {dispatched, traced_pallets})
    for (const char* sscc : {"306141410000000013", "306141410000000020"})
      new QTreeWidgetItem(list, {sscc, "Syrup lot 007 of 2027", "LEMON", "840"});
  auto* received = seam(app).receive_ingredients().findChild<QTreeWidget*>("lines1");
  auto* suppliers = seam(app).suppliers().findChild<QTreeWidget*>("grid1");
  auto* exercises = seam(app).recall_exercises().findChild<QTreeWidget*>("exercises1");
  for (QTreeWidget* list : {received, suppliers, exercises}) list->setColumnCount(6);
  auto* readings = seam(app).lot_readings().findChild<QTreeWidget*>("readings1");
  auto* held = seam(app).lot_readings().findChild<QTreeWidget*>("held_list1");
  auto* points = seam(app).quality_chart().findChild<QTreeWidget*>("points1");
  for (QTreeWidget* list : {recorded, traced, received, suppliers, exercises, readings, held, points})
    for (const char* lot : {"S24-01", "S24-02"})
      new QTreeWidgetItem(list, {"SUGAR", lot, "12.5", "ann", "2026-03-07 14:05:09", ""});
  const struct {
    const char* name;
    QWidget* window;
    QAbstractItemView* list;
  } lists[] = {
      {"recipes grid1", &seam(app).recipes(), control<QTableView>(seam(app).recipes(), "grid1")},
      {"recipe editor lv1", &seam(app).recipe_editor(),
       control<QTreeWidget>(seam(app).recipe_editor(), "lv1")},
      {"ingredients grid1", &seam(app).ingredients(),
       control<QTableView>(seam(app).ingredients(), "grid1")},
      {"tanks grid1", &seam(app).tanks(), control<QTableWidget>(seam(app).tanks(), "grid1")},
      {"users lv1a", &seam(app).settings_window(),
       control<QTreeWidget>(seam(app).settings_window(), "lv1a")},
      {"syrups", &seam(app).settings_window(),
       control<QTreeView>(seam(app).settings_window(), "lv2")},
      {"version sheet lv1", &seam(app).recipe_history(),
       control<QTreeWidget>(seam(app).recipe_history(), "lv1")},
      {"recorded lot entries", &seam(app).lot_ingredients(), recorded},
      {"trace results", &seam(app).lot_trace(), traced},
      {"dispatch pallets", &seam(app).dispatch_window(), dispatched},
      {"traced pallets", &seam(app).lot_trace(), traced_pallets},
      {"lines received", &seam(app).receive_ingredients(), received},
      {"suppliers", &seam(app).suppliers(), suppliers},
      {"recall exercises", &seam(app).recall_exercises(), exercises},
      {"lot readings", &seam(app).lot_readings(), readings},
      {"held lots", &seam(app).lot_readings(), held},
      {"chart points", &seam(app).quality_chart(), points},
  };
  for (const auto& l : lists) {
    l.window->show();
    bring_page_to_front(l.list);
    EXPECT_EQ(l.list->selectionBehavior(), QAbstractItemView::SelectRows) << l.name;
    expect_readable_selection_colours(l.list);
    const int row = 1;
    l.list->setFocus();
    QTest::mouseClick(l.list->viewport(), Qt::LeftButton, {},
                      l.list->visualRect(l.list->model()->index(row, 0)).center());
    make_inactive(l.window);
    expect_row_selected_and_readable(l.list, row, QPalette::Inactive, l.name);
    l.window->hide();
  }
}

}  // namespace
