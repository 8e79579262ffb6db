#pragma once

#include <QString>
#include <memory>

#include "store/connection.h"
#include "store/recipe_record.h"

// Settings for the throwaway server that the test command starts.
ConnectionSettings test_server_settings(const QString& database = {});

// A fresh database built from the project's schema on the test server, dropped again
// when the object goes. Each test binary (or test) gets its own, so they run in parallel.
class TestDatabase {
 public:
  explicit TestDatabase(bool with_demo_data = false);
  // The same on another server (a test's private one).
  TestDatabase(const ConnectionSettings& server, bool with_demo_data);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const QString& name() const { return name_; }
  ConnectionSettings settings() const {
    ConnectionSettings s = server_;
    s.database = name_;
    return s;
  }
  Connection& connection() { return *connection_; }
  // A second, independent link, as another workstation would have.
  std::unique_ptr<Connection> open_another() const;

 private:
  ConnectionSettings server_;
  QString name_;
  std::unique_ptr<Connection> admin_;
  std::unique_ptr<Connection> connection_;
};

// Writes the record as a new row of `recipes`, every column but `id` from its
// parameters (slots packed from 1, the rest empty); returns the new row's id.
QString insert_recipe(Connection& connection, const RecipeRecord& recipe);

// The first column of every row the statement returns, in order.
QStringList first_column(Connection& connection, const QString& statement);

// A recipe of the "examples" folder that the calculations accept as it stands: yield 100,
// percentages good, no hot infusion, a 100 µm filter.
RecipeRecord example_recipe(const QString& name, const QString& type, const QString& category,
                            const QString& brix, const QString& final_brix,
                            std::vector<RecipeIngredient> ingredients);
