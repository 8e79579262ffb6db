#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "store/connection.h"

// One row of `ingredients`: the name recipes use, and what the make sheet prints beside it.
struct IngredientRecord {
  QString name;
  QString mr_code;   // SKU
  QString allergen;  // "1" contains an allergen or sulphite, "0" not
  QString info1;     // lot-number line
  QString info2;     // best-before line
  QString info3;     // comment

  static IngredientRecord from_row(const ResultSet& rows, int row);
  // :NAME, :SKU, :ALL, :I1, :I2, :I3 of the insert.
  Params to_params() const;
  bool operator==(const IngredientRecord&) const = default;
};

// The 24 columns of `recipes` that name an ingredient: the twenty slots, the three
// infusion ingredients and the hot/cold infusion ingredient. The finder searches them
// and a rename rewrites them, so the two can never disagree.
const std::vector<QString>& ingredient_name_columns();

// "SELECT * FROM ingredients WHERE name = :INGR": the first row, or nothing.
std::optional<IngredientRecord> find_ingredient(Connection& db, const QString& name);

// What SAVE in the ingredient editor leads to.
struct IngredientSaveDecision {
  enum class Step {
    Refuse,     // message only: the name is empty or taken
    Insert,     // a new ingredient: insert at once
    AskUpdate,  // same name: question "INGREDIENT1"
    AskRename,  // new name for an existing ingredient: question "INGREDIENT2"
  } step;
  MessageRequest message;  // for Refuse and the two questions
};

inline const QString kIngredientUpdateCode = QStringLiteral("INGREDIENT1");
inline const QString kIngredientRenameCode = QStringLiteral("INGREDIENT2");
inline const QString kIngredientDeleteCode = QStringLiteral("INGREDIENTD");

// The save decision over the editor's name and old name (exact, case-sensitive).
// `name_exists` is asked only when the name is not empty and differs from the old one.
// A name that is empty (or only blanks) is refused, for a new ingredient and for a rename
// alike, so an empty name never reaches the table or the recipes.
IngredientSaveDecision decide_ingredient_save(
    const QString& name, const QString& old_name,
    const std::function<bool(const QString&)>& name_exists);

MessageRequest ingredient_delete_question(const QString& name);

// The refusal of a field too long for its column (naming the field and its limit), or
// nothing. Checked before anything is sent.
std::optional<MessageRequest> ingredient_field_refusal(const IngredientRecord& record);

// The duplicate message of a new name that is taken.
MessageRequest ingredient_name_taken(const QString& name);
// A rename onto a name that another ingredient holds: names both, nothing changed.
MessageRequest ingredient_rename_refused(const QString& old_name, const QString& new_name);

// What a write of an ingredient came to. NameTaken: the name was found taken inside the
// write's transaction, or the unique key on `name` refused it (another workstation stored
// it first); nothing was written.
enum class IngredientWrite { Done, NameTaken };

// "DELETE FROM ingredients WHERE name = :NAM": every row of that name. Recipes that name
// the ingredient keep naming it.
void delete_ingredient(Connection& db, const QString& name);
// The insert of a new ingredient: the name checked free and the row inserted in one
// transaction.
IngredientWrite insert_ingredient(Connection& db, const IngredientRecord& record);
// The update of an unchanged name: delete and insert in one transaction.
void update_ingredient(Connection& db, const IngredientRecord& record);

// The rename: the old row deleted, every one of the 24 columns of every recipe that
// holds the old name rewritten in one statement, the hot/cold infusion list renamed,
// and the row inserted under the new name, all in one transaction. `history` is not
// touched. The new name is checked free again inside the transaction (NameTaken: nothing
// changed). Throws before anything is written for an empty new or old name.
// It also carries the new name into the recorded ingredient lots (each keeping the name it
// was recorded under) and logs the rename with who made it and when, so that a trace by the
// new name still finds what a workstation records meanwhile under the old one.
struct RenameStamp {
  QString by;  // the login name
  QDateTime on;
};
IngredientWrite rename_ingredient(Connection& db, const QString& old_name,
                                  const IngredientRecord& renamed, const RenameStamp& stamp = {});

// The rename's statement on `recipes` (text built once from the column list).
const QString& recipe_rename_statement();

// A recipe that uses an ingredient, as the found list shows it.
struct FoundRecipe {
  QString name, category, status, folder;  // `name`, `lot_category`, `status`, `folder`
  bool trial() const { return !status.isEmpty(); }
  bool operator==(const FoundRecipe&) const = default;
};

Q_DECLARE_METATYPE(FoundRecipe)
Q_DECLARE_METATYPE(IngredientRecord)

// The finder's statement: the recipes whose any of the 24 columns equals :REC. A recipe
// that names the ingredient in several columns is still one row.
const QString& find_recipes_statement();
// The line over the found recipes: the ingredient, how many use it, and the way back.
QString found_recipes_caption(const QString& ingredient, int count);
// Every recipe that uses the ingredient, in the order the server returns them.
std::vector<FoundRecipe> find_recipes_using(Connection& db, const QString& ingredient);
