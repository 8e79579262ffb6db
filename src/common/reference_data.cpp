#include "common/reference_data.h"

#include <algorithm>

void ReferenceData::reset(NameList list, QStringList names) {
  std::stable_sort(names.begin(), names.end());
  QStringList& held = lists_[index(list)];
  held = std::move(names);
  if (list == NameList::tanks) {
    QHash<QString, QString> kept;
    for (const QString& name : held) kept.insert(name, capacities_.value(name));
    capacities_ = std::move(kept);
  }
  emit list_reset(list, held);
  emit names_changed(list, held);
}

void ReferenceData::reset_tanks(const std::vector<std::pair<QString, QString>>& tanks) {
  QStringList names;
  QHash<QString, QString> capacities;
  for (const auto& [name, capacity] : tanks) {
    names << name;
    capacities.insert(name, capacity);
  }
  capacities_ = std::move(capacities);
  reset(NameList::tanks, std::move(names));
}

void ReferenceData::insert_sorted(NameList list, const QString& name) {
  QStringList& held = lists_[index(list)];
  // After equal names, as a sorted grid places a new row.
  held.insert(std::upper_bound(held.begin(), held.end(), name) - held.begin(), name);
}

void ReferenceData::add(NameList list, const QString& name) {
  insert_sorted(list, name);
  emit name_added(list, name);
  emit names_changed(list, names(list));
}

void ReferenceData::add_tank(const QString& name, const QString& capacity) {
  capacities_.insert(name, capacity);
  add(NameList::tanks, name);
}

void ReferenceData::change(NameList list, const QString& name) { emit name_changed(list, name); }

void ReferenceData::rename(NameList list, const QString& from, const QString& to) {
  if (lists_[index(list)].removeAll(from) > 0) insert_sorted(list, to);
  if (list == NameList::tanks && capacities_.contains(from))
    capacities_.insert(to, capacities_.take(from));
  emit name_renamed(list, from, to);
  emit names_changed(list, names(list));
}

void ReferenceData::remove(NameList list, const QString& name) {
  lists_[index(list)].removeAll(name);
  if (list == NameList::tanks) capacities_.remove(name);
  emit name_removed(list, name);
  emit names_changed(list, names(list));
}
