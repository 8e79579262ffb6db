#pragma once

#include <QWidget>
#include <memory>

#include "calculator/rescale_target.h"
#include "common/message_request.h"
#include "common/regional.h"

namespace Ui {
class TValue_editor;
}

// Takes the amount a figure of the run should have and scales the run to it.
class TValue_editor : public QWidget {
  Q_OBJECT
 public:
  TValue_editor(RescaleTarget& target, MessagePresenter& mess, const Regional& regional);
  ~TValue_editor() override;

  // Caption, value and the same value as reference; focused with the text selected.
  void open(const QString& caption, const QString& value, QWidget* centre_on = nullptr);

 public slots:
  void button1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape closes the editor; the run stays as it was.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::TValue_editor> ui_;
  // What OK decides from, set with the labels that show it by open().
  struct State {
    QString caption;    // the figure being changed: `Label2`
    QString old_value;  // its value at opening: `Label3`
  };
  State state_;

  RescaleTarget& target_;
  MessagePresenter& mess_;
  const Regional& regional_;
};
