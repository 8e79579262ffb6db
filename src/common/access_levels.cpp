#include "common/access_levels.h"

#include <stdexcept>

const std::vector<AccessLevel>& access_levels() {
  static const std::vector<AccessLevel> levels = {
      {"admin", "Administrator", "Administrator", 0},
      {"npd", "NPD", "NPD", 1},
      {"view", "Read Only", "View Only", 2},
      {"qa", "Technical", "Technical", 3},
  };
  return levels;
}

std::optional<QString> caption_for_level_code(const QString& code) {
  for (const AccessLevel& l : access_levels())
    if (l.code == code) return l.caption;
  return std::nullopt;
}

bool is_blocked(const QString& blocked) { return blocked == "YES"; }

MessageRequest blocked_refusal(const QString& login) {
  return MessageRequest::fatal(
      "Your permissions to use the app have been blocked. To unblock them, contact the "
      "administrator and provide your name:",
      login, "Application will now close.");
}

namespace {
QString refusal(const char* what) {
  return QStringLiteral(
             "You do not have permission to %1. To unlock, contact the administrator and provide "
             "your name:")
      .arg(QLatin1String(what));
}
}  // namespace

const std::vector<GateRule>& gate_rules() {
  static const QString ro = "Read Only", tech = "Technical";
  static const std::vector<GateRule> rules = {
      {MenuAction::AddRecipe, "Addrecipe1Click", {ro, tech}, refusal("add recipes")},
      {MenuAction::AddIngredient, "Addingredient1Click", {ro, tech}, refusal("add ingredients")},
      {MenuAction::BrixCalculator, "DomkeTable1Click", {}, {}},
      {MenuAction::PalletCards, "Palletcards1Click", {}, {}},
      {MenuAction::Recipes, "Recipes1Click", {ro}, refusal("view recipes")},
      {MenuAction::Ingredients, "Ingredients1Click", {ro}, refusal("view ingredients")},
      {MenuAction::MixingTanks, "MixingTanks1Click", {ro}, refusal("view tanks")},
      {MenuAction::BottleSizes, "BottleSizes1Click", {ro}, refusal("view bottle/can sizes")},
      {MenuAction::WaterTypes, "Watertypes1Click", {ro}, refusal("view water types")},
      {MenuAction::InfusionIngredients,
       "InfusionIngredients1Click",
       {ro},
       refusal("view ingredients")},
      {MenuAction::RecipesHistory,
       "Recipeshistory1Click",
       {ro, tech},
       refusal("view recipes history")},
      {MenuAction::LotNumbers, "Lotnumbers1Click", {}, {}},
      {MenuAction::Settings, "Settings1Click", {}, {}},
      // Recording changes what a recall relies on; tracing only reads it.
      {MenuAction::RecordIngredientLots,
       "Recordingredientlots1Click",
       {ro},
       refusal("record ingredient lots")},
      {MenuAction::TraceLot, "Tracealot1Click", {}, {}},
      // A dispatch says where the plant's pallets went; Read Only only looks.
      {MenuAction::Dispatch, "Dispatch1Click", {ro}, refusal("dispatch pallets")},
      // The plant's GS1 identity and the products' GTINs are the Administrator's.
      {MenuAction::Customers, "Customers1Click", {ro}, refusal("view customers")},
      {MenuAction::Gs1Labels, "GS1labels1Click", {ro, tech, "NPD"}, refusal("set up GS1 labels")},
      {MenuAction::ReceiveIngredients,
       "Receiveingredients1Click",
       {ro},
       refusal("receive ingredients")},
      {MenuAction::Suppliers, "Suppliers1Click", {ro}, refusal("view suppliers")},
      {MenuAction::RecallExercises,
       "Recallexercises1Click",
       {ro},
       refusal("run recall exercises")},
      // A reading decides whether a lot may go; the chart only shows them.
      {MenuAction::RecordReadings, "Recordreadings1Click", {ro}, refusal("record readings")},
      {MenuAction::ControlChart, "Controlchart1Click", {}, {}},
  };
  return rules;
}

const GateRule& gate_rule(MenuAction action) {
  for (const GateRule& r : gate_rules())
    if (r.action == action) return r;
  throw std::logic_error("menu action without a gate rule");
}

std::optional<QString> refusal_for(MenuAction action, const QString& current_caption) {
  const GateRule& rule = gate_rule(action);
  for (const QString& refused : rule.refused_captions)
    if (refused == current_caption) return rule.refusal_text;
  return std::nullopt;
}

bool list_changes_allowed(const QString& current_caption) { return current_caption != "Technical"; }

bool may_approve(const QString& current_caption) {
  return current_caption == "NPD" || current_caption == "Administrator";
}
