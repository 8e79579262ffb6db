#include "documents/export_plan.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include "common/formats.h"
#include "common/guarded.h"

namespace {

CellRange row_range(int row, int first_column, int last_column) {
  return {row, first_column, row, last_column};
}

}  // namespace

ExportPlan export_plan(const CalculatedRun& run, const Regional& regional) {
  ExportPlan plan;
  plan.push_back(SetColumnWidth{1, 50});
  plan.push_back(SetColumnWidth{2, 30});
  plan.push_back(SetFontSize{std::nullopt, 15});

  const CellRange title_row = row_range(1, 1, 6);
  plan.push_back(SetFontSize{title_row, 15});
  plan.push_back(SetBold{title_row});
  plan.push_back(SetFillColourIndex{title_row, 0});

  const RunResults& r = run.results;
  switch (run.active_page) {
    case InputPage::bottles: {
      const auto litres = [&](double x) { return format_number(r.rounding_pattern, x, regional); };
      plan.push_back(WriteText{1, 1,
                               run.recipe_name + QStringLiteral(" Amount of bottles: ") +
                                   run.bottles_text + QStringLiteral(" Bottle size: ") +
                                   run.size_text + QStringLiteral("ml")});
      plan.push_back(
          WriteText{2, 1,
                    QStringLiteral("Syrup to water ratio in final product. Syrup: ") +
                        format_number(QStringLiteral("0.00"), r.syrup_percent, regional) +
                        QStringLiteral("%, Spring water: ") +
                        format_number(QStringLiteral("0.00"), r.water_percent, regional) + '%'});
      plan.push_back(WriteText{3, 1,
                               QStringLiteral("Whole batch. Syrup: ") + litres(r.batch_litres) +
                                   QStringLiteral(" litres, Spring water: ") +
                                   litres(r.total_litres - r.batch_litres) +
                                   QStringLiteral(" litres. Total amount: ") +
                                   litres(r.total_litres) + QStringLiteral(" litres.")});
      break;
    }
    case InputPage::quantity:
      plan.push_back(WriteText{1, 2, run.recipe_name});
      break;
    case InputPage::flowers:
      plan.push_back(WriteText{1, 2,
                               run.recipe_name + QStringLiteral(" Amount: ") + run.flowers_kg_text +
                                   QStringLiteral(" kg")});
      break;
  }

  const CellRange header_row = row_range(5, 1, 6);
  plan.push_back(SetFontSize{header_row, 12});
  plan.push_back(SetBold{header_row});
  plan.push_back(WriteText{5, 1, QStringLiteral("Ingredient")});
  plan.push_back(WriteText{5, 2, QStringLiteral("Weight")});
  int row = 6;
  for (const IngredientRow& ingredient : run.rows) {
    plan.push_back(WriteText{row, 1, ingredient.caption});
    plan.push_back(WriteText{row, 2, ingredient.weight_text});
    ++row;
  }
  return plan;
}

QString export_file_name(const QString& recipe_name, const QDateTime& moment) {
  QString safe;
  for (const QChar c : recipe_name.trimmed())
    safe += (c.isLetterOrNumber() || c == ' ' || c == '-' || c == '_' || c == '.') ? c : QChar('_');
  while (safe.startsWith('.')) safe.remove(0, 1);
  if (safe.isEmpty()) safe = QStringLiteral("run");
  const QString stamp = moment.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
  // A file name holds at most 255 bytes: a long name (Cyrillic takes two bytes a letter)
  // is shortened by whole characters, never in the middle of one.
  const qsizetype budget =
      kMaxFileNameBytes - QStringLiteral("Mixwright -  - %1.xlsx").arg(stamp).toUtf8().size();
  if (safe.toUtf8().size() > budget) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, safe);
    qsizetype keep = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
      if (QStringView(safe).left(at).toUtf8().size() > budget) break;
      keep = at;
    }
    safe.truncate(keep);
  }
  return QStringLiteral("Mixwright - %1 - %2.xlsx").arg(safe, stamp);
}

MessageRequest export_message(const QString& what, const QString& path,
                              const FileOpening& opening) {
  if (opening.opened) {
    const QFileInfo file(path);
    return MessageRequest::plain(
        what + QStringLiteral(" has been exported to a spreadsheet in:"),
        QDir::toNativeSeparators(file.path()),
        QStringLiteral("Save %1 under a name of your own to keep it.").arg(file.fileName()));
  }
  QString why = QStringLiteral(
      "The spreadsheet has been written, but no spreadsheet application "
      "could open it");
  why += opening.failure.isEmpty() ? QStringLiteral(".") : ": " + opening.failure + '.';
  return MessageRequest::plain(why, QStringLiteral("The file is at:"),
                               QDir::toNativeSeparators(path));
}

void open_exported_file(FileOpener& files, MessagePresenter& mess, QObject* context,
                        const QString& what, const QString& path,
                        std::function<void()> before_notice) {
  files.open_file(path, context,
                  [&mess, what, path, before_notice = std::move(before_notice)](
                      const FileOpening& opening) {
                    run_guarded(mess, [&] {
                      if (before_notice) before_notice();
                      mess.show_message(export_message(what, path, opening));
                    });
                  });
}
