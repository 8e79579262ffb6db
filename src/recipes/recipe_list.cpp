#include "recipes/recipe_list.h"

#include <algorithm>
#include <deque>

#include "common/access_levels.h"
#include "recipes/recipe_images.h"

const std::array<QString, kRecipeListColumns>& recipe_list_headers() {
  static const std::array<QString, kRecipeListColumns> headers = {
      "Recipe name", "Status", "Folder", "Type", "Category", "Brand",
  };
  return headers;
}

QString RecipeListRow::status_cell() const {
  return is_trial ? recipe_images::tag(recipe_images::kTrial) : QString();
}

QString RecipeListRow::brand_cell() const { return recipe_brand_cell(name, status_cell()); }

QString RecipeListRow::cell(int column) const {
  switch (column) {
    case kNameColumn:
      return name;
    case kStatusColumn:
      return status_cell();
    case kFolderColumn:
      return folder;
    case kTypeColumn:
      return type;
    case kCategoryColumn:
      return category;
    case kBrandColumn:
      return brand_cell();
  }
  return {};
}

QString shown_count_text(int shown, int total) {
  if (shown == total) return QString::number(total);
  return QStringLiteral("%1 of %2").arg(shown).arg(total);
}

QString recipe_status_cell(const QString& status) {
  return status == QLatin1String("TRIAL") ? recipe_images::tag(recipe_images::kTrial) : QString();
}

int recipe_brand_image(QStringView name) {
  int image = recipe_images::kNoBrand;
  for (const recipe_images::BrandWord& brand : recipe_images::brand_words()) {
    if (name.contains(brand.word, Qt::CaseSensitive)) image = brand.image;
  }
  return image;
}

QString recipe_brand_cell(const QString& name, const QString& status_cell) {
  return recipe_images::tag(recipe_brand_image(name)) + status_cell;
}

RecipeListRow recipe_list_row(const QString& name, const QString& status, const QString& folder,
                              const QString& type, const QString& category) {
  return {name, folder, type, category, status == QLatin1String("TRIAL")};
}

namespace {
// A name already in capitals without accents (most are) is its own key and shares its
// text; only another one is converted, which costs a pass over the Unicode tables.
QString search_key(const QString& name) {
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    if (u >= 0x80 || (u >= u'a' && u <= u'z')) return name.toUpper();
  }
  return name;
}
}  // namespace

RecipeSearchKeys::RecipeSearchKeys(const std::vector<RecipeListRow>& rows) {
  keys_.reserve(rows.size());
  for (const RecipeListRow& row : rows) keys_.push_back(search_key(row.name));
}

void RecipeSearchKeys::remove(int row) { keys_.erase(keys_.begin() + row); }

void RecipeSearchKeys::set(int row, const QString& visible_text) {
  keys_.at(row) = search_key(visible_text);
}

void filter_recipe_rows(const RecipeSearchKeys& keys, QStringView search_text,
                        std::vector<char>& visible) {
  const int rows = keys.size();
  visible.resize(rows);
  if (search_text.isEmpty()) {
    std::fill(visible.begin(), visible.end(), char(1));
    return;
  }
  // One allocation per keystroke for the folded search text; the rows only compare.
  const QString needle = RecipeSearchKeys::folded(search_text);
  for (int row = 0; row < rows; ++row) {
    visible[row] = QStringView(keys.key(row)).contains(needle, Qt::CaseSensitive) ? 1 : 0;
  }
}

std::vector<char> filter_recipe_rows(const RecipeSearchKeys& keys, QStringView search_text) {
  std::vector<char> visible;
  filter_recipe_rows(keys, search_text, visible);
  return visible;
}

RecipeList::RecipeList(QString folder, std::vector<RecipeListRow> rows)
    : folder_(std::move(folder)), rows_(std::move(rows)), keys_(rows_) {}

std::optional<int> RecipeList::find(const QString& name) const {
  for (int row = 0; row < count(); ++row) {
    if (rows_[row].name == name) return row;
  }
  return std::nullopt;
}

