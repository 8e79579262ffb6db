#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

#include "common/message_request.h"
#include "store/connection.h"

// The recipe list of one folder: what the grid of the Recipes window shows, and the
// program's in-memory index of the current folder's recipes (the calculator reads a
// recipe's type and lot category from it). Built by FillRecipeList, changed in place
// only by a delete or a rename.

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
  // its search key) takes the new name, the other cells stay until the next fill.
  void remove_row(int row);
  void set_name(int row, const QString& name);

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

// Sorts the selector entries by name, ignoring case, keeping the order of equal names.
void sort_recipe_choices(std::vector<RecipeChoice>& choices);

struct RecipeListFill {
  RecipeList list;
  std::vector<RecipeChoice> choices;  // one per row, sorted by sort_recipe_choices
};

// The one statement of a fill: only the columns the list and the selector show.
inline constexpr const char* kRecipeListStatement =
    "SELECT name, status, folder, type, lot_category, saved_on FROM recipes "
    "WHERE folder = :FOLDER ORDER BY name";

// Reads the recipes of `folder` with kRecipeListStatement, in one pass over the rows as
// they arrive, and returns the list in the order the server gave and the calculator's
// selector entries. A database error is thrown (AppError) and nothing is returned, so a
// caller that keeps its old list on a throw never shows a half-filled one.
RecipeListFill FillRecipeList(Connection& connection, const QString& folder);

inline const QString kRecipeDeleteAction = QStringLiteral("RECIPED");

// The confirmation asked before a delete: "Do you want to delete this recipe?", the
// recipe's name, an empty line, code "RECIPED", YES and NO. nullopt without a valid row.
std::optional<MessageRequest> recipe_delete_question(const RecipeList& list, int row);

// YES to "RECIPED": runs "DELETE FROM recipes WHERE name = :NAM and folder = :FOL" with the
// row's name and the row's folder (the listed folder) and removes the row from the list;
// returns the deleted name (for remove_recipe_choice), or nullopt and sends nothing when
// the row is not valid. On a database error the list is left as it was and the error is
// thrown. The recipe's versions in `history` are not touched.
std::optional<QString> delete_recipe(Connection& connection, RecipeList& list, int row);

// After a delete: removes the first selector entry with that name and sorts again.
void remove_recipe_choice(std::vector<RecipeChoice>& choices, const QString& name);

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
