#include "calculator/TRecall_exercises.h"

#include <QTextDocument>

#include "common/guarded.h"
#include "documents/document_printer.h"
#include "documents/print_format.h"
#include "ui_TRecall_exercises.h"
#include "widgets/form.h"
#include "widgets/look.h"

namespace {
const QString kExercisesJob = QStringLiteral("Recall exercises");
}

TRecall_exercises::TRecall_exercises(RecallExercisesServices services)
    : ui_(set_up_form<Ui::TRecall_exercises>(this)), services_(std::move(services)) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  make_report_list(*ui_->exercises1, 26, true);
  connect(ui_->print1, &QPushButton::clicked, this,
          guarded_slot(services_.mess, this, &TRecall_exercises::print1Click));
}

TRecall_exercises::~TRecall_exercises() = default;

void TRecall_exercises::open(const QRect& over) {
  exercises_ = list_exercises(services_.db);
  QTreeWidget* list = ui_->exercises1;
  list->clear();
  for (const ExerciseRecord& e : exercises_)
    list->addTopLevelItem(new QTreeWidgetItem(
        {e.started_on, e.asked_by, e.question, e.started_by, QString::number(e.steps),
         e.closed_on.isEmpty() ? QStringLiteral("open") : e.closed_on,
         e.seconds ? duration_text(*e.seconds) : QString()}));
  list->header()->resizeSections(QHeaderView::ResizeToContents);
  setGeometry(over);
  show();
  raise();
  activateWindow();
  list->setFocus();
}

void TRecall_exercises::print1Click() {
  const PrintFormat format =
      read_print_format(services_.settings.print_settings(), services_.regional);
  services_.printer.print_on_default_or_chosen(
      !services_.settings.uses_default_printer(), services_.mess, *this, [this, format] {
        QTextDocument document;
        document.setHtml(exercises_html(exercises_, services_.user.login_name(),
                                        services_.clock.now(), services_.regional));
        QString pdf;
        services_.printer.print_all_pages(document, format, kExercisesJob, &pdf);
        services_.mess.show_message(MessageRequest::plain(
            "The list of recall exercises has been printed.",
            pdf.isEmpty() ? services_.printer.current_printer() : pdf, "Thank You."));
      });
}