void RecipeList::remove_row(int row) {
  if (!valid_row(row)) return;
  rows_.erase(rows_.begin() + row);
  keys_.remove(row);
}

void RecipeList::set_name(int row, const QString& name) {
  if (!valid_row(row)) return;
  rows_[row].name = name;
  keys_.set(row, name);
}

void RecipeList::replace_row(int row, RecipeListRow saved) {
  if (!valid_row(row)) return;
  keys_.set(row, saved.name);
  rows_[row] = std::move(saved);
}

ListedSave apply_saved_recipe(RecipeList& list, const SavedRecipe& saved) {
  const QString& listed = list.folder();
  if (saved.joins(listed)) return {ListedSave::NeedsFill};
  if (!saved.changed_in(listed) && !saved.leaves(listed)) return {};
  const std::optional<int> row = list.find(saved.old_name);
  if (!row) return {saved.leaves(listed) ? ListedSave::Untouched : ListedSave::NeedsFill};
  if (saved.leaves(listed)) {
    list.remove_row(*row);
    return {ListedSave::Removed, *row};
  }
  list.replace_row(*row, saved.row);
  return {ListedSave::Changed, *row};
}

bool recipe_name_before(QStringView a, QStringView b) {
  // What the two share goes by quickly; the case-insensitive comparison starts where they
  // first differ, which gives the same answer since case folding is per character (a
  // surrogate pair is never split).
  qsizetype same = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  if (same > 0 && a[same - 1].isHighSurrogate()) --same;
  return a.mid(same).compare(b.mid(same), Qt::CaseInsensitive) < 0;
}

namespace {
bool choice_before(const RecipeChoice& a, const RecipeChoice& b) {
  return recipe_name_before(a.name, b.name);
}
}  // namespace

std::optional<int> find_recipe_choice(const std::vector<RecipeChoice>& choices,
                                      const QString& name) {
  const auto found = std::find_if(choices.begin(), choices.end(),
                                  [&](const RecipeChoice& c) { return c.name == name; });
  if (found == choices.end()) return std::nullopt;
  return static_cast<int>(found - choices.begin());
}

