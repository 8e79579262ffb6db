#include <gtest/gtest.h>

#include <QLocale>
#include <map>

#include "recipes/recipe_compare.h"
#include "recipes/recipe_history.h"
#include "recipes/recipe_save.h"
#include "test_database.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

RecipeRecord base() {
  RecipeRecord r;
  r.folder = "standard";
  r.name = "GINGER SYRUP";
  r.type = "Bottling";
  r.lot_category = "syrup";
  r.ingredients = {{"SUGAR", "60"}, {"WATER", "38.5"}, {"GINGER", "1.5"}};
  r.hot_inf = "0";
  r.hot_inf_ingr_perc = r.hot_inf_water_perc = "0";
  r.syrup_brix = "65";
  r.syrup_brix_var = "0.5";
  r.final_brix = "10.2";
  r.final_brix_var = "0.2";
  r.syrup_ph = "3.1";
  r.syrup_ph_var = "0.1";
  r.filter_size = "100";
  r.efficiency = "100";
  r.version = "7";
  r.saved_on = "07/03/2026 @ 14:05:09";
  r.saved_by = "anna.lee";
  return r;
}

// "caption:left|right:mark", the caption without its colon for every value line (headings and identity lines left out).
QStringList value_lines(const RecipeComparison& c) {
  QStringList out;
  for (const ComparisonLine& l : c.lines)
    if (l.role == LineRole::value)
      out << QStringLiteral("%1:%2|%3:%4")
                 .arg(l.caption.endsWith(':') ? l.caption.chopped(1) : l.caption, l.left, l.right,
                      change_mark(l.change));
  return out;
}

QStringList changed_lines(const RecipeComparison& c) {
  QStringList out;
  for (const QString& line : value_lines(c))
    if (!line.endsWith(':')) out << line;
  return out;
}

TEST(RecipeComparison, TheSameRecordHasNoChangeAndListsEveryLineInSheetOrder) {
  const RecipeComparison c = compare_recipe_versions(base(), base(), Regional::c_locale());
  EXPECT_EQ(c.change_count(), 0);
  ASSERT_FALSE(c.lines.empty());
  EXPECT_EQ(c.lines.front().role, LineRole::title);
  EXPECT_EQ(c.lines.front().caption, "GINGER SYRUP");
  EXPECT_EQ(c.lines[1].caption, "INGREDIENTS:");
  const QStringList values = value_lines(c);
  EXPECT_EQ(values.mid(0, 4), (QStringList{"SUGAR:60%|60%:", "WATER:38.5%|38.5%:",
                                           "GINGER:1.5%|1.5%:",
                                           "Sum of ingredients percentage:100.0000%|100.0000%:"}));
  EXPECT_TRUE(values.contains("FOLDER:STANDARD|STANDARD:"));
  // Who saved each version and when close the comparison, never counted as changes.
  const auto& last = c.lines.back();
  EXPECT_EQ(last.role, LineRole::identity);
  EXPECT_EQ(last.caption, "Saved by:");
  // Only changes: the title and the identity lines stay.
  const auto shown = shown_lines(c, true);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].role, LineRole::title);
  EXPECT_EQ(shown[1].caption, "VERSION:");
}

struct Case {
  const char* what;
  void (*edit)(RecipeRecord&);
  QStringList changed;
};

const Case kCases[] = {
    {"changed percentage",
     [](RecipeRecord& r) {
       r.ingredients[1].percentage = "38";
       r.ingredients[2].percentage = "2";
     },
     {"WATER:38.5%|38%:changed", "GINGER:1.5%|2%:changed"}},
    {"swapped ingredient",
     [](RecipeRecord& r) { r.ingredients[2].name = "LEMON"; },
     {"GINGER:1.5%|:removed", "LEMON:|1.5%:added"}},
    {"moved rows are no change",
     [](RecipeRecord& r) { std::swap(r.ingredients[0], r.ingredients[2]); },
     {}},
    {"the same figure written another way",
     [](RecipeRecord& r) {
       r.ingredients[0].percentage = "60.00";
       r.syrup_brix = "65.0";
     },
     {}},
    {"empty against filled texts",
     [](RecipeRecord& r) {
       r.info = "SHAKE WELL";
       r.status = "TRIAL";
       r.syrup_ph_var.clear();
     },
     {"Trial recipe:|TRIAL:added", "Syrup Ph +/-:0.1|:removed", "Info:|SHAKE WELL:added"}},
    {"every parameter field",
     [](RecipeRecord& r) {
       r.type = "Blend";
       r.lot_category = "oblend";
       r.syrup_brix = "66";
       r.syrup_brix_var = "1";
       r.final_brix = "11";
       r.final_brix_var = "0.3";
       r.syrup_ph = "3.2";
       r.syrup_ph_var = "0.2";
       r.efficiency = "98";
       r.filter_size = "50";
       r.signed_by = "mark.hale";
       r.signed_on = "08/03/2026";
       r.folder = "trials";
     },
     {"Kind:Syrup|Org Blend:changed", "Syrup Brix:65|66:changed", "Syrup Brix +/-:0.5|1:changed",
      "Product Brix:10.2|11:changed", "Product Brix +/-:0.2|0.3:changed",
      "Syrup Ph:3.1|3.2:changed", "Syrup Ph +/-:0.1|0.2:changed", "Yield:100|98:changed",
      "Filter size:100|50:changed", "Approved by:|mark.hale:added",
      "Approved on:|08/03/2026:added", "FOLDER:STANDARD|TRIALS:changed"}},
    {"a hot/cold infusion added",
     [](RecipeRecord& r) {
       r.hot_inf = "1";
       r.hot_inf_ingr = "HIBISCUS";
       r.hot_inf_ingr_perc = "2.5";
       r.hot_inf_water = "SOFT WATER";
       r.hot_inf_water_perc = "10";
     },
     {"Hot/cold infusion:|yes:added", "Infusion ingredient:|HIBISCUS:added",
      "Ingredient factor:|2.5:added", "Water type:|SOFT WATER:added",
      "Water percentage:|10:added"}},
    {"infusion ingredients matched by name",
     [](RecipeRecord& r) {
       r.infusion = "MINT";
       r.infusion_factor = "0.04";
     },
     {"MINT:|0.04*:added"}},
};

