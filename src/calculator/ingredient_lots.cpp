#include "calculator/ingredient_lots.h"

#include <QSet>
#include <algorithm>

#include "common/errors.h"
#include "common/formats.h"
#include "store/recipe_kind.h"

namespace {

// The widest supplier lot the column holds.
constexpr qsizetype kSupplierLotChars = 191;

const QString kInsertEntry = QStringLiteral(
    "INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, "
    "lot_controlled, kg, recorded_by, recorded_on, replaces) VALUES (:CAT, :YEAR, :LOT, :INGR, "
    ":SLOT, :LC, :KG, :BY, :ON, NULLIF(:REPL, ''))");

// The weight used as a number of 0 or more, or nothing when it cannot be one.
std::optional<double> used_weight(const QString& text, const Regional& regional) {
  try {
    const double kg = parse_decimal(text, regional);
    if (kg >= 0) return kg;
  } catch (const InputError&) {
  }
  return std::nullopt;
}

// An entry corrected by another one already, or one of another lot: the refusal, naming it.
std::optional<MessageRequest> correction_refusal(Connection& connection, const ProductionLot& lot,
                                                 const LotRecordingRow& row) {
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT l.lot_category, l.year, l.batch, "
                     "(SELECT n.id FROM lot_ingredients n WHERE n.replaces = l.id) AS corrected_by "
                     "FROM lot_ingredients l WHERE l.id = :ID"),
      {{QStringLiteral("ID"), row.replaces}});
  if (rows.empty() || rows.value(0, "lot_category") != lot.lot_category ||
      rows.value(0, "year") != lot.year ||
      parse_integer(rows.value(0, "batch")) != parse_integer(lot.batch))
    return MessageRequest::plain(QStringLiteral("The entry to correct is not one of this lot:"),
                                 row.ingredient, QStringLiteral("Nothing was stored."));
  if (!rows.value(0, "corrected_by").isEmpty())
    return MessageRequest::plain(
        QStringLiteral("This entry has been corrected already, by another workstation:"),
        row.ingredient,
        QStringLiteral("Nothing was stored. Show the lot again and correct its latest entry."));
  return std::nullopt;
}

struct Refused {
  MessageRequest message;
};

LotIngredientEntry entry_from_row(const ResultSet& rows, int i) {
  LotIngredientEntry e;
  e.id = rows.value(i, "id");
  e.lot.lot_category = rows.value(i, "lot_category");
  e.lot.year = rows.value(i, "year");
  e.lot.batch = lot_text(parse_integer(rows.value(i, "batch")));
  e.ingredient = rows.value(i, "ingredient");
  e.supplier_lot = rows.value(i, "supplier_lot");
  e.lot_controlled = rows.value(i, "lot_controlled") != QLatin1String("0");
  e.kg = rows.value(i, "kg");
  e.recorded_by = rows.value(i, "recorded_by");
  e.recorded_on = rows.value(i, "recorded_on");
  e.replaces = rows.value(i, "replaces");
  return e;
}

}  // namespace

LotNameReading read_lot_name(const LotName& typed, const QString& done, const QString& button) {
  try {
    return {production_lot(typed.lot_category, typed.year, typed.lot_number), std::nullopt};
  } catch (const InputError& e) {
    return {std::nullopt, MessageRequest::plain(
                              QStringLiteral("This lot cannot be %1:").arg(done), e.message(),
                              QStringLiteral("Please correct it and press %1 again.").arg(button))};
  }
}

QString lot_line(const ProductionLot& lot) {
  return QStringLiteral("%1 lot %2 of %3").arg(kind_caption(lot.lot_category), lot.batch, lot.year);
}

std::vector<LotRecordingRow> recording_rows(const CalculatedRun& run, const Regional& regional) {
  std::vector<LotRecordingRow> rows;
  for (const IngredientRow& r : run.rows)
    rows.push_back({r.caption, r.weight_text, r.weight_text, {}, false, {}});
  if (run.has_hot_infusion() && !run.results.hot_infusion_ingredient.isEmpty()) {
    const QString kg =
        format_number(run.results.rounding_pattern, run.results.hot_infusion_kg, regional);
    rows.push_back({run.results.hot_infusion_ingredient, kg, kg, {}, false, {}});
  }
  return rows;
}

