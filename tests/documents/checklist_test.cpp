#include <gtest/gtest.h>

#include <ostream>

#include "common/errors.h"
#include "documents/checklist.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
void PrintTo(const ChecklistRow& row, std::ostream* os) {
  *os << '{' << row.ingredient.toStdString() << " | " << row.needed.toStdString() << '}';
}

namespace {

const ChecklistRow blank{" ", " "};
const ChecklistRow checked_by{"Checked by:", " "};

CalculatedRun syrup_with_infusion() {
  CalculatedRun run;
  run.recipe_name = "Cola Classic";
  run.active_page = InputPage::bottles;
  run.lot_number_text = "12";
  run.bottles_text = "5000";
  run.size_text = "330";
  run.rows = {{"Sugar", "120.50"}, {"Citric acid", "2.25"}, {"Cola flavour", "0.75"}};
  run.texts.infusion_html = "3.13 kg of Hibiscus flowers";
  run.results.hot_infusion_ingredient = "Hibiscus flowers";
  run.results.hot_infusion_kg = 3.125;
  run.results.rounding_pattern = "0.00";
  return run;
}

TEST(Checklist, SyrupWithInfusionHasNineRowsAndTheRunInItsTitle) {
  const Checklist checklist = build_checklist(syrup_with_infusion(), Regional::c_locale());
  const std::vector<ChecklistRow> expected = {{"Sugar", "120.50 kg"},
                                              {"Citric acid", "2.25 kg"},
                                              {"Cola flavour", "0.75 kg"},
                                              blank,
                                              {"Hibiscus flowers", "3.13 kg"},
                                              blank,
                                              blank,
                                              blank,
                                              checked_by};
  EXPECT_EQ(checklist.rows, expected);
  EXPECT_EQ(checklist.title, "Ingrediens for: Cola Classic, B: 12 5000 330ml");
  EXPECT_EQ(checklist.job_name, "Mixwright - checklist");
}

TEST(Checklist, InfusionWeightUsesTheRoundingPatternAndRegionalSeparator) {
  CalculatedRun run = syrup_with_infusion();
  run.results.rounding_pattern = "0.0";
  Regional comma;
  comma.decimal_separator = ',';
  EXPECT_EQ(build_checklist(run, comma).rows[4], (ChecklistRow{"Hibiscus flowers", "3,1 kg"}));
}

TEST(Checklist, TitleAndRowsByRun) {
  struct Case {
    const char* what;
    InputPage page;
    std::vector<IngredientRow> rows_shown;
    QString title;
    std::vector<ChecklistRow> rows;
  };
  const std::vector<Case> cases = {
      {"blend: lot number only, as typed",
       InputPage::quantity,
       {{"Elderflower infusion", "400.00"}, {"Water", "600.00"}},
       "Ingrediens for: Cola Classic, B: 12",
       {{"Elderflower infusion", "400.00 kg"},
        {"Water", "600.00 kg"},
        blank,
        blank,
        blank,
        checked_by}},
      {"infusion by kg of flowers",
       InputPage::flowers,
       {{"Flowers", "40.00"}},
       "Ingrediens for: Cola Classic, B: 12",
       {{"Flowers", "40.00 kg"}, blank, blank, blank, checked_by}},
      {"empty list",
       InputPage::quantity,
       {},
       "Ingrediens for: Cola Classic, B: 12",
       {blank, blank, blank, checked_by}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculatedRun run = syrup_with_infusion();
    run.active_page = c.page;
    run.texts.infusion_html.clear();
    run.rows = c.rows_shown;
    const Checklist checklist = build_checklist(run, Regional::c_locale());
    EXPECT_EQ(checklist.title, c.title);
    EXPECT_EQ(checklist.rows, c.rows);
  }
}

TEST(Checklist, LotNumberIsNotPadded) {
  CalculatedRun run = syrup_with_infusion();
  run.lot_number_text = "007";
  EXPECT_TRUE(build_checklist(run, Regional::c_locale()).title.endsWith(", B: 007 5000 330ml"));
  run.lot_number_text = "7";
  EXPECT_TRUE(build_checklist(run, Regional::c_locale()).title.endsWith(", B: 7 5000 330ml"));
}

TEST(Checklist, NoRecipeSelectedIsRefused) {
  CalculatedRun run = syrup_with_infusion();
  run.recipe_name.clear();
  EXPECT_THROW(build_checklist(run, Regional::c_locale()), AppError);
}

TEST(Checklist, ConfirmationNamesWhereTheJobWentAndContinues) {
  const struct {
    const char *pdf_folder, *chosen, *default_printer, *shown;
  } cases[] = {
      {"/srv/pdf", "Office printer", "HP", "the PDF folder /srv/pdf"},  // every job is a file
      {"", "Office printer", "HP", "Office printer"},
      {"", "", "HP", "HP (default printer)"},
      {"", "", "", "Default printer"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(print_destination(c.pdf_folder, c.chosen, c.default_printer), c.shown) << c.shown;
  const MessageRequest m = checklist_printed_message("Office printer");
  EXPECT_EQ(QStringList({m.line1, m.line2, m.line3}),
            (QStringList{"Checklist has been printed on:", "Office printer", "Thank You."}));
  EXPECT_TRUE(m.continue_ok);
  EXPECT_FALSE(m.close_ok || m.yes || m.no || m.end_program || m.replace);
}

TEST(Checklist, ColumnsInOrder) {
  QStringList captions;
  for (const auto& column : checklist_columns()) captions << column.caption;
  EXPECT_EQ(captions, (QStringList{"Ingredient", "Needed", "BBE", "Avaliable"}));
  EXPECT_TRUE(checklist_columns()[1].right_aligned);
}

}  // namespace
