#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <algorithm>

#include "recipes/recipe_images.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_list_model.h"
#include "test_database.h"

namespace {

using recipe_images::tag;

const QString kTrialTag = tag(recipe_images::kTrial);
const QString kNoBrandTag = tag(recipe_images::kNoBrand);

class RecipeListDb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db = new TestDatabase(); }
  static void TearDownTestSuite() { delete db; }
  void SetUp() override {
    db->connection().execute("DELETE FROM recipes");
    db->connection().execute("DELETE FROM history");
  }

  static void add(const QString& folder, const QString& name, const QString& status = "",
                  const QString& type = "Bottling", const QString& category = "syrup",
                  const QString& saved_on = "07/03/2024 @ 14:05:09") {
    RecipeRecord r;
    r.folder = folder;
    r.name = name;
    r.status = status;
    r.type = type;
    r.lot_category = category;
    r.saved_on = saved_on;
    insert_recipe(db->connection(), r);
  }
  static int stored(const QString& folder) {
    return db->connection()
        .select("SELECT COUNT(*) AS n FROM recipes WHERE folder = :F", {{"F", folder}})
        .value(0, "n")
        .toInt();
  }

  static TestDatabase* db;
};
TestDatabase* RecipeListDb::db = nullptr;

TEST_F(RecipeListDb, FillListsTheFolderByNameWithItsCellsCountAndSelectorEntries) {
  add("standard", "ZESTY VARNO TONIC", "TRIAL", "Bottling", "syrup", "01/02/2024 @ 08:00:00");
  add("standard", "APPLE FENWY", "", "Blend", "oblend", "02/02/2024 @ 09:30:00");
  add("standard", "MINT", "", "EInfusion", "finfusion", "03/02/2024 @ 10:00:00");
  add("organic", "APPLE FENWY", "", "Blend", "blend");

  const RecipeListFill fill = FillRecipeList(db->connection(), "standard");
  const RecipeList& list = fill.list;
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.count_text(), "3");
  EXPECT_EQ(list.folder_text(), "standard");
  EXPECT_TRUE(list.fixed_header_row());

  const struct {
    RecipeListRow row;
    QString status_cell, brand_cell;
  } expected_rows[] = {
      {{"APPLE FENWY", "standard", "Blend", "oblend", false}, "", tag(13)},
      {{"MINT", "standard", "EInfusion", "finfusion", false}, "", kNoBrandTag},
      {{"ZESTY VARNO TONIC", "standard", "Bottling", "syrup", true}, kTrialTag, tag(7) + kTrialTag},
  };
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(list.rows()[r], expected_rows[r].row) << r;
    EXPECT_EQ(list.rows()[r].cell(kStatusColumn), expected_rows[r].status_cell) << r;
    EXPECT_EQ(list.rows()[r].cell(kBrandColumn), expected_rows[r].brand_cell) << r;
  }
  EXPECT_TRUE(list.rows()[2].trial());
  EXPECT_EQ(list.rows()[2].cell(kCategoryColumn), "syrup");
  EXPECT_EQ(list.find("MINT"), 1);
  EXPECT_EQ(list.find("mint"), std::nullopt);

  const std::vector<RecipeChoice> expected = {{"APPLE FENWY", "02/02/2024 @ 09:30:00"},
                                              {"MINT", "03/02/2024 @ 10:00:00"},
                                              {"ZESTY VARNO TONIC", "01/02/2024 @ 08:00:00"}};
  EXPECT_EQ(fill.choices, expected);
}

TEST_F(RecipeListDb, AnEmptyFolderShowsOnlyTheHeaderWithZeroItems) {
  add("standard", "MINT");
  const RecipeListFill fill = FillRecipeList(db->connection(), "gone");
  EXPECT_EQ(fill.list.count_text(), "0");
  EXPECT_EQ(fill.list.folder_text(), "gone");
  EXPECT_FALSE(fill.list.fixed_header_row());
  EXPECT_TRUE(fill.choices.empty());
  EXPECT_EQ(RecipeList().folder_text(), "standard");
  EXPECT_EQ(RecipeList().count_text(), "0");
}

TEST_F(RecipeListDb, FillSendsOneStatementWhateverTheFolderSize) {
  for (int i = 0; i < 300; ++i) add("big", QString("RECIPE %1").arg(i, 3, 10, QChar('0')));
  add("small", "ONLY ONE");
  for (const QString folder : {"empty", "small", "big"}) {
    const auto before = db->connection().statements_sent();
    const RecipeListFill fill = FillRecipeList(db->connection(), folder);
    EXPECT_EQ(db->connection().statements_sent() - before, 1u) << folder.toStdString();
    EXPECT_EQ(fill.list.count(), folder == "big" ? 300 : folder == "small" ? 1 : 0);
  }
}

