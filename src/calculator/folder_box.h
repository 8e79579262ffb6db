#pragma once

#include <QComboBox>

// The calculator's folder chooser, laid over the folder label while it is open: closing
// its list hides it again (ComboBox3CloseUp).
class FolderBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void hidePopup() override {
    QComboBox::hidePopup();
    hide();
  }
};
