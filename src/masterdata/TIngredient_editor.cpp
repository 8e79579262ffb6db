#include "masterdata/TIngredient_editor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/guarded.h"
#include "widgets/capitals_as_typed.h"
#include "widgets/control_names.h"

namespace {
// Shows the busy indicator for the length of a save, also when the save fails.
class Busy {
 public:
  explicit Busy(QProgressBar* bar) : bar_(bar) { bar_->show(); }
  ~Busy() { bar_->hide(); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  QProgressBar* bar_;
};
}  // namespace

TIngredient_editor::TIngredient_editor(Connection& db, MessagePresenter& mess,
                                       ReferenceStore& store, const SignedInUser& user,
                                       const Clock& clock)
    : db_(db), mess_(mess), store_(store), user_(user), clock_(clock) {
  setWindowTitle("Ingredient editor");
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(679, 498);
  auto* layout = new QVBoxLayout(this);
  auto* band = new QLabel("INGREDIENT", this);
  band->setAlignment(Qt::AlignCenter);
  band->setStyleSheet("background-color: #2f5d8a; color: white; font-weight: bold; padding: 6px;");
  layout->addWidget(band);
  // Each caption above its field: the long captions would leave the fields a third wide.
  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  auto field = [&](const char* caption) {
    auto* edit = new QLineEdit(this);
    // Capitals as typed: a stored text keeps its case until the field is edited.
    capitals_as_typed(edit);
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
  };
  i_name = field("Ingredient &name:");
  i_sku = field("S&KU");
  i_batch = field("&Lot number field text: (it will be printed on make sheet)");
  i_bbe = field("&BBE date text:  (it will be printed on make sheet)");
  i_comment = field("C&omment: (it will be printed on make sheet)");
  layout->addLayout(form);
  cb_alerg = new QCheckBox("Ingredient contains &allergen/sulphite", this);
  cb1 = new QCheckBox("Close this &window after saving", this);
  cb1->setChecked(true);
  layout->addWidget(cb_alerg);
  layout->addWidget(cb1);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  pb1 = new QProgressBar(this);
  pb1->setRange(0, 0);
  pb1->setMaximumWidth(120);
  pb1->hide();
  button3 = new QPushButton("&SAVE", this);
  button2 = new QPushButton("&CANCEL", this);
  buttons->addWidget(pb1);
  buttons->addStretch(1);
  buttons->addWidget(button3);
  buttons->addWidget(button2);
  layout->addLayout(buttons);

  connect(button3, &QPushButton::clicked, this,
          guarded_slot(mess_, this, &TIngredient_editor::Button3Click));
  connect(button2, &QPushButton::clicked, this, &QWidget::hide);
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, button2, &QPushButton::click);
  name_controls({{i_name, "i_name"},
                 {i_sku, "i_sku"},
                 {i_batch, "i_batch"},
                 {i_bbe, "i_bbe"},
                 {i_comment, "i_comment"},
                 {cb_alerg, "cb_alerg"},
                 {cb1, "cb1"},
                 {button3, "button3"},
                 {button2, "button2"},
                 {pb1, "pb1"}});
}

void TIngredient_editor::fill(const IngredientRecord& ingredient, const QString& old,
                              const QRect& main_window) {
  i_name->setText(ingredient.name);
  opened_name_ = old;
  i_sku->setText(ingredient.mr_code);
  i_batch->setText(ingredient.info1);
  i_bbe->setText(ingredient.info2);
  i_comment->setText(ingredient.info3);
  cb_alerg->setChecked(ingredient.allergen == "1");
  if (main_window.isValid()) move(main_window.center() - rect().center());
  show();
  raise();
  activateWindow();
  i_name->setFocus();
}

void TIngredient_editor::open_new(const QRect& main_window) { fill({}, {}, main_window); }

void TIngredient_editor::open_existing(const IngredientRecord& ingredient,
                                       const QRect& main_window) {
  fill(ingredient, ingredient.name, main_window);
}

IngredientRecord TIngredient_editor::values() const {
  return {i_name->text().trimmed(), i_sku->text(), cb_alerg->isChecked() ? "1" : "0",
          i_batch->text(),          i_bbe->text(), i_comment->text()};
}

void TIngredient_editor::Button3Click() {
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
      Button1Click();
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

void TIngredient_editor::Button1Click() {
  const IngredientRecord record = values();
  {
    Busy busy(pb1);
    if (store_.add_ingredient(record) == IngredientWrite::NameTaken) {
      mess_.show_message(ingredient_name_taken(record.name));
      return;
    }
  }
  if (cb1->isChecked()) hide();
}

void TIngredient_editor::update_confirmed() {
  if (!asked_ || asked_->old_name != asked_->record.name) return;
  const IngredientRecord record = std::exchange(asked_, std::nullopt)->record;
  Busy busy(pb1);
  store_.update_ingredient(record);
}

bool TIngredient_editor::rename_confirmed() {
  if (!asked_ || asked_->old_name == asked_->record.name) return true;
  const auto [from, record] = *std::exchange(asked_, std::nullopt);
  {
    Busy busy(pb1);
    if (store_.rename_ingredient(from, record, {user_.login_name(), clock_.now()}) ==
        IngredientWrite::NameTaken) {
      mess_.show_message(ingredient_rename_refused(from, record.name));
      return false;
    }
  }
  opened_name_ = record.name;
  return true;
}
