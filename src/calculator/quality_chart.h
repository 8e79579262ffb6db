#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "common/quality.h"
#include "common/regional.h"
#include "documents/export_plan.h"
#include "store/lot_quality.h"

// The control chart of one recipe and one check: the readings of its lots in the order the
// lots were made, against the target and limits of the version that made each lot.

struct ChartPoint {
  int lot_index = 0;  // 0 for the oldest lot shown
  double value = 0;
  bool in_limits = true;  // a lot whose version has no usable limit counts as in
  QString lot_caption, made_on, version, reading_id;
};

// The limits of a run of consecutive lots with the same target and tolerance.
struct ChartLimitStep {
  int first_lot = 0, last_lot = 0;
  Limit limit;
};

// Where the recipe version changes from one lot to the next.
struct ChartVersionMark {
  int lot_index = 0;  // the first lot of the new version
  QString version;
};

struct QualitySeries {
  QString recipe;
  QualityCheck check;
  std::vector<QString> lot_captions;  // every lot shown, oldest first
  std::vector<ChartPoint> points;
  std::vector<ChartLimitStep> steps;
  std::vector<ChartVersionMark> marks;
  double low = 0, high = 1;  // the value range drawn: every point and limit, with a margin
  int out_of_limits() const;
};

QualitySeries quality_series(const QString& recipe, const QualityCheck& check,
                             const std::vector<ChartLot>& lots);

// The chart's values as a sheet: a heading, then one row per point (lot, made on, version,
// value, target, low and high limit, judgement), every value written with the workstation's
// separator.
ExportPlan quality_chart_export_plan(const QualitySeries& series, const QDateTime& made_at,
                                     const Regional& regional);

inline const QString kControlChartJob = QStringLiteral("Control chart");
