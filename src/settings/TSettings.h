#pragma once

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

#include "common/message_request.h"
#include "common/regional.h"
#include "settings/syrup_list_model.h"
#include "settings/syrups.h"
#include "settings/user_settings.h"
#include "store/recipe_record.h"

class Connection;

// The user's own settings, user administration and syrups. The fields are the one
// place the personal settings live: calculations and printing read them through the
// accessors, so a typed value counts at once; ENTER stores it for later runs.
class TSettings : public QWidget {
  Q_OBJECT
 public:
  TSettings(Connection& db, MessagePresenter& mess, const Regional& regional);

  // The user's row as start-up read it: name, level caption and the six fields.
  void show_user(const UserRecord& user, const QString& level_caption);
  void set_admin_tabs_visible(bool visible);
  // Selects the stored printer choice without storing it again: the system's default
  // printer, or a choice at every print.
  void set_uses_default_printer(bool use_default);
  void set_users(const std::vector<UserRecord>& users);
  void set_syrups(const std::vector<SyrupRow>& syrups);

  // The "Rounding:" text; throws InputError naming the field when it cannot write a number.
  QString rounding_pattern() const;
  QString print_scale_text() const { return Edit2->text(); }
  QString margin_left_text() const { return Edit3->text(); }
  QString margin_right_text() const { return Edit4->text(); }
  QString margin_bottom_text() const { return Edit5->text(); }
  QString margin_top_text() const { return Edit6->text(); }
  bool uses_default_printer() const { return RadioButton1->isChecked(); }
  QString level_caption() const { return Label4->text(); }
  bool admin_tabs_visible() const;

  QTimer Timer1;  // hides the tick

 signals:
  // "Refresh" read a level code of the four: the caption every permission check reads.
  void level_caption_changed(const QString& caption);

 public slots:
  void RadioButton1Click();
  void RadioButton2Click();
  void Timer1Timer();
  void Button2Click();
  void Editselected1Click();
  void Button1Click();
  void Button3Click();
  void Refresh1Click();
  void Deleteuser1Click();
  void Addsyrup1Click();
  void Editsyrup1Click();
  void Button4Click();
  void Button5Click();
  void Deletesyrup1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls, named as on the window (their object names too).
  QTabWidget* tabs;
  QLabel *Label2, *Label4;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  QRadioButton *RadioButton1, *RadioButton2;
  QPushButton* button2;
  QProgressBar* pb1;  // beside "Refresh"
  QLabel* tick;       // shown beside the field just stored
  QTreeWidget* lv1a;
  QMenu* users_menu;
  QAction *Editselected1, *Refresh1, *Deleteuser1;
  QFrame* Panel1;
  QLabel* Label14;  // the edited user's name; SAVE changes every entry of that name
  QComboBox *ComboBox1, *ComboBox2;
  QPushButton *button1, *button3;
  QTreeView* lv2;  // over syrups_model_
  QMenu* syrups_menu;
  QAction *Addsyrup1, *Editsyrup1, *Deletesyrup1;
  QFrame* Panel3;
  QLabel* Label29;
  QLineEdit *Edit7, *Edit9;
  QComboBox *edit8, *edit10;
  QPushButton *button4, *button5;

  // Stores the field on ENTER; false when its value was refused.
  bool EditKeyPress(PersonalField field, QLineEdit* edit);
  // Beside a field of the grid, or after the printer choices.
  void show_tick_beside(QWidget* field);
  void show_fields(const UserRecord& user);
  void FormResize();
  // Runs a handler and shows its error in the shared dialog, so no exception crosses Qt.
  void guarded(const std::function<void()>& handler);
  QTreeWidgetItem* selected(QTreeWidget* list) const;
  // The row of the syrup chosen in the list, or -1.
  int selected_syrup() const;

  Connection& db_;
  MessagePresenter& mess_;
  const Regional& regional_;
  QGridLayout* user_grid_;
  QHBoxLayout* printer_layout_;
  QWidget *users_page_, *syrups_page_;
  SyrupListModel syrups_model_;
  SyrupRow edited_syrup_;  // the entry "EDIT SYRUP" changes, as it was opened
};
