#pragma once

#include <QWidget>
#include <memory>

#include "common/message_request.h"
#include "common/personal_settings.h"
#include "common/regional.h"
#include "documents/batch_sheet.h"
#include "documents/print_format.h"

class DocumentPrinter;
namespace Ui {
class TPrint_preview;
}

// Shows the make sheet and (after a syrup run) the summary sheet, and prints them.
class TPrint_preview : public QWidget {
  Q_OBJECT
 public:
  // `printer` is the program's one printer; `settings` gives the print settings.
  TPrint_preview(DocumentPrinter& printer, MessagePresenter& mess, const Regional& regional,
                 const PersonalSettings& settings);
  ~TPrint_preview() override;

  // Both viewers empty, the summary tab hidden.
  void clear_documents();
  // The sheets of one generation; `mixes` is the number of make sheets PRINT prints,
  // the number the sheet's weights were divided by.
  void load_documents(const BatchSheets& sheets, int mixes);
  // Shown centred on `centre_on` (when it is visible), in front.
  void open(const QWidget* centre_on = nullptr);

  bool summary_tab_visible() const;
  int mixes() const { return mixes_; }

 signals:
  // PRINT with "Print ingredient checklist" ticked: the calculator prints it.
  void checklist_requested();

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape closes the preview.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Button1Click();
  void Pagecontrol1Change(int index);

  std::unique_ptr<Ui::TPrint_preview> ui_;
  DocumentPrinter& printer_;
  MessagePresenter& mess_;
  const Regional& regional_;
  const PersonalSettings& settings_;
  const QWidget* centre_on_ = nullptr;
  int mixes_ = 1;
  bool has_summary_ = false;  // the sheets hold a summary sheet: its tab shows
};