std::optional<MessageRequest> recording_refusal(const LotRecording& recording) {
  if (recording.rows.empty())
    return MessageRequest::plain(QStringLiteral("There is nothing to record for this lot."),
                                 lot_line(recording.lot),
                                 QStringLiteral("Every ingredient of it is recorded already."));
  for (const LotRecordingRow& row : recording.rows) {
    const QString supplier_lot = row.supplier_lot.trimmed();
    if (row.ingredient.trimmed().isEmpty())
      return MessageRequest::plain(QStringLiteral("A row has no ingredient."), QString(),
                                   QStringLiteral("Choose its ingredient or remove the row."));
    if (supplier_lot.isEmpty() && !row.not_lot_controlled)
      return MessageRequest::plain(
          QStringLiteral("The supplier lot is missing for:"), row.ingredient,
          QStringLiteral("Scan or type its supplier lot, or tick it \"not lot-controlled\"."));
    if (!supplier_lot.isEmpty() && row.not_lot_controlled)
      return MessageRequest::plain(
          QStringLiteral(
              "A supplier lot is given for an ingredient ticked \"not lot-controlled\":"),
          row.ingredient, QStringLiteral("Clear the supplier lot or untick the row."));
    if (supplier_lot.size() > kSupplierLotChars)
      return MessageRequest::plain(
          QStringLiteral("The supplier lot is too long for:"), row.ingredient,
          QStringLiteral("A supplier lot has at most %1 characters.").arg(kSupplierLotChars));
    if (!used_weight(row.used_kg, recording.regional))
      return MessageRequest::plain(
          QStringLiteral("The weight used cannot be read for:"), row.ingredient,
          QStringLiteral("Please type the kilograms used, a number of 0 or more (for example %1).")
              .arg(format_number(QStringLiteral("0.00"), 12.5, recording.regional)));
  }
  return std::nullopt;
}

RecordingOutcome record_ingredient_lots(Connection& connection, const LotRecording& recording) {
  if (std::optional<MessageRequest> refusal = recording_refusal(recording))
    return {false, 0, *refusal};
  const ProductionLot& lot = recording.lot;
  const QString recorded_on = recording.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  try {
    in_transaction(connection, [&](Connection& c) {
      // A refusal found here leaves the transaction by an exception: it is rolled back.
      if (!find_production_lot(c, lot)) throw Refused{lot_not_found(lot)};
      for (const LotRecordingRow& row : recording.rows) {
        if (!row.replaces.isEmpty())
          if (std::optional<MessageRequest> r = correction_refusal(c, lot, row)) throw Refused{*r};
        const QString supplier_lot =
            row.not_lot_controlled ? QString() : row.supplier_lot.trimmed();
        c.execute(kInsertEntry,
                  {{"CAT", lot.lot_category},
                   {"YEAR", lot.year},
                   {"LOT", lot.batch},
                   {"INGR", row.ingredient},
                   {"SLOT", supplier_lot},
                   {"LC", row.not_lot_controlled ? "0" : "1"},
                   {"KG", general_format(*used_weight(row.used_kg, recording.regional),
                                         Regional::c_locale())},
                   {"BY", recording.recorded_by},
                   {"ON", recorded_on},
                   {"REPL", row.replaces}});
      }
    });
  } catch (const Refused& refused) {
    return {false, 0, refused.message};
  } catch (const DatabaseError& error) {
    // Two workstations correcting the same entry at once: the second meets the key.
    if (error.code() != DatabaseError::kDuplicateKey) throw;
    for (const LotRecordingRow& row : recording.rows)
      if (!row.replaces.isEmpty())
        if (std::optional<MessageRequest> r = correction_refusal(connection, lot, row))
          return {false, 0, *r};
    throw;
  }
  const int n = static_cast<int>(recording.rows.size());
  return {true, n,
          MessageRequest::plain(
              QStringLiteral("Ingredient lots have been saved to database."),
              QStringLiteral("%1 %2 stored for %3.")
                  .arg(n)
                  .arg(n == 1 ? QStringLiteral("entry") : QStringLiteral("entries"), lot_line(lot)),
              QStringLiteral("Thank You."))};
}

std::optional<LotHeader> find_production_lot(Connection& connection, const ProductionLot& lot) {
  const ResultSet rows =
      connection.select("SELECT product, date FROM " + lot_table_for(lot.lot_category) +
                            " WHERE year = :YEAR AND batch = :LOT",
                        {{QStringLiteral("YEAR"), lot.year}, {QStringLiteral("LOT"), lot.batch}});
  if (rows.empty()) return std::nullopt;
  return LotHeader{rows.value(0, "product"), rows.value(0, "date")};
}

