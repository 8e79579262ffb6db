#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/message_request.h"

// The four access levels: stored code, the caption tests compare, and the entry of
// the administrator's level choice.
struct AccessLevel {
  QString code, caption, choice_caption;
  int choice_index;
};

inline const QString kNoLevelCaption = QStringLiteral("LEVEL");

const std::vector<AccessLevel>& access_levels();
// The caption for a stored code, or nothing for a code outside the four (the caption
// then stays as it was).
std::optional<QString> caption_for_level_code(const QString& code);

// Whether a stored `blocked` text refuses the user ("YES" exactly).
bool is_blocked(const QString& blocked);
// The refusal of a blocked user, at start and at the settings window's "Refresh"; its OK
// ends the program.
MessageRequest blocked_refusal(const QString& login);

// The calculator's menu actions that the gate guards.
enum class MenuAction {
  AddRecipe,
  AddIngredient,
  BrixCalculator,
  PalletCards,
  Recipes,
  Ingredients,
  MixingTanks,
  BottleSizes,
  WaterTypes,
  InfusionIngredients,
  RecipesHistory,
  LotNumbers,
  Settings,
  RecordIngredientLots,
  TraceLot,
  Dispatch,
  Gs1Labels,
  Customers,
  ReceiveIngredients,
  Suppliers,
  RecallExercises,
  RecordReadings,
  ControlChart
};

struct GateRule {
  MenuAction action;
  QString handler;  // the calculator's handler name
  std::vector<QString> refused_captions;
  QString refusal_text;
};

const std::vector<GateRule>& gate_rules();
const GateRule& gate_rule(MenuAction action);

// The refusal to show, or nothing when the current caption may run the action. The
// caption is compared exactly, anew at every request.
std::optional<QString> refusal_for(MenuAction action, const QString& current_caption);

// Lists that open read-only for the "Technical" caption.
bool list_changes_allowed(const QString& current_caption);
// The recipe editor's "Approve" button.
bool may_approve(const QString& current_caption);
