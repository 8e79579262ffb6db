#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <memory>
#include <vector>

#include "masterdata/ingredients.h"
#include "test_database.h"

namespace {

// Starts one ingredient_writer per argument list, all aimed at the same moment, and
// returns what each printed.
QStringList run_writers(const QString& database, const std::vector<QStringList>& writers) {
  const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
  std::vector<std::unique_ptr<QProcess>> processes;
  for (const QStringList& args : writers) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(INGREDIENT_WRITER_PATH,
             QStringList{"--database", database, "--start-ms", QString::number(start)} + args);
    processes.push_back(std::move(p));
  }
  QStringList outputs;
  for (auto& p : processes) {
    p->waitForFinished(60000);
    outputs << QString::fromUtf8(p->readAll()).trimmed();
  }
  return outputs;
}

QStringList ingredient_names(Connection& c) {
  return first_column(c, "SELECT name FROM ingredients ORDER BY name");
}

TEST(IngredientRaces, EightWorkstationsCreatingOneNameAtOnceLeaveOneRow) {
  TestDatabase db;
  const QStringList outputs =
      run_writers(db.name(), std::vector<QStringList>(8, QStringList{"--name", "GINGER SYRUP"}));
  EXPECT_EQ(outputs.count("done"), 1) << outputs.join(" | ").toStdString();
  EXPECT_EQ(outputs.count("taken"), 7) << outputs.join(" | ").toStdString();
  EXPECT_EQ(ingredient_names(db.connection()), QStringList{"GINGER SYRUP"});
}

TEST(IngredientRaces, TwoRenamesOntoOneNameLeaveOneDoneAndEachIngredientsRecipesIntact) {
  TestDatabase db;
  Connection& c = db.connection();
  for (const char* name : {"CANE SUGAR", "BEET SUGAR", "WATER"})
    ASSERT_EQ(insert_ingredient(c, {name, "", "0", "", "", ""}), IngredientWrite::Done);
  insert_recipe(c, example_recipe("CANE COLA", "Bottling", "syrup", "60", "10",
                                  {{"CANE SUGAR", "60"}, {"WATER", "40"}}));
  insert_recipe(c, example_recipe("BEET COLA", "Bottling", "syrup", "60", "10",
                                  {{"BEET SUGAR", "55"}, {"WATER", "45"}}));
  const QStringList outputs =
      run_writers(db.name(), {{"--rename-from", "CANE SUGAR", "--name", "SUGAR"},
                              {"--rename-from", "BEET SUGAR", "--name", "SUGAR"}});
  ASSERT_EQ(outputs.count("done"), 1) << outputs.join(" | ").toStdString();
  ASSERT_EQ(outputs.count("taken"), 1) << outputs.join(" | ").toStdString();
  const bool cane_renamed = outputs[0] == "done";
  const QString kept = cane_renamed ? "BEET SUGAR" : "CANE SUGAR";
  EXPECT_EQ(ingredient_names(c), (QStringList{kept, "SUGAR", "WATER"}));
  const QString recipe_of_renamed = cane_renamed ? "CANE COLA" : "BEET COLA";
  const QString recipe_of_kept = cane_renamed ? "BEET COLA" : "CANE COLA";
  auto first_slot = [&](const QString& recipe) {
    return c.select("SELECT ingr1 FROM recipes WHERE name = :N", {{"N", recipe}}).value(0, "ingr1");
  };
  EXPECT_EQ(first_slot(recipe_of_renamed), "SUGAR");
  EXPECT_EQ(first_slot(recipe_of_kept), kept);

  // Asked again at YES: a rename onto a name taken meanwhile changes nothing.
  EXPECT_EQ(rename_ingredient(c, kept, {"SUGAR", "", "0", "", "", ""}), IngredientWrite::NameTaken);
  EXPECT_EQ(ingredient_names(c), (QStringList{kept, "SUGAR", "WATER"}));
  EXPECT_EQ(first_slot(recipe_of_kept), kept);
}

}  // namespace