TEST(RecipeComparison, EachKindOfChangeIsMarkedOnItsLine) {
  for (const Case& c : kCases) {
    RecipeRecord right = base();
    right.version = "8";
    c.edit(right);
    const RecipeComparison comparison =
        compare_recipe_versions(base(), right, Regional::c_locale());
    QStringList changed = changed_lines(comparison);
    changed.removeIf([](const QString& l) { return l.startsWith("Sum of"); });
    EXPECT_EQ(changed, c.changed) << c.what;
    EXPECT_EQ(comparison.left_version, "7");
    EXPECT_EQ(comparison.right_version, "8");
  }
}

TEST(RecipeComparison, RemovedRowsStayWhereTheyWereAndTheSumsFollow) {
  RecipeRecord left = base();
  left.ingredients.clear();
  for (int i = 1; i <= 20; ++i)
    left.ingredients.push_back({QStringLiteral("INGREDIENT %1").arg(i), "5"});
  RecipeRecord right = base();
  right.ingredients = {{"INGREDIENT 7", "100"}};
  const RecipeComparison c = compare_recipe_versions(left, right, Regional::c_locale());
  const QStringList values = value_lines(c);
  ASSERT_GE(values.size(), 21);
  for (int i = 1; i <= 20; ++i) {
    const QString expected = i == 7 ? "INGREDIENT 7:5%|100%:changed"
                                    : QStringLiteral("INGREDIENT %1:5%|:removed").arg(i);
    EXPECT_EQ(values[i - 1], expected);
  }
  EXPECT_EQ(values[20], "Sum of ingredients percentage:100.0000%|100.0000%:");
  EXPECT_EQ(c.change_count(), 20);

  // Only changes keeps the heading of a section with a change, drops the others.
  QStringList headings;
  for (const ComparisonLine& l : shown_lines(c, true))
    if (l.role == LineRole::heading) headings << l.caption;
  EXPECT_EQ(headings, QStringList{"INGREDIENTS:"});
}

TEST(RecipeComparison, CommaDecimalWorkstation) {
  const Regional comma = Regional::from_locale(QLocale(QLocale::German, QLocale::Germany));
  RecipeRecord left = base();
  left.ingredients = {{"SUGAR", "60"}, {"WATER", "38,5"}, {"GINGER", "1,5"}};
  RecipeRecord right = left;
  right.ingredients[1].percentage = "38,50";
  right.ingredients[2].percentage = "1,25";
  right.ingredients.push_back({"LEMON", "0,25"});
  const RecipeComparison c = compare_recipe_versions(left, right, comma);
  EXPECT_EQ(changed_lines(c), (QStringList{"GINGER:1,5%|1,25%:changed", "LEMON:|0,25%:added"}));
  EXPECT_TRUE(value_lines(c).contains("Sum of ingredients percentage:100,0000%|100,0000%:"));
}

TEST(RecipeComparison, AnUnreadablePercentageIsShownNotThrown) {
  RecipeRecord right = base();
  right.ingredients[0].percentage = "6O";
  const RecipeComparison c = compare_recipe_versions(base(), right, Regional::c_locale());
  EXPECT_TRUE(changed_lines(c).contains("SUGAR:60%|6O%:changed"));
  EXPECT_TRUE(
      changed_lines(c).contains("Sum of ingredients percentage:100.0000%|not a number:changed"));
}

TEST(RecipeComparison, PrintedPageEscapesStoredTextAndMarksChanges) {
  RecipeRecord right = base();
  right.ingredients[2].name = "<b>LEMON</b> & LIME";
  const RecipeComparison c = compare_recipe_versions(base(), right, Regional::c_locale());
  const QString html = comparison_html(c, false);
  EXPECT_TRUE(html.contains("&lt;b&gt;LEMON&lt;/b&gt; &amp; LIME"));
  EXPECT_FALSE(html.contains("<b>LEMON</b>"));
  EXPECT_TRUE(html.contains("<b>added</b>"));
  EXPECT_TRUE(html.contains("<b>removed</b>"));
  EXPECT_TRUE(html.contains("color: #808080"));  // unchanged lines dimmed
  EXPECT_FALSE(comparison_html(c, true).contains(">SUGAR<"));
}

