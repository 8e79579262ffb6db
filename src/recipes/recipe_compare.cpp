#include "recipes/recipe_compare.h"

#include <algorithm>
#include <optional>

#include "common/errors.h"
#include "common/formats.h"
#include "recipes/recipe_form.h"
#include "store/recipe_kind.h"

namespace {

std::optional<double> as_number(const QString& text, const Regional& regional) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  try {
    return parse_decimal(text.trimmed(), regional);
  } catch (const InputError&) {
    return std::nullopt;
  }
}

// Figures typed in two ways ("12,5" and "12,50") are the same figure; anything that does
// not read as a number is compared as it is stored.
bool same_value(const QString& a, const QString& b, const Regional& regional) {
  if (a == b) return true;
  const auto x = as_number(a, regional);
  const auto y = as_number(b, regional);
  return x && y && *x == *y;
}

LineChange change_of(const QString& left, const QString& right, const Regional& regional) {
  if (same_value(left, right, regional)) return LineChange::unchanged;
  if (left.isEmpty()) return LineChange::added;
  if (right.isEmpty()) return LineChange::removed;
  return LineChange::changed;
}

struct NamedValue {
  QString name, value;
};

// Rows matched by name, the k-th occurrence of a name with the k-th in the other version;
// the lines follow the right version's order, a row only in the left version placed after
// the line of the left row before it.
void add_matched(std::vector<ComparisonLine>& out, const std::vector<NamedValue>& left,
                 const std::vector<NamedValue>& right, const QString& suffix,
                 const Regional& regional) {
  std::vector<int> match_of_right(right.size(), -1);
  std::vector<bool> left_used(left.size(), false);
  for (std::size_t r = 0; r < right.size(); ++r)
    for (std::size_t l = 0; l < left.size(); ++l)
      if (!left_used[l] && left[l].name == right[r].name) {
        left_used[l] = true;
        match_of_right[r] = static_cast<int>(l);
        break;
      }

  struct Placed {
    int left_index;  // -1 for a row only in the right version
    ComparisonLine line;
  };
  std::vector<Placed> placed;
  for (std::size_t r = 0; r < right.size(); ++r) {
    const int l = match_of_right[r];
    ComparisonLine line;
    line.caption = right[r].name;
    line.right = right[r].value + suffix;
    if (l >= 0) {
      line.left = left[l].value + suffix;
      line.change = same_value(left[l].value, right[r].value, regional) ? LineChange::unchanged
                                                                        : LineChange::changed;
    } else {
      line.change = LineChange::added;
    }
    placed.push_back({l, std::move(line)});
  }
  for (std::size_t l = 0; l < left.size(); ++l) {
    if (left_used[l]) continue;
    ComparisonLine line;
    line.caption = left[l].name;
    line.left = left[l].value + suffix;
    line.change = LineChange::removed;
    // After the last placed line that comes from an earlier left row.
    std::size_t at = 0;
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (placed[i].left_index >= 0 && placed[i].left_index < static_cast<int>(l)) at = i + 1;
    placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(at),
                  {static_cast<int>(l), std::move(line)});
  }
  for (Placed& p : placed) out.push_back(std::move(p.line));
}

std::vector<NamedValue> ingredients_of(const RecipeRecord& r) {
  std::vector<NamedValue> rows;
  for (const RecipeIngredient& i : r.ingredients) rows.push_back({i.name, i.percentage});
  return rows;
}

std::vector<NamedValue> infusion_ingredients_of(const RecipeRecord& r) {
  std::vector<NamedValue> rows;
  const std::pair<const QString*, const QString*> positions[] = {
      {&r.infusion, &r.infusion_factor},
      {&r.infusion2, &r.infusion_factor2},
      {&r.infusion3, &r.infusion_factor3}};
  for (const auto& [name, factor] : positions)
    if (!name->isEmpty()) rows.push_back({*name, *factor});
  return rows;
}

QString sum_of(const RecipeRecord& r, const Regional& regional) {
  try {
    return percentage_sum(r.ingredients, regional) + "%";
  } catch (const InputError&) {
    return QStringLiteral("not a number");
  }
}

bool has_hot_infusion(const RecipeRecord& r) { return r.hot_inf != QLatin1String("0"); }

}  // namespace

int RecipeComparison::change_count() const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const ComparisonLine& l) {
    return l.role == LineRole::value && l.change != LineChange::unchanged;
  }));
}

