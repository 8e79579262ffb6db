#pragma once

#include <QString>
#include <vector>

#include "common/message_request.h"
#include "common/regional.h"
#include "documents/export_plan.h"
#include "recipes/recipe_history.h"
#include "store/recipe_record.h"

// Two saved versions of one recipe side by side, line for line in the version sheet's
// order, each line marked with what changed from the left (earlier) to the right version.

enum class LineChange { unchanged, changed, added, removed };

enum class LineRole {
  title,     // the recipe name
  heading,   // "INGREDIENTS:", "INFUSION:", ...; never a change of its own
  value,     // a compared value
  identity,  // version, save time and saver: always shown, never counted as a change
};

struct ComparisonLine {
  LineRole role = LineRole::value;
  QString caption;      // an ingredient's name or a field's caption
  QString left, right;  // the two versions' texts; empty where a version has none
  LineChange change = LineChange::unchanged;
  bool operator==(const ComparisonLine&) const = default;
};

struct RecipeComparison {
  QString name;
  QString left_version, right_version;
  std::vector<ComparisonLine> lines;
  int change_count() const;
};

// Ingredients and infusion ingredients are matched by name (the k-th of a name with the
// k-th of that name), so a moved row is no change; a percentage, factor or figure read as
// a number with the workstation's separator is unchanged when the numbers are equal
// ("12,5" and "12,50"), other texts when they are equal character for character.
RecipeComparison compare_recipe_versions(const RecipeRecord& left, const RecipeRecord& right,
                                         const Regional& regional);

// The lines to show: every line, or with `only_changes` the title, the changed lines,
// the headings of sections holding a change, and the identity lines.
std::vector<ComparisonLine> shown_lines(const RecipeComparison& comparison, bool only_changes);

// "changed", "added", "removed", or empty for an unchanged line.
QString change_mark(LineChange change);

// The comparison as a printable HTML page: a table of caption, the two versions and the
// mark, unchanged lines in grey. Every stored text is escaped.
QString comparison_html(const RecipeComparison& comparison, bool only_changes);

// The comparison as a spreadsheet: the title, "Version A" / "Version B" / "Change" headers
// in row 3, one row per shown line from row 4 (headings bold). Every value as text.
ExportPlan comparison_export_plan(const RecipeComparison& comparison, bool only_changes);

// Which two versions a "Compare" (two chosen) or "Compare with previous" (one chosen, and
// the one saved before it in the list) takes: the keys, the earlier first, or a refusal.
struct ComparisonChoice {
  QString earlier_key, later_key;
  QString refusal;  // empty when the two keys are set
};
ComparisonChoice choose_versions(const std::vector<HistoryEntry>& chosen,
                                 const std::vector<HistoryEntry>& listed, bool with_previous);

// The refusal when two versions of different recipes are chosen, or not two versions.
QString comparison_refusal_different_recipes(const QString& first, const QString& second);
QString comparison_refusal_count();
QString comparison_refusal_no_previous(const QString& name, const QString& version);
