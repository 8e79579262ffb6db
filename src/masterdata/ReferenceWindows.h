#pragma once

#include <utility>
#include <vector>

#include "masterdata/SimpleListWindow.h"
#include "masterdata/TIngredient_editor.h"
#include "masterdata/TIngredients.h"

class TTanks : public SimpleListWindow {
  Q_OBJECT
 public:
  TTanks(Connection& db, MessagePresenter& mess, ReferenceData& lists)
      : SimpleListWindow(SimpleListKind::Tanks, db, mess, lists) {}
  // The grid's rows as (name, capacity text): what the calculations look a tank up in,
  // so a change shown here counts at once.
  std::vector<std::pair<QString, QString>> tanks() const;
};

class TBottles : public SimpleListWindow {
  Q_OBJECT
 public:
  TBottles(Connection& db, MessagePresenter& mess, ReferenceData& lists)
      : SimpleListWindow(SimpleListKind::Bottles, db, mess, lists) {}
};

class TInfusions : public SimpleListWindow {
  Q_OBJECT
 public:
  // The entry panel offers the shared ingredient list and follows its changes.
  TInfusions(Connection& db, MessagePresenter& mess, ReferenceData& lists);
  // The names the entry panel offers: every ingredient, sorted.
  void set_ingredient_choices(QStringList names);
  // The ingredient list changed: a new name is offered; a renamed one is offered and
  // listed under its new name, as the rename changed the table too.
  void ingredient_added(const QString& name);
  void ingredient_renamed(const QString& old_name, const QString& new_name);
};

class TWater_types : public SimpleListWindow {
  Q_OBJECT
 public:
  TWater_types(Connection& db, MessagePresenter& mess, ReferenceData& lists)
      : SimpleListWindow(SimpleListKind::WaterTypes, db, mess, lists) {}
};
