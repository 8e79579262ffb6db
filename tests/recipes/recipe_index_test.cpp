#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "calculator/TCalculator.h"
#include "common/reference_data.h"
#include "documents/document_printer.h"
#include "recipes/TRecipes.h"
#include "recipes/recipe_index.h"
#include "recipes/recipe_save.h"
#include "test_database.h"
#include "window_alone.h"
#include "window_controls.h"

namespace {

SavedRecipe changed(const QString& old_name, const QString& opened_folder, const QString& name,
                    const QString& folder, const QString& type = "Bottling",
                    const QString& category = "syrup") {
  return {false, old_name, opened_folder, recipe_list_row(name, "", folder, type, category),
          "09/03/2026 @ 11:00:00"};
}

QStringList list_names(const RecipeList& list) {
  QStringList names;
  for (const RecipeListRow& row : list.rows()) names << row.name;
  return names;
}

QStringList choice_names(const std::vector<RecipeChoice>& choices) {
  QStringList names;
  for (const RecipeChoice& choice : choices) names << choice.name;
  return names;
}

class RecipeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [folder, name, type, category] :
         std::initializer_list<std::array<const char*, 4>>{
             {"edit", "MANGO", "Bottling", "syrup"},
             {"edit", "OTHER", "Blend", "blend"},
             {"edit", "PEACH", "EInfusion", "infusion"},
             {"away", "PLUM", "Bottling", "syrup"}}) {
      RecipeRecord r;
      r.folder = folder;
      r.name = name;
      r.type = type;
      r.lot_category = category;
      r.saved_on = "01/02/2024 @ 10:00:00";
      insert_recipe(c(), r);
    }
  }
  Connection& c() { return db.connection(); }
  unsigned long long sent() { return c().statements_sent(); }
  // A change saved as the editor saves it, then taken by the index: the statements the
  // index sent for it.
  unsigned long long save(const SavedRecipe& saved) {
    c().execute("UPDATE recipes SET name = :N, folder = :F WHERE name = :O AND folder = :OF",
                {{"N", saved.name()},
                 {"F", saved.folder()},
                 {"O", saved.old_name},
                 {"OF", saved.opened_folder}});
    const auto before = sent();
    index.take_saved(saved);
    return sent() - before;
  }

  TestDatabase db;
  RecipeIndex index{db.connection()};
};

// The owner takes every change in place through its two models, which stay valid under
// Qt's model tester; only a recipe joining the current folder reads it again.
TEST_F(RecipeIndexTest, TakesSavesAndDeletesInPlaceAndFillsOnlyForARecipeThatJoins) {
  QAbstractItemModelTester list_tester(&index.list_model(),
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester choice_tester(&index.choice_model(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy filled(&index, &RecipeIndex::current_folder_filled);
  QSignalSpy listed(&index, &RecipeIndex::list_filled);
  QSignalSpy rewritten(&index, &RecipeIndex::listed_changed);
  QSignalSpy removed(&index, &RecipeIndex::listed_removed);

  index.load_current_folder("edit");
  EXPECT_EQ(index.current_folder(), "edit");
  EXPECT_EQ(list_names(index.list()), (QStringList{"MANGO", "OTHER", "PEACH"}));
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"MANGO", "OTHER", "PEACH"}));
  ASSERT_EQ(filled.count(), 1);
  EXPECT_EQ(listed.count(), 1);

  // A rename, kind and category included: the row where it stood, the entry where sorting
  // puts it, with the new save date; no statement.
  EXPECT_EQ(save(changed("PEACH", "edit", "APRICOT", "edit", "Blend", "blend")), 0u);
  EXPECT_EQ(list_names(index.list()), (QStringList{"MANGO", "OTHER", "APRICOT"}));
  EXPECT_EQ(index.list().rows()[2].category, "blend");
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"APRICOT", "MANGO", "OTHER"}));
  EXPECT_EQ(index.choices()[0].saved_on, "09/03/2026 @ 11:00:00");
  ASSERT_EQ(rewritten.count(), 1);
  EXPECT_EQ(rewritten[0][0].toInt(), 2);

  // Moved out: row and entry go, no statement.
  EXPECT_EQ(save(changed("OTHER", "edit", "OTHER", "away")), 0u);
  EXPECT_EQ(list_names(index.list()), (QStringList{"MANGO", "APRICOT"}));
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"APRICOT", "MANGO"}));
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0], (QVariantList{1, "OTHER"}));

  // A save elsewhere leaves both alone.
  EXPECT_EQ(save(changed("PLUM", "away", "PRUNE", "away")), 0u);
  EXPECT_EQ(list_names(index.list()), (QStringList{"MANGO", "APRICOT"}));
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"APRICOT", "MANGO"}));

  // Moved in: the one fill, the list in the server's order.
  EXPECT_EQ(save(changed("PRUNE", "away", "PRUNE", "edit")), 1u);
  EXPECT_EQ(filled.count(), 2);
  EXPECT_EQ(list_names(index.list()), (QStringList{"APRICOT", "MANGO", "PRUNE"}));
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"APRICOT", "MANGO", "PRUNE"}));

  // A delete: the statement, then the row and the entry.
  const auto before = sent();
  EXPECT_EQ(index.delete_listed(1), "MANGO");
  EXPECT_FALSE(index.delete_listed(2));  // no such row: nothing sent
  EXPECT_EQ(sent(), before + 1);
  EXPECT_EQ(c().select("SELECT * FROM recipes WHERE folder = 'edit'").size(), 2);
  EXPECT_EQ(list_names(index.list()), (QStringList{"APRICOT", "PRUNE"}));
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"APRICOT", "PRUNE"}));
  EXPECT_EQ(removed.last(), (QVariantList{1, "MANGO"}));
}

