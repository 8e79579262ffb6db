#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <QElapsedTimer>
#include <QThread>
#include <thread>

#include "common/errors.h"
#include "settings/syrup_list_model.h"
#include "settings/syrups.h"
#include "settings/user_settings.h"
#include "settings/users_management.h"
#include "test_database.h"

namespace {

void add_user(Connection& db, const QString& name, const QString& level, const QString& blocked) {
  db.execute(
      "INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, blocked, "
      "def_printer) VALUES (:N, :L, '1.35', '1', '1', '1', '1', '0.00', :B, 'cho')",
      {{"N", name}, {"L", level}, {"B", blocked}});
}

Regional comma_decimal() {
  Regional r;
  r.decimal_separator = ',';
  return r;
}

TEST(PersonalSettings, ValuesAreCheckedBeforeTheyAreStored) {
  const Regional point = Regional::c_locale(), comma = comma_decimal();
  struct Case {
    PersonalField field;
    const char* text;
    const Regional& regional;
    bool usable;
  } cases[] = {
      {PersonalField::Rounding, "0", point, true},
      {PersonalField::Rounding, "0.0", point, true},
      {PersonalField::Rounding, "0.000", point, true},
      {PersonalField::Rounding, "#,##0.00", point, false},  // the sheets could not read it back
      {PersonalField::Rounding, "0.0#", comma, true},       // patterns always write "."
      {PersonalField::Rounding, "", point, false},
      {PersonalField::Rounding, "0,00", comma, false},  // would drop every decimal
      {PersonalField::Rounding, "0.", point, false},
      {PersonalField::Rounding, "0.00 kg", point, false},
      {PersonalField::Rounding, "two", point, false},
      {PersonalField::Scale, "1.35", point, true},
      {PersonalField::Scale, "1,35", comma, true},
      {PersonalField::Scale, "1,35", point, false},
      {PersonalField::Scale, "1.35", comma, false},
      {PersonalField::Scale, "0", point, false},
      {PersonalField::Scale, "-1", point, false},
      {PersonalField::Scale, "", point, false},
      {PersonalField::MarginLeft, "1.5", point, true},
      {PersonalField::MarginRight, "0", point, true},
      {PersonalField::MarginBottom, "-0.1", point, false},
      {PersonalField::MarginTop, "abc", point, false},
      {PersonalField::MarginTop, "", point, false},
  };
  for (const Case& c : cases) {
    const auto refusal = personal_value_refusal(c.field, c.text, c.regional);
    const QString caption = personal_field(c.field).caption;
    EXPECT_EQ(!refusal, c.usable) << caption.toStdString() << " " << c.text;
    if (!refusal) continue;
    EXPECT_TRUE(refusal->line1.contains("\"" + caption + "\"")) << refusal->line1.toStdString();
    EXPECT_EQ(refusal->line2, QStringLiteral("\"%1\"").arg(c.text));
    EXPECT_TRUE(refusal->close_ok);
    EXPECT_FALSE(refusal->continue_ok);
  }
  EXPECT_TRUE(personal_value_refusal(PersonalField::Scale, "abc", comma)
                  ->line1.contains("written with \",\" as decimal separator"));
}

TEST(PersonalSettings, AnUnusableStoredRoundingIsAClearErrorWhereItIsUsed) {
  EXPECT_EQ(checked_rounding_pattern("0.000"), "0.000");
  try {
    checked_rounding_pattern("abc");
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_TRUE(e.message().contains("\"Rounding:\"")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("\"abc\""));
  }
}

class SettingsStore : public ::testing::Test {
 protected:
  SettingsStore() {
    add_user(c(), "john.smith", "admin", "NOT");
    add_user(c(), "other.user", "npd", "NOT");
  }
  Connection& c() { return db.connection(); }
  UserRecord row(const QString& name) {
    const ResultSet rows = c().select("SELECT * FROM users_recipe WHERE name = :N", {{"N", name}});
    return rows.empty() ? UserRecord{} : UserRecord::from_row(rows, 0);
  }
  int rows_named(const char* table, const QString& name) {
    return c()
        .select(QStringLiteral("SELECT * FROM %1 WHERE name = :N").arg(table), {{"N", name}})
        .size();
  }
  TestDatabase db;
};

TEST_F(SettingsStore, EachFieldGoesToItsOwnColumnOfTheUsersRowOnly) {
  const Regional point = Regional::c_locale();
  const std::pair<PersonalField, QString UserRecord::*> columns[] = {
      {PersonalField::Rounding, &UserRecord::d_point},
      {PersonalField::Scale, &UserRecord::scale},
      {PersonalField::MarginLeft, &UserRecord::ml},
      {PersonalField::MarginRight, &UserRecord::mr},
      {PersonalField::MarginBottom, &UserRecord::mb},
      {PersonalField::MarginTop, &UserRecord::mt}};
  int n = 0;
  for (const auto& [field, column] : columns) {
    const QString value = field == PersonalField::Rounding ? "0.000" : QString("2.%1").arg(++n);
    EXPECT_FALSE(store_personal_setting(c(), "john.smith", field, value, point));
    EXPECT_EQ(row("john.smith").*column, value) << personal_field(field).caption.toStdString();
  }
  EXPECT_EQ(row("john.smith").mt, "2.5");
  EXPECT_EQ(row("john.smith").scale, "2.1");
  const UserRecord other = row("other.user");
  EXPECT_EQ(QStringList({other.d_point, other.scale, other.ml, other.mr, other.mb, other.mt}),
            QStringList({"0.00", "1.35", "1", "1", "1", "1"}));

  const auto refused =
      store_personal_setting(c(), "john.smith", PersonalField::MarginLeft, "-1", point);
  ASSERT_TRUE(refused);
  EXPECT_EQ(row("john.smith").ml, "2.2");  // nothing stored

  store_printer_choice(c(), "john.smith", true);
  EXPECT_EQ(row("john.smith").def_printer, "def");
  store_printer_choice(c(), "john.smith", false);
  EXPECT_EQ(row("john.smith").def_printer, "cho");
}

TEST(UsersManagement, ChoiceEntriesFollowTheLevelTable) {
  const std::pair<const char*, int> levels[] = {{"admin", 0}, {"npd", 1}, {"view", 2}, {"qa", 3}};
  for (const auto& [code, entry] : levels) {
    EXPECT_EQ(level_entry_for_code(code), entry);
    EXPECT_EQ(level_code_for_entry(entry), code);
  }
  EXPECT_FALSE(level_entry_for_code("QA"));
  EXPECT_FALSE(level_code_for_entry(-1));
  EXPECT_EQ(block_entry_for("YES"), 0);
  EXPECT_EQ(block_entry_for("NOT"), 1);
  EXPECT_FALSE(block_entry_for("yes"));
}

TEST(UsersManagement, SaveAndDeleteDecisions) {
  const UserTarget plain_user{false, false, 1};
  const UserTarget own{true, true, 1};
  const UserTarget last_admin{false, true, 0};
  const UserTarget one_of_two_admins{false, true, 1};
  enum { admin, npd, view, qa };
  enum { YES, NOT };
  struct Case {
    const char* what;
    UserTarget target;
    int level, block;
    const char* refusal;  // part of the refusal's first line, or nullptr when stored
  } cases[] = {
      {"a new user admitted", plain_user, npd, NOT, nullptr},
      {"no level chosen", plain_user, -1, NOT, "choose an access level"},
      {"no block chosen", plain_user, npd, -1, "choose whether the user is blocked"},
      {"own row kept as it is", own, admin, NOT, nullptr},
      {"own row lowered", own, view, NOT, "lower the access level of your own user"},
      {"own row blocked", own, admin, YES, "block your own user"},
      {"last administrator lowered", last_admin, qa, NOT, "last administrator"},
      {"last administrator blocked", last_admin, admin, YES, "last administrator"},
      {"last administrator kept", last_admin, admin, NOT, nullptr},
      {"one of two administrators lowered", one_of_two_admins, npd, NOT, nullptr},
      {"the only administrator, blocked, lowered", {false, false, 0}, npd, YES, nullptr},
  };
  for (const Case& c : cases) {
    const UserSaveDecision d = decide_user_save(c.target, "some.one", c.level, c.block);
    ASSERT_EQ(bool(d.refusal), c.refusal != nullptr) << c.what;
    if (c.refusal) {
      EXPECT_TRUE(d.refusal->line1.contains(c.refusal)) << c.what;
      EXPECT_EQ(d.refusal->line2, "some.one");
      EXPECT_TRUE(d.refusal->close_ok);
    }
  }
  EXPECT_EQ(decide_user_save(plain_user, "x", npd, NOT).level, "npd");
  EXPECT_EQ(decide_user_save(plain_user, "x", view, YES).blocked, "YES");

  EXPECT_FALSE(user_delete_refusal(plain_user, "x"));
  EXPECT_FALSE(user_delete_refusal(one_of_two_admins, "x"));
  EXPECT_TRUE(user_delete_refusal(own, "x")->line1.contains("delete your own user"));
  EXPECT_TRUE(user_delete_refusal(last_admin, "x")->line1.contains("last administrator"));
}

TEST_F(SettingsStore, AdministratorsOwnRowAndTheLastAdministratorAreProtected) {
  add_user(c(), "blocked.admin", "admin", "YES");  // does not keep the plant open
  EXPECT_TRUE(save_user(c(), "john.smith", "john.smith", 2, 1).refusal);
  EXPECT_TRUE(delete_user(c(), "john.smith", "john.smith"));
  // Another administrator, acting from a row that is no longer an administrator's, still
  // cannot remove the last one.
  EXPECT_TRUE(save_user(c(), "other.user", "john.smith", 1, 1).refusal);
  EXPECT_TRUE(save_user(c(), "other.user", "john.smith", 0, 0).refusal);
  EXPECT_TRUE(delete_user(c(), "other.user", "john.smith"));
  EXPECT_EQ(row("john.smith").level, "admin");
  EXPECT_EQ(row("john.smith").blocked, "NOT");

  // With a second unblocked administrator the first may go.
  EXPECT_FALSE(save_user(c(), "john.smith", "other.user", 0, 1).refusal);
  EXPECT_EQ(row("other.user").level, "admin");
  EXPECT_FALSE(save_user(c(), "other.user", "john.smith", 1, 0).refusal);
  EXPECT_EQ(row("john.smith").level, "npd");
  EXPECT_EQ(row("john.smith").blocked, "YES");
  EXPECT_FALSE(delete_user(c(), "other.user", "john.smith"));
  EXPECT_EQ(rows_named("users_recipe", "john.smith"), 0);
}

TEST_F(SettingsStore, TwoAdministratorsLoweringEachOtherAtOnceLeaveOneAdministrator) {
  add_user(c(), "second.admin", "admin", "NOT");
  // The first workstation has read the rows for its change and holds them...
  c().begin();
  c().select("SELECT * FROM users_recipe WHERE name = 'second.admin' FOR UPDATE");
  c().select("SELECT * FROM users_recipe WHERE name <> 'second.admin' FOR UPDATE");
  // ...while the second lowers the first; its reading of the rows must wait.
  std::unique_ptr<Connection> second = db.open_another();
  UserSaveDecision lowered_first;
  std::thread other(
      [&] { lowered_first = save_user(*second, "second.admin", "john.smith", 1, 1); });
  std::unique_ptr<Connection> watcher = db.open_another();
  QElapsedTimer waited;
  waited.start();
  const QString waiting =
      "SELECT * FROM information_schema.PROCESSLIST WHERE db = DATABASE() AND "
      "info LIKE '%users_recipe%FOR UPDATE' AND info NOT LIKE '%PROCESSLIST%'";
  while (watcher->select(waiting).empty() && waited.elapsed() < 5000) QThread::msleep(5);
  const bool second_waited = waited.elapsed() < 5000;
  c().execute("UPDATE users_recipe SET level = 'npd' WHERE name = 'second.admin'");
  c().commit();
  other.join();
  EXPECT_TRUE(second_waited);
  ASSERT_TRUE(lowered_first.refusal);
  EXPECT_TRUE(lowered_first.refusal->line1.contains("last administrator"));
  EXPECT_EQ(row("john.smith").level, "admin");
}

TEST_F(SettingsStore, AdministratorRecognisesTheirOwnRowAsTheServerComparesNames) {
  add_user(c(), "second.admin", "admin", "NOT");
  // The server's collation makes "JOHN.SMITH" reach john.smith's row.
  const auto lowered = save_user(c(), "JOHN.SMITH", "john.smith", 1, 1).refusal;
  ASSERT_TRUE(lowered);
  EXPECT_TRUE(lowered->line1.contains("your own user"));
  const auto deleted = delete_user(c(), "john.smith", "John.Smith");
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(deleted->line1.contains("your own user"));
  EXPECT_EQ(rows_named("users_recipe", "john.smith"), 1);
}

TEST(Syrups, NameIsComposedAndSplitBackIntoItsParts) {
  struct Case {
    SyrupRow row;
    SyrupParts parts;
  } cases[] = {
      {{"1234 RASPBERRY 6x275ml", "275", "6"}, {"1234", "RASPBERRY", "275", "6"}},
      {{"1234 LEMON AND LIME 24x750ml", "750", "24"}, {"1234", "LEMON AND LIME", "750", "24"}},
      {{"1234 NO PACK", "", ""}, {"1234", "NO PACK", "", ""}},
      {{"GINGER SYRUP", "", ""}, {"", "GINGER SYRUP", "", ""}},
      {{"0123 ORANGE 6x275ml", "275", "6"}, {"", "0123 ORANGE", "275", "6"}},
      // Composed without a stock code: a second edit must not add the pack again.
      {{" GINGER SYRUP 12x275ml", "275", "12"}, {"", "GINGER SYRUP", "275", "12"}},
      {{" GINGER SYRUP", "", ""}, {"", "GINGER SYRUP", "", ""}},
      // Not composed by the panel: the pack tail is still not part of the product.
      {{"SK-1001 ORANGE SQUASH 12x750ml", "750", "12"}, {"", "SK-1001 ORANGE SQUASH", "750", "12"}},
      // A digit first is no stock code unless four digits and a blank follow.
      {{"7UP LEMON", "330", "24"}, {"", "7UP LEMON", "330", "24"}},
      {{"12345 LONG CODE", "", ""}, {"", "12345 LONG CODE", "", ""}},
      {{"", "", ""}, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const SyrupParts p = split_syrup(c.row);
    EXPECT_EQ(QStringList({p.stock_code, p.product, p.bottle, p.box}),
              QStringList({c.parts.stock_code, c.parts.product, c.parts.bottle, c.parts.box}))
        << c.row.name.toStdString();
  }
  EXPECT_EQ(syrup_name(split_syrup({"1234 RASPBERRY 6x275ml", "275", "6"})),
            "1234 RASPBERRY 6x275ml");
  EXPECT_EQ(syrup_name({"", "GINGER SYRUP", "275", "12"}), " GINGER SYRUP 12x275ml");
  EXPECT_EQ(syrup_name({"", "", "", ""}), "  xml");
}

TEST(Syrups, StockCodeIsEmptyOrFourDigitsThatComeBackOnEdit) {
  const std::pair<const char*, bool> codes[] = {{"", true},       {"1234", true}, {"9999", true},
                                                {"12345", false}, {"123", false}, {"0123", false},
                                                {"12a4", false},  {" 123", false}};
  for (const auto& [code, usable] : codes) {
    const auto refusal = syrup_refusal({code, "RASPBERRY", "275", "6"});
    EXPECT_EQ(!refusal, usable) << code;
    if (refusal) EXPECT_TRUE(refusal->line1.contains("\"Syrup SKU:\""));
  }
}

TEST(Syrups, OkStoresAnUnchangedRowAsItWasAndComposesAChangedOne) {
  const SyrupRow plain{"SK-1001 ORANGE SQUASH 12x750ml", "750", "12"};
  const SyrupRow odd_pack{"1234 ODD 10x1000ml", "1000", "10"};  // no such choices
  struct Case {
    const char* what;
    std::optional<SyrupRow> edited;
    SyrupParts entered;
    std::optional<SyrupRow> stored;  // nothing: refused
  } cases[] = {
      {"unchanged plain name", plain, split_syrup(plain), plain},
      {"unchanged but for blanks typed around the product",
       plain,
       {"", "  SK-1001 ORANGE SQUASH ", "750", "12"},
       plain},
      {"unchanged pack none of the choices", odd_pack, {"1234", "ODD", "", ""}, odd_pack},
      {"box changed",
       plain,
       {"", "SK-1001 ORANGE SQUASH", "750", "6"},
       SyrupRow{" SK-1001 ORANGE SQUASH 6x750ml", "750", "6"}},
      {"code given",
       plain,
       {"1001", "ORANGE SQUASH ", "750", "12"},
       SyrupRow{"1001 ORANGE SQUASH 12x750ml", "750", "12"}},
      {"added, product trimmed",
       std::nullopt,
       {"1234", " APPLE ", "330", "6"},
       SyrupRow{"1234 APPLE 6x330ml", "330", "6"}},
      {"added without a product", std::nullopt, {"1234", "   ", "330", "6"}, std::nullopt},
      {"product emptied", plain, {"", "", "750", "12"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const SyrupSave save = syrup_to_store(c.edited, c.entered);
    ASSERT_EQ(save.refusal.has_value(), !c.stored) << c.what;
    if (save.refusal) {
      EXPECT_TRUE(save.product_refused) << c.what;
      EXPECT_TRUE(save.refusal->line1.contains("\"Product name:\"")) << c.what;
      continue;
    }
    EXPECT_EQ(QStringList({save.row.name, save.row.bottle, save.row.box}),
              QStringList({c.stored->name, c.stored->bottle, c.stored->box}))
        << c.what;
  }
}

// The list's rows by name, in order.
QStringList names(const SyrupListModel& m) {
  QStringList listed;
  for (int r = 0; r < m.count(); ++r) listed << m.row(r).name;
  return listed;
}

TEST(Syrups, ListSortsOnAddFollowsTheChosenRowAndChangesEveryRowOfAName) {
  SyrupListModel m;
  QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // As the server's collation may order them: not by the list's own comparison.
  m.set_rows({{"b", "275", "6"}, {"A", "330", "6"}, {"c", "", ""}, {"c", "", ""}});
  const QPersistentModelIndex chosen = m.index(2, 1);
  EXPECT_EQ(m.add({"B", "500", "12"}), 1);
  EXPECT_EQ(names(m), (QStringList{"A", "B", "b", "c", "c"}));
  EXPECT_EQ(chosen.row(), 3);
  EXPECT_EQ(chosen.column(), 1);
  EXPECT_EQ(m.index(1, 2).data().toString(), "12");

  m.replace_named("c", {"d", "750", "24"});
  EXPECT_EQ(names(m), (QStringList{"A", "B", "b", "d", "d"}));  // edited in place
  EXPECT_EQ(m.index(4, 1).data().toString(), "750");
  m.remove_named("d");
  m.remove_named("absent");
  EXPECT_EQ(names(m), (QStringList{"A", "B", "b"}));
  EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Bottle/Can Size");
}

TEST_F(SettingsStore, SyrupRowsAreAddedChangedAndDeletedByName) {
  add_syrup(c(), {"1234 RASPBERRY 6x275ml", "275", "6"});
  add_syrup(c(), {"1234 RASPBERRY 6x275ml", "275", "6"});
  add_syrup(c(), {"GINGER SYRUP", "", ""});
  update_syrup(c(), "GINGER SYRUP", {" GINGER SYRUP 12x275ml", "275", "12"});
  const std::vector<SyrupRow> rows = load_syrups(c());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, " GINGER SYRUP 12x275ml");  // the leading blank is kept
  EXPECT_EQ(rows[0].bottle, "275");
  EXPECT_EQ(rows[0].box, "12");
  delete_syrup(c(), "1234 RASPBERRY 6x275ml");
  EXPECT_EQ(rows_named("syrups", "1234 RASPBERRY 6x275ml"), 0);
  EXPECT_EQ(load_syrups(c()).size(), 1u);
}

}  // namespace