RecipeComparison compare_recipe_versions(const RecipeRecord& left, const RecipeRecord& right,
                                         const Regional& regional) {
  RecipeComparison comparison;
  comparison.name = right.name;
  comparison.left_version = left.version;
  comparison.right_version = right.version;
  auto& lines = comparison.lines;
  auto heading = [&](const QString& text) {
    lines.push_back({LineRole::heading, text, {}, {}, LineChange::unchanged});
  };
  auto value = [&](const QString& caption, const QString& l, const QString& r) {
    lines.push_back({LineRole::value, caption, l, r, change_of(l, r, regional)});
  };
  auto identity = [&](const QString& caption, const QString& l, const QString& r) {
    lines.push_back({LineRole::identity, caption, l, r, LineChange::unchanged});
  };

  lines.push_back({LineRole::title, right.name, left.name, right.name, LineChange::unchanged});
  heading(QStringLiteral("INGREDIENTS:"));
  add_matched(lines, ingredients_of(left), ingredients_of(right), QStringLiteral("%"), regional);
  value(QStringLiteral("Sum of ingredients percentage:"), sum_of(left, regional),
        sum_of(right, regional));

  if (has_hot_infusion(left) || has_hot_infusion(right)) {
    heading(QStringLiteral("INFUSION:"));
    auto side = [](const RecipeRecord& r, const QString& text) {
      return has_hot_infusion(r) ? text : QString();
    };
    value(QStringLiteral("Hot/cold infusion:"), side(left, QStringLiteral("yes")),
          side(right, QStringLiteral("yes")));
    value(QStringLiteral("Infusion ingredient:"), side(left, left.hot_inf_ingr),
          side(right, right.hot_inf_ingr));
    value(QStringLiteral("Ingredient factor:"), side(left, left.hot_inf_ingr_perc),
          side(right, right.hot_inf_ingr_perc));
    value(QStringLiteral("Water type:"), side(left, left.hot_inf_water),
          side(right, right.hot_inf_water));
    value(QStringLiteral("Water percentage:"), side(left, left.hot_inf_water_perc),
          side(right, right.hot_inf_water_perc));
  }
  if (!left.infusion.isEmpty() || !right.infusion.isEmpty()) {
    heading(QStringLiteral("INFUSION INGREDIENT:"));
    add_matched(lines, infusion_ingredients_of(left), infusion_ingredients_of(right),
                QStringLiteral("*"), regional);
  }

  heading(QStringLiteral("PARAMETERS:"));
  value(QStringLiteral("Kind:"), kind_caption(left.lot_category), kind_caption(right.lot_category));
  value(QStringLiteral("Trial recipe:"), left.status, right.status);
  value(QStringLiteral("Syrup Brix:"), left.syrup_brix, right.syrup_brix);
  value(QStringLiteral("Syrup Brix +/-:"), left.syrup_brix_var, right.syrup_brix_var);
  value(QStringLiteral("Product Brix:"), left.final_brix, right.final_brix);
  value(QStringLiteral("Product Brix +/-:"), left.final_brix_var, right.final_brix_var);
  value(QStringLiteral("Syrup Ph:"), left.syrup_ph, right.syrup_ph);
  value(QStringLiteral("Syrup Ph +/-:"), left.syrup_ph_var, right.syrup_ph_var);
  value(QStringLiteral("CO2 volumes:"), left.co2_volumes, right.co2_volumes);
  value(QStringLiteral("CO2 volumes +/-:"), left.co2_volumes_var, right.co2_volumes_var);
  value(QStringLiteral("Yield:"), left.efficiency, right.efficiency);
  value(QStringLiteral("Filter size:"), left.filter_size, right.filter_size);
  value(QStringLiteral("Shelf life (days):"), left.shelf_life_days, right.shelf_life_days);
  value(QStringLiteral("Info:"), left.info, right.info);
  value(QStringLiteral("Approved by:"), left.signed_by, right.signed_by);
  value(QStringLiteral("Approved on:"), left.signed_on, right.signed_on);
  value(QStringLiteral("FOLDER:"), left.folder.toUpper(), right.folder.toUpper());

  identity(QStringLiteral("VERSION:"), left.version, right.version);
  identity(QStringLiteral("Saved on:"), left.saved_on, right.saved_on);
  identity(QStringLiteral("Saved by:"), left.saved_by, right.saved_by);
  return comparison;
}

std::vector<ComparisonLine> shown_lines(const RecipeComparison& comparison, bool only_changes) {
  if (!only_changes) return comparison.lines;
  std::vector<ComparisonLine> shown;
  const auto& lines = comparison.lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ComparisonLine& line = lines[i];
    switch (line.role) {
      case LineRole::title:
      case LineRole::identity:
        shown.push_back(line);
        break;
      case LineRole::value:
        if (line.change != LineChange::unchanged) shown.push_back(line);
        break;
      case LineRole::heading: {
        bool section_changed = false;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].role == LineRole::value; ++j)
          section_changed = section_changed || lines[j].change != LineChange::unchanged;
        if (section_changed) shown.push_back(line);
        break;
      }
    }
  }
  return shown;
}

QString change_mark(LineChange change) {
  switch (change) {
    case LineChange::changed:
      return QStringLiteral("changed");
    case LineChange::added:
      return QStringLiteral("added");
    case LineChange::removed:
      return QStringLiteral("removed");
    case LineChange::unchanged:
      break;
  }
  return {};
}

