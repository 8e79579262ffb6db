#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringMatcher>
#include <optional>
#include <utility>
#include <vector>

#include "common/search_filter.h"
#include "store/connection.h"
#include "store/recipe_record.h"

// The saved versions of every recipe, as the "Recipes history" window lists them, and the
// sheet of one version. A version is identified by its own `history` row (its key), never
// by its save time, which two saves in one second share.

struct HistoryEntry {
  QString key;  // `history_id`
  QString name, version, saved_on;
  bool operator==(const HistoryEntry&) const = default;
};

enum HistoryColumn : int {
  kHistoryNameColumn = 0,     // "Recipe name", left
  kHistoryVersionColumn = 1,  // "Version", centred
  kHistorySavedColumn = 2,    // "Saved", centred
  kHistoryColumns = 3,
};
inline constexpr int kHistoryFixedColumnWidth = 100;
// The save date and time stand on one line.
inline constexpr int kHistorySavedColumnWidth = 170;
inline constexpr int history_name_column_width(int grid_width) {
  return grid_width - kHistoryFixedColumnWidth - kHistorySavedColumnWidth - 10;
}

// Every version, by name and, among one name, in the order saved; one statement that
// reads only the listed columns and the key (all of them held by the index on name).
std::vector<HistoryEntry> read_history_list(Connection& connection);

// One version's row, by its key; nullopt when the row is gone.
std::optional<RecipeRecord> read_history_version(Connection& connection, const QString& key);

// Two versions by their keys in one statement, the earlier saved first (by key); a key
// whose row is gone is left out.
std::vector<RecipeRecord> read_history_pair(Connection& connection, const QString& first_key,
                                            const QString& second_key);

// The version saved before `key` of the same recipe name in the list (ordered by name, then
// save order); nullopt when `key` is the first version of its name or not listed.
std::optional<HistoryEntry> previous_version(const std::vector<HistoryEntry>& entries,
                                             const QString& key);

// The stored version `version` of a recipe and the one saved before it, in one statement:
// the rows of that name with that version or the one below, preferring the folder it is
// filed in (a moved recipe's earlier version is in its old folder). Empty when the recipe
// has no earlier version.
inline constexpr const char* kVersionAndPreviousStatement =
    "SELECT * FROM history WHERE name = :NAME AND version IN (:VERSION, :PREVIOUS) "
    "ORDER BY history_id DESC";
std::vector<RecipeRecord> read_version_and_previous(Connection& connection, const QString& folder,
                                                    const QString& name, const QString& version);

// One line of the version sheet: left text | right text (either may be empty).
using SheetLine = std::pair<QString, QString>;

// The sheet of a version: the name (from the list), a blank line, the ingredients, the
// hot/cold infusion block unless `hot_inf` is "0", the infusion-ingredient block when
// `infusion` is set, then folder (in capitals), version, save time and saver. A missing
// row shows the name, the infusion block and the closing lines with empty values.
std::vector<SheetLine> history_sheet_lines(const QString& name,
                                           const std::optional<RecipeRecord>& version);

// The list's rows over the compact entries; one search key per row, made once per fill.
class HistoryListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void set_entries(std::vector<HistoryEntry> entries);
  const std::vector<HistoryEntry>& entries() const { return entries_; }
  const QString& search_key(int row) const { return keys_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<HistoryEntry> entries_;
  std::vector<QString> keys_;  // the three cells, case-folded
};

// The search: a row stays when one of its cells contains the text, ignoring case; an
// empty text shows every row.
class HistoryFilter : public SearchFilter {
  Q_OBJECT
 public:
  explicit HistoryFilter(HistoryListModel& source, QObject* parent = nullptr);
  void set_search_text(const QString& text);
  // The entry a filtered row shows, or nullptr.
  const HistoryEntry* entry(int filtered_row) const;

 protected:
  bool accepts(int source_row) const override;

 private:
  HistoryListModel& source_;
  QString needle_;
  QStringMatcher matcher_;
};
