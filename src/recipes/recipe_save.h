#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"
#include "recipes/recipe_form.h"
#include "recipes/recipe_list.h"
#include "store/connection.h"
#include "store/recipe_record.h"

// Saving the editor's recipe: a new one is inserted with version 1 (refused when its folder
// already holds the name), a changed one is rewritten with its version raised by one,
// guarded by the name, folder and version it was opened with; either way a copy goes to
// `history`, and a new recipe's name to `syrups`. All statements of one save run in one
// transaction: a refusal or a failure leaves the database as it was.

inline const QString kRecipeUpdateAction = QStringLiteral("RECIPE1");
// Approve asks first: one key must not put a name and a date into the approval fields.
inline const QString kRecipeApproveAction = QStringLiteral("APPROVE1");

// What SAVE does with the form. The name counts without leading and trailing blanks,
// and is stored so.
enum class SaveStep {
  NoName,     // no name (new or changed): refused with no_name_message(); nothing stored
  SaveNew,    // old name empty: store a new recipe
  AskUpdate,  // both names set: ask "Do you want to save changes in this recipe?"
};
SaveStep save_step(const RecipeForm& form);
// The refusal of SAVE without a name, naming the field; the editor keeps its values.
MessageRequest no_name_message();

// "Do you want to save changes in this recipe?", the name, an empty line; code "RECIPE1",
// YES and NO.
MessageRequest update_question(const RecipeForm& form);

// The statements, with their texts as the system writes them.
const QString& insert_recipe_statement();    // INSERT INTO recipes (...) VALUES (:folder, ...)
const QString& update_recipe_statement();    // UPDATE recipes SET ... WHERE name = :OLDNAME ...
const QString& insert_history_statement();   // INSERT INTO history (...) VALUES (...)
const QString& duplicate_check_statement();  // SELECT * FROM recipes WHERE name = ... folder
const QString& insert_syrup_statement();     // INSERT INTO syrups (name) VALUES (:name)

struct SaveStatement {
  QString sql;
  Params params;
  bool must_change_one_row = false;  // the guarded update: no row changed means stale
};

// Form in, statements out.
struct RecipeSavePlan {
  bool is_new = true;
  RecipeRecord record;                           // the values stored in both tables
  std::optional<SaveStatement> duplicate_check;  // refuses when it returns a row
  std::vector<SaveStatement> writes;             // in order, in one transaction
};

// The record the form stores: slots packed from 1, the infusion columns empty while that
// panel is hidden, `percentage` from the rows' sum, `version` the shown one plus one.
// Throws InputError (nothing is written) for more than twenty rows, a "%" that is not a
// number (naming the row), no kind chosen, a version that is not a whole number, or a
// field too long for its column (naming the field and its limit).
RecipeRecord record_to_store(const RecipeForm& form, const QString& login_name,
                             const QDateTime& now, const Regional& regional);

// A new recipe: duplicate check, `syrups` row, `recipes` row, `history` row. A changed
// one: the duplicate check only when its name or folder changes, the update (guarded by
// the old name, the opened folder and the opened version), the `history` row.
RecipeSavePlan plan_recipe_save(const RecipeForm& form, const QString& login_name,
                                const QDateTime& now, const Regional& regional);

enum class SaveResult { Saved, Duplicate, Stale };

// Runs the plan in one transaction. Duplicate: the check found the name in the folder,
// or the unique key refused it (another workstation got there first). Stale: the guarded
// update changed no row. In both cases nothing is written. Other database errors are
// thrown, with the transaction rolled back.
SaveResult run_recipe_save(Connection& connection, const RecipeSavePlan& plan);

// The messages of the two refusals.
MessageRequest duplicate_name_message(const QString& name);
MessageRequest stale_save_message(const QString& name);

// What the other windows learn from a save (SavedRecipe, recipe_list.h).
SavedRecipe saved_recipe(const RecipeSavePlan& plan, const QString& old_name,
                         const QString& opened_folder);
