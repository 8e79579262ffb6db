#pragma once

#include "masterdata/SimpleListWindow.h"
#include "masterdata/TIngredient_editor.h"
#include "masterdata/TIngredients.h"

class TTanks : public SimpleListWindow {
  Q_OBJECT
 public:
  TTanks(MessagePresenter& mess, ReferenceStore& store)
      : SimpleListWindow(SimpleListKind::Tanks, mess, store) {}
};

class TBottles : public SimpleListWindow {
  Q_OBJECT
 public:
  TBottles(MessagePresenter& mess, ReferenceStore& store)
      : SimpleListWindow(SimpleListKind::Bottles, mess, store) {}
};

class TInfusions : public SimpleListWindow {
  Q_OBJECT
 public:
  // The entry panel offers the shared ingredient list and follows its changes.
  TInfusions(MessagePresenter& mess, ReferenceStore& store);
  // The names the entry panel offers: every ingredient, sorted.
  void set_ingredient_choices(QStringList names);
  // The ingredient list changed: a new name is offered, a renamed one under its new name
  // (the grid follows the rename through its own list).
  void ingredient_added(const QString& name);
  void ingredient_renamed(const QString& old_name, const QString& new_name);
};

class TCustomers : public SimpleListWindow {
  Q_OBJECT
 public:
  TCustomers(MessagePresenter& mess, ReferenceStore& store)
      : SimpleListWindow(SimpleListKind::Customers, mess, store) {}
};

class TWater_types : public SimpleListWindow {
  Q_OBJECT
 public:
  TWater_types(MessagePresenter& mess, ReferenceStore& store)
      : SimpleListWindow(SimpleListKind::WaterTypes, mess, store) {}
};
