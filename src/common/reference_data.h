#pragma once

#include <QObject>
#include <QStringList>
#include <array>

// The lists of names that several windows show.
enum class NameList { ingredients, infusion_ingredients, water_types, tanks, sizes, folders };

// The one holder of the shared name lists. The application fills it at start; the window
// that changes a list (the ingredient editor, a small list's window) tells it; every window
// that shows a list follows its signals, so no list is copied from window to window.
class ReferenceData : public QObject {
  Q_OBJECT
 public:
  const QStringList& names(NameList list) const { return lists_[index(list)]; }

  // The whole list anew (the start-up fill, or a window that rewrote its list).
  void reset(NameList list, QStringList names);
  void add(NameList list, const QString& name);
  // Every entry named `from` takes the name `to`.
  void rename(NameList list, const QString& from, const QString& to);
  void remove(NameList list, const QString& name);

 signals:
  void list_reset(NameList list, const QStringList& names);
  void name_added(NameList list, const QString& name);
  void name_renamed(NameList list, const QString& from, const QString& to);
  void name_removed(NameList list, const QString& name);

 private:
  static std::size_t index(NameList list) { return static_cast<std::size_t>(list); }
  std::array<QStringList, 6> lists_;
};
