#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include "store/recipe_record.h"

// The user's own settings, user administration and syrups. The fields are the one
// place the personal settings live: calculations and printing read them through the
// accessors, so a typed value counts at once.
class TSettings : public QWidget {
  Q_OBJECT
 public:
  TSettings();

  void show_user(const UserRecord& user, const QString& level_caption);
  void set_admin_tabs_visible(bool visible);
  void set_users(const std::vector<UserRecord>& users);
  struct SyrupRow {
    QString name, bottle, box;
  };
  void set_syrups(const std::vector<SyrupRow>& syrups);

  QString rounding_pattern() const { return Edit1->text(); }
  QString print_scale_text() const { return Edit2->text(); }
  QString margin_left_text() const { return Edit3->text(); }
  QString margin_right_text() const { return Edit4->text(); }
  QString margin_bottom_text() const { return Edit5->text(); }
  QString margin_top_text() const { return Edit6->text(); }
  bool uses_default_printer() const { return RadioButton1->isChecked(); }
  // The user's stored choice: the system's default printer, or a choice at every print.
  void set_uses_default_printer(bool use_default) {
    (use_default ? RadioButton1 : RadioButton2)->setChecked(true);
  }
  bool admin_tabs_visible() const;

  QTabWidget* tabs;
  QLabel *Label2, *Label4;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  QRadioButton *RadioButton1, *RadioButton2;
  QPushButton* button2;
  QTreeWidget* lv1a;
  QTreeWidget* syrup_list;
};