// The Recipes window may list a folder of its own: the selector keeps the current folder,
// and each save reaches the folder each of them holds.
TEST_F(RecipeIndexTest, AListOfAnotherFolderLeavesTheSelectorOnTheCurrentFolder) {
  index.load_current_folder("edit");
  QSignalSpy filled(&index, &RecipeIndex::current_folder_filled);
  index.list_folder("away");
  EXPECT_EQ(filled.count(), 0);
  EXPECT_EQ(index.current_folder(), "edit");
  EXPECT_EQ(list_names(index.list()), QStringList{"PLUM"});
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"MANGO", "OTHER", "PEACH"}));

  save(changed("MANGO", "edit", "KIWI", "edit"));
  EXPECT_EQ(list_names(index.list()), QStringList{"PLUM"});
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"KIWI", "OTHER", "PEACH"}));
  save(changed("PLUM", "away", "DAMSON", "away"));
  EXPECT_EQ(list_names(index.list()), QStringList{"DAMSON"});
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"KIWI", "OTHER", "PEACH"}));

  // One that joins the current folder fills it again, and the list goes back to it.
  save(changed("DAMSON", "away", "DAMSON", "edit"));
  EXPECT_EQ(filled.count(), 1);
  EXPECT_EQ(index.list().folder(), "edit");
  EXPECT_EQ(list_names(index.list()), (QStringList{"DAMSON", "KIWI", "OTHER", "PEACH"}));
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"DAMSON", "KIWI", "OTHER", "PEACH"}));
}

// A fill that fails keeps what was held, the current folder included.
TEST_F(RecipeIndexTest, AFailedFillKeepsTheListTheEntriesAndTheCurrentFolder) {
  index.load_current_folder("edit");
  c().execute("RENAME TABLE recipes TO recipes_away");
  EXPECT_THROW(index.load_current_folder("away"), AppError);
  EXPECT_THROW(index.list_folder("away"), AppError);
  c().execute("RENAME TABLE recipes_away TO recipes");
  EXPECT_EQ(index.current_folder(), "edit");
  EXPECT_EQ(index.list().folder(), "edit");
  EXPECT_EQ(list_names(index.list()), (QStringList{"MANGO", "OTHER", "PEACH"}));
  EXPECT_EQ(choice_names(index.choices()), (QStringList{"MANGO", "OTHER", "PEACH"}));
}

struct NoTanks : TankList {
  std::vector<TankRow> tank_rows() const override { return {}; }
};

// The calculator and the recipe list built alone over one index, with no application
// between them: each follows the index's changes by itself.
class WindowsOverOneIndex : public RecipeIndexTest {
 protected:
  RecordedMessages mess;
  FixedClock clock;
  FixedSettings settings;
  NoTanks tanks;
  ReferenceData lists;
  CancelledPrinterDialog no_dialog;
  QTemporaryDir pdfs;
  DocumentPrinter printer{PrintTarget{pdfs.path()}, no_dialog};
  RecordingOpener opener;
  Regional regional = Regional::c_locale();
  TCalculator calc{CalculatorServices{
      .db = db.connection(),
      .mess = mess,
      .regional = regional,
      .clock = clock,
      .settings = settings,
      .tanks = tanks,
      .recipes = index,
      .lists = lists,
      .printer = printer,
      .files = opener,
      .program_folder = pdfs.path() + "/",
      .export_folder = pdfs.path(),
  }};
  TRecipes recipes{mess, index, lists};

  QStringList selector() { return combo_items(control<QComboBox>(calc, "recipe_list")); }
  QStringList grid() {
    QStringList names;
    const QAbstractItemModel& rows = *control<QTableView>(recipes, "grid1")->model();
    for (int r = 0; r < rows.rowCount(); ++r) names << rows.index(r, kNameColumn).data().toString();
    return names;
  }
  QString count() { return control<QLabel>(recipes, "Label2")->text(); }

  static QStringList combo_items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
};

