#pragma once

#include <QRectF>

#include "calculator/quality_chart.h"
#include "common/regional.h"

class QPainter;

// Draws the control chart into `area`: the value axis, the target line and the two limit
// lines of each run of lots with the same limits, a dotted line where the recipe version
// changes, the readings as points and those out of limits as red crosses. The same drawing
// goes to the window and to the printer.
void paint_quality_chart(QPainter& painter, const QRectF& area, const QualitySeries& series,
                         const Regional& regional);
