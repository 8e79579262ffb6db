#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "common/errors.h"
#include "documents/export_plan.h"
#include "documents/export_xlsx.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
void PrintTo(const ExportStep& step, std::ostream* os) {
  std::visit(
      [os](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, WriteText>)
          *os << "WriteText(" << s.row << "," << s.column << ",\"" << s.text.toStdString() << "\")";
        else if constexpr (std::is_same_v<S, SetColumnWidth>)
          *os << "SetColumnWidth(" << s.column << "," << s.width << ")";
        else if constexpr (std::is_same_v<S, SetFontSize>)
          *os << "SetFontSize(" << (s.range ? "range" : "sheet") << "," << s.points << ")";
        else if constexpr (std::is_same_v<S, SetBold>)
          *os << "SetBold(row " << s.range.first_row << ")";
        else
          *os << "SetFillColourIndex(row " << s.range.first_row << "," << s.colour_index << ")";
      },
      step);
}

namespace {

CalculatedRun syrup_run() {
  CalculatedRun run;
  run.recipe_name = "Cola Classic";
  run.active_page = InputPage::bottles;
  run.bottles_text = "5000";
  run.size_text = "330";
  run.flowers_kg_text = "40";
  run.rows = {{"Sugar", "120.50"}, {"Citric acid", "2.25"}};
  run.results.syrup_percent = 12.5;
  run.results.water_percent = 87.5;
  run.results.batch_litres = 250;
  run.results.total_litres = 2000;
  run.results.rounding_pattern = "0.00";
  return run;
}

std::vector<WriteText> written(const ExportPlan& plan) {
  std::vector<WriteText> texts;
  for (const ExportStep& step : plan)
    if (const auto* text = std::get_if<WriteText>(&step)) texts.push_back(*text);
  return texts;
}

TEST(ExportPlan, SyrupSheetStepByStep) {
  const CellRange row1{1, 1, 1, 6}, row5{5, 1, 5, 6};
  const ExportPlan expected = {
      SetColumnWidth{1, 50},
      SetColumnWidth{2, 30},
      SetFontSize{std::nullopt, 15},
      SetFontSize{row1, 15},
      SetBold{row1},
      SetFillColourIndex{row1, 0},
      WriteText{1, 1, "Cola Classic Amount of bottles: 5000 Bottle size: 330ml"},
      WriteText{2, 1, "Syrup to water ratio in final product. Syrup: 12.50%, Spring water: 87.50%"},
      WriteText{3, 1,
                "Whole batch. Syrup: 250.00 litres, Spring water: 1750.00 litres. Total amount: "
                "2000.00 litres."},
      SetFontSize{row5, 12},
      SetBold{row5},
      WriteText{5, 1, "Ingredient"},
      WriteText{5, 2, "Weight"},
      WriteText{6, 1, "Sugar"},
      WriteText{6, 2, "120.50"},
      WriteText{7, 1, "Citric acid"},
      WriteText{7, 2, "2.25"},
  };
  EXPECT_EQ(export_plan(syrup_run(), Regional::c_locale()), expected);
}

TEST(ExportPlan, DescriptionRowsByPage) {
  Regional comma;
  comma.decimal_separator = ',';
  struct Case {
    const char* what;
    int page;
    QString rounding;
    Regional regional;
    std::vector<WriteText> description;
  };
  const std::vector<Case> cases = {
      {"syrup, comma separator, user's rounding in row 3 only",
       0,
       "0.0",
       comma,
       {{1, 1, "Cola Classic Amount of bottles: 5000 Bottle size: 330ml"},
        {2, 1, "Syrup to water ratio in final product. Syrup: 12,50%, Spring water: 87,50%"},
        {3, 1,
         "Whole batch. Syrup: 250,0 litres, Spring water: 1750,0 litres. Total amount: 2000,0 "
         "litres."}}},
      {"blend: recipe name only", 1, "0.00", Regional::c_locale(), {{1, 2, "Cola Classic"}}},
      {"infusion by kg of flowers",
       2,
       "0.00",
       Regional::c_locale(),
       {{1, 2, "Cola Classic Amount: 40 kg"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculatedRun run = syrup_run();
    run.active_page = static_cast<InputPage>(c.page);
    run.results.rounding_pattern = c.rounding;
    std::vector<WriteText> texts = written(export_plan(run, c.regional));
    texts.resize(c.description.size());
    EXPECT_EQ(texts, c.description);
  }
}

TEST(ExportPlan, EmptyIngredientListWritesOnlyTheHeaders) {
  CalculatedRun run = syrup_run();
  run.active_page = InputPage::quantity;
  run.rows.clear();
  const std::vector<WriteText> expected = {
      {1, 2, "Cola Classic"}, {5, 1, "Ingredient"}, {5, 2, "Weight"}};
  EXPECT_EQ(written(export_plan(run, Regional::c_locale())), expected);
}

TEST(ExportPlan, FileNameIsSafe) {
  const QDateTime at(QDate(2025, 3, 7), QTime(14, 5, 9));
  EXPECT_EQ(export_file_name("Cola Classic", at),
            "Mixwright - Cola Classic - 2025-03-07 140509.xlsx");
  EXPECT_EQ(export_file_name("../a/b:c*?", at), "Mixwright - _a_b_c__ - 2025-03-07 140509.xlsx");
  EXPECT_EQ(export_file_name("", at), "Mixwright - run - 2025-03-07 140509.xlsx");
}

TEST(ExportPlan, ALongNameIsShortenedByWholeCharactersToFitAFileName) {
  const QDateTime at(QDate(2025, 3, 7), QTime(14, 5, 9));
  // 191 Cyrillic letters (two bytes each) and a character outside the basic plane.
  const QString names[] = {
      QString(191, QChar(0x0416)),
      QString(120, QChar(0x0416)) + QString::fromUtf8("\xF0\x9F\x8D\x8B") + QString(100, 'x')};
  for (const QString& name : names) {
    const QString file = export_file_name(name, at);
    const QByteArray bytes = file.toUtf8();
    EXPECT_LE(bytes.size(), 255);
    EXPECT_GT(bytes.size(), 240);  // shortened, not emptied
    EXPECT_EQ(QString::fromUtf8(bytes), file);
    EXPECT_FALSE(file.contains(QChar::ReplacementCharacter));
    EXPECT_FALSE(file.back().isHighSurrogate());
    EXPECT_TRUE(file.endsWith(" - 2025-03-07 140509.xlsx"));
    QTemporaryDir folder;
    write_export_xlsx(export_plan(syrup_run(), Regional::c_locale()), folder.filePath(file));
    EXPECT_TRUE(QFile::exists(folder.filePath(file)));
  }
}

TEST(ExportPlan, MessageNamesTheFileOrWhyNothingOpenedIt) {
  const QString path = "/home/op/Exports/Mixwright - COLA - 2025-03-07 140509.xlsx";
  struct Case {
    FileOpening opening;
    QStringList lines;
  } cases[] = {
      {{true, {}},
       {"The comparison has been exported to a spreadsheet in:", "/home/op/Exports",
        "Save Mixwright - COLA - 2025-03-07 140509.xlsx under a name of your own to keep it."}},
      {{false, {}},
       {"The spreadsheet has been written, but no spreadsheet application could open it.",
        "The file is at:", path}},
      {{false, "libreoffice ended with exit code 1"},
       {"The spreadsheet has been written, but no spreadsheet application could open it: "
        "libreoffice ended with exit code 1.",
        "The file is at:", path}},
  };
  for (const Case& c : cases) {
    const MessageRequest m = export_message("The comparison", path, c.opening);
    EXPECT_EQ((QStringList{m.line1, m.line2, m.line3}), c.lines);
    EXPECT_TRUE(m.close_ok);
  }
}

// Reads the workbook back with openpyxl: every cell of A1:F8 with text, size, bold, fill.
QJsonObject read_back(const QString& path) {
  const char* script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = {}
for row in ws.iter_rows(min_row=1, max_row=8, min_col=1, max_col=6):
    for c in row:
        cells[c.coordinate] = {"value": c.value, "size": c.font.sz, "bold": bool(c.font.b),
                               "fill": c.fill.fill_type or ""}
print(json.dumps({"cells": cells, "sheets": len(ws.parent.worksheets),
                  "A": ws.column_dimensions["A"].width, "B": ws.column_dimensions["B"].width}))
)";
  QProcess python;
  python.start("/usr/bin/python3", {"-c", script, path});
  EXPECT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

TEST(ExportXlsx, CellsReadBackAsPlanned) {
  QTemporaryDir folder;
  const QString path = folder.filePath("run.xlsx");
  CalculatedRun run = syrup_run();
  run.rows.push_back({"Æblesaft «øko»", "0.75"});
  write_export_xlsx(export_plan(run, Regional::c_locale()), path);

  const QJsonObject sheet = read_back(path);
  EXPECT_EQ(sheet["sheets"].toInt(), 1);
  // The file holds the width with the spreadsheet's cell padding: 50 is stored as 50.71.
  EXPECT_EQ(static_cast<int>(sheet["A"].toDouble()), 50);
  EXPECT_EQ(static_cast<int>(sheet["B"].toDouble()), 30);
  const QJsonObject cells = sheet["cells"].toObject();
  struct Expected {
    const char* cell;
    QString value;
    double size;
    bool bold;
  };
  const std::vector<Expected> expected = {
      {"A1", "Cola Classic Amount of bottles: 5000 Bottle size: 330ml", 15, true},
      {"D1", "", 15, true},
      {"A2", "Syrup to water ratio in final product. Syrup: 12.50%, Spring water: 87.50%", 15,
       false},
      {"A3",
       "Whole batch. Syrup: 250.00 litres, Spring water: 1750.00 litres. Total amount: 2000.00 "
       "litres.",
       15, false},
      {"B1", "", 15, true},
      {"A5", "Ingredient", 12, true},
      {"B5", "Weight", 12, true},
      {"F5", "", 12, true},
      {"A6", "Sugar", 15, false},
      {"B6", "120.50", 15, false},
      {"B7", "2.25", 15, false},
      {"A8", "Æblesaft «øko»", 15, false},
      {"B8", "0.75", 15, false},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.cell);
    const QJsonObject cell = cells[e.cell].toObject();
    EXPECT_EQ(cell["value"].toString(), e.value);
    EXPECT_TRUE(e.value.isEmpty() ||
                cell["value"].isString());  // written as text, never as a number
    EXPECT_DOUBLE_EQ(cell["size"].toDouble(), e.size);
    EXPECT_EQ(cell["bold"].toBool(), e.bold);
    EXPECT_EQ(cell["fill"].toString(), "");  // colour index 0 leaves row 1 unfilled
  }
  EXPECT_TRUE(cells["A4"].toObject()["value"].isNull());
}

TEST(ExportXlsx, FillColourAndWholeSheetFontOnLaterCells) {
  QTemporaryDir folder;
  const QString path = folder.filePath("fill.xlsx");
  const ExportPlan plan = {SetFontSize{std::nullopt, 11}, SetFillColourIndex{{2, 1, 2, 2}, 6},
                           WriteText{2, 1, "yellow"}, WriteText{3, 3, "plain"}};
  write_export_xlsx(plan, path);
  const QJsonObject cells = read_back(path)["cells"].toObject();
  EXPECT_EQ(cells["A2"].toObject()["fill"].toString(), "solid");
  EXPECT_EQ(cells["B2"].toObject()["fill"].toString(), "solid");
  EXPECT_EQ(cells["C3"].toObject()["fill"].toString(), "");
  EXPECT_DOUBLE_EQ(cells["C3"].toObject()["size"].toDouble(), 11);
}

TEST(ExportXlsx, FailuresNameThePathAndWriteNothing) {
  QTemporaryDir folder;
  const QString unwritable = folder.filePath("no/such/folder/run.xlsx");
  try {
    write_export_xlsx(export_plan(syrup_run(), Regional::c_locale()), unwritable);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().contains(unwritable)) << e.what();
    // The system's own reason, not the library's guess at permissions.
    EXPECT_TRUE(e.message().endsWith("No such file or directory")) << e.what();
  }
  const QString outside = folder.filePath("outside.xlsx");
  EXPECT_THROW(write_export_xlsx({WriteText{0, 1, "x"}}, outside), AppError);
  EXPECT_THROW(write_export_xlsx({SetBold{{1, 1, 1, 20000}}}, outside), AppError);
  EXPECT_FALSE(QFile::exists(outside));
}

}  // namespace
