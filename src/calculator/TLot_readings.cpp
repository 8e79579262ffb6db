#include "calculator/TLot_readings.h"

#include <QLineEdit>
#include <QShortcut>

#include "common/access_levels.h"
#include "common/formats.h"
#include "common/guarded.h"
#include "ui_TLot_readings.h"
#include "widgets/form.h"
#include "widgets/look.h"

namespace {

QualityLot quality_lot(const ProductionLot& lot) { return {lot.lot_category, lot.year, lot.batch}; }

QString reading_value(const StoredReading& r, const Regional& regional) {
  const QString value = general_format(r.value.toDouble(), regional);
  if (r.measure != QLatin1String("co2")) return value;
  return QStringLiteral("%1 (%2 bar, %3 °C)")
      .arg(value, general_format(r.pressure_bar.toDouble(), regional),
           general_format(r.temperature_c.toDouble(), regional));
}

}  // namespace

TLot_readings::TLot_readings(LotReadingsServices services)
    : ui_(set_up_form<Ui::TLot_readings>(this)),
      services_(services),
      lot_name_(*ui_->kind1, *ui_->year1, *ui_->lot1) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  make_report_list(*ui_->readings1, 26, true);
  make_report_list(*ui_->held_list1, 26, true);
  ui_->readings1->setColumnWidth(0, 140);
  ui_->readings1->setColumnWidth(1, 170);
  ui_->readings1->setColumnWidth(2, 220);
  ui_->held_list1->setColumnWidth(0, 160);
  ui_->held_list1->setColumnWidth(1, 240);
  ui_->held_list1->setColumnWidth(2, 160);

  MessagePresenter& mess = services_.mess;
  connect(ui_->lot1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_readings::show1Click));
  connect(ui_->show1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_readings::show1Click));
  connect(ui_->held1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_readings::held1Click));
  connect(ui_->held_list1, &QTreeWidget::itemActivated, this,
          guarded_slot(mess, this, &TLot_readings::held_list1DblClick));
  connect(ui_->correct1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_readings::correct1Click));
  connect(ui_->readings1, &QTreeWidget::itemDoubleClicked, this,
          guarded_slot(mess, this, &TLot_readings::correct1Click));
  connect(ui_->save1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_readings::save1Click));
  connect(ui_->release1, &QPushButton::clicked, this,
          guarded_slot(mess, this, &TLot_readings::release1Click));
  // Enter in a reading field saves what is typed, as SAVE does.
  for (QLineEdit* field : {ui_->syrup_brix1, ui_->syrup_ph1, ui_->final_brix1, ui_->pressure1,
                           ui_->temperature1, ui_->instrument1})
    connect(field, &QLineEdit::returnPressed, this,
            guarded_slot(mess, this, &TLot_readings::save1Click));
  connect(ui_->deviation1, &QLineEdit::returnPressed, this,
          guarded_slot(mess, this, &TLot_readings::release1Click));
  show_quality();
}

TLot_readings::~TLot_readings() = default;

void TLot_readings::open_for_lot(const std::optional<ProductionLot>& lot, const QRect& over) {
  state_ = LotReadingsState{};
  setGeometry(over);
  show();
  raise();
  activateWindow();
  if (lot) {
    lot_name_.show(*lot);
    load(*lot);
    ui_->syrup_brix1->setFocus();
  } else {
    lot_name_.start_over(services_.clock.now().toString("yyyy"));
    show_quality();
    state_.held = held_lots(services_.db);
    show_held();
    ui_->kind1->setFocus();
  }
}

void TLot_readings::show1Click() {
  const std::optional<ProductionLot> lot =
      lot_name_.read(services_.mess, QStringLiteral("shown"), QStringLiteral("SHOW"));
  if (!lot) return;
  load(*lot);
}

void TLot_readings::load(const ProductionLot& lot) {
  stop_correcting();
  state_.quality = lot_quality(services_.db, quality_lot(lot), services_.regional);
  if (!state_.quality) {
    state_.lot.reset();
    show_quality();
    services_.mess.show_message(lot_not_found(lot));
    return;
  }
  state_.lot = lot;
  show_quality();
}

