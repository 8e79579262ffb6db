#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "common/clock.h"
#include "common/message_request.h"
#include "common/signed_in_user.h"
#include "masterdata/ingredients.h"
#include "masterdata/reference_store.h"
#include "store/connection.h"

namespace Ui {
class TIngredient_editor;
}

// Creates and changes one ingredient; a new name is carried into every recipe.
class TIngredient_editor : public QWidget {
  Q_OBJECT
 public:
  // Its writes go through `store`, which announces a new name or a rename to the windows;
  // a rename is logged with the signed-in user and the clock's time.
  TIngredient_editor(Connection& db, MessagePresenter& mess, ReferenceStore& store,
                     const SignedInUser& user, const Clock& clock);
  ~TIngredient_editor() override;

  // Blank, for a new ingredient; centred on the main window.
  void open_new(const QRect& main_window);
  // Filled from the stored row; the row's name becomes the old name.
  void open_existing(const IngredientRecord& ingredient, const QRect& main_window);

  // The fields as a row (allergen "1" when the box is checked, else "0").
  IngredientRecord values() const;

  // YES to "INGREDIENT1": the row rewritten under its name, with the values the question
  // was asked about.
  void update_confirmed();
  // YES to "INGREDIENT2": the rename through every recipe, likewise. False when the new
  // name was taken meanwhile: the refusal is shown and the editor keeps what was typed.
  bool rename_confirmed();

 private:
  std::unique_ptr<Ui::TIngredient_editor> ui_;

  void button3Click();  // SAVE: the save decision
  void insert_new();
  void fill(const IngredientRecord& ingredient, const QString& old, const QRect& main_window);
  struct Asked {
    QString old_name;
    IngredientRecord record;
  };
  std::optional<Asked> asked_;
  QString opened_name_;  // the stored name the form was opened on; empty for a new one

  Connection& db_;
  MessagePresenter& mess_;
  ReferenceStore& store_;
  const SignedInUser& user_;
  const Clock& clock_;
};
