#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

#include "calculator/recall_exercises.h"
#include "common/clock.h"
#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/regional.h"
#include "common/signed_in_user.h"
#include "store/connection.h"

class DocumentPrinter;
namespace Ui {
class TRecall_exercises;
}

struct RecallExercisesServices {
  Connection& db;
  MessagePresenter& mess;
  const Regional& regional;
  const Clock& clock;
  const SignedInUser& user;
  const PersonalSettings& settings;
  DocumentPrinter& printer;
};

// "Recall exercises": every timed mock recall with who asked, what, its steps and the time
// to answer; printed for the auditor.
class TRecall_exercises : public QWidget {
  Q_OBJECT
 public:
  explicit TRecall_exercises(RecallExercisesServices services);
  ~TRecall_exercises() override;

  void open(const QRect& over);
  const std::vector<ExerciseRecord>& exercises() const { return exercises_; }

 private:
  void print1Click();

  std::unique_ptr<Ui::TRecall_exercises> ui_;
  RecallExercisesServices services_;
  std::vector<ExerciseRecord> exercises_;
};
