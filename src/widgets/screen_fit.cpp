#include "widgets/screen_fit.h"

#include <QScreen>
#include <QWidget>

namespace {
// A frame's title bar and borders, where the window has not been framed yet.
constexpr QSize kUnframedAllowance{16, 40};
}  // namespace

void fit_to_screen(QWidget& window, QSize wanted) {
  const QScreen* screen = window.screen();
  if (!screen) {
    window.resize(wanted.expandedTo(window.minimumSize()));
    return;
  }
  const QSize frame = window.frameGeometry().size() - window.size();
  const QSize allowance = frame.isEmpty() ? kUnframedAllowance : frame;
  const QSize area = screen->availableGeometry().size() - allowance;
  window.resize(wanted.boundedTo(area).expandedTo(window.minimumSize()));
}
