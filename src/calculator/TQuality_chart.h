#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

#include "calculator/quality_chart.h"
#include "common/clock.h"
#include "common/file_opener.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/regional.h"
#include "documents/print_format.h"
#include "store/connection.h"

class DocumentPrinter;
namespace Ui {
class TQuality_chart;
}

struct QualityChartServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const PersonalSettings& settings;  // margins, scale and the printer choice
  DocumentPrinter& printer;          // the program's one printer
  FileOpener& files;                 // the desktop's application for the export
  QString export_folder;
};

// What the chart window holds: the series last shown, which PRINT and EXPORT use.
struct QualityChartState {
  std::optional<QualitySeries> series;
  QDateTime made_at;
};

// "Control chart": one recipe's readings of one kind over its last lots, against the target
// and limits of each lot's recipe version, printed on one page or exported with its values.
class TQuality_chart : public QWidget {
  Q_OBJECT
 public:
  explicit TQuality_chart(QualityChartServices services);
  ~TQuality_chart() override;

  // Shows the window over `over` with `recipe` in the recipe field (the calculator's choice).
  void open_for(const QString& recipe, const QRect& over);
  const QualityChartState& state() const { return state_; }

  static constexpr int kLots = 500;

 private:
  void show1Click();  // Enter in the recipe field too
  void print1Click();
  void export1Click();
  void print_chart(const QualitySeries& series, const QDateTime& made_at,
                   const PrintFormat& format);

  std::unique_ptr<Ui::TQuality_chart> ui_;
  QualityChartServices services_;
  QualityChartState state_;
};
