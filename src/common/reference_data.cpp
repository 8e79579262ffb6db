#include "common/reference_data.h"

void ReferenceData::reset(NameList list, QStringList names) {
  lists_[index(list)] = std::move(names);
  emit list_reset(list, lists_[index(list)]);
}

void ReferenceData::add(NameList list, const QString& name) {
  lists_[index(list)].append(name);
  emit name_added(list, name);
}

void ReferenceData::rename(NameList list, const QString& from, const QString& to) {
  for (QString& name : lists_[index(list)])
    if (name == from) name = to;
  emit name_renamed(list, from, to);
}

void ReferenceData::remove(NameList list, const QString& name) {
  lists_[index(list)].removeAll(name);
  emit name_removed(list, name);
}
