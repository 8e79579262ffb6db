#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/regional.h"
#include "documents/batch_sheet.h"
#include "documents/print_format.h"

class DocumentPrinter;
class DocumentViewer;

// Shows the make sheet and (after a syrup run) the summary sheet, and prints them.
class TPrint_preview : public QWidget {
  Q_OBJECT
 public:
  // `printer` is the program's one printer; `settings` gives the print settings.
  TPrint_preview(DocumentPrinter& printer, MessagePresenter& mess, const Regional& regional,
                 const PersonalSettings& settings);

  // Both viewers empty, the summary tab hidden.
  void clear_documents();
  // The sheets of one generation; `mixes` is the number of make sheets PRINT prints,
  // the number the sheet's weights were divided by.
  void load_documents(const BatchSheets& sheets, int mixes);
  // Shown centred on `centre_on` (when it is visible), in front.
  void open(const QWidget* centre_on = nullptr);

  bool summary_tab_visible() const { return Pagecontrol1->isTabVisible(1); }
  int mixes() const { return mixes_; }

 public slots:
  void Button1Click();
  void Pagecontrol1Change(int index);

 signals:
  // PRINT with "Print ingredient checklist" ticked: the calculator prints it.
  void checklist_requested();

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape closes the preview.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The controls, named as on the window (their object names too).
  QTabWidget* Pagecontrol1;
  QWidget *page1, *page3;
  DocumentViewer *hv1, *hv2;
  QCheckBox* CheckBox1;
  QLabel* print_status;  // what the last PRINT did
  QPushButton* button1;

  DocumentPrinter& printer_;
  MessagePresenter& mess_;
  const Regional& regional_;
  const PersonalSettings& settings_;
  const QWidget* centre_on_ = nullptr;
  int mixes_ = 1;
};
