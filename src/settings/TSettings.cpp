#include "settings/TSettings.h"

#include <QFormLayout>
#include <QVBoxLayout>

TSettings::TSettings() {
  setWindowTitle("Settings");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(970, 576);
  auto* layout = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  layout->addWidget(tabs);

  auto* user_tab = new QWidget;
  auto* form = new QFormLayout(user_tab);
  Label2 = new QLabel(user_tab);
  Label4 = new QLabel("LEVEL", user_tab);
  form->addRow("User name:", Label2);
  form->addRow("Level:", Label4);
  auto add_edit = [&](const char* caption, QLineEdit*& edit) {
    edit = new QLineEdit(user_tab);
    auto* label = new QLabel(caption, user_tab);
    label->setBuddy(edit);
    form->addRow(label, edit);
  };
  add_edit("&Rounding:", Edit1);
  RadioButton1 = new QRadioButton("Use system's default printer", user_tab);
  RadioButton2 = new QRadioButton("Select printer every time", user_tab);
  form->addRow(RadioButton1);
  form->addRow(RadioButton2);
  add_edit("Print &Scale:", Edit2);
  add_edit("Margin &Left:", Edit3);
  add_edit("Margin R&ight:", Edit4);
  add_edit("Margin &Bottom:", Edit5);
  add_edit("Margin &Top:", Edit6);
  button2 = new QPushButton("Refresh", user_tab);
  form->addRow(button2);
  form->addRow(new QLabel("After each change you make, press ENTER", user_tab));
  tabs->addTab(user_tab, "User settings");

  lv1a = new QTreeWidget;
  lv1a->setHeaderLabels(
      {"Username", "Access level", "SC", "ML", "MR", "MT", "MB", "DEC", "BLOCK", "PRINT"});
  lv1a->setRootIsDecorated(false);
  lv1a->setAccessibleName("Users");
  tabs->addTab(lv1a, "Users Management");

  syrup_list = new QTreeWidget;
  syrup_list->setHeaderLabels({"Syrup", "Bottle", "Box"});
  syrup_list->setRootIsDecorated(false);
  syrup_list->setAccessibleName("Syrups");
  tabs->addTab(syrup_list, "Syrups Management");
  set_admin_tabs_visible(false);
}

void TSettings::show_user(const UserRecord& user, const QString& level_caption) {
  Label2->setText(user.name);
  Label4->setText(level_caption);
  Edit2->setText(user.scale);
  Edit3->setText(user.ml);
  Edit4->setText(user.mr);
  Edit5->setText(user.mb);
  Edit6->setText(user.mt);
  Edit1->setText(user.d_point);
}

void TSettings::set_admin_tabs_visible(bool visible) {
  tabs->setTabVisible(1, visible);
  tabs->setTabVisible(2, visible);
}

bool TSettings::admin_tabs_visible() const {
  return tabs->isTabVisible(1) && tabs->isTabVisible(2);
}

void TSettings::set_users(const std::vector<UserRecord>& users) {
  lv1a->clear();
  for (const UserRecord& u : users)
    new QTreeWidgetItem(lv1a, {u.name, u.level, u.scale, u.ml, u.mr, u.mt, u.mb, u.d_point,
                               u.blocked, u.def_printer});
}

void TSettings::set_syrups(const std::vector<SyrupRow>& syrups) {
  syrup_list->clear();
  for (const SyrupRow& s : syrups) new QTreeWidgetItem(syrup_list, {s.name, s.bottle, s.box});
}
