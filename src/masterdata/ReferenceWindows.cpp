#include "masterdata/ReferenceWindows.h"

#include "ui_SimpleListWindow.h"

TInfusions::TInfusions(MessagePresenter& mess, ReferenceStore& store)
    : SimpleListWindow(SimpleListKind::Infusions, mess, store) {
  const ReferenceData& lists = store.lists();
  set_ingredient_choices(lists.names(NameList::ingredients));
  connect(&lists, &ReferenceData::list_reset, this,
          [this](NameList list, const QStringList& names) {
            if (list == NameList::ingredients) set_ingredient_choices(names);
          });
  connect(&lists, &ReferenceData::name_added, this, [this](NameList list, const QString& name) {
    if (list == NameList::ingredients) ingredient_added(name);
  });
  connect(&lists, &ReferenceData::name_renamed, this,
          [this](NameList list, const QString& from, const QString& to) {
            if (list == NameList::ingredients) ingredient_renamed(from, to);
          });
  connect(&lists, &ReferenceData::name_removed, this, [this](NameList list, const QString& name) {
    if (list != NameList::ingredients) return;
    const int at = ui_->ComboBox1->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at >= 0) ui_->ComboBox1->removeItem(at);
  });
}

void TInfusions::set_ingredient_choices(QStringList names) {
  names.sort();
  ui_->ComboBox1->clear();
  ui_->ComboBox1->addItems(names);
  ui_->ComboBox1->setCurrentIndex(-1);
}

void TInfusions::ingredient_added(const QString& name) {
  QStringList offered;
  for (int i = 0; i < ui_->ComboBox1->count(); ++i) offered << ui_->ComboBox1->itemText(i);
  ui_->ComboBox1->insertItem(static_cast<int>(sorted_position(offered, name)), name);
}

void TInfusions::ingredient_renamed(const QString& old_name, const QString& new_name) {
  const int at = ui_->ComboBox1->findText(old_name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (at >= 0) ui_->ComboBox1->removeItem(at);
  ingredient_added(new_name);
}