TEST(RecipeComparison, WhichVersionsAreCompared) {
  const std::vector<HistoryEntry> listed = {{"4", "APPLE", "1", "a"},
                                            {"9", "APPLE", "2", "b"},
                                            {"12", "APPLE", "3", "c"},
                                            {"10", "PEAR", "1", "d"}};
  const ComparisonChoice two = choose_versions({listed[2], listed[0]}, listed, false);
  EXPECT_EQ(two.refusal, "");
  EXPECT_EQ(two.earlier_key, "4");  // by save order, whichever was chosen first
  EXPECT_EQ(two.later_key, "12");
  const ComparisonChoice previous = choose_versions({listed[2]}, listed, true);
  EXPECT_EQ(previous.earlier_key, "9");
  EXPECT_EQ(previous.later_key, "12");

  EXPECT_EQ(choose_versions({listed[0], listed[3]}, listed, false).refusal,
            comparison_refusal_different_recipes("APPLE", "PEAR"));
  EXPECT_EQ(choose_versions({listed[0]}, listed, false).refusal, comparison_refusal_count());
  EXPECT_EQ(choose_versions({listed[0], listed[1], listed[2]}, listed, false).refusal,
            comparison_refusal_count());
  EXPECT_EQ(choose_versions({listed[3]}, listed, true).refusal,
            comparison_refusal_no_previous("PEAR", "1"));
}

TEST(RecipeComparison, SpreadsheetRowsFollowTheShownLines) {
  RecipeRecord right = base();
  right.version = "8";
  right.ingredients[1].percentage = "38";
  right.ingredients[2].percentage = "2";
  const RecipeComparison c = compare_recipe_versions(base(), right, Regional::c_locale());
  std::map<std::pair<int, int>, QString> cells;
  for (const ExportStep& step : comparison_export_plan(c, true))
    if (const auto* w = std::get_if<WriteText>(&step)) cells[{w->row, w->column}] = w->text;
  auto cell = [&](int row, int column) { return cells[{row, column}]; };
  EXPECT_EQ(cell(1, 1), "GINGER SYRUP");
  EXPECT_EQ(cell(3, 2), "Version 7");
  EXPECT_EQ(cell(3, 3), "Version 8");
  EXPECT_EQ(cell(4, 1), "INGREDIENTS:");
  EXPECT_EQ(cell(5, 1), "WATER");
  EXPECT_EQ(cell(5, 3), "38%");
  EXPECT_EQ(cell(5, 4), "changed");
  EXPECT_EQ(cell(6, 1), "GINGER");
  EXPECT_EQ(cell(7, 1), "VERSION:");
}

void insert_history(Connection& c, const RecipeRecord& r) {
  c.execute(insert_history_statement(), r.to_params());
}

TEST(RecipeComparisonStore, TwoVersionsAreReadByKeyInOneStatement) {
  TestDatabase db;
  Connection& c = db.connection();
  RecipeRecord v = base();
  for (int i = 1; i <= 3; ++i) {
    v.version = QString::number(i);
    v.ingredients[0].percentage = QString::number(59 + i);
    insert_history(c, v);
  }
  RecipeRecord twin = base();
  twin.folder = "trials";
  twin.version = "2";
  insert_history(c, twin);
  const std::vector<HistoryEntry> entries = read_history_list(c);
  ASSERT_EQ(entries.size(), 4u);

  const auto before = c.statements_sent();
  const auto pair = read_history_pair(c, entries[2].key, entries[0].key);
  EXPECT_EQ(c.statements_sent() - before, 1u);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0].version, "1");  // the earlier save first, whatever the order asked
  EXPECT_EQ(pair[1].version, "3");

  // The plan reads the two rows by the primary key.
  const ResultSet plan = c.select(
      "EXPLAIN SELECT * FROM history WHERE history_id IN (:A, :B) ORDER BY history_id",
      {{"A", entries[0].key}, {"B", entries[2].key}});
  EXPECT_EQ(plan.value(0, "key"), "PRIMARY");
  EXPECT_EQ(plan.value(0, "rows").toInt(), 2);

  ASSERT_TRUE(previous_version(entries, entries[1].key));
  EXPECT_EQ(previous_version(entries, entries[1].key)->key, entries[0].key);
  EXPECT_FALSE(previous_version(entries, entries[0].key));

  // The editor's recipe: version 3 in "standard" and the version before it, not the twin's.
  const auto pair2 = read_version_and_previous(c, "standard", "GINGER SYRUP", "3");
  ASSERT_EQ(pair2.size(), 2u);
  EXPECT_EQ(pair2[0].version, "2");
  EXPECT_EQ(pair2[0].folder, "standard");
  EXPECT_EQ(pair2[0].ingredients[0].percentage, "61");
  EXPECT_EQ(pair2[1].version, "3");
  EXPECT_TRUE(read_version_and_previous(c, "standard", "GINGER SYRUP", "1").empty());
}

}  // namespace
