#include "recipes/recipe_choice_model.h"

int RecipeChoiceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(choices_.size());
}

int RecipeChoiceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant RecipeChoiceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const RecipeChoice& choice = choices_[index.row()];
  const bool saved = index.column() == 1;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return saved ? choice.saved_on : choice.name;
    case Qt::TextAlignmentRole:
      if (saved) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
      break;
  }
  return {};
}

void RecipeChoiceModel::set(std::vector<RecipeChoice> choices) {
  beginResetModel();
  choices_ = std::move(choices);
  endResetModel();
}

bool RecipeChoiceModel::rename(const QString& old_name, const RecipeChoice& renamed) {
  const std::optional<ChoiceMove> move = recipe_choice_rename(choices_, old_name, renamed.name);
  if (!move) return false;
  const bool moves = move->from != move->to;
  // Qt counts a move's destination in the rows before the move.
  if (moves)
    beginMoveRows({}, move->from, move->from, {}, move->to > move->from ? move->to + 1 : move->to);
  rename_recipe_choice(choices_, old_name, renamed);
  if (moves) endMoveRows();
  emit dataChanged(index(move->to, 0), index(move->to, 1));
  return true;
}

void RecipeChoiceModel::remove(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  choices_.erase(choices_.begin() + row);
  endRemoveRows();
}
