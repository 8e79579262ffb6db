#include "calculator/quality_chart.h"

#include <algorithm>

#include "common/formats.h"

int QualitySeries::out_of_limits() const {
  return static_cast<int>(std::count_if(points.begin(), points.end(),
                                        [](const ChartPoint& p) { return !p.in_limits; }));
}

QualitySeries quality_series(const QString& recipe, const QualityCheck& check,
                             const std::vector<ChartLot>& lots) {
  QualitySeries s;
  s.recipe = recipe;
  s.check = check;
  bool any = false;
  const auto widen = [&](double x) {
    s.low = any ? std::min(s.low, x) : x;
    s.high = any ? std::max(s.high, x) : x;
    any = true;
  };
  for (int i = 0; i < static_cast<int>(lots.size()); ++i) {
    const ChartLot& lot = lots[i];
    s.lot_captions.push_back(lot.lot.caption());
    if (i > 0 && lot.recipe_version != lots[i - 1].recipe_version)
      s.marks.push_back({i, lot.recipe_version});
    const CheckLimit limit = check_limit(lot.limits, check);
    if (limit.limit) {
      ChartLimitStep* last = s.steps.empty() ? nullptr : &s.steps.back();
      if (last && last->last_lot == i - 1 && last->limit.target == limit.limit->target &&
          last->limit.tolerance == limit.limit->tolerance)
        last->last_lot = i;
      else
        s.steps.push_back({i, i, *limit.limit});
      widen(limit.limit->low());
      widen(limit.limit->high());
    }
    for (const StoredReading& r : lot.readings) {
      if (r.stage != check.stage || r.measure != check.measure) continue;
      ChartPoint p;
      p.lot_index = i;
      p.value = r.value.toDouble();
      p.in_limits = !limit.limit || judge(p.value, *limit.limit).in_limits;
      p.lot_caption = lot.lot.caption();
      p.made_on = lot.made_on;
      p.version = lot.recipe_version;
      p.reading_id = r.id;
      s.points.push_back(p);
      widen(p.value);
    }
  }
  if (!any) {
    s.low = 0;
    s.high = 1;
  }
  // A margin of a tenth of the range (or of one unit when all is one value).
  const double margin = std::max((s.high - s.low) * 0.1, s.high == s.low ? 0.5 : 0.0);
  s.low -= margin;
  s.high += margin;
  return s;
}

ExportPlan quality_chart_export_plan(const QualitySeries& series, const QDateTime& made_at,
                                     const Regional& regional) {
  const QStringList headers = {"Lot",    "Made on",   "Version",    "Value",
                               "Target", "Low limit", "High limit", "Judgement"};
  const int columns = static_cast<int>(headers.size());
  ExportPlan plan;
  for (int c = 1; c <= columns; ++c) plan.push_back(SetColumnWidth{c, c <= 2 ? 22.0 : 12.0});
  plan.push_back(SetFontSize{std::nullopt, 11});
  plan.push_back(SetFontSize{CellRange{1, 1, 1, columns}, 14});
  plan.push_back(SetBold{CellRange{1, 1, 1, columns}});
  plan.push_back(WriteText{
      1, 1, QStringLiteral("Control chart: %1, %2").arg(series.recipe, series.check.caption)});
  plan.push_back(WriteText{
      2, 1,
      QStringLiteral("%1 lots, %2 readings, %3 out of limits; made on %4")
          .arg(series.lot_captions.size())
          .arg(series.points.size())
          .arg(series.out_of_limits())
          .arg(format_datetime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), made_at, regional))});
  plan.push_back(SetBold{CellRange{4, 1, 4, columns}});
  for (int c = 0; c < columns; ++c) plan.push_back(WriteText{4, c + 1, headers[c]});
  int row = 5;
  const auto number = [&](double x) { return general_format(x, regional); };
  for (const ChartPoint& p : series.points) {
    std::optional<Limit> limit;
    for (const ChartLimitStep& step : series.steps)
      if (p.lot_index >= step.first_lot && p.lot_index <= step.last_lot) limit = step.limit;
    const QStringList cells = {p.lot_caption,
                               p.made_on,
                               p.version,
                               number(p.value),
                               limit ? number(limit->target) : QString(),
                               limit ? number(limit->low()) : QString(),
                               limit ? number(limit->high()) : QString(),
                               !limit ? QStringLiteral("no limit")
                                      : judgement_text(judge(p.value, *limit), *limit, regional)};
    for (int c = 0; c < columns; ++c) plan.push_back(WriteText{row, c + 1, cells[c]});
    ++row;
  }
  return plan;
}