TEST_F(RecipeListDb, TwoBrandWordsInTheDatabaseGiveTheLaterWordsImage) {
  add("standard", "DASKO VARNO COLA", "TRIAL");
  const RecipeList list = FillRecipeList(db->connection(), "standard").list;
  ASSERT_EQ(list.count(), 1);
  // DASKO comes after VARNO in the brand table, whatever the order in the name.
  EXPECT_EQ(list.rows()[0].brand_cell(), tag(14) + kTrialTag);
}

TEST_F(RecipeListDb, DeletingOneOfFiveLeavesFourAndTouchesNothingElse) {
  for (const QString name : {"A", "B", "C", "D", "E"}) add("standard", name);
  add("organic", "C");
  db->connection().execute("INSERT INTO history (folder, name) VALUES ('standard', 'C')");
  RecipeListFill fill = FillRecipeList(db->connection(), "standard");

  const auto question = recipe_delete_question(fill.list, 2);
  ASSERT_TRUE(question.has_value());
  EXPECT_EQ(question->line1, "Do you want to delete this recipe?");
  EXPECT_EQ(question->line2, "C");
  EXPECT_EQ(question->line3, "");
  EXPECT_EQ(question->action_code, "RECIPED");
  EXPECT_TRUE(question->yes && question->no);
  EXPECT_FALSE(question->continue_ok || question->close_ok || question->end_program);

  EXPECT_EQ(delete_recipe(db->connection(), fill.list, 2), "C");
  EXPECT_EQ(fill.list.count_text(), "5");  // the grid's model removes the row
  fill.list.remove_row(2);
  EXPECT_EQ(fill.list.count_text(), "4");
  EXPECT_EQ(fill.list.find("C"), std::nullopt);
  EXPECT_EQ(fill.list.rows()[2].name, "D");
  EXPECT_EQ(filter_recipe_rows(fill.list.search_keys(), u"d"), (std::vector<char>{0, 0, 1, 0}));
  EXPECT_EQ(stored("standard"), 4);
  EXPECT_EQ(stored("organic"), 1);
  EXPECT_EQ(db->connection().select("SELECT COUNT(*) AS n FROM history").value(0, "n"), "1");
  EXPECT_EQ(FillRecipeList(db->connection(), "standard").list.count(), 4);
}

TEST_F(RecipeListDb, DeleteWithoutASelectedRecipeDoesNothing) {
  add("standard", "A");
  RecipeList list = FillRecipeList(db->connection(), "standard").list;
  const auto before = db->connection().statements_sent();
  for (const int row : {-1, 1}) {
    EXPECT_FALSE(recipe_delete_question(list, row).has_value());
    EXPECT_EQ(delete_recipe(db->connection(), list, row), std::nullopt);
  }
  EXPECT_EQ(db->connection().statements_sent(), before);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(stored("standard"), 1);
}

TEST(RecipeCells, StatusAndBrandFollowTheBrandTableAndTheExactTrialFlag) {
  struct Case {
    const char* name;
    const char* status;
    QString status_cell;
    QString brand_cell;
  };
  const Case cases[] = {
      {"LEMONADE", "", "", kNoBrandTag},
      {"LEMONADE", "TRIAL", kTrialTag, kNoBrandTag + kTrialTag},
      {"LEMONADE", "trial", "", kNoBrandTag},
      {"VARNO COLA", "", "", tag(7)},
      {"TILKE", "", "", tag(8)},
      {"OSPRA ORANGE", "", "", tag(9)},
      {"MELDRO", "", "", tag(10)},
      {"KURRO", "", "", tag(11)},
      {"FENWY", "", "", tag(13)},
      {"DASKO", "", "", tag(14)},
      {"KURRO TILKE MIX", "", "", tag(11)},
      {"FENWY OSPRA", "TRIAL", kTrialTag, tag(13) + kTrialTag},
      {"varno cola", "", "", kNoBrandTag},
      {"XVARNOX", "", "", tag(7)},
  };
  for (const Case& c : cases) {
    const RecipeListRow row = recipe_list_row(c.name, c.status, "standard", "Blend", "blend");
    EXPECT_EQ(row.status_cell(), c.status_cell) << c.name << " " << c.status;
    EXPECT_EQ(row.brand_cell(), c.brand_cell) << c.name << " " << c.status;
  }
}