TEST_F(WindowsOverOneIndex, SelectorAndListFollowAFillARenameAMoveAndADelete) {
  lists.reset(NameList::folders, {"away", "edit"});
  calc.load_folder("edit");
  EXPECT_EQ(control<QLabel>(calc, "folder_label")->text(), "edit");
  EXPECT_EQ(selector(), (QStringList{"MANGO", "OTHER", "PEACH"}));
  EXPECT_EQ(calc.selected_recipe(), "MANGO");
  EXPECT_EQ(calc.state().lot_category, "syrup");
  EXPECT_EQ(grid(), (QStringList{"MANGO", "OTHER", "PEACH"}));
  EXPECT_EQ(count(), "3");
  EXPECT_EQ(control<QLabel>(recipes, "Label3")->text(), "edit");

  // The chosen recipe renamed: it stays chosen under its new name, sorted last.
  save(changed("MANGO", "edit", "ZEST", "edit"));
  EXPECT_EQ(selector(), (QStringList{"OTHER", "PEACH", "ZEST"}));
  EXPECT_EQ(calc.selected_recipe(), "ZEST");
  EXPECT_EQ(grid(), (QStringList{"ZEST", "OTHER", "PEACH"}));
  EXPECT_EQ(count(), "3");

  // Another recipe moved out: gone from both, the chosen one kept.
  save(changed("PEACH", "edit", "PEACH", "away"));
  EXPECT_EQ(selector(), (QStringList{"OTHER", "ZEST"}));
  EXPECT_EQ(calc.selected_recipe(), "ZEST");
  EXPECT_EQ(grid(), (QStringList{"ZEST", "OTHER"}));
  EXPECT_EQ(count(), "2");

  // The chosen recipe deleted from the list: the calculator chooses again and reads the new
  // choice's category.
  QTableView* table = control<QTableView>(recipes, "grid1");
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(table->model()->index(0, kNameColumn)).center());
  QTest::mouseClick(control<QPushButton>(recipes, "button3"), Qt::LeftButton);
  ASSERT_EQ(mess.shown.size(), 1u);
  EXPECT_EQ(mess.shown.back().line2, "ZEST");
  recipes.confirm_delete();          // YES
  EXPECT_EQ(mess.shown.size(), 1u);  // no error
  EXPECT_EQ(c().select("SELECT name FROM recipes WHERE folder = 'edit'").value(0, "name"), "OTHER");
  EXPECT_EQ(selector(), QStringList{"OTHER"});
  EXPECT_EQ(calc.selected_recipe(), "OTHER");
  EXPECT_EQ(calc.state().lot_category, "blend");
  EXPECT_EQ(grid(), QStringList{"OTHER"});
  EXPECT_EQ(count(), "1");

  // The last one leaves: nothing is chosen.
  save(changed("OTHER", "edit", "OTHER", "away"));
  EXPECT_EQ(selector(), QStringList{});
  EXPECT_EQ(calc.selected_recipe(), "");
  EXPECT_EQ(count(), "0");

  // A recipe joining the folder fills both again.
  save(changed("PLUM", "away", "PLUM", "edit"));
  EXPECT_EQ(selector(), QStringList{"PLUM"});
  EXPECT_EQ(calc.selected_recipe(), "PLUM");
  EXPECT_EQ(grid(), QStringList{"PLUM"});
  EXPECT_EQ(count(), "1");
  EXPECT_EQ(mess.shown.size(), 1u);
}

// The editor's save written through the index: the windows over it follow with nobody
// telling them, and a refused save is neither written nor announced.
TEST_F(WindowsOverOneIndex, ASaveWrittenThroughTheIndexReachesBothWindowsAndARefusedOneNeither) {
  lists.reset(NameList::folders, {"away", "edit"});
  calc.load_folder("edit");
  std::vector<SavedRecipe> told;
  QObject::connect(&index, &RecipeIndex::recipe_saved,
                   [&](const SavedRecipe& saved) { told.push_back(saved); });
  RecipeForm form = RecipeForm::blank();
  form.name = "KIWI";
  form.folder = "edit";
  form.rows = {{"SUGAR", "100"}};
  const RecipeSavePlan plan =
      plan_recipe_save(form, "ann", QDateTime(QDate(2026, 3, 9), QTime(11, 0)), regional);

  EXPECT_EQ(index.save(plan, form.old_name, form.opened_folder), SaveResult::Saved);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].name(), "KIWI");
  EXPECT_EQ(selector(), (QStringList{"KIWI", "MANGO", "OTHER", "PEACH"}));
  EXPECT_EQ(grid(), (QStringList{"KIWI", "MANGO", "OTHER", "PEACH"}));
  EXPECT_EQ(count(), "4");

  EXPECT_EQ(index.save(plan, form.old_name, form.opened_folder), SaveResult::Duplicate);
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(c().select("SELECT id FROM recipes WHERE name = 'KIWI'").size(), 1);
  EXPECT_EQ(grid(), (QStringList{"KIWI", "MANGO", "OTHER", "PEACH"}));
  EXPECT_EQ(count(), "4");
  EXPECT_TRUE(mess.shown.empty());
}

}  // namespace
