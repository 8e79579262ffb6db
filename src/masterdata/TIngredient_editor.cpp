#include "masterdata/TIngredient_editor.h"

#include <QShortcut>

#include "common/guarded.h"
#include "ui_TIngredient_editor.h"
#include "widgets/busy_guard.h"
#include "widgets/capitals_as_typed.h"
#include "widgets/form.h"

namespace {
// Shows the busy indicator for the length of a save, also when the save fails.
BusyGuard busy(QProgressBar* bar) {
  bar->show();
  return BusyGuard([bar] { bar->hide(); });
}
}  // namespace

TIngredient_editor::TIngredient_editor(Connection& db, MessagePresenter& mess,
                                       ReferenceStore& store, const SignedInUser& user,
                                       const Clock& clock)
    : ui_(set_up_form<Ui::TIngredient_editor>(this)),
      db_(db),
      mess_(mess),
      store_(store),
      user_(user),
      clock_(clock) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  // Capitals as typed: a stored text keeps its case until the field is edited.
  for (QLineEdit* edit : {ui_->i_name, ui_->i_sku, ui_->i_batch, ui_->i_bbe, ui_->i_comment})
    capitals_as_typed(edit);
  connect(ui_->button3, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredient_editor::button3Click));
  // Enter in the name saves, as Alt+S does.
  connect(ui_->i_name, &QLineEdit::returnPressed, this,
          guarded_slot(mess_, this, &TIngredient_editor::button3Click));
  connect(ui_->button2, &QPushButton::clicked, this, &QWidget::hide);
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, ui_->button2,
          &QPushButton::click);
}

TIngredient_editor::~TIngredient_editor() = default;

void TIngredient_editor::fill(const IngredientRecord& ingredient, const QString& old,
                              const QRect& main_window) {
  ui_->i_name->setText(ingredient.name);
  opened_name_ = old;
  ui_->i_sku->setText(ingredient.mr_code);
  ui_->i_batch->setText(ingredient.info1);
  ui_->i_bbe->setText(ingredient.info2);
  ui_->i_comment->setText(ingredient.info3);
  ui_->cb_alerg->setChecked(ingredient.allergen == "1");
  if (main_window.isValid()) move(main_window.center() - rect().center());
  show();
  raise();
  activateWindow();
  ui_->i_name->setFocus();
}

void TIngredient_editor::open_new(const QRect& main_window) { fill({}, {}, main_window); }

void TIngredient_editor::open_existing(const IngredientRecord& ingredient,
                                       const QRect& main_window) {
  fill(ingredient, ingredient.name, main_window);
}

IngredientRecord TIngredient_editor::values() const {
  return {ui_->i_name->text().trimmed(), ui_->i_sku->text(), ui_->cb_alerg->isChecked() ? "1" : "0",
          ui_->i_batch->text(),          ui_->i_bbe->text(), ui_->i_comment->text()};
}

void TIngredient_editor::button3Click() {
  if (const std::optional<MessageRequest> refused = ingredient_field_refusal(values())) {
    mess_.show_message(*refused);
    return;
  }
  const QString name = values().name;
  const IngredientSaveDecision decision = decide_ingredient_save(
      name, opened_name_,
      [this](const QString& candidate) { return find_ingredient(db_, candidate).has_value(); });
  switch (decision.step) {
    case IngredientSaveDecision::Step::Insert:
      insert_new();
      return;
    case IngredientSaveDecision::Step::AskUpdate:
    case IngredientSaveDecision::Step::AskRename:
      // YES runs what the question showed, whatever is typed meanwhile.
      asked_ = Asked{opened_name_, values()};
      [[fallthrough]];
    case IngredientSaveDecision::Step::Refuse:
      mess_.show_message(decision.message);
      return;
  }
}

void TIngredient_editor::insert_new() {
  const IngredientRecord record = values();
  {
    const BusyGuard saving = busy(ui_->pb1);
    if (store_.add_ingredient(record) == IngredientWrite::NameTaken) {
      mess_.show_message(ingredient_name_taken(record.name));
      return;
    }
  }
  if (ui_->cb1->isChecked()) hide();
}

void TIngredient_editor::update_confirmed() {
  if (!asked_ || asked_->old_name != asked_->record.name) return;
  const IngredientRecord record = std::exchange(asked_, std::nullopt)->record;
  const BusyGuard saving = busy(ui_->pb1);
  store_.update_ingredient(record);
}

bool TIngredient_editor::rename_confirmed() {
  if (!asked_ || asked_->old_name == asked_->record.name) return true;
  const auto [from, record] = *std::exchange(asked_, std::nullopt);
  {
    const BusyGuard saving = busy(ui_->pb1);
    if (store_.rename_ingredient(from, record, {user_.login_name(), clock_.now()}) ==
        IngredientWrite::NameTaken) {
      mess_.show_message(ingredient_rename_refused(from, record.name));
      return false;
    }
  }
  opened_name_ = record.name;
  return true;
}