QString comparison_html(const RecipeComparison& comparison, bool only_changes) {
  const auto e = [](const QString& text) { return text.toHtmlEscaped(); };
  QString html =
      QStringLiteral(
          "<html><body style=\"font-family: sans-serif; font-size: 10pt\">"
          "<h2>%1</h2><p>Version %2 compared with version %3%4</p>"
          "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
          "<tr><th align=\"left\"></th><th align=\"left\">Version %2</th>"
          "<th align=\"left\">Version %3</th><th align=\"left\">Change</th></tr>")
          .arg(e(comparison.name), e(comparison.left_version), e(comparison.right_version),
               only_changes ? QStringLiteral(" (only changes)") : QString());
  for (const ComparisonLine& line : shown_lines(comparison, only_changes)) {
    if (line.role == LineRole::title) continue;
    if (line.role == LineRole::heading) {
      html += QStringLiteral("<tr><td colspan=\"4\"><b>%1</b></td></tr>").arg(e(line.caption));
      continue;
    }
    const bool dim = line.role == LineRole::value && line.change == LineChange::unchanged;
    const QString cell = dim ? QStringLiteral("<td style=\"color: #808080\">%1</td>")
                             : QStringLiteral("<td>%1</td>");
    const QString mark = change_mark(line.change);
    html +=
        QStringLiteral("<tr>") + cell.arg(e(line.caption)) + cell.arg(e(line.left)) +
        cell.arg(e(line.right)) +
        (mark.isEmpty() ? cell.arg(QString()) : QStringLiteral("<td><b>%1</b></td>").arg(mark)) +
        QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table></body></html>");
  return html;
}

ExportPlan comparison_export_plan(const RecipeComparison& comparison, bool only_changes) {
  ExportPlan plan;
  plan.push_back(SetFontSize{std::nullopt, 11});
  plan.push_back(SetColumnWidth{1, 36});
  plan.push_back(SetColumnWidth{2, 24});
  plan.push_back(SetColumnWidth{3, 24});
  plan.push_back(SetColumnWidth{4, 12});
  plan.push_back(WriteText{1, 1, comparison.name});
  plan.push_back(SetBold{CellRange{1, 1, 1, 1}});
  plan.push_back(WriteText{3, 2, QStringLiteral("Version ") + comparison.left_version});
  plan.push_back(WriteText{3, 3, QStringLiteral("Version ") + comparison.right_version});
  plan.push_back(WriteText{3, 4, QStringLiteral("Change")});
  plan.push_back(SetBold{CellRange{3, 1, 3, 4}});
  int row = 4;
  for (const ComparisonLine& line : shown_lines(comparison, only_changes)) {
    if (line.role == LineRole::title) continue;
    plan.push_back(WriteText{row, 1, line.caption});
    if (line.role == LineRole::heading) {
      plan.push_back(SetBold{CellRange{row, 1, row, 1}});
    } else {
      plan.push_back(WriteText{row, 2, line.left});
      plan.push_back(WriteText{row, 3, line.right});
      const QString mark = change_mark(line.change);
      if (!mark.isEmpty()) plan.push_back(WriteText{row, 4, mark});
    }
    ++row;
  }
  return plan;
}

ComparisonChoice choose_versions(const std::vector<HistoryEntry>& chosen,
                                 const std::vector<HistoryEntry>& listed, bool with_previous) {
  ComparisonChoice choice;
  if (with_previous) {
    if (chosen.size() != 1) {
      choice.refusal = comparison_refusal_count();
      return choice;
    }
    const auto previous = previous_version(listed, chosen[0].key);
    if (!previous) {
      choice.refusal = comparison_refusal_no_previous(chosen[0].name, chosen[0].version);
      return choice;
    }
    choice.earlier_key = previous->key;
    choice.later_key = chosen[0].key;
    return choice;
  }
  if (chosen.size() != 2) {
    choice.refusal = comparison_refusal_count();
    return choice;
  }
  if (chosen[0].name != chosen[1].name) {
    choice.refusal = comparison_refusal_different_recipes(chosen[0].name, chosen[1].name);
    return choice;
  }
  const bool first_earlier = chosen[0].key.toLongLong() < chosen[1].key.toLongLong();
  choice.earlier_key = chosen[first_earlier ? 0 : 1].key;
  choice.later_key = chosen[first_earlier ? 1 : 0].key;
  return choice;
}

QString comparison_refusal_no_previous(const QString& name, const QString& version) {
  return QStringLiteral(
             "Version %1 is the first saved version of \"%2\": there is no earlier "
             "version to compare it with.")
      .arg(version, name);
}

QString comparison_refusal_different_recipes(const QString& first, const QString& second) {
  return QStringLiteral(
             "Only two versions of one recipe can be compared: \"%1\" and \"%2\" are two "
             "different recipes.")
      .arg(first, second);
}

QString comparison_refusal_count() {
  return QStringLiteral(
      "Choose two versions of one recipe to compare (Ctrl+click the second), or one version "
      "for \"Compare with previous\".");
}
