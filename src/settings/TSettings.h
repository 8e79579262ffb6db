#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/message_request.h"
#include "common/regional.h"
#include "settings/syrup_list_model.h"
#include "settings/syrups.h"
#include "settings/user_settings.h"
#include "store/recipe_record.h"

class Connection;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class TSettings;
}

// The user's own settings, user administration and syrups. The fields are the one
// place the personal settings live: calculations and printing read them through the
// accessors, so a typed value counts at once; ENTER stores it for later runs.
class TSettings : public QWidget {
  Q_OBJECT
 public:
  TSettings(Connection& db, MessagePresenter& mess, const Regional& regional);
  ~TSettings() override;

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
  QString print_scale_text() const;
  QString margin_left_text() const;
  QString margin_right_text() const;
  QString margin_bottom_text() const;
  QString margin_top_text() const;
  bool uses_default_printer() const;
  QString level_caption() const { return state_.level_caption; }
  bool admin_tabs_visible() const;

  QTimer Timer1;  // hides the tick

 signals:
  // "Refresh" read a level code of the four: the caption every permission check reads.
  void level_caption_changed(const QString& caption);

 public slots:
  void RadioButton1Click();
  void RadioButton2Click();
  void Timer1Timer();
  void button2Click();
  void Editselected1Click();
  void button1Click();
  void button3Click();
  void Refresh1Click();
  void Deleteuser1Click();
  void Addsyrup1Click();
  void Editsyrup1Click();
  void button4Click();
  void button5Click();
  void Deletesyrup1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TSettings> ui_;

  // What the window decides from; its labels only show it, each set with its label by
  // one function below.
  struct State {
    QString user;               // the signed-in user, shown in `Label2`
    QString level_caption;      // the signed-in user's level, shown in `Label4`
    QString edited_user;        // the name the users panel's SAVE changes, shown in `Label14`
    bool adding_syrup = false;  // the syrup panel adds ("ADD SYRUP") or edits `edited_syrup`
    SyrupRow edited_syrup;      // the entry "EDIT SYRUP" changes, as it was opened
  };
  State state_;
  void show_signed_in(const QString& user, const QString& level_caption);
  void show_level(const QString& level_caption);
  void show_edited_user(const QString& name);
  void show_syrup_panel_mode(bool adding);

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
  SyrupListModel syrups_model_;
};
