#include "documents/export_xlsx.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

#include "common/errors.h"

namespace {

constexpr int max_rows = 1048576;
constexpr int max_columns = 16384;
constexpr int max_text_length = 32767;

// The spreadsheet's default palette, indices 1 to 56.
constexpr std::array<lxw_color_t, 56> palette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

struct CellFormat {
  double font_points = 0;  // 0: the workbook's default
  bool bold = false;
  int fill_index = 0;  // 0: no fill
  auto key() const { return std::tuple(font_points, bold, fill_index); }
};

struct CellContent {
  CellFormat format;
  std::optional<QString> text;  // none: a formatted blank cell
};

using CellKey = std::pair<int, int>;  // row, column from 1

void check_cell(int row, int column) {
  if (row < 1 || row > max_rows || column < 1 || column > max_columns)
    throw AppError(
        QStringLiteral("The export addresses a cell outside the sheet (row %1, column %2).")
            .arg(row)
            .arg(column));
}

void check_range(const CellRange& range) {
  check_cell(range.first_row, range.first_column);
  check_cell(range.last_row, range.last_column);
}

// Applies the plan in order to the cells it touches, as the spreadsheet would.
struct ResolvedSheet {
  std::map<int, double> column_widths;
  std::optional<double> sheet_font_points;
  std::map<CellKey, CellContent> cells;
};

ResolvedSheet resolve(const ExportPlan& plan) {
  ResolvedSheet sheet;
  // A cell first touched takes the sheet's font size, as every cell of the sheet has it.
  auto cell_at = [&](int row, int column) -> CellContent& {
    auto [it, inserted] = sheet.cells.try_emplace({row, column});
    if (inserted && sheet.sheet_font_points)
      it->second.format.font_points = *sheet.sheet_font_points;
    return it->second;
  };
  auto cells_of = [&](const CellRange& range, auto&& apply) {
    for (int r = range.first_row; r <= range.last_row; ++r)
      for (int c = range.first_column; c <= range.last_column; ++c) apply(cell_at(r, c).format);
  };
  for (const ExportStep& step : plan) {
    if (const auto* width = std::get_if<SetColumnWidth>(&step)) {
      check_cell(1, width->column);
      sheet.column_widths[width->column] = width->width;
    } else if (const auto* font = std::get_if<SetFontSize>(&step)) {
      if (!font->range) {
        sheet.sheet_font_points = font->points;
        for (auto& [key, cell] : sheet.cells) cell.format.font_points = font->points;
      } else {
        check_range(*font->range);
        cells_of(*font->range, [&](CellFormat& f) { f.font_points = font->points; });
      }
    } else if (const auto* bold = std::get_if<SetBold>(&step)) {
      check_range(bold->range);
      cells_of(bold->range, [](CellFormat& f) { f.bold = true; });
    } else if (const auto* fill = std::get_if<SetFillColourIndex>(&step)) {
      check_range(fill->range);
      if (fill->colour_index < 0 || fill->colour_index > static_cast<int>(palette.size()))
        throw AppError(
            QStringLiteral("The export uses an unknown colour index %1.").arg(fill->colour_index));
      cells_of(fill->range, [&](CellFormat& f) { f.fill_index = fill->colour_index; });
    } else if (const auto* write = std::get_if<WriteText>(&step)) {
      check_cell(write->row, write->column);
      if (write->text.toUtf8().size() > max_text_length)
        throw AppError(QStringLiteral("The export holds a text too long for a spreadsheet cell."));
      cell_at(write->row, write->column).text = write->text;
    }
  }
  return sheet;
}

// Closes the workbook on every path, so that a failure leaves no open handle behind.
class Workbook {
 public:
  explicit Workbook(const QString& path)
      : book_(workbook_new(QFile::encodeName(path).constData())) {}
  ~Workbook() {
    if (book_) workbook_close(book_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  lxw_workbook* get() const { return book_; }
  lxw_error close() {
    lxw_error result = workbook_close(book_);
    book_ = nullptr;
    return result;
  }

 private:
  lxw_workbook* book_;
};

}  // namespace

void write_export_xlsx(const ExportPlan& plan, const QString& path) {
  const ResolvedSheet sheet = resolve(plan);
  auto failure = [&](const char* reason) {
    return AppError(QStringLiteral("The spreadsheet could not be written to %1: %2")
                        .arg(path, QString::fromUtf8(reason)));
  };

  // The library reports any file it cannot create as "usually a permissions error";
  // ask the system for the real reason first.
  const QByteArray native = QFile::encodeName(path);
  const int probe = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (probe < 0) throw failure(std::strerror(errno));
  ::close(probe);
  struct RemoveUnlessWritten {
    const QByteArray& file;
    bool written = false;
    ~RemoveUnlessWritten() {
      if (!written) ::unlink(file.constData());
    }
  } partial{native};

  Workbook book(path);
  if (!book.get()) throw failure("the file cannot be created");
  lxw_worksheet* worksheet = workbook_add_worksheet(book.get(), nullptr);
  if (!worksheet) throw failure("no sheet could be added");

  std::map<decltype(CellFormat{}.key()), lxw_format*> formats;
  auto format_for = [&](const CellFormat& wanted) -> lxw_format* {
    auto& format = formats[wanted.key()];
    if (!format) {
      format = workbook_add_format(book.get());
      if (wanted.font_points > 0) format_set_font_size(format, wanted.font_points);
      if (wanted.bold) format_set_bold(format);
      if (wanted.fill_index > 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, palette[wanted.fill_index - 1]);
      }
    }
    return format;
  };