std::optional<ChoiceMove> recipe_choice_rename(const std::vector<RecipeChoice>& choices,
                                               const QString& old_name, const QString& new_name) {
  const std::optional<int> from = find_recipe_choice(choices, old_name);
  if (!from) return std::nullopt;
  // The others stay sorted: the entry goes where a stable sort of the whole list would put
  // it, after the equal names that stood before it and before those that stood after it.
  // Searched over the entries without it: position j is entry j, or j + 1 from `from` on.
  const int others = static_cast<int>(choices.size()) - 1;
  const auto other = [&](int j) -> const QString& { return choices[j < *from ? j : j + 1].name; };
  const auto first = [&](auto goes_after) {
    int low = 0, high = others;
    while (low < high) {
      const int mid = (low + high) / 2;
      if (goes_after(other(mid)))
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  };
  const int low = first([&](const QString& n) { return recipe_name_before(n, new_name); });
  const int high = first([&](const QString& n) { return !recipe_name_before(new_name, n); });
  return ChoiceMove{*from, std::clamp(*from, low, high)};
}

std::optional<ChoiceMove> rename_recipe_choice(std::vector<RecipeChoice>& choices,
                                               const QString& old_name,
                                               const RecipeChoice& renamed) {
  const std::optional<ChoiceMove> move = recipe_choice_rename(choices, old_name, renamed.name);
  if (!move) return std::nullopt;
  choices.erase(choices.begin() + move->from);
  choices.insert(choices.begin() + move->to, renamed);
  return move;
}

QStringList read_recipe_folders(Connection& connection) {
  constexpr unsigned kNoSuchKey = 1176;
  QStringList folders;
  const auto keep = [&folders](const RowView& row) { folders << row.text(0); };
  try {
    connection.select_each(kFolderListStatement, {}, keep);
  } catch (const DatabaseError& error) {
    if (error.code() != kNoSuchKey) throw;
    folders.clear();
    connection.select_each(kFolderListWithoutKeyStatement, {}, keep);
  }
  return folders;
}

void sort_recipe_choices(std::vector<RecipeChoice>& choices) {
  const auto by_name = choice_before;
  // The server lists by name already, mostly in this order: one pass finds out.
  if (std::is_sorted(choices.begin(), choices.end(), by_name)) return;
  std::stable_sort(choices.begin(), choices.end(), by_name);
}

namespace {

// The few distinct texts of a column (folders, types, categories), so that every row
// shares one copy of each instead of holding its own.
class SharedTexts {
 public:
  const QString& get(QByteArrayView bytes) {
    for (const auto& [raw, text] : texts_)
      if (QByteArrayView(raw) == bytes) return text;
    texts_.emplace_back(bytes.toByteArray(), QString::fromUtf8(bytes));
    return texts_.back().second;
  }

 private:
  std::deque<std::pair<QByteArray, QString>> texts_;
};

}  // namespace

RecipeListFill FillRecipeList(Connection& connection, const QString& folder, int expected_rows) {
  std::vector<RecipeListRow> rows;
  std::vector<RecipeChoice> choices;
  // Room for about as many as the folder held before, and some more, so that the rows are
  // not moved again and again while they arrive.
  if (expected_rows > 0) {
    rows.reserve(std::size_t(expected_rows) + expected_rows / 8 + 16);
    choices.reserve(rows.capacity());
  }
  SharedTexts folders, types, categories;
  int name = -1, status = -1, folder_column = -1, type = -1, category = -1, saved_on = -1;
  connection.select_each(kRecipeListStatement, {{"FOLDER", folder}}, [&](const RowView& row) {
    if (name < 0) {
      name = row.column("name");
      status = row.column("status");
      folder_column = row.column("folder");
      type = row.column("type");
      category = row.column("lot_category");
      saved_on = row.column("saved_on");
    }
    const RecipeListRow& listed = rows.emplace_back(RecipeListRow{
        row.text(name), folders.get(row.bytes(folder_column)), types.get(row.bytes(type)),
        categories.get(row.bytes(category)), row.bytes(status) == QByteArrayView("TRIAL")});
    choices.push_back({listed.name, row.text(saved_on)});
  });
  sort_recipe_choices(choices);
  return {RecipeList(folder, std::move(rows)), std::move(choices)};
}

std::optional<MessageRequest> recipe_delete_question(const RecipeList& list, int row) {
  if (!list.valid_row(row)) return std::nullopt;
  return MessageRequest::question(kRecipeDeleteAction, "Do you want to delete this recipe?",
                                  list.rows()[row].name, "");
}

std::optional<QString> delete_recipe(Connection& connection, const RecipeList& list, int row) {
  if (!list.valid_row(row)) return std::nullopt;
  const RecipeListRow& target = list.rows()[row];
  // The row's own folder: the list holds one folder, and the row says which.
  connection.execute("DELETE FROM recipes WHERE name = :NAM and folder = :FOL",
                     {{"NAM", target.name}, {"FOL", target.folder}});
  return target.name;
}

RecipeListAccess recipe_list_access(const QString& level_caption) {
  RecipeListAccess access;
  access.may_open = !refusal_for(MenuAction::Recipes, level_caption).has_value();
  access.buttons_enabled = access.may_open && list_changes_allowed(level_caption);
  return access;
}

std::optional<RecipeEditRequest> recipe_edit_request(const RecipeList& list, int row,
                                                     bool edit_enabled) {
  if (!edit_enabled || !list.valid_row(row)) return std::nullopt;
  const RecipeListRow& selected = list.rows()[row];
  return RecipeEditRequest{selected.name, selected.trial(), selected.folder, selected.category};
}