void TLot_readings::show_quality() {
  Ui::TLot_readings& f = *ui_;
  f.readings1->clear();
  const bool shown = state_.lot && state_.quality;
  for (QWidget* w : std::initializer_list<QWidget*>{f.syrup_brix1, f.syrup_ph1, f.final_brix1,
                                                    f.pressure1, f.temperature1, f.instrument1,
                                                    f.save1, f.correct1, f.release_box})
    w->setEnabled(shown);
  if (!shown) {
    f.lot_caption->clear();
    f.version_label->clear();
    f.status_label->clear();
    return;
  }
  const LotQuality& q = *state_.quality;
  const Regional& regional = services_.regional;
  f.lot_caption->setText(QStringLiteral("%1: %2, made %3")
                             .arg(lot_line(*state_.lot), q.version.recipe, q.version.made_on));
  f.version_label->setText(q.version.source_text());
  const QString status = q.verdict.status_text(regional);
  f.status_label->setText(QStringLiteral("Status: ") + status);
  f.status_label->setStyleSheet(q.verdict.state == LotState::held
                                    ? QStringLiteral("font-weight: bold; color: #b00020;")
                                    : QStringLiteral("font-weight: bold; color: #1b5e20;"));
  f.status_label->setAccessibleName(QStringLiteral("Status: ") + status);

  // Only the readings the version calls for can be typed (all of them when it is unknown).
  const auto called_for = [&](const char* stage, const char* measure) {
    if (!q.version.known()) return true;
    return check_limit(q.version.limits, *quality_check(stage, measure)).required;
  };
  f.syrup_brix1->setEnabled(called_for("syrup", "brix"));
  f.syrup_ph1->setEnabled(called_for("syrup", "ph"));
  f.final_brix1->setEnabled(called_for("final", "brix"));
  f.pressure1->setEnabled(called_for("final", "co2"));
  f.temperature1->setEnabled(called_for("final", "co2"));
  f.release_box->setEnabled(q.verdict.state == LotState::held);

  const std::vector<StoredReading> current = current_readings(q.readings);
  const auto cells = [&](const StoredReading& r, const QString& mark) {
    const std::optional<QualityCheck> check = quality_check(r.stage, r.measure);
    QString judgement;
    if (check && q.version.known()) {
      const CheckLimit limit = check_limit(q.version.limits, *check);
      judgement = limit.limit ? judgement_text(judge(r.value.toDouble(), *limit.limit),
                                               *limit.limit, regional)
                              : limit.problem;
    }
    return QStringList{check ? check->caption : r.stage + " " + r.measure,
                       reading_value(r, regional),
                       judgement,
                       r.instrument,
                       r.measured_by,
                       r.measured_on,
                       mark};
  };
  for (const StoredReading& r : current) {
    std::vector<StoredReading> chain;
    for (QString replaced = r.replaces; !replaced.isEmpty();) {
      const auto it = std::find_if(q.readings.begin(), q.readings.end(),
                                   [&](const StoredReading& o) { return o.id == replaced; });
      if (it == q.readings.end()) break;
      chain.push_back(*it);
      replaced = it->replaces;
    }
    auto* item =
        new QTreeWidgetItem(f.readings1, cells(r, chain.empty() ? QString() : "corrected"));
    item->setData(0, Qt::UserRole, r.id);
    for (const StoredReading& old : chain) new QTreeWidgetItem(item, cells(old, "replaced"));
    item->setExpanded(true);
  }
  f.correct1->setEnabled(!current.empty());
}

void TLot_readings::held1Click() {
  state_.held = held_lots(services_.db);
  show_held();
  if (ui_->held_list1->topLevelItemCount() > 0) {
    ui_->held_list1->setCurrentItem(ui_->held_list1->topLevelItem(0));
    ui_->held_list1->setFocus();
  }
}

void TLot_readings::show_held() {
  QTreeWidget* list = ui_->held_list1;
  list->clear();
  for (const HeldLot& h : state_.held)
    new QTreeWidgetItem(list, {h.lot.caption(), h.recipe, h.made_on, h.note});
  ui_->held_label->setText(
      state_.held.empty()
          ? QStringLiteral("No lot is on hold.")
          : QStringLiteral("Lots on hold &until released (%1; double click or Enter opens one):")
                .arg(state_.held.size()));
}

void TLot_readings::held_list1DblClick() {
  const int row = ui_->held_list1->indexOfTopLevelItem(ui_->held_list1->currentItem());
  if (row < 0 || row >= static_cast<int>(state_.held.size())) return;
  const QualityLot& l = state_.held[row].lot;
  const ProductionLot lot{l.lot_category, l.year, l.batch};
  lot_name_.show(lot);
  load(lot);
  ui_->syrup_brix1->setFocus();
}

