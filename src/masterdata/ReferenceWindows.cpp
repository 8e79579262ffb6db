#include "masterdata/ReferenceWindows.h"

std::vector<std::pair<QString, QString>> TTanks::tanks() const {
  std::vector<std::pair<QString, QString>> out;
  for (int r = 0; r < grid1->rowCount(); ++r)
    out.emplace_back(grid1->item(r, 0) ? grid1->item(r, 0)->text() : QString(),
                     grid1->item(r, 1) ? grid1->item(r, 1)->text() : QString());
  return out;
}

void TInfusions::set_ingredient_choices(QStringList names) {
  names.sort();
  ComboBox1->clear();
  ComboBox1->addItems(names);
  ComboBox1->setCurrentIndex(-1);
}

void TInfusions::ingredient_added(const QString& name) {
  QStringList offered;
  for (int i = 0; i < ComboBox1->count(); ++i) offered << ComboBox1->itemText(i);
  ComboBox1->insertItem(static_cast<int>(sorted_position(offered, name)), name);
}

void TInfusions::ingredient_renamed(const QString& old_name, const QString& new_name) {
  const int at = ComboBox1->findText(old_name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (at >= 0) ComboBox1->removeItem(at);
  ingredient_added(new_name);
  rename_rows(old_name, new_name);
}