  // Columns: the set widths, and the sheet's font size as the format of every column.
  lxw_format* column_format =
      sheet.sheet_font_points ? format_for({*sheet.sheet_font_points, false, 0}) : nullptr;
  int next_column = 0;  // zero-based
  auto set_columns = [&](int first, int last, double width) {
    if (first > last) return;
    if (worksheet_set_column(worksheet, first, last, width, column_format) != LXW_NO_ERROR)
      throw failure("a column could not be set");
  };
  for (const auto& [column, width] : sheet.column_widths) {
    if (column_format) set_columns(next_column, column - 2, LXW_DEF_COL_WIDTH);
    set_columns(column - 1, column - 1, width);
    next_column = column;
  }
  if (column_format) set_columns(next_column, max_columns - 1, LXW_DEF_COL_WIDTH);

  for (const auto& [key, cell] : sheet.cells) {
    const auto [row, column] = key;
    lxw_format* format = format_for(cell.format);
    const lxw_error result = cell.text
                                 ? worksheet_write_string(worksheet, row - 1, column - 1,
                                                          cell.text->toUtf8().constData(), format)
                                 : worksheet_write_blank(worksheet, row - 1, column - 1, format);
    if (result != LXW_NO_ERROR) throw failure(lxw_strerror(result));
  }

  const lxw_error closed = book.close();
  if (closed != LXW_NO_ERROR) throw failure(lxw_strerror(closed));
  partial.written = true;
}

QString export_run_to_folder(const CalculatedRun& run, const QString& folder,
                             const QDateTime& moment, const Regional& regional) {
  return write_export_to_folder(export_plan(run, regional), folder, run.recipe_name, moment);
}

QString write_export_to_folder(const ExportPlan& plan, const QString& folder, const QString& name,
                               const QDateTime& moment) {
  if (folder.isEmpty() || !QDir().mkpath(folder))
    throw AppError(QStringLiteral("The folder for spreadsheet exports, %1, cannot be created.")
                       .arg(folder.isEmpty() ? QStringLiteral("(none set)") : folder));
  const QString path = QDir(folder).absoluteFilePath(export_file_name(name, moment));
  write_export_xlsx(plan, path);
  return path;
}
