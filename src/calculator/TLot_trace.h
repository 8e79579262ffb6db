#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "calculator/lot_name_fields.h"
#include "calculator/lot_trace.h"
#include "calculator/recall_exercises.h"
#include "calculator/recall_report.h"
#include "common/clock.h"
#include "common/file_opener.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/reference_data.h"
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "store/connection.h"

class DocumentPrinter;
namespace Ui {
class TLot_trace;
}

struct LotTraceServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const SignedInUser& user;
  const PersonalSettings& settings;  // margins, scale and the printer choice
  DocumentPrinter& printer;          // the program's one printer
  FileOpener& files;                 // the desktop's application for the export
  QString export_folder;
  const ReferenceData& lists;  // the ingredient names the pick list offers
};

// What the trace window holds: the pick list and the last answer, which the recall report
// prints and the export writes. The question is read from the fields when TRACE is pressed.
struct LotTraceState {
  QStringList ingredients;             // the pick list
  std::optional<RecallReport> report;  // the last trace
  QString exercise;                    // the recall exercise running here, or empty
};

// "Trace a lot": forward from an ingredient's supplier lot to the production lots that used
// it, backward from a production lot to its ingredients' supplier lots; the answer printed
// as a recall report or exported to a spreadsheet.
class TLot_trace : public QWidget {
  Q_OBJECT
 public:
  explicit TLot_trace(LotTraceServices services);
  ~TLot_trace() override;

  // Shows the window over `over`; its pick list follows the shared ingredient list.
  void open(const QRect& over);
  const LotTraceState& state() const { return state_; }

 protected:
  // A line edit drops the group separator (FNC1) a scanner types: the supplier lot keeps it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void trace_forward1Click();   // Enter in the supplier lot too; a sack's label gives its (10)
  void trace_backward1Click();  // Enter in the lot number too
  void trace_supplier1Click();
  void trace_pallet1Click();  // Enter in the SSCC too
  void print1Click();
  void export1Click();
  void start_exercise1Click();
  void close_exercise1Click();
  // A step of the running exercise; an exercise closed elsewhere meanwhile ends here.
  void exercise_step(StepKind kind, const QString& what, int rows);
  void show_exercise();
  ForwardTrace typed_forward_trace() const;
  void show_ingredients(QStringList names);
  void show_suppliers(const QStringList& names);
  void show_report(RecallReport report);
  void set_busy(bool busy);

  std::unique_ptr<Ui::TLot_trace> ui_;
  LotTraceServices services_;
  LotTraceState state_;
  LotNameFields lot_name_;
};
