#include "calculator/ingredient_lots.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "calculator/syrup_calculation.h"
#include "common/errors.h"
#include "common/formats.h"
#include "common/weights.h"
#include "store/recipe_kind.h"

namespace {

// The widest supplier lot the column holds.
constexpr qsizetype kSupplierLotChars = 191;

const QString kInsertEntry = QStringLiteral(
    "INSERT INTO lot_ingredients (lot_category, year, batch, ingredient, supplier_lot, "
    "lot_controlled, kg, calculated_kg, confirmed, recorded_by, recorded_on, replaces) VALUES "
    "(:CAT, :YEAR, :LOT, :INGR, :SLOT, :LC, :KG, NULLIF(:CALC, ''), :CONF, :BY, :ON, "
    "NULLIF(:REPL, ''))");

// What is known of a supplier lot before a use of it is recorded: its latest receipts, the
// earliest best-before among them, and what the latest entries of every lot used of it
// (the entry a correction replaces left out), summed by the server.
const QString kSupplierLotState = QStringLiteral(
    "SELECT COUNT(r.id) AS receipts, COALESCE(SUM(r.kg), 0) AS received, EXISTS (SELECT 1 "
    "FROM ingredient_receipts x WHERE x.ingredient = :INGR) AS ingredient_received, "
    "MIN(r.best_before) AS best_before, (SELECT COALESCE(SUM(li.kg), 0) FROM lot_ingredients li "
    "WHERE li.ingredient = :INGR AND li.supplier_lot = :SLOT AND li.id <> :REPL AND NOT EXISTS "
    "(SELECT 1 FROM lot_ingredients n WHERE n.replaces = li.id)) AS used, "
    "COALESCE(SUM(r.kg), 0) - (SELECT COALESCE(SUM(li.kg), 0) FROM lot_ingredients li "
    "WHERE li.ingredient = :INGR AND li.supplier_lot = :SLOT AND li.id <> :REPL AND NOT EXISTS "
    "(SELECT 1 FROM lot_ingredients n WHERE n.replaces = li.id)) - :KG AS left_after "
    "FROM ingredient_receipts r WHERE r.ingredient = :INGR AND r.supplier_lot = :SLOT AND "
    "NOT EXISTS (SELECT 1 FROM ingredient_receipts n WHERE n.replaces = r.id)");

// A weight used, checked already, as a whole number of ten-thousandths of a kilogram.
qint64 used_units(const QString& text, const LotRecording& recording) {
  return parse_weight_field(QString(), text, recording.regional,
                            static_cast<qint64>(std::ceil(recording.limits.max_kg)), true);
}

// The weight the run's calculation showed ("1,234.50" with grouping), as the database takes
// it; empty when there is none or it cannot be read.
QString calculated_weight(const QString& shown, const LotRecording& recording) {
  QString text = shown.trimmed();
  if (recording.regional.thousands_separator != recording.regional.decimal_separator)
    text.remove(recording.regional.thousands_separator);
  try {
    return weight_decimal(
        parse_weight_field(QString(), text, recording.regional, static_cast<qint64>(1e9), true));
  } catch (const InputError&) {
  }
  return QString();
}

QString problem_text(const QString& code, qint64 units, const ResultSet& state,
                     const QString& lot_day, const Regional& regional) {
  if (code == kUnreceived) return QStringLiteral("never received");
  if (code == kExpired)
    return QStringLiteral("past its best-before %1 on the lot's day %2")
        .arg(state.value(0, "best_before"), lot_day);
  return QStringLiteral("%1 kg would be used, %2 kg were received")
      .arg(shown_weight(weight_decimal(weight_units(state.value(0, "used")).value_or(0) + units),
                        regional),
           shown_weight(state.value(0, "received"), regional));
}

// A shown weight ("1,234.50" with the user's rounding pattern) as a number, or nothing.
std::optional<double> shown_number(const QString& text, const Regional& regional) {
  QString plain = text.trimmed();
  if (regional.thousands_separator != regional.decimal_separator)
    plain.remove(regional.thousands_separator);
  if (plain.isEmpty()) return std::nullopt;
  try {
    return parse_decimal(plain, regional);
  } catch (const InputError&) {
    return std::nullopt;
  }
}

QString row_name(const LotRecordingRow& row, int index) {
  return QStringLiteral("%1 (row %2)").arg(row.ingredient).arg(index + 1);
}

// What makes two entries of one lot the same use: the ingredient and its supplier lot (or
// its being recorded without one).
QString use_key(const QString& ingredient, bool lot_controlled, const QString& supplier_lot) {
  return ingredient + QChar(0) + (lot_controlled ? supplier_lot.trimmed() : QString());
}

QString supplier_lot_words(bool lot_controlled, const QString& supplier_lot) {
  return lot_controlled ? QStringLiteral("supplier lot %1").arg(supplier_lot.trimmed())
                        : QStringLiteral("not lot-controlled");
}

// The first row that would count a use the lot holds already (or that an earlier row of the
// recording holds): the question naming the entry there. A row marked a second use and the
// entry a correction replaces do not count.
std::optional<RowMessage> double_count(const std::vector<LotIngredientEntry>& latest,
                                       const std::vector<LotRecordingRow>& rows) {
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const LotRecordingRow& row = rows[i];
    if (row.second_use) continue;
    const QString key = use_key(row.ingredient, !row.not_lot_controlled, row.supplier_lot);
    const QString what = QStringLiteral("%1, %2").arg(
        row.ingredient, supplier_lot_words(!row.not_lot_controlled, row.supplier_lot));
    const QString way_on = QStringLiteral(
        "Nothing was stored. YES: this is a second use of the same supplier lot, record it "
        "too. NO: to change the entry, choose it above and press CORRECT SELECTED.");
    // A correction that keeps the ingredient and supplier lot of the entry it replaces is
    // the same use.
    const bool same_use_corrected =
        !row.replaces.isEmpty() &&
        std::any_of(latest.begin(), latest.end(), [&](const LotIngredientEntry& e) {
          return e.id == row.replaces &&
                 use_key(e.ingredient, e.lot_controlled, e.supplier_lot) == key;
        });
    for (const LotIngredientEntry& e : latest) {
      if (same_use_corrected) break;
      if (e.id == row.replaces) continue;
      if (use_key(e.ingredient, e.lot_controlled, e.supplier_lot) != key) continue;
      return RowMessage{
          MessageRequest::question(
              kLotSecondUseQuestion,
              QStringLiteral("This lot holds the same ingredient and supplier lot already:"),
              QStringLiteral("%1: %2 kg, recorded by %3 on %4 (row %5)")
                  .arg(what, e.kg, e.recorded_by, e.recorded_on)
                  .arg(i + 1),
              way_on),
          i, RowField::supplier_lot};
    }
    for (int j = 0; j < i; ++j)
      if (use_key(rows[j].ingredient, !rows[j].not_lot_controlled, rows[j].supplier_lot) == key)
        return RowMessage{
            MessageRequest::question(
                kLotSecondUseQuestion,
                QStringLiteral("The same ingredient and supplier lot is in two rows:"),
                QStringLiteral("%1 (rows %2 and %3)").arg(what).arg(j + 1).arg(i + 1),
                QStringLiteral("Nothing was stored. YES: this is a second use of the same "
                               "supplier lot, record both. NO: remove one of the rows.")),
            i, RowField::supplier_lot};
  }
  return std::nullopt;
}

