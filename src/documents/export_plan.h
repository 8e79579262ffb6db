#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <functional>
#include <variant>
#include <vector>

#include "common/file_opener.h"
#include "common/message_request.h"
#include "common/regional.h"
#include "documents/calculated_run.h"

// The spreadsheet export as data: the ordered steps that describe the sheet, so that
// content and formats are decided here and an adapter only applies them.
// Rows and columns count from 1 (column 1 is A).

struct CellRange {
  int first_row = 1;
  int first_column = 1;
  int last_row = 1;
  int last_column = 1;
  bool contains(int row, int column) const {
    return row >= first_row && row <= last_row && column >= first_column && column <= last_column;
  }
  bool operator==(const CellRange&) const = default;
};

struct SetColumnWidth {
  int column;
  double width;  // the spreadsheet's column-width units (characters)
  bool operator==(const SetColumnWidth&) const = default;
};

struct SetFontSize {
  std::optional<CellRange> range;  // none: the whole sheet
  double points;
  bool operator==(const SetFontSize&) const = default;
};

struct SetBold {
  CellRange range;
  bool operator==(const SetBold&) const = default;
};

struct SetFillColourIndex {
  CellRange range;
  int colour_index;  // the spreadsheet's palette index; 0 leaves the cells unfilled
  bool operator==(const SetFillColourIndex&) const = default;
};

struct WriteText {
  int row;
  int column;
  QString text;
  bool operator==(const WriteText&) const = default;
};

using ExportStep =
    std::variant<SetColumnWidth, SetFontSize, SetBold, SetFillColourIndex, WriteText>;
using ExportPlan = std::vector<ExportStep>;

// The sheet of a calculated run for its active page: widths, fonts, the description
// rows, the "Ingredient"/"Weight" header in row 5 and one row per listed ingredient
// from row 6. Every value is written as text; nothing is parsed.
ExportPlan export_plan(const CalculatedRun& run, const Regional& regional);

// A file name for the export of a recipe, safe on any file system.
// At most kMaxFileNameBytes in UTF-8, the recipe name shortened by whole characters.
constexpr qsizetype kMaxFileNameBytes = 255;
QString export_file_name(const QString& recipe_name, const QDateTime& moment);

// The notice (OK only closes) once the written file's opening has ended. Opened: `what`
// ("The run", "The comparison") has been exported into the file's folder, and the file is
// to be saved under a name of one's own. Not opened: why not, and where the file is.
MessageRequest export_message(const QString& what, const QString& path, const FileOpening& opening);

// Opens the written file and, once the opening has ended, runs `before_notice` (when given)
// and shows export_message in `mess`. Returns at once; nothing happens once `context` is gone.
void open_exported_file(FileOpener& files, MessagePresenter& mess, QObject* context,
                        const QString& what, const QString& path,
                        std::function<void()> before_notice = {});