std::vector<LotIngredientEntry> recorded_entries(Connection& connection, const ProductionLot& lot) {
  lot_table_for(lot.lot_category);  // only the ten kinds
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT id, lot_category, year, batch, ingredient, supplier_lot, "
                     "lot_controlled, kg, recorded_by, recorded_on, replaces FROM lot_ingredients "
                     "WHERE lot_category = :CAT AND year = :YEAR AND batch = :LOT "
                     "ORDER BY ingredient, supplier_lot, id"),
      {{"CAT", lot.lot_category}, {"YEAR", lot.year}, {"LOT", lot.batch}});
  std::vector<LotIngredientEntry> entries;
  entries.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i) entries.push_back(entry_from_row(rows, i));
  return entries;
}

std::vector<LotIngredientEntry> latest_entries(const std::vector<LotIngredientEntry>& entries) {
  QSet<QString> replaced;
  for (const LotIngredientEntry& e : entries)
    if (!e.replaces.isEmpty()) replaced.insert(e.replaces);
  std::vector<LotIngredientEntry> latest;
  for (const LotIngredientEntry& e : entries)
    if (!replaced.contains(e.id)) latest.push_back(e);
  return latest;
}

std::vector<LotIngredientEntry> replaced_chain(const std::vector<LotIngredientEntry>& entries,
                                               const LotIngredientEntry& entry) {
  std::vector<LotIngredientEntry> chain;
  QString next = entry.replaces;
  // Each id is followed once: a chain written by hand into a loop still ends.
  QSet<QString> seen{entry.id};
  while (!next.isEmpty() && !seen.contains(next)) {
    seen.insert(next);
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const LotIngredientEntry& e) { return e.id == next; });
    if (it == entries.end()) break;
    chain.push_back(*it);
    next = it->replaces;
  }
  return chain;
}

std::vector<LotRecordingRow> unrecorded_rows(const std::vector<LotRecordingRow>& candidates,
                                             const std::vector<LotIngredientEntry>& latest) {
  QSet<QString> recorded;
  for (const LotIngredientEntry& e : latest) recorded.insert(e.ingredient);
  std::vector<LotRecordingRow> rows;
  for (const LotRecordingRow& row : candidates) {
    if (row.ingredient.isEmpty() || recorded.contains(row.ingredient)) continue;
    recorded.insert(row.ingredient);
    rows.push_back(row);
  }
  return rows;
}

std::vector<LotRecordingRow> recipe_rows(const RecipeRecord& recipe) {
  QStringList names;
  for (const RecipeIngredient& i : recipe.ingredients) names << i.name;
  names << recipe.infusion << recipe.infusion2 << recipe.infusion3;
  if (recipe.hot_inf == QLatin1String("1")) names << recipe.hot_inf_ingr;
  std::vector<LotRecordingRow> rows;
  for (const QString& name : names)
    if (!name.isEmpty()) rows.push_back({name, {}, {}, {}, false, {}});
  return rows;
}

std::optional<RecipeRecord> recipe_of_lot(Connection& connection, const ProductionLot& lot,
                                          const QString& product) {
  if (lot.lot_category == QLatin1String("syrup")) {
    const ResultSet rows = connection.select(
        QStringLiteral("SELECT r.* FROM recipes r JOIN batches_syrup b ON r.id = b.recipe_id "
                       "WHERE b.year = :YEAR AND b.batch = :LOT AND r.name = b.product"),
        {{"YEAR", lot.year}, {"LOT", lot.batch}});
    if (!rows.empty()) return RecipeRecord::from_row(rows, 0);
  }
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT * FROM recipes WHERE name = :REC"), {{"REC", product}});
  if (rows.empty()) return std::nullopt;
  return RecipeRecord::from_row(rows, 0);
}

QString shown_kg(const QString& stored_kg, const Regional& regional) {
  QString shown = stored_kg;
  return shown.replace(QLatin1Char('.'), regional.decimal_separator);
}

MessageRequest lot_not_found(const ProductionLot& lot) {
  return MessageRequest::plain(
      QStringLiteral("This lot number is not in the database:"), lot_line(lot),
      QStringLiteral("Only a saved lot can have its ingredient lots recorded."));
}
