#include "masterdata/ingredients.h"

#include <functional>

#include "store/column_sizes.h"

namespace {
const QString kInsert = QStringLiteral(
    "INSERT INTO ingredients (name, mr_code, allergen, info1, info2, info3) "
    "VALUES (:NAME, :SKU, :ALL, :I1, :I2, :I3)");
const QString kDelete = QStringLiteral("DELETE FROM ingredients WHERE name = :NAM");
const QString kRenameInfusionList =
    QStringLiteral("UPDATE hot_infusion SET name = :NEW WHERE name = :OLD");
const QString kInfusionListHas = QStringLiteral("SELECT name FROM hot_infusion WHERE name = :NAM");
const QString kDeleteFromInfusionList =
    QStringLiteral("DELETE FROM hot_infusion WHERE name = :NAM");

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// The recorded lots keep the name they were recorded under the first time they are renamed
// (the assignments run left to right, so `recorded_as` reads the name before the change).
const QString kRenameRecordedLots = QStringLiteral(
    "UPDATE lot_ingredients SET recorded_as = IF(recorded_as = '', ingredient, recorded_as), "
    "ingredient = :NEW WHERE ingredient = :OLD");
const QString kRenameRecordedLotsBeforeUpgrade =
    QStringLiteral("UPDATE lot_ingredients SET ingredient = :NEW WHERE ingredient = :OLD");
const QString kLogRename = QStringLiteral(
    "INSERT INTO ingredient_renames (old_name, new_name, renamed_by, renamed_on) "
    "VALUES (:OLD, :NEW, :BY, :ON)");
constexpr unsigned kUnknownColumn = 1054;

// A database the set-up tool has not brought to this version lacks the log (and perhaps the
// recorded lots or their `recorded_as`): the rename goes on with what there is.
void unless_missing(const std::function<void()>& write) {
  try {
    write();
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kNoSuchTable) throw;
  }
}

const QString kExists = QStringLiteral("SELECT * FROM ingredients WHERE name = :INGR");

// The check that the name is free, inside the write's transaction, and the unique key's
// refusal of a name another workstation stored meanwhile, both as NameTaken.
template <typename Body>
IngredientWrite write_unless_taken(Connection& db, const QString& name, Body body) {
  struct Taken {};
  try {
    in_transaction(db, [&](Connection& db) {
      if (!db.select(kExists, {{"INGR", name}}).empty()) throw Taken{};
      body(db);
    });
  } catch (const Taken&) {
    return IngredientWrite::NameTaken;
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kDuplicateKey) throw;
    return IngredientWrite::NameTaken;
  }
  return IngredientWrite::Done;
}

// "ingr1 = :P OR ingr2 = :P ... OR hot_inf_ingr = :P" over the 24 columns.
QString any_column_equals(const QString& parameter) {
  QStringList terms;
  for (const QString& column : ingredient_name_columns())
    terms << QStringLiteral("%1 = :%2").arg(column, parameter);
  return terms.join(QStringLiteral(" OR "));
}
}  // namespace

IngredientRecord IngredientRecord::from_row(const ResultSet& rows, int row) {
  return {rows.value(row, "name"),  rows.value(row, "mr_code"), rows.value(row, "allergen"),
          rows.value(row, "info1"), rows.value(row, "info2"),   rows.value(row, "info3")};
}

Params IngredientRecord::to_params() const {
  return {{"NAME", name}, {"SKU", mr_code}, {"ALL", allergen},
          {"I1", info1},  {"I2", info2},    {"I3", info3}};
}

const std::vector<QString>& ingredient_name_columns() {
  static const std::vector<QString> columns = [] {
    std::vector<QString> c;
    for (int n = 1; n <= 20; ++n) c.push_back(QStringLiteral("ingr%1").arg(n));
    for (const char* name : {"infusion", "infusion2", "infusion3", "hot_inf_ingr"})
      c.push_back(QString::fromLatin1(name));
    return c;
  }();
  return columns;
}

std::optional<IngredientRecord> find_ingredient(Connection& db, const QString& name) {
  const ResultSet rows = db.select(kExists, {{"INGR", name}});
  if (rows.empty()) return std::nullopt;
  return IngredientRecord::from_row(rows, 0);
}

IngredientSaveDecision decide_ingredient_save(
    const QString& name, const QString& old_name,
    const std::function<bool(const QString&)>& name_exists) {
  using Step = IngredientSaveDecision::Step;
  if (blank(name))
    return {Step::Refuse,
            MessageRequest::plain("The ingredient name cannot be empty. Please enter a name and "
                                  "try again.",
                                  "Ingredient name:", "Thank You")};
  if (name != old_name && name_exists(name)) return {Step::Refuse, ingredient_name_taken(name)};
  if (old_name.isEmpty()) return {Step::Insert, {}};
  if (name == old_name)
    return {Step::AskUpdate,
            MessageRequest::question(kIngredientUpdateCode,
                                     "Do you want to save changes in this ingredient?", name, "")};
  return {Step::AskRename,
          MessageRequest::question(kIngredientRenameCode,
                                   "Do you want to save changes in this ingredient?", name,
                                   "This will update all recipes.")};
}

MessageRequest ingredient_delete_question(const QString& name) {
  return MessageRequest::question(kIngredientDeleteCode, "Do you want to delete this ingredient?",
                                  name, "");
}

