#pragma once

#include <QWidget>

#include "calculator/quality_chart.h"
#include "common/regional.h"

// The control chart on screen: paints the series it is given.
class QualityChartView : public QWidget {
  Q_OBJECT
 public:
  explicit QualityChartView(QWidget* parent = nullptr);
  void set_series(const QualitySeries& series, const Regional& regional);
  const QualitySeries& series() const { return series_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QualitySeries series_;
  Regional regional_;
  bool shown_ = false;
};