TEST(RecipeCells, EveryImageHasItsOwnResourceTag) {
  const QString expected_tag =
      R"(<img src=":/recipes/images/brand_varno.png" width="95" height="41" align="middle">)";
  EXPECT_EQ(tag(7), expected_tag);
  EXPECT_EQ(tag(1), "");
  std::vector<QString> paths;
  for (const int image : {0, 7, 8, 9, 10, 11, 12, 13, 14}) {
    paths.push_back(recipe_images::resource_path(image));
    EXPECT_TRUE(paths.back().startsWith(":/recipes/images/")) << image;
  }
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end());
}

std::vector<RecipeListRow> rows_named(const std::vector<QString>& names) {
  std::vector<RecipeListRow> rows;
  for (const QString& name : names)
    rows.push_back(recipe_list_row(name, "TRIAL", "standard", "Blend", "blend"));
  return rows;
}

TEST(RecipeSearch, MatchesPartOfTheNameIgnoringCaseAndEmptyShowsAll) {
  RecipeList list("standard", rows_named({"ELDERFLOWER CORDIAL", "Mixed Berry", "LEMON", "ÄPFEL"}));
  const struct {
    const char16_t* text;
    std::vector<char> visible;
  } cases[] = {
      {u"", {1, 1, 1, 1}},        {u"ER", {1, 1, 0, 0}},    {u"mixed b", {0, 1, 0, 0}},
      {u"cordial", {1, 0, 0, 0}}, {u"äpf", {0, 0, 0, 1}},   {u"LEMONADE", {0, 0, 0, 0}},
      {u"img", {0, 0, 0, 0}},     {u"blend", {0, 0, 0, 0}}, {u"E", {1, 1, 1, 1}},
  };
  std::vector<char> visible;
  for (const auto& c : cases) {
    filter_recipe_rows(list.search_keys(), QStringView(c.text), visible);
    EXPECT_EQ(visible, c.visible) << QString::fromUtf16(c.text).toStdString();
  }
  list.set_name(2, "RASPBERRY");
  EXPECT_EQ(list.rows()[2].name, "RASPBERRY");
  EXPECT_EQ(filter_recipe_rows(list.search_keys(), u"berry"), (std::vector<char>{0, 1, 1, 0}));
}

TEST(RecipeSearch, TenThousandRowsReuseTheVisibilityBuffer) {
  // The speed of this path is measured by the calculator benchmark under bench/.
  std::vector<QString> names;
  for (int i = 0; i < 10000; ++i) {
    names.push_back(QString("ELDERFLOWER AND LIME CORDIAL VARNO %1 ORGANIC").arg(i));
  }
  const RecipeList list("standard", rows_named(names));
  std::vector<char> visible;
  for (const char16_t* typed : {u"o", u"or", u"org", u"9999 organic", u"lime cordial varno 12"})
    filter_recipe_rows(list.search_keys(), QStringView(typed), visible);
  ASSERT_EQ(visible.size(), 10000u);
  EXPECT_EQ(std::count(visible.begin(), visible.end(), 1), 111);  // 12, 120-129, 1200-1299
}