std::optional<MessageRequest> ingredient_field_refusal(const IngredientRecord& r) {
  const std::pair<const char*, std::pair<const char*, const QString*>> fields[] = {
      {"name", {"Ingredient name:", &r.name}},
      {"mr_code", {"SKU", &r.mr_code}},
      {"info1", {"Lot number field text:", &r.info1}},
      {"info2", {"BBE date text:", &r.info2}},
      {"info3", {"Comment:", &r.info3}},
  };
  for (const auto& [column, field] : fields)
    if (const std::optional<QString> refusal =
            too_long("ingredients", column, field.first, *field.second))
      return MessageRequest::plain(*refusal, "Please shorten it and try again.",
                                   "Nothing was saved.");
  return std::nullopt;
}

MessageRequest ingredient_name_taken(const QString& name) {
  return MessageRequest::notice(
      "The ingredient name cannot be used because the same name already exists in the "
      "database. Please enter a different name and try again.",
      name, "Thank You");
}

MessageRequest ingredient_rename_refused(const QString& old_name, const QString& new_name) {
  return MessageRequest::plain(
      QStringLiteral("%1 cannot be renamed to %2: the ingredient %2 already exists in the "
                     "database. Nothing was changed.")
          .arg(old_name, new_name),
      new_name, "Please enter a different name and try again.");
}

void delete_ingredient(Connection& db, const QString& name) {
  db.execute(kDelete, {{"NAM", name}});
}

IngredientWrite insert_ingredient(Connection& db, const IngredientRecord& record) {
  if (blank(record.name)) throw AppError("An ingredient needs a name.");
  return write_unless_taken(db, record.name,
                            [&](Connection& db) { db.execute(kInsert, record.to_params()); });
}

void update_ingredient(Connection& db, const IngredientRecord& record) {
  if (blank(record.name)) throw AppError("An ingredient needs a name.");
  // Runs again after a cluster's commit conflict, as it would after a lock wait on one server.
  in_transaction(db, [&](Connection& db) {
    db.execute(kDelete, {{"NAM", record.name}});
    db.execute(kInsert, record.to_params());
  });
}

const QString& recipe_rename_statement() {
  static const QString statement = [] {
    QStringList sets;
    for (const QString& column : ingredient_name_columns())
      sets << QStringLiteral("%1 = CASE WHEN %1 = :OLD THEN :NEW ELSE %1 END").arg(column);
    return QStringLiteral("UPDATE recipes SET %1 WHERE %2")
        .arg(sets.join(QStringLiteral(", ")), any_column_equals(QStringLiteral("OLD")));
  }();
  return statement;
}

IngredientWrite rename_ingredient(Connection& db, const QString& old_name,
                                  const IngredientRecord& renamed, const RenameStamp& stamp) {
  if (blank(old_name) || blank(renamed.name))
    throw AppError("An ingredient cannot be renamed from or to an empty name.");
  const Params names = {{"OLD", old_name}, {"NEW", renamed.name}};
  return write_unless_taken(db, renamed.name, [&](Connection& db) {
    db.execute(kDelete, {{"NAM", old_name}});
    db.execute(recipe_rename_statement(), names);
    // The infusion list holds a name once: where it holds the new name already, the old
    // one goes.
    if (db.select(kInfusionListHas, {{"NAM", renamed.name}}).empty())
      db.execute(kRenameInfusionList, names);
    else
      db.execute(kDeleteFromInfusionList, {{"NAM", old_name}});
    unless_missing([&] {
      try {
        db.execute(kRenameRecordedLots, names);
      } catch (const DatabaseError& error) {
        if (error.code() != kUnknownColumn) throw;
        db.execute(kRenameRecordedLotsBeforeUpgrade, names);
      }
    });
    unless_missing([&] {
      db.execute(kLogRename,
                 {{"OLD", old_name},
                  {"NEW", renamed.name},
                  {"BY", stamp.by},
                  {"ON", stamp.on.isValid() ? stamp.on.toString("yyyy-MM-dd HH:mm:ss") : ""}});
    });
    db.execute(kInsert, renamed.to_params());
  });
}

const QString& find_recipes_statement() {
  static const QString statement =
      QStringLiteral("SELECT name, lot_category, status, folder FROM recipes WHERE %1")
          .arg(any_column_equals(QStringLiteral("REC")));
  return statement;
}

std::vector<FoundRecipe> find_recipes_using(Connection& db, const QString& ingredient) {
  const ResultSet rows = db.select(find_recipes_statement(), {{"REC", ingredient}});
  std::vector<FoundRecipe> found;
  found.reserve(rows.size());
  const int name = rows.column("name"), category = rows.column("lot_category"),
            status = rows.column("status"), folder = rows.column("folder");
  for (int r = 0; r < rows.size(); ++r)
    found.push_back({rows.value(r, name), rows.value(r, category), rows.value(r, status),
                     rows.value(r, folder)});
  return found;
}

QString found_recipes_caption(const QString& ingredient, int count) {
  const QString found = count == 0 ? QStringLiteral("No recipe uses %1.").arg(ingredient)
                        : count == 1
                            ? QStringLiteral("1 recipe uses %1.").arg(ingredient)
                            : QStringLiteral("%1 recipes use %2.").arg(count).arg(ingredient);
  return found + QStringLiteral(" Escape or the close button returns to the ingredients.");
}
