#include "recipes/recipe_history.h"

std::vector<HistoryEntry> read_history_list(Connection& connection) {
  // Rows are turned into entries as they arrive, without a full copy of the result first.
  std::vector<HistoryEntry> entries;
  int key = -1, name = -1, version = -1, saved_on = -1;
  connection.select_each(
      QStringLiteral("SELECT history_id, name, version, saved_on FROM history "
                     "ORDER BY name, history_id"),
      {}, [&](const RowView& row) {
        if (key < 0) {
          key = row.column("history_id");
          name = row.column("name");
          version = row.column("version");
          saved_on = row.column("saved_on");
        }
        entries.push_back({row.text(key), row.text(name), row.text(version), row.text(saved_on)});
      });
  return entries;
}

std::optional<RecipeRecord> read_history_version(Connection& connection, const QString& key) {
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT * FROM history WHERE history_id = :ID"), {{"ID", key}});
  if (rows.empty()) return std::nullopt;
  return RecipeRecord::from_row(rows, 0);
}

std::vector<RecipeRecord> read_history_pair(Connection& connection, const QString& first_key,
                                            const QString& second_key) {
  const ResultSet rows = connection.select(
      QStringLiteral("SELECT * FROM history WHERE history_id IN (:FIRST, :SECOND) "
                     "ORDER BY history_id"),
      {{"FIRST", first_key}, {"SECOND", second_key}});
  std::vector<RecipeRecord> versions;
  for (int i = 0; i < rows.size(); ++i) versions.push_back(RecipeRecord::from_row(rows, i));
  return versions;
}

std::optional<HistoryEntry> previous_version(const std::vector<HistoryEntry>& entries,
                                             const QString& key) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key == key)
      return i > 0 && entries[i - 1].name == entries[i].name ? std::optional(entries[i - 1])
                                                             : std::nullopt;
  return std::nullopt;
}

std::vector<RecipeRecord> read_version_and_previous(Connection& connection, const QString& folder,
                                                    const QString& name, const QString& version) {
  bool ok = false;
  const long long number = version.toLongLong(&ok);
  if (!ok || number < 2) return {};
  // Newest first, so the latest save of a version wins when it was stored twice.
  const ResultSet rows = connection.select(
      kVersionAndPreviousStatement,
      {{"NAME", name}, {"VERSION", version}, {"PREVIOUS", QString::number(number - 1)}});
  std::optional<RecipeRecord> current, previous;
  for (int i = 0; i < rows.size(); ++i) {
    RecipeRecord r = RecipeRecord::from_row(rows, i);
    std::optional<RecipeRecord>& slot = r.version == version ? current : previous;
    if (!slot || (slot->folder != folder && r.folder == folder)) slot = std::move(r);
  }
  if (!current || !previous) return {};
  return {std::move(*previous), std::move(*current)};
}

std::vector<SheetLine> history_sheet_lines(const QString& name,
                                           const std::optional<RecipeRecord>& version) {
  // A row removed outside the program reads as empty values, `hot_inf` included.
  const RecipeRecord r = version.value_or(RecipeRecord{});
  std::vector<SheetLine> lines;
  auto line = [&](QString left, QString right = {}) {
    lines.emplace_back(std::move(left), std::move(right));
  };
  line(name);
  line(QStringLiteral(" "));
  line(QStringLiteral("INGREDIENTS:"));
  for (const RecipeIngredient& i : r.ingredients) line(i.name, i.percentage + "%");
  if (r.hot_inf != QLatin1String("0")) {
    line({});
    line(QStringLiteral("INFUSION:"));
    line(r.hot_inf_ingr, r.hot_inf_ingr_perc + "*");
    line(r.hot_inf_water, r.hot_inf_water_perc + "%");
    line({});
    line(QStringLiteral("* The ingredient factor must be calculated from total percentage"));
    line(QStringLiteral("of the infusion water and not the ingredient ratio!"));
    line(QStringLiteral("Eg. if infusion water is 10% and igredient ratio is 25% "));
    line(QStringLiteral("then infusion ingredient factor should be calculated"));
    line(QStringLiteral("as (10/100) x 25 = 2.5"));
  }
  if (!r.infusion.isEmpty()) {
    line({});
    line(QStringLiteral("INFUSION INGREDIENT:"));
    line(r.infusion, r.infusion_factor + "*");
    if (!r.infusion2.isEmpty()) line(r.infusion2, r.infusion_factor2 + "*");
    if (!r.infusion3.isEmpty()) line(r.infusion3, r.infusion_factor3 + "*");
    line({});
    line(QStringLiteral("*Infusion ingredient factor is calculated by dividing the percentage"));
    line(QStringLiteral("of the ingredient by 100. "));
    line(QStringLiteral("For example, 4% of the ingredient is 0.04 of ingredient factor."));
  }
  if (!r.co2_volumes.isEmpty()) {
    line({});
    line(QStringLiteral("CO2 volumes:"),
         r.co2_volumes + QStringLiteral(" +/- ") + r.co2_volumes_var);
  }
  if (!r.shelf_life_days.isEmpty()) {
    line({});
    line(QStringLiteral("Shelf life (days):"), r.shelf_life_days);
  }
  line({});
  line(QStringLiteral("FOLDER:"), r.folder.toUpper());
  line({});
  line(QStringLiteral("VERSION:"), r.version);
  line(QStringLiteral("Saved on:"), r.saved_on);
  line(QStringLiteral("Saved by:"), r.saved_by);
  return lines;
}

void HistoryListModel::set_entries(std::vector<HistoryEntry> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  keys_.clear();
  keys_.reserve(entries_.size());
  for (const HistoryEntry& e : entries_)
    keys_.push_back((e.name + QChar('\n') + e.version + QChar('\n') + e.saved_on).toCaseFolded());
  endResetModel();
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int HistoryListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kHistoryColumns;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const HistoryEntry& e = entries_[index.row()];
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    switch (index.column()) {
      case kHistoryNameColumn:
        return e.name;
      case kHistoryVersionColumn:
        return e.version;
      case kHistorySavedColumn:
        return e.saved_on;
    }
  }
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(index.column() == kHistoryNameColumn
                                   ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                   : Qt::Alignment(Qt::AlignCenter));
  return {};
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) {
    switch (section) {
      case kHistoryNameColumn:
        return QStringLiteral("Recipe name");
      case kHistoryVersionColumn:
        return QStringLiteral("Version");
      case kHistorySavedColumn:
        return QStringLiteral("Saved");
    }
  }
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(section == kHistoryNameColumn
                                   ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                   : Qt::Alignment(Qt::AlignCenter));
  return {};
}

HistoryFilter::HistoryFilter(HistoryListModel& source, QObject* parent)
    : SearchFilter(parent), source_(source) {
  setSourceModel(&source_);
}

void HistoryFilter::set_search_text(const QString& text) {
  const QString folded = text.toCaseFolded();
  if (folded == needle_) return;
  needle_ = folded;
  matcher_.setPattern(needle_);
  refilter();
}

const HistoryEntry* HistoryFilter::entry(int filtered_row) const {
  const int row = source_row(filtered_row);
  return row < 0 ? nullptr : &source_.entries()[row];
}

bool HistoryFilter::accepts(int source_row) const {
  return needle_.isEmpty() || matcher_.indexIn(source_.search_key(source_row)) >= 0;
}