// Every recording of the lot writes its guard row first: a second recording of the lot
// waits here for the first (on a cluster, the later commit fails and runs again), then reads
// what the first stored. A database not yet upgraded has no guard table: the lock on the
// lot's row then queues them on one server.
void guard_lot(Connection& c, const ProductionLot& lot) {
  try {
    c.execute(QStringLiteral("INSERT INTO lot_ingredients_guard (lot_category, year, batch, "
                             "recordings) VALUES (:CAT, :YEAR, :LOT, 1) "
                             "ON DUPLICATE KEY UPDATE recordings = recordings + 1"),
              {{"CAT", lot.lot_category}, {"YEAR", lot.year}, {"LOT", lot.batch}});
  } catch (const DatabaseError& error) {
    if (error.code() != DatabaseError::kNoSuchTable) throw;
  }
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
  if (const std::optional<qint64> units = weight_units(e.kg)) e.kg = weight_decimal(*units);
  e.recorded_by = rows.value(i, "recorded_by");
  e.recorded_on = rows.value(i, "recorded_on");
  e.replaces = rows.value(i, "replaces");
  e.calculated_kg = rows.value(i, "calculated_kg");
  if (const std::optional<qint64> units = weight_units(e.calculated_kg))
    e.calculated_kg = weight_decimal(*units);
  e.confirmed = rows.value(i, "confirmed").split(',', Qt::SkipEmptyParts);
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

std::optional<double> plain_weight(const QString& text, const Regional& regional, double max_kg) {
  const QString t = text.trimmed();
  const qsizetype at = t.indexOf(regional.decimal_separator);
  const QString whole = at < 0 ? t : t.left(at);
  const QString decimals = at < 0 ? QString() : t.mid(at + 1);
  auto digits = [](const QString& part) {
    for (QChar c : part)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
  };
  if (whole.isEmpty() || whole.size() > 9 || !digits(whole)) return std::nullopt;
  if (at >= 0 && (decimals.isEmpty() || decimals.size() > 3 || !digits(decimals)))
    return std::nullopt;
  const double kg = (whole + (at < 0 ? QString() : QStringLiteral(".") + decimals)).toDouble();
  if (kg > max_kg) return std::nullopt;
  return kg;
}

std::optional<RowMessage> recording_refusal(const LotRecording& recording) {
  if (recording.rows.empty())
    return RowMessage{
        MessageRequest::plain(QStringLiteral("There is nothing to record for this lot."),
                              lot_line(recording.lot),
                              QStringLiteral("Every ingredient of it is recorded already.")),
        -1, RowField::none};
  for (int i = 0; i < static_cast<int>(recording.rows.size()); ++i) {
    const LotRecordingRow& row = recording.rows[i];
    const QString supplier_lot = row.supplier_lot.trimmed();
    auto about = [&](MessageRequest m, RowField field) {
      return RowMessage{std::move(m), i, field};
    };
    if (row.ingredient.trimmed().isEmpty())
      return about(
          MessageRequest::plain(QStringLiteral("A row has no ingredient."),
                                QStringLiteral("Row %1").arg(i + 1),
                                QStringLiteral("Choose its ingredient or remove the row.")),
          RowField::supplier_lot);
    if (supplier_lot.isEmpty() && !row.not_lot_controlled)
      return about(
          MessageRequest::plain(
              QStringLiteral("The supplier lot is missing for:"), row.ingredient,
              QStringLiteral("Scan or type its supplier lot, or tick it \"not lot-controlled\".")),
          RowField::supplier_lot);
    if (!supplier_lot.isEmpty() && row.not_lot_controlled)
      return about(
          MessageRequest::plain(
              QStringLiteral(
                  "A supplier lot is given for an ingredient ticked \"not lot-controlled\":"),
              row.ingredient, QStringLiteral("Clear the supplier lot or untick the row.")),
          RowField::supplier_lot);
    if (supplier_lot.size() > kSupplierLotChars)
      return about(
          MessageRequest::plain(
              QStringLiteral("The supplier lot is too long for:"), row.ingredient,
              QStringLiteral("A supplier lot has at most %1 characters.").arg(kSupplierLotChars)),
          RowField::supplier_lot);
    if (!plain_weight(row.used_kg, recording.regional, recording.limits.max_kg))
      return about(
          MessageRequest::plain(
              QStringLiteral("The weight used cannot be read for:"), row.ingredient,
              QStringLiteral("Row %1, \"kg used\": please type the kilograms used as a plain "
                             "number from 0 to %2 with at most three decimals (for example %3).")
                  .arg(i + 1)
                  .arg(general_format(recording.limits.max_kg, recording.regional),
                       format_number(QStringLiteral("0.00"), 12.5, recording.regional))),
          RowField::used_kg);
  }
  return std::nullopt;
}

std::optional<RowMessage> weight_question(const LotRecording& recording) {
  for (int i = 0; i < static_cast<int>(recording.rows.size()); ++i) {
    const LotRecordingRow& row = recording.rows[i];
    if (row.weight_confirmed) continue;
    const std::optional<double> calculated = shown_number(row.calculated_kg, recording.regional);
    const std::optional<double> used =
        plain_weight(row.used_kg, recording.regional, recording.limits.max_kg);
    if (!calculated || !used) continue;
    const double allowed = *calculated * recording.limits.deviation_percent / 100;
    if (std::abs(*used - *calculated) <= allowed + 1e-9) continue;
    return RowMessage{
        MessageRequest::question(
            kLotWeightQuestion, QStringLiteral("The weight used is far from the calculated one:"),
            QStringLiteral("%1: %2 kg used, %3 kg calculated")
                .arg(row_name(row, i), row.used_kg.trimmed(), row.calculated_kg),
            QStringLiteral("It differs by more than %1%. YES: it is right, record it. NO: "
                           "correct the row.")
                .arg(general_format(recording.limits.deviation_percent, recording.regional))),
        i, RowField::used_kg};
  }
  return std::nullopt;
}

RecordingOutcome record_ingredient_lots(Connection& connection, const LotRecording& recording) {
  if (std::optional<RowMessage> refusal = recording_refusal(recording))
    return {false, 0, refusal->message, refusal->row, refusal->field};
  const ProductionLot& lot = recording.lot;
  const QString recorded_on = recording.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  std::optional<RowMessage> doubled;
  struct Asked {
    MessageRequest question;
    std::vector<QStringList> problems;
  };
  try {
    in_transaction(connection, [&](Connection& c) {
      doubled.reset();
      // A refusal found here leaves the transaction by an exception: it is rolled back.
      guard_lot(c, lot);
      const std::optional<LotHeader> header = find_production_lot(c, lot, true);
      if (!header) throw Refused{lot_not_found(lot)};
      doubled = double_count(latest_entries(recorded_entries(c, lot)), recording.rows);
      if (doubled) throw Refused{doubled->message};
      const QDate lot_day = QDate::fromString(header->date.left(10), Qt::ISODate);
      const QDate day = lot_day.isValid() ? lot_day : recording.now.date();
      std::vector<QStringList> problems(recording.rows.size());
      QStringList unconfirmed;
      for (size_t i = 0; i < recording.rows.size(); ++i) {
        const LotRecordingRow& row = recording.rows[i];
        if (row.not_lot_controlled) continue;
        // Every row of the recording that uses the same supplier lot counts towards it.
        qint64 units = 0;
        for (const LotRecordingRow& other : recording.rows)
          if (!other.not_lot_controlled && other.ingredient == row.ingredient &&
              other.supplier_lot.trimmed() == row.supplier_lot.trimmed())
            units += used_units(other.used_kg, recording);
        const ResultSet state =
            c.select(kSupplierLotState, {{"INGR", row.ingredient},
                                         {"SLOT", row.supplier_lot.trimmed()},
                                         {"REPL", row.replaces.isEmpty() ? "0" : row.replaces},
                                         {"KG", weight_decimal(units)}});
        QStringList& found = problems[i];
        // An ingredient the plant has never received through the program is recorded as
        // before: nothing is known of its lots to ask about.
        if (state.value(0, "receipts") == QLatin1String("0")) {
          if (state.value(0, "ingredient_received") == QLatin1String("1")) found << kUnreceived;
        } else {
          const QDate best_before = QDate::fromString(state.value(0, "best_before"), Qt::ISODate);
          if (best_before.isValid() && best_before < day) found << kExpired;
          if (state.value(0, "left_after").startsWith('-')) found << kExceeds;
        }
        QStringList texts;
        for (const QString& code : found)
          if (!row.confirmed.contains(code))
            texts << problem_text(code, units, state, day.toString(Qt::ISODate),
                                  recording.regional);
        if (!texts.isEmpty())
          unconfirmed << QStringLiteral("%1 %2: %3")
                             .arg(row.ingredient, row.supplier_lot.trimmed(), texts.join(", "));
      }
      if (!unconfirmed.isEmpty())
        throw Asked{MessageRequest::question(
                        kSupplierLotQuestion,
                        QStringLiteral("Please confirm these supplier lots before they are "
                                       "recorded:"),
                        unconfirmed.join("; "),
                        QStringLiteral("YES records them as they are, with your confirmation.")),
                    problems};
      for (size_t i = 0; i < recording.rows.size(); ++i) {
        const LotRecordingRow& row = recording.rows[i];
        if (!row.replaces.isEmpty())
          if (std::optional<MessageRequest> r = correction_refusal(c, lot, row)) throw Refused{*r};
        const QString supplier_lot =
            row.not_lot_controlled ? QString() : row.supplier_lot.trimmed();
        c.execute(kInsertEntry, {{"CAT", lot.lot_category},
                                 {"YEAR", lot.year},
                                 {"LOT", lot.batch},
                                 {"INGR", row.ingredient},
                                 {"SLOT", supplier_lot},
                                 {"LC", row.not_lot_controlled ? "0" : "1"},
                                 {"KG", weight_decimal(used_units(row.used_kg, recording))},
                                 {"CALC", calculated_weight(row.calculated_kg, recording)},
                                 {"CONF", problems[i].join(',')},
                                 {"BY", recording.recorded_by},
                                 {"ON", recorded_on},
                                 {"REPL", row.replaces}});
      }
    });
  } catch (const Asked& asked) {
    RecordingOutcome outcome{false, 0, asked.question};
    outcome.asks = true;
    outcome.problems = asked.problems;
    return outcome;
  } catch (const Refused& refused) {
    if (doubled) return {false, 0, refused.message, doubled->row, doubled->field};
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

std::optional<LotHeader> find_production_lot(Connection& connection, const ProductionLot& lot,
                                             bool lock) {
  const ResultSet rows =
      connection.select("SELECT product, date FROM " + lot_table_for(lot.lot_category) +
                            " WHERE year = :YEAR AND batch = :LOT" + (lock ? " FOR UPDATE" : ""),
                        {{QStringLiteral("YEAR"), lot.year}, {QStringLiteral("LOT"), lot.batch}});
  if (rows.empty()) return std::nullopt;
  return LotHeader{rows.value(0, "product"), rows.value(0, "date")};
}

std::vector<LotIngredientEntry> recorded_entries(Connection& connection, const ProductionLot& lot) {
  lot_table_for(lot.lot_category);  // only the ten kinds
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT id, lot_category, year, batch, ingredient, supplier_lot, "
                     "lot_controlled, kg, recorded_by, recorded_on, replaces, calculated_kg, "
                     "confirmed FROM lot_ingredients "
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

std::vector<LotRecordingRow> earlier_lot_rows(Connection& connection, const ProductionLot& lot,
                                              const RecipeRecord& recipe,
                                              const Regional& regional) {
  std::vector<LotRecordingRow> rows = recipe_rows(recipe);
  if (lot.lot_category != QLatin1String("syrup")) return rows;
  const ResultSet run = connection.select(
      QStringLiteral("SELECT planned_bottles, size FROM batches_syrup WHERE year = :YEAR AND "
                     "batch = :LOT"),
      {{"YEAR", lot.year}, {"LOT", lot.batch}});
  if (run.empty()) return rows;
  // The whole run in one mix: the weights recorded are the run's, not a mix's.
  const SyrupInputs inputs{run.value(0, "planned_bottles"),
                           run.value(0, "size"),
                           lot.batch,
                           recipe,
                           1e15,
                           QStringLiteral("0.00"),
                           regional};
  RunResults results;
  CalculationOutcome outcome;
  try {
    outcome = calculate_syrup(inputs, results);
  } catch (const InputError&) {
    return rows;
  }
  if (!outcome.ok()) return rows;
  CalculatedRun calculated;
  calculated.rows = outcome.rows;
  calculated.texts = outcome.texts_over({});
  calculated.results = results;
  const std::vector<LotRecordingRow> weighed = recording_rows(calculated, regional);
  for (LotRecordingRow& row : rows)
    for (const LotRecordingRow& w : weighed)
      if (w.ingredient == row.ingredient) {
        row.calculated_kg = w.calculated_kg;
        row.used_kg = w.used_kg;
        break;
      }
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
  // The database writes every decimal it keeps ("12.5000"): first the number as written.
  QString shown = stored_kg;
  if (const std::optional<qint64> units = weight_units(stored_kg)) shown = weight_decimal(*units);
  // At least two decimals, as the calculated weights beside it show them ("13" is "13.00");
  // every decimal stored stays.
  const qsizetype point = shown.indexOf(QLatin1Char('.'));
  bool number = !shown.isEmpty();
  for (QChar c : QStringView(shown).mid(shown.startsWith(QLatin1Char('-')) ? 1 : 0))
    number = number && (c.isDigit() || c == QLatin1Char('.'));
  if (number && point < 0) shown += QStringLiteral(".00");
  if (number && point >= 0 && shown.size() - point - 1 < 2)
    shown += QString(2 - (shown.size() - point - 1), QLatin1Char('0'));
  return shown.replace(QLatin1Char('.'), regional.decimal_separator);
}

QString shown_date(const QString& stored, const Regional& regional) {
  const QString text = stored.trimmed();
  const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (moment.isValid())
    return format_datetime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), moment, regional);
  const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (day.isValid())
    return format_datetime(QStringLiteral("dd/mm/yyyy"), QDateTime(day, QTime(0, 0)), regional);
  return stored;
}

MessageRequest lot_not_found(const ProductionLot& lot) {
  return MessageRequest::plain(
      QStringLiteral("This lot number is not in the database:"), lot_line(lot),
      QStringLiteral("Only a saved lot can have its ingredient lots recorded."));
}
