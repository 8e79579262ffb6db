#pragma once

#include <QSize>

class QWidget;

// The smallest screen the program supports is 1280 x 720; a window on it gets that less a
// title bar, a panel and the frame's borders. No window needs more than this at its least.
inline constexpr QSize kSmallestWindowArea{1264, 640};

// Gives `window` the size `wanted`, cut to the area its screen offers (less the frame) and
// never below the window's minimum size: on a small screen the flexible parts give way.
void fit_to_screen(QWidget& window, QSize wanted);