void TLot_readings::correct1Click() {
  if (!state_.quality) return;
  QTreeWidgetItem* item = ui_->readings1->currentItem();
  if (!item || item->parent()) {
    services_.mess.show_message(
        MessageRequest::plain(QStringLiteral("Choose the reading to correct:"),
                              QStringLiteral("a reading in the list (not one it replaced)"),
                              QStringLiteral("Thank You.")));
    return;
  }
  const QString id = item->data(0, Qt::UserRole).toString();
  for (const StoredReading& r : state_.quality->readings)
    if (r.id == id) {
      state_.correcting = id;
      state_.correcting_check = quality_check(r.stage, r.measure);
    }
  if (!state_.correcting_check) return;
  QLineEdit* field =
      state_.correcting_check->measure == QLatin1String("co2") ? ui_->pressure1
      : state_.correcting_check->measure == QLatin1String("ph")
          ? ui_->syrup_ph1
          : (state_.correcting_check->stage == QLatin1String("syrup") ? ui_->syrup_brix1
                                                                      : ui_->final_brix1);
  ui_->correcting_label->setText(
      QStringLiteral("Correcting the %1 reading %2: type the right value and SAVE.")
          .arg(state_.correcting_check->caption, item->text(1)));
  field->setFocus();
}

void TLot_readings::stop_correcting() {
  state_.correcting.clear();
  state_.correcting_check.reset();
  ui_->correcting_label->clear();
}

void TLot_readings::save1Click() {
  if (!state_.lot) return;
  if (const std::optional<QString> refusal =
          refusal_for(MenuAction::RecordReadings, services_.user.level_caption())) {
    services_.mess.show_message(
        MessageRequest::notice(*refusal, services_.user.login_name(), "Thank You."));
    return;
  }
  Ui::TLot_readings& f = *ui_;
  std::vector<ReadingInput> readings;
  const auto add = [&](QLineEdit* field, const char* stage, const char* measure) {
    if (field->isEnabled() && !field->text().trimmed().isEmpty())
      readings.push_back({stage, measure, field->text(), {}, {}, {}});
  };
  add(f.syrup_brix1, "syrup", "brix");
  add(f.syrup_ph1, "syrup", "ph");
  add(f.final_brix1, "final", "brix");
  if (f.pressure1->isEnabled() &&
      !(f.pressure1->text().trimmed().isEmpty() && f.temperature1->text().trimmed().isEmpty()))
    readings.push_back({"final", "co2", {}, f.pressure1->text(), f.temperature1->text(), {}});
  if (state_.correcting_check) {
    bool typed = false;
    for (ReadingInput& r : readings)
      if (r.stage == state_.correcting_check->stage &&
          r.measure == state_.correcting_check->measure) {
        r.replaces = state_.correcting;
        typed = true;
      }
    if (!typed) {
      services_.mess.show_message(MessageRequest::plain(
          QStringLiteral("Type the corrected value first:"), state_.correcting_check->caption,
          QStringLiteral("Nothing was saved.")));
      return;
    }
  }
  const QualityOutcome outcome = record_readings(
      services_.db, {quality_lot(*state_.lot), readings, f.instrument1->text(),
                     services_.user.login_name(), services_.clock.now(), services_.regional});
  if (outcome.saved) {
    for (QLineEdit* field :
         {f.syrup_brix1, f.syrup_ph1, f.final_brix1, f.pressure1, f.temperature1})
      field->clear();
    stop_correcting();
    state_.quality = outcome.quality;
    show_quality();
  }
  services_.mess.show_message(outcome.message);
}

void TLot_readings::release1Click() {
  if (!state_.lot) return;
  Ui::TLot_readings& f = *ui_;
  const QualityOutcome outcome = release_lot(
      services_.db,
      {quality_lot(*state_.lot), services_.user.level_caption(), f.reason1->text(),
       f.on_deviation1->isChecked() ? kReleaseOnDeviation : kReleaseOnReading, f.deviation1->text(),
       services_.user.login_name(), services_.clock.now(), services_.regional});
  if (outcome.saved) {
    f.reason1->clear();
    f.deviation1->clear();
    state_.quality = outcome.quality;
    show_quality();
  }
  services_.mess.show_message(outcome.message);
}