TEST(RecipeListGrid, SearchShowsMatchingRowsMappedToTheListAndSurvivesChanges) {
  RecipeList list("standard", rows_named({"APPLE VARNO", "BERRY", "APPLE MINT", "LEMON"}));
  RecipeListModel model(list);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  RecipeListFilter shown(model);
  QAbstractItemModelTester shown_tester(&shown,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto names = [&] {
    QStringList out;
    for (int r = 0; r < shown.rowCount(); ++r) out << shown.index(r, kNameColumn).data().toString();
    return out;
  };
  EXPECT_EQ(model.columnCount(), kRecipeListColumns);
  EXPECT_EQ(model.headerData(kBrandColumn, Qt::Horizontal).toString(), "Brand");
  EXPECT_EQ(shown.index(0, kBrandColumn).data().toString(), tag(7) + kTrialTag);
  EXPECT_EQ(shown.index(0, kCategoryColumn).data().toString(), "blend");
  EXPECT_EQ(
      model.headerData(kNameColumn, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
      Qt::AlignLeft | Qt::AlignVCenter);

  shown.set_search("apple");
  EXPECT_EQ(names(), (QStringList{"APPLE VARNO", "APPLE MINT"}));
  EXPECT_EQ(shown.list_row(1), 2);
  EXPECT_EQ(shown.shown_row(2), 1);
  EXPECT_EQ(shown.shown_row(1), -1);  // BERRY is hidden
  EXPECT_EQ(shown.list_row(2), -1);

  // A deleted row leaves the list and the shown rows; the rows after it move up.
  model.remove_list_row(0);
  EXPECT_EQ(names(), QStringList{"APPLE MINT"});
  EXPECT_EQ(shown.list_row(0), 1);
  list.set_name(1, "PEAR");
  model.list_row_changed(1);
  EXPECT_EQ(names(), QStringList{"PEAR"});  // shown until the next search

  shown.set_search("");
  EXPECT_EQ(names(), (QStringList{"BERRY", "PEAR", "LEMON"}));
  list = RecipeList("organic", rows_named({"ORANGE", "APPLE"}));  // a fill
  model.reload();
  shown.set_search("APP");
  EXPECT_EQ(names(), QStringList{"APPLE"});
  list = RecipeList("empty", {});
  model.reload();
  EXPECT_EQ(shown.rowCount(), 0);
  EXPECT_EQ(model.rowCount(), 0);
}

SavedRecipe saved_change(const QString& old_name, const QString& opened_folder, RecipeListRow row) {
  return {false, old_name, opened_folder, std::move(row), "02/03/2024 @ 10:00:00"};
}

// A save reaches the listed folder in place; only a recipe joining it asks for a fill.
TEST(RecipeListGrid, ASavedChangeRewritesItsRowAMoveRemovesItAndOnlyJoiningNeedsAFill) {
  RecipeList list("standard", rows_named({"APPLE VARNO", "BERRY", "APPLE MINT", "LEMON"}));
  RecipeListModel model(list);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  RecipeListFilter shown(model);
  QAbstractItemModelTester shown_tester(&shown,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto names = [&] {
    QStringList out;
    for (int r = 0; r < shown.rowCount(); ++r) out << shown.index(r, kNameColumn).data().toString();
    return out;
  };
  const RecipeList before = list;
  const struct {
    const char* what;
    SavedRecipe saved;
    ListedSave::Kind kind;
  } untouched[] = {
      {"new here",
       {true, {}, {}, recipe_list_row("NEW", "", "standard", "Blend", "blend"), {}},
       ListedSave::NeedsFill},
      {"moved in", saved_change("PEAR", "organic", recipe_list_row("PEAR", "", "standard", "", "")),
       ListedSave::NeedsFill},
      {"changed here but not listed",
       saved_change("GONE", "standard", recipe_list_row("GONE", "", "standard", "", "")),
       ListedSave::NeedsFill},
      {"new elsewhere",
       {true, {}, {}, recipe_list_row("NEW", "", "organic", "", ""), {}},
       ListedSave::Untouched},
      {"changed elsewhere",
       saved_change("BERRY", "organic", recipe_list_row("BERRY", "", "organic", "", "")),
       ListedSave::Untouched},
      {"moved between two others",
       saved_change("BERRY", "organic", recipe_list_row("BERRY", "", "other", "", "")),
       ListedSave::Untouched},
  };
  for (const auto& c : untouched) {
    EXPECT_EQ(model.recipe_saved(c.saved).kind, c.kind) << c.what;
    EXPECT_EQ(list.rows(), before.rows()) << c.what;
  }

  // A change in place: name, status, kind and category, where the row stands, and shown
  // although the search would now hide it.
  shown.set_search("apple");
  const ListedSave changed = model.recipe_saved(saved_change(
      "APPLE MINT", "standard", recipe_list_row("MINT", "", "standard", "Bottling", "syrup")));
  EXPECT_EQ(changed.kind, ListedSave::Changed);
  EXPECT_EQ(changed.row, 2);
  EXPECT_EQ(names(), (QStringList{"APPLE VARNO", "MINT"}));
  EXPECT_EQ(shown.index(1, kStatusColumn).data().toString(), "");
  EXPECT_EQ(shown.index(1, kTypeColumn).data().toString(), "Bottling");
  EXPECT_EQ(shown.index(1, kCategoryColumn).data().toString(), "syrup");
  EXPECT_EQ(filter_recipe_rows(list.search_keys(), u"mint"), (std::vector<char>{0, 0, 1, 0}));

  // A move to another folder: the row leaves the list and the shown rows.
  const ListedSave moved = model.recipe_saved(saved_change(
      "APPLE VARNO", "standard", recipe_list_row("APPLE VARNO", "", "organic", "", "")));
  EXPECT_EQ(moved.kind, ListedSave::Removed);
  EXPECT_EQ(moved.row, 0);
  EXPECT_EQ(names(), QStringList{"MINT"});
  EXPECT_EQ(list.count(), 3);
  shown.set_search("");
  EXPECT_EQ(names(), (QStringList{"BERRY", "MINT", "LEMON"}));
}

// The selector keeps its entries sorted through a rename without sorting them all again:
// the entry lands exactly where a stable sort of the renamed list would put it.
// The selector's order skips what two names share before comparing ignoring case: it must
// answer as QString's case-insensitive comparison does, also past letters, accents, signs
// between the capitals and the small letters, and characters beyond 16 bits.
TEST(RecipeChoices, TheNameOrderIsTheCaseInsensitiveComparison) {
  const QString emoji = QString::fromUcs4(U"\U0001F34B"), other = QString::fromUcs4(U"\U0001F34A");
  const QString names[] = {"GINGER APPLE SYRUP 00012",
                           "GINGER APPLE SYRUP 00013",
                           "ginger apple syrup 00012",
                           "GINGER APPLE",
                           "GINGER_APPLE",
                           "GINGER[APPLE",
                           "Ginger apple syrup",
                           "ÉCLAIR",
                           "éclair",
                           "ECLAIR",
                           "LEMON " + emoji,
                           "LEMON " + other,
                           "LEMON " + emoji + "A",
                           "",
                           "a",
                           "B"};
  for (const QString& a : names)
    for (const QString& b : names) {
      const bool expected = a.compare(b, Qt::CaseInsensitive) < 0;
      EXPECT_EQ(recipe_name_before(a, b), expected) << a.toStdString() << " / " << b.toStdString();
    }
}

TEST(RecipeChoices, ARenamedEntryLandsWhereSortingAgainWouldPutIt) {
  const std::vector<RecipeChoice> sorted = {{"APPLE", "1"}, {"berry", "2"}, {"Berry", "3"},
                                            {"BERRY", "4"}, {"LEMON", "5"}, {"MINT", "6"}};
  for (const QString old_name : {"APPLE", "berry", "Berry", "BERRY", "LEMON", "MINT"}) {
    for (const QString new_name : {"AAA", "APPLE", "bErRy", "CHERRY", "LEMON", "ZEST"}) {
      std::vector<RecipeChoice> expected = sorted;
      const auto at = std::find_if(expected.begin(), expected.end(),
                                   [&](const RecipeChoice& c) { return c.name == old_name; });
      const int from = static_cast<int>(at - expected.begin());
      *at = {new_name, "new"};
      std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
      });
      std::vector<RecipeChoice> choices = sorted;
      const auto move = rename_recipe_choice(choices, old_name, {new_name, "new"});
      const std::string what = (old_name + " -> " + new_name).toStdString();
      ASSERT_TRUE(move) << what;
      EXPECT_EQ(move->from, from) << what;
      EXPECT_EQ(choices, expected) << what;
      EXPECT_EQ(choices[move->to].saved_on, "new") << what;
    }
  }
  std::vector<RecipeChoice> choices = sorted;
  EXPECT_FALSE(rename_recipe_choice(choices, "PEAR", {"PLUM", ""}));
  EXPECT_EQ(choices, sorted);
}

TEST(RecipeListLevels, ReadOnlyIsRefusedTechnicalOnlyLooks) {
  const struct {
    const char* caption;
    bool may_open;
    bool buttons_enabled;
  } cases[] = {
      {"Administrator", true, true}, {"NPD", true, true},   {"Technical", true, false},
      {"Read Only", false, false},   {"LEVEL", true, true}, {"technical", true, true},
  };
  const RecipeList list("standard", rows_named({"LEMON"}));
  for (const auto& c : cases) {
    const RecipeListAccess access = recipe_list_access(c.caption);
    EXPECT_EQ(access.may_open, c.may_open) << c.caption;
    EXPECT_EQ(access.buttons_enabled, c.buttons_enabled) << c.caption;
    EXPECT_EQ(recipe_edit_request(list, 0, access.buttons_enabled).has_value(), c.buttons_enabled)
        << c.caption;
  }
}

TEST(RecipeListLevels, EditRequestCarriesTheSelectedRowAndNeedsARow) {
  const RecipeList list("organic", {recipe_list_row("A", "", "organic", "Blend", "oblend"),
                                    recipe_list_row("B", "TRIAL", "organic", "Bottling", "syrup")});
  const auto request = recipe_edit_request(list, 1, true);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->name, "B");
  EXPECT_TRUE(request->trial);
  EXPECT_EQ(request->folder, "organic");
  EXPECT_EQ(request->category, "syrup");
  EXPECT_FALSE(recipe_edit_request(list, 0, true)->trial);
  EXPECT_FALSE(recipe_edit_request(list, 2, true).has_value());
  EXPECT_FALSE(recipe_edit_request(RecipeList(), 0, true).has_value());
}

}  // namespace
