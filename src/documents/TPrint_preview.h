#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "common/regional.h"
#include "documents/batch_sheet.h"
#include "documents/print_format.h"

class DocumentPrinter;
class DocumentViewer;

// What the preview works with, handed over once by the application.
struct PreviewServices {
  DocumentPrinter* printer = nullptr;  // the program's one printer
  Regional regional;
  std::function<PrintSettingsTexts()> print_settings;  // the settings window's fields
  std::function<void()> print_checklist;               // the calculator's "Print checklist"
  QWidget* main_window = nullptr;                      // the window it opens centred on
};

// Shows the make sheet and (after a syrup run) the summary sheet, and prints them.
class TPrint_preview : public QWidget {
  Q_OBJECT
 public:
  TPrint_preview();

  void attach(PreviewServices services);

  // Both viewers empty, the summary tab hidden.
  void clear_documents();
  // The sheets of one generation; `mixes` is the number of make sheets PRINT prints,
  // the number the sheet's weights were divided by.
  void load_documents(const BatchSheets& sheets, int mixes);
  // Shown centred on the main window, in front.
  void open();

  bool summary_tab_visible() const { return Pagecontrol1->isTabVisible(1); }
  int mixes() const { return mixes_; }

  QTabWidget* Pagecontrol1;
  QWidget *page1, *page3;
  DocumentViewer *hv1, *hv2;
  QCheckBox* CheckBox1;
  QPushButton* button1;

 public slots:
  void Button1Click();
  void Pagecontrol1Change(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PreviewServices services_;
  int mixes_ = 1;
};
