#include "common/quality.h"

#include <gtest/gtest.h>

#include "common/errors.h"

namespace {

Regional point() { return Regional::c_locale(); }
Regional comma() {
  Regional r;
  r.decimal_separator = ',';
  r.thousands_separator = '.';
  return r;
}

QualityLimits syrup_limits() {
  QualityLimits l;
  l.syrup_brix = "60";
  l.syrup_brix_var = "0.5";
  l.syrup_ph = "3.2";
  l.syrup_ph_var = "0.2";
  l.final_brix = "10";
  l.final_brix_var = "0.3";
  l.co2_volumes = "3.5";
  l.co2_volumes_var = "0.2";
  return l;
}

const QualityCheck& check(int i) { return quality_checks().at(i); }

StoredReading reading(const QString& id, const QString& stage, const QString& measure,
                      const QString& value, const QString& replaces = {}) {
  StoredReading r;
  r.id = id;
  r.stage = stage;
  r.measure = measure;
  r.value = value;
  r.replaces = replaces;
  return r;
}

std::vector<StoredReading> all_in() {
  return {reading("1", "syrup", "brix", "60.000"), reading("2", "syrup", "ph", "3.200"),
          reading("3", "final", "brix", "10.000"), reading("4", "final", "co2", "3.500")};
}

// Each measure at and just past each edge: both edges count as in.
TEST(QualityJudgement, EachMeasureIsInAtBothEdgesAndOutJustPastThem) {
  struct Case {
    int check;
    double value;
    bool in;
    const char* text;
  };
  const Case cases[] = {
      {0, 59.5, true, "in limits"},
      {0, 60.5, true, "in limits"},
      {0, 59.499, false, "out: 0.001 below 59.5"},
      {0, 60.501, false, "out: 0.001 above 60.5"},
      {1, 3.0, true, "in limits"},
      {1, 3.4, true, "in limits"},
      {1, 2.99, false, "out: 0.01 below 3"},
      {1, 3.41, false, "out: 0.01 above 3.4"},
      {2, 9.7, true, "in limits"},
      {2, 10.3, true, "in limits"},
      {2, 9.69, false, "out: 0.01 below 9.7"},
      {2, 10.31, false, "out: 0.01 above 10.3"},
      {3, 3.3, true, "in limits"},
      {3, 3.7, true, "in limits"},
      {3, 3.299, false, "out: 0.001 below 3.3"},
      {3, 3.701, false, "out: 0.001 above 3.7"},
  };
  for (const Case& c : cases) {
    const CheckLimit limit = check_limit(syrup_limits(), check(c.check));
    ASSERT_TRUE(limit.limit) << c.check;
    const Judgement j = judge(c.value, *limit.limit);
    EXPECT_EQ(j.in_limits, c.in) << check(c.check).caption.toStdString() << " " << c.value;
    EXPECT_EQ(judgement_text(j, *limit.limit, point()), c.text) << c.value;
  }
}

TEST(QualityJudgement, LimitsAreReadAsTheRecipeStoresThemOnAnyWorkstation) {
  struct Case {
    const char* target;
    const char* var;
    double low, high;
  };
  const Case cases[] = {
      {"60,5", "0,5", 60.0, 61.0},
      {" 60.5 ", "±0.5", 60.0, 61.0},
      {"60.5", "+/- 0,5", 60.0, 61.0},
      {"3,2", "", 3.2, 3.2},
  };
  for (const Case& c : cases) {
    QualityLimits l;
    l.syrup_brix = c.target;
    l.syrup_brix_var = c.var;
    const CheckLimit limit = check_limit(l, check(0));
    ASSERT_TRUE(limit.limit) << c.target << " " << c.var;
    EXPECT_DOUBLE_EQ(limit.limit->low(), c.low);
    EXPECT_DOUBLE_EQ(limit.limit->high(), c.high);
  }
  QualityLimits bad;
  bad.syrup_ph = "3.2";
  bad.syrup_ph_var = "about 0.2";
  EXPECT_FALSE(check_limit(bad, check(1)).limit);
  EXPECT_TRUE(check_limit(bad, check(1)).required);
  EXPECT_EQ(check_limit(bad, check(1)).problem,
            "the recipe's Syrup pH tolerance 'about 0.2' is not a number of 0 or more");
  EXPECT_FALSE(check_limit(bad, check(0)).required);  // no Brix target: not called for
}

TEST(QualityJudgement, TypedReadingsUseTheWorkstationSeparatorAndTheInstrumentsRange) {
  EXPECT_DOUBLE_EQ(typed_brix("Syrup Brix", "60,25", comma()), 60.25);
  EXPECT_DOUBLE_EQ(typed_ph("Syrup pH", " 3.2 ", point()), 3.2);
  EXPECT_DOUBLE_EQ(typed_brix("Final Brix", "0", point()), 0);
  EXPECT_DOUBLE_EQ(typed_brix("Final Brix", "85", point()), 85);
  const std::pair<QString, QString> refused[] = {
      {"60.25", "Syrup Brix: '60.25' is not a number"},  // a point on a comma workstation
      {"abc", "Syrup Brix: 'abc' is not a number"},
      {"", "Syrup Brix: a value is required"},
      {"85,1", "Syrup Brix: 85,1 is outside what the instrument can read (0 to 85)"},
      {"-0,5", "Syrup Brix: -0,5 is outside what the instrument can read (0 to 85)"},
  };
  for (const auto& [text, message] : refused) {
    try {
      typed_brix("Syrup Brix", text, comma());
      ADD_FAILURE() << text.toStdString();
    } catch (const InputError& e) {
      EXPECT_EQ(e.message(), message);
    }
  }
  EXPECT_THROW(typed_ph("Syrup pH", "14.01", point()), InputError);
  EXPECT_THROW(typed_pressure_bar("CO2 pressure", "10.5", point()), InputError);
  EXPECT_THROW(typed_temperature_c("CO2 temperature", "41", point()), InputError);
}

// Against the published solubility of CO2 in water (Bunsen coefficients 1.713 at 0 °C and
// 0.759 at 25 °C under one atmosphere) and a carbonation table's 2 bar at 10 °C.
TEST(QualityJudgement, CarbonationVolumesFollowThePublishedSolubility) {
  EXPECT_NEAR(co2_volumes(0, 0), 1.713, 0.03);
  EXPECT_NEAR(co2_volumes(0, 25), 0.759, 0.01);
  EXPECT_NEAR(co2_volumes(2, 10), 3.5, 0.15);
  EXPECT_GT(co2_volumes(3, 10), co2_volumes(2, 10));
  EXPECT_LT(co2_volumes(2, 20), co2_volumes(2, 10));
}

TEST(QualityLot, AllReadingsInLimitsAndEachKindOfHold) {
  EXPECT_EQ(evaluate_lot(syrup_limits(), all_in(), {}, point()).state, LotState::in_limits);

  std::vector<StoredReading> missing = all_in();
  missing.pop_back();
  const LotVerdict no_co2 = evaluate_lot(syrup_limits(), missing, {}, point());
  EXPECT_EQ(no_co2.state, LotState::held);
  EXPECT_EQ(no_co2.note, "CO2 volumes no reading");

  std::vector<StoredReading> out = all_in();
  out[1].value = "3.450";
  const LotVerdict ph = evaluate_lot(syrup_limits(), out, {}, comma());
  EXPECT_EQ(ph.state, LotState::held);
  EXPECT_EQ(ph.status_text(comma()).toStdString(),
            "On hold: Syrup pH 3,45 out: 0,05 above 3,4 (3,2 ± 0,2)");

  EXPECT_EQ(evaluate_lot(std::nullopt, all_in(), {}, point()).state, LotState::held);
}

TEST(QualityLot, ARecipeWithoutACarbonationTargetCallsForNone) {
  QualityLimits still = syrup_limits();
  still.co2_volumes.clear();
  still.co2_volumes_var.clear();
  std::vector<StoredReading> readings = all_in();
  readings.pop_back();
  const LotVerdict v = evaluate_lot(still, readings, {}, point());
  EXPECT_EQ(v.state, LotState::in_limits);
  EXPECT_EQ(v.checks.size(), 3u);
}

TEST(QualityLot, TheLastReadingDecidesAndACorrectionReplacesItsReading) {
  std::vector<StoredReading> r = all_in();
  r.push_back(reading("5", "syrup", "brix", "61.000"));  // a second reading, out
  EXPECT_EQ(evaluate_lot(syrup_limits(), r, {}, point()).state, LotState::held);
  r.push_back(reading("6", "syrup", "brix", "60.400", "5"));  // corrects the typo
  const LotVerdict v = evaluate_lot(syrup_limits(), r, {}, point());
  EXPECT_EQ(v.state, LotState::in_limits);
  EXPECT_EQ(v.checks[0].readings, 2);  // readings 1 and 6 count; 5 was replaced
  EXPECT_EQ(v.last_reading, 6);
}

TEST(QualityLot, AReleaseHoldsUntilTheNextReading) {
  std::vector<StoredReading> r = all_in();
  r[0].value = "61.000";
  StoredRelease release{"1",
                        "4",
                        kReleaseOnDeviation,
                        "DEV-7",
                        "within the customer's spec",
                        "tess",
                        "2027-01-03 10:00:00"};
  const LotVerdict released = evaluate_lot(syrup_limits(), r, {release}, point());
  EXPECT_EQ(released.state, LotState::released);
  EXPECT_EQ(released.status_text(point()),
            "Released by tess on 2027-01-03 10:00:00: within the customer's spec");
  r.push_back(reading("5", "final", "brix", "11.000"));
  EXPECT_EQ(evaluate_lot(syrup_limits(), r, {release}, point()).state, LotState::held);
}

TEST(QualityLot, AReleaseNeedsTheLevelAReasonAndASecondReadingOrADeviation) {
  std::vector<StoredReading> r = all_in();
  r[1].value = "3.500";
  const LotVerdict once = evaluate_lot(syrup_limits(), r, {}, point());
  struct Case {
    const char* level;
    const char* reason;
    QString basis;
    const char* deviation;
    const char* refusal;  // nullptr: allowed
  };
  const Case cases[] = {
      {"NPD", "ok", kReleaseOnDeviation, "DEV-1",
       "Releasing a held lot needs the Administrator or Technical level."},
      {"Read Only", "ok", kReleaseOnDeviation, "DEV-1",
       "Releasing a held lot needs the Administrator or Technical level."},
      {"Technical", " ", kReleaseOnDeviation, "DEV-1",
       "Reason: a reason for the release is required."},
      {"Technical", "ok", kReleaseOnDeviation, "",
       "Deviation: name the documented deviation the release rests on."},
      {"Technical", "ok", kReleaseOnReading, "",
       "Syrup pH: record a second reading first, or release on a documented deviation."},
      {"Technical", "ok", kReleaseOnDeviation, "DEV-1", nullptr},
      {"Administrator", "ok", kReleaseOnDeviation, "DEV-1", nullptr},
  };
  for (const Case& c : cases) {
    const auto refusal = release_refusal(c.level, once, c.reason, c.basis, c.deviation);
    if (c.refusal)
      EXPECT_EQ(refusal.value_or("allowed"), c.refusal) << c.level;
    else
      EXPECT_FALSE(refusal) << refusal->toStdString();
  }
  r.push_back(reading("5", "syrup", "ph", "3.450"));  // measured again, still a little out
  const LotVerdict twice = evaluate_lot(syrup_limits(), r, {}, point());
  EXPECT_FALSE(release_refusal("Technical", twice, "ok", kReleaseOnReading, ""));
  EXPECT_EQ(release_refusal("Technical", evaluate_lot(syrup_limits(), all_in(), {}, point()), "ok",
                            kReleaseOnDeviation, "DEV-1")
                .value_or(""),
            "This lot is not on hold.");
}

TEST(QualityVersion, MomentsAreReadWhateverTheSeparators) {
  EXPECT_EQ(history_moment("07/03/2024 @ 14:05:09"), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
  EXPECT_EQ(history_moment("07.03.2024 @ 14.05.09"), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
  EXPECT_EQ(lot_moment("2024-03-07", "14:05:09"), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
  EXPECT_FALSE(history_moment("not saved"));
  EXPECT_FALSE(history_moment("31/02/2024 @ 10:00:00"));
}

TEST(QualityVersion, AnOlderLotTakesTheVersionSavedBeforeIt) {
  const std::vector<HistoryVersion> history = {
      {"10", "1", "01/02/2026 @ 09:00:00"},
      {"11", "2", "01/03/2026 @ 09:00:00"},
      {"12", "3", "01/03/2026 @ 16:00:00"},
      {"13", "4", "garbled"},
  };
  struct Case {
    QDateTime lot;
    const char* version;
    bool before;
  };
  const Case cases[] = {
      {QDateTime(QDate(2026, 2, 15), QTime(12, 0)), "1", true},
      {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), "2", true},   // saved the same second: it counts
      {QDateTime(QDate(2026, 3, 1), QTime(12, 0)), "2", true},  // version 3 came that afternoon
      {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), "3", true},
      {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), "1", false},  // none before: the first after
  };
  for (const Case& c : cases) {
    const VersionForLot v = version_for_lot(history, c.lot);
    ASSERT_TRUE(v.version) << c.lot.toString().toStdString();
    EXPECT_EQ(v.version->version, c.version) << c.lot.toString().toStdString();
    EXPECT_EQ(v.saved_before_lot, c.before);
  }
  EXPECT_FALSE(version_for_lot({}, QDateTime(QDate(2026, 1, 1), QTime())).version);
}

}  // namespace
