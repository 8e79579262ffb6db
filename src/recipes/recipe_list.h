#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "store/connection.h"

// The recipe list of one folder: what the grid of the Recipes window shows, and the
// program's in-memory index of the current folder's recipes (the calculator reads a
// recipe's type and lot category from it), held by RecipeIndex. Built by FillRecipeList,
// changed in place only by a delete and by a saved change.

// Grid columns. Row indexes in this API count recipe rows only: rows()[0] is the first
// recipe, whether the grid shows its header as a row of its own or as a header view.
enum RecipeListColumn : int {
  kNameColumn = 0,      // "Recipe name"
  kStatusColumn = 1,    // "Status": trial image tag or empty
  kFolderColumn = 2,    // "Folder" (hidden)
  kTypeColumn = 3,      // "Type" (hidden)
  kCategoryColumn = 4,  // "Category" (hidden)
  kBrandColumn = 5,     // "Brand": brand image tag followed by the Status cell
  kRecipeListColumns = 6,
};

// Column widths in pixels: Status and Brand are fixed, the name takes the rest. The Brand
// cell holds two images side by side (the brand, then the trial badge of a trial recipe).
inline constexpr int kStatusColumnWidth = 100;
inline constexpr int kBrandColumnWidth = 200;
inline constexpr int name_column_width(int grid_width) {
  return grid_width - kStatusColumnWidth - kBrandColumnWidth - 20;
}

// "Total items": the rows the search shows, "of" all the folder's when it hides some.
QString shown_count_text(int shown, int total);

// The six header texts, in column order.
const std::array<QString, kRecipeListColumns>& recipe_list_headers();

// One listed recipe, kept small: a folder may list tens of thousands. The Status and
// Brand cells are made from the name and the trial flag when a row is shown; rows of one
// fill share the texts of their folder, type and category.
struct RecipeListRow {
  QString name;           // `name`
  QString folder;         // `folder`
  QString type;           // `type`
  QString category;       // `lot_category`
  bool is_trial = false;  // `status` is exactly "TRIAL"

  bool trial() const { return is_trial; }
  // recipe_images::tag(kTrial) for a trial recipe, else "".
  QString status_cell() const;
  // The brand (or no-brand) image tag followed by the Status cell.
  QString brand_cell() const;
  QString cell(int column) const;  // by RecipeListColumn
  bool operator==(const RecipeListRow&) const = default;
};

// The Status and Brand cells of a recipe. The brand image is that of the last word of
// recipe_images::brand_words() contained in the name (exact, case-sensitive), else the
// no-brand image.
QString recipe_status_cell(const QString& status);
int recipe_brand_image(QStringView name);
QString recipe_brand_cell(const QString& name, const QString& status_cell);

// One row read from `recipes` turned into a listed recipe.
RecipeListRow recipe_list_row(const QString& name, const QString& status, const QString& folder,
                              const QString& type, const QString& category);

// Case-insensitive search keys of the rows, made once per fill so that a keystroke
// only compares. The search looks at the visible text of a row, its name: the hidden
// columns and the image markup are not searched (typing "IMG" or "BLEND" would
// otherwise show rows whose visible text does not contain it). A key is the name in
// capitals, as the search field writes, so a name already in capitals shares its text.
class RecipeSearchKeys {
 public:
  RecipeSearchKeys() = default;
  explicit RecipeSearchKeys(const std::vector<RecipeListRow>& rows);

  int size() const { return static_cast<int>(keys_.size()); }
  const QString& key(int row) const { return keys_.at(row); }
  void remove(int row);
  void set(int row, const QString& visible_text);

  // The form both the keys and the search text are compared in.
  static QString folded(QStringView text) { return text.toString().toUpper(); }

 private:
  std::vector<QString> keys_;
};

// The search filter: visible[i] becomes true when row i contains the search text,
// ignoring case; an empty text shows every row ("X" clears the field and calls this
// with ""). visible is resized to the row count and reuses its storage, and no
// per-row allocation is made. The header row is not part of the rows and always stays.
void filter_recipe_rows(const RecipeSearchKeys& keys, QStringView search_text,
                        std::vector<char>& visible);
std::vector<char> filter_recipe_rows(const RecipeSearchKeys& keys, QStringView search_text);

// The recipes of one folder as listed.
class RecipeList {
 public:
  // Before any fill: no rows, folder "standard" ("Total items:" 0).
  RecipeList() = default;
  RecipeList(QString folder, std::vector<RecipeListRow> rows);

  const QString& folder() const { return folder_; }
  const std::vector<RecipeListRow>& rows() const { return rows_; }
  int count() const { return static_cast<int>(rows_.size()); }
  bool valid_row(int row) const { return row >= 0 && row < count(); }

  QString count_text() const { return QString::number(count()); }  // `Label2` unsearched
  const QString& folder_text() const { return folder_; }           // `Label3`
  // Row 0 of the grid is made a fixed header only when at least one recipe is listed.
  bool fixed_header_row() const { return !rows_.empty(); }

  // The first row whose name equals `name` exactly (the calculator's lookup).
  std::optional<int> find(const QString& name) const;
  const RecipeSearchKeys& search_keys() const { return keys_; }

  // In-place changes: a deleted recipe's row goes; a renamed recipe's name cell (and
  // its search key) takes the new name, the other cells stay until the next fill; a
  // saved change replaces the whole row (name, status, kind, category) where it stands.
  void remove_row(int row);
  void set_name(int row, const QString& name);
  void replace_row(int row, RecipeListRow saved);

 private:
  QString folder_ = "standard";
  std::vector<RecipeListRow> rows_;
  RecipeSearchKeys keys_;
};

