#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

// The lists of names that several windows show.
enum class NameList {
  ingredients,
  infusion_ingredients,
  water_types,
  tanks,
  sizes,
  folders,
  customers,
  suppliers
};

// The one holder of the shared name lists, each kept sorted by name, and of the tanks'
// capacities. The start-up fill sets it; after that only the store facade beside it
// (masterdata/reference_store.h) changes it, once a write of its own is stored. It
// announces every change, and each window that shows a list follows its signals, the window
// whose action made the write too: no window tells it of a change.
class ReferenceData : public QObject {
  Q_OBJECT
 public:
  const QStringList& names(NameList list) const { return lists_[index(list)]; }
  // A tank's capacity in kg as stored; empty for a tank not listed.
  QString tank_capacity(const QString& tank) const { return capacities_.value(tank); }

  // The whole list anew (the start-up fill).
  void reset(NameList list, QStringList names);
  // The tanks anew, each with its capacity.
  void reset_tanks(const std::vector<std::pair<QString, QString>>& tanks);
  void add(NameList list, const QString& name);
  void add_tank(const QString& name, const QString& capacity);
  // The entry `name` was written again under its name (an ingredient's other texts).
  void change(NameList list, const QString& name);
  // The entry `from` takes the name `to` (in its sorted place).
  void rename(NameList list, const QString& from, const QString& to);
  void remove(NameList list, const QString& name);

 signals:
  void list_reset(NameList list, const QStringList& names);
  void name_added(NameList list, const QString& name);
  void name_changed(NameList list, const QString& name);
  void name_renamed(NameList list, const QString& from, const QString& to);
  void name_removed(NameList list, const QString& name);
  // After each reset, add, rename and remove: the list as it now stands, for a window that
  // shows it whole.
  void names_changed(NameList list, const QStringList& names);

 private:
  static std::size_t index(NameList list) { return static_cast<std::size_t>(list); }
  void insert_sorted(NameList list, const QString& name);
  std::array<QStringList, 8> lists_;  // one per NameList
  QHash<QString, QString> capacities_;
};