// An entry of the calculator's recipe selector `recipe_list`.
struct RecipeChoice {
  QString name;
  QString saved_on;
  bool operator==(const RecipeChoice&) const = default;
};

// Whether name a comes before name b in the selector: compared ignoring case, as
// QString::compare(Qt::CaseInsensitive) does.
bool recipe_name_before(QStringView a, QStringView b);

// Sorts the selector entries by name, ignoring case, keeping the order of equal names.
void sort_recipe_choices(std::vector<RecipeChoice>& choices);

// What the other windows learn from a save.
struct SavedRecipe {
  bool is_new = true;
  QString old_name, opened_folder;  // empty for a new recipe
  RecipeListRow row;                // as the list shows it: name, folder, kind, status
  QString saved_on;
  const QString& name() const { return row.name; }
  const QString& folder() const { return row.folder; }
  // A new recipe, or one moved in from another folder, joins `folder`'s recipes.
  bool joins(const QString& folder) const {
    return row.folder == folder && (is_new || opened_folder != folder);
  }
  // A changed recipe moved from `folder` to another leaves it.
  bool leaves(const QString& folder) const {
    return !is_new && opened_folder == folder && row.folder != folder;
  }
  // A changed recipe saved in `folder`, where it was opened.
  bool changed_in(const QString& folder) const {
    return !is_new && opened_folder == folder && row.folder == folder;
  }
};

// How a save reaches a listed folder: nothing (another folder), a row changed or removed
// in place, or membership grown, which only a fill shows (a new recipe, one moved in, or
// a changed one the list did not hold).
struct ListedSave {
  enum Kind { Untouched, Changed, Removed, NeedsFill } kind = Untouched;
  int row = -1;
};
ListedSave apply_saved_recipe(RecipeList& list, const SavedRecipe& saved);

// The selector follows a save in place, each entry kept where sorting puts it; the return
// is the index the entry had and the index it has now, or nullopt when no entry has the
// old name. rename_recipe_choice: the first entry with the old name takes the new name
// and save time.
struct ChoiceMove {
  int from = -1, to = -1;
};
// recipe_choice_rename: where a rename would move the entry, nothing changed.
std::optional<ChoiceMove> recipe_choice_rename(const std::vector<RecipeChoice>& choices,
                                               const QString& old_name, const QString& new_name);
std::optional<ChoiceMove> rename_recipe_choice(std::vector<RecipeChoice>& choices,
                                               const QString& old_name,
                                               const RecipeChoice& renamed);
std::optional<int> find_recipe_choice(const std::vector<RecipeChoice>& choices,
                                      const QString& name);

struct RecipeListFill {
  RecipeList list;
  std::vector<RecipeChoice> choices;  // one per row, sorted by sort_recipe_choices
};

// The one statement of a fill: only the columns the list and the selector show.
inline constexpr const char* kRecipeListStatement =
    "SELECT name, status, folder, type, lot_category, saved_on FROM recipes "
    "WHERE folder = :FOLDER ORDER BY name";

// The folders that hold recipes, in key order, in one statement that reads one key entry per
// folder (a loose scan of the primary key, folder first) whatever the table's statistics
// say: without the hint the server reads the whole key while its statistics are stale, as
// right after a bulk load. A database whose recipes have no primary key yet (not upgraded)
// is read without the hint.
inline constexpr const char* kFolderListStatement =
    "SELECT folder FROM recipes FORCE INDEX (PRIMARY) GROUP BY folder ORDER BY folder";
inline constexpr const char* kFolderListWithoutKeyStatement =
    "SELECT folder FROM recipes GROUP BY folder ORDER BY folder";
QStringList read_recipe_folders(Connection& connection);

// Reads the recipes of `folder` with kRecipeListStatement, in one pass over the rows as
// they arrive, and returns the list in the order the server gave and the calculator's
// selector entries. A database error is thrown (AppError) and nothing is returned, so a
// caller that keeps its old list on a throw never shows a half-filled one.
// `expected_rows`: about how many the folder held when it was last read (0: unknown).
RecipeListFill FillRecipeList(Connection& connection, const QString& folder, int expected_rows = 0);

inline const QString kRecipeDeleteAction = QStringLiteral("RECIPED");

// The confirmation asked before a delete: "Do you want to delete this recipe?", the
// recipe's name, an empty line, code "RECIPED", YES and NO. nullopt without a valid row.
std::optional<MessageRequest> recipe_delete_question(const RecipeList& list, int row);

// YES to "RECIPED": runs "DELETE FROM recipes WHERE name = :NAM and folder = :FOL" with the
// row's name and the row's folder (the listed folder); returns the deleted name, or nullopt
// and sends nothing when the row is not valid. The list is left as it is: its row goes
// through the grid's model (RecipeListModel::remove_list_row, run by RecipeIndex), which
// must tell its views before the row is gone. A database error is thrown. The
// recipe's versions in `history` are not touched.
std::optional<QString> delete_recipe(Connection& connection, const RecipeList& list, int row);

// What the current level caption allows in the Recipes window, from the menu gate
// (app/access_levels.h): "Read Only" is refused the window (refusal_for gives the text),
// "Technical" may look and search but "Add new", "Edit selected" and "Delete selected"
// are disabled.
struct RecipeListAccess {
  bool may_open = false;
  bool buttons_enabled = false;
};
RecipeListAccess recipe_list_access(const QString& level_caption);

// What the editor is opened with for "Edit selected" or a double click.
struct RecipeEditRequest {
  QString name;
  bool trial = false;
  QString folder;
  QString category;
};
// nullopt (nothing happens) unless the edit button is enabled and a recipe row is selected.
std::optional<RecipeEditRequest> recipe_edit_request(const RecipeList& list, int row,
                                                     bool edit_enabled);
