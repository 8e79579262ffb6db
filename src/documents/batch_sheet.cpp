#include "documents/batch_sheet.h"

#include "documents/barcode_url.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/errors.h"
#include "common/formats.h"
#include "store/connection.h"

namespace {

const QString kTableMarker = QStringLiteral("<!-- TABLE -->");
const QString kFooterMarker = QStringLiteral("<!-- FOOTER -->");
const QString kLineBreak = QStringLiteral("\r\n");

struct MakeSheetParts {
  QString head;
  QString row_block;
  QString foot;
};

QStringList template_lines(const QString& text) {
  static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = text.split(line_break);
  // A break after the last line ends that line; it does not start another.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString joined(const QStringList& lines, qsizetype from, qsizetype to) {
  QString text;
  for (qsizetype i = from; i < to; ++i) text += lines[i] + kLineBreak;
  return text;
}

qsizetype last_line_with(const QStringList& lines, const QString& marker) {
  for (qsizetype i = lines.size() - 1; i >= 0; --i)
    if (lines[i].contains(marker)) return i;
  return -1;
}

MakeSheetParts split_make_sheet(const QString& text, const QString& kind) {
  const QStringList lines = template_lines(text);
  const qsizetype table = last_line_with(lines, kTableMarker);
  const qsizetype footer = last_line_with(lines, kFooterMarker);
  const auto unusable = [&](const QString& why) {
    return AppError(QStringLiteral("The %1 make-sheet template cannot be used: %2. "
                                   "Please contact Administrator.")
                        .arg(kind, why));
  };
  if (table < 0) throw unusable(QStringLiteral("it has no line with \"%1\"").arg(kTableMarker));
  if (footer < 0) throw unusable(QStringLiteral("it has no line with \"%1\"").arg(kFooterMarker));
  if (footer < table)
    throw unusable(QStringLiteral("its \"%1\" line comes before its \"%2\" line")
                       .arg(kFooterMarker, kTableMarker));
  return {joined(lines, 0, table), joined(lines, table, footer),
          joined(lines, footer, lines.size())};
}

void replace_all(QString& text, const char* placeholder, const QString& value) {
  text.replace(QLatin1String(placeholder), value, Qt::CaseInsensitive);
}

// A stored or typed value goes into a sheet as text: "<b>" prints as "<b>". Only the
// templates and the program's own markup (the infusion line and the summary) are HTML.
QString as_text(const QString& value) { return value.toHtmlEscaped(); }

QString make_sheet_column(const DocumentTemplates& templates, InputPage page) {
  switch (page) {
    case InputPage::bottles:
      return templates.syrup;
    case InputPage::quantity:
      return templates.blend;
    case InputPage::flowers:
      return templates.infusion;
  }
  throw AppError(QStringLiteral("Unknown input page."));
}

QString page_kind(InputPage page) {
  switch (page) {
    case InputPage::bottles:
      return QStringLiteral("syrup");
    case InputPage::quantity:
      return QStringLiteral("blend");
    case InputPage::flowers:
      return QStringLiteral("infusion");
  }
  return {};
}

QString location_line(const SheetInputs& in) {
  return "Location: <i>Cloud//" + as_text(in.recipe_name) + "</i>";
}

// The workstation's long time format.
QString long_time(const QDateTime& now, const Regional& regional) {
  return format_datetime(QStringLiteral("hh:nn:ss"), now, regional);
}

// The lot's Code 128 beside its number, so a scanner at the lot windows opens that lot.
QString lot_barcode(const SheetInputs& in) {
  if (in.lot_code.isEmpty()) return QString();
  return QStringLiteral("<img src=\"%1\" width=\"170\" height=\"34\">")
      .arg(barcode_url(BarcodeKind::code128, in.lot_code).toHtmlEscaped());
}

QString yield_text(const SheetInputs& in) { return QString::number(in.results.efficiency) + "%"; }

QString build_make_sheet(const QString& text, const SheetInputs& in, const IngredientLookup& lookup,
                         const QDateTime& now, const Regional& regional) {
  const MakeSheetParts parts = split_make_sheet(text, page_kind(in.active_page));
  const RunResults& r = in.results;
  const QString& pattern = r.rounding_pattern;

  QString document = parts.head;
  for (const IngredientRow& row : in.rows) {
    const IngredientInfo info = lookup(row.caption);
    QString block = parts.row_block;
    replace_all(block, "#INAME", as_text(row.caption));
    replace_all(
        block, "#IKG",
        format_number(pattern, parse_decimal(row.weight_text, regional) / in.mixes, regional));
    replace_all(block, "#PC", "(" + as_text(row.percent_text) + "%)");
    replace_all(block, "#IN1", as_text(info.info1));
    replace_all(block, "#IN2", as_text(info.info2));
    replace_all(block, "#IN3", as_text(info.info3));
    document += block;
  }
  document += parts.foot;

  const double total_kg = in.active_page == InputPage::quantity ? r.infusion_total_kg : r.batch_kg;
  QString hot_infusion_line = in.texts.infusion_html;
  if (in.active_page == InputPage::bottles) {
    // On paper the hot-infusion amount is plain text, not a link to re-enter it.
    hot_infusion_line.remove(QStringLiteral("<a href=\"amount\">"));
    hot_infusion_line.remove(QStringLiteral("</a>"));
  }
  replace_all(document, "#TIKG", format_number(pattern, total_kg / in.mixes, regional));
  replace_all(document, "#TSLI", format_number(pattern, r.batch_litres / in.mixes, regional));
  replace_all(document, "#SBRIX", as_text(r.syrup_brix_text));
  replace_all(document, "#SPH", as_text(r.syrup_ph_text));
  replace_all(document, "#MESS1", hot_infusion_line);
  replace_all(document, "#MESS2", as_text(in.texts.infusion_note));
  replace_all(document, "#MESS3", as_text(in.texts.filter_line));
  replace_all(document, "#MESS4", as_text(in.texts.volume_line));
  replace_all(document, "#MESS5", in.texts.summary_html);
  replace_all(document, "#SPEC", as_text(r.quality_line));
  replace_all(document, "#ALLERGENS", as_text(in.texts.allergens));
  replace_all(document, "#INFO", as_text(in.texts.recipe_info));
  replace_all(document, "#FOOTER2", location_line(in));
  replace_all(document, "#FOOTER",
              "<i>Approved by: " + as_text(r.approved_by) + " on " + as_text(r.approved_on) +
                  "  Generated and printed on $date @ $time");
  replace_all(document, "$DATE", now.date().toString(QStringLiteral("yyyy.MM.dd")));
  replace_all(document, "$TIME", long_time(now, regional));
  replace_all(document, "#P_NAME", as_text(in.recipe_name));
  replace_all(document, "#BS", as_text(in.size_text) + "ml");
  replace_all(document, "#LOTBARCODE", lot_barcode(in));
  replace_all(document, "#B_NUM", lot_text(parse_integer(in.lot_number_text)));
  replace_all(document, "#MT", as_text(in.tank));
  replace_all(document, "#MN", QString::number(in.mixes));
  replace_all(document, "#NB", as_text(in.bottles_text));
  replace_all(document, "#TRIAL", as_text(in.texts.recipe_status));
  replace_all(document, "#CANS", QString());
  replace_all(document, "#LOGO", as_text(in.program_folder + "lgo.jpg"));
  replace_all(document, "#YIELD", yield_text(in));
  return document;
}

QString build_summary_sheet(QString document, const SheetInputs& in, const QDateTime& now,
                            const Regional& regional) {
  const RunResults& r = in.results;
  const QString& pattern = r.rounding_pattern;
  replace_all(document, "#P_NAME", as_text(in.recipe_name));
  replace_all(document, "#LOTBARCODE", lot_barcode(in));
  replace_all(document, "#B_NUM", lot_text(parse_integer(in.lot_number_text)));
  replace_all(document, "#TSLI", format_number(pattern, r.batch_litres, regional));
  replace_all(document, "#NB", as_text(in.bottles_text));
  replace_all(document, "#RB", general_format(r.fill_count, regional));
  replace_all(document, "#BS", as_text(in.size_text) + "ml");
  replace_all(document, "#LV", format_number(pattern, r.packed_litres, regional));
  replace_all(document, "#TRIAL", as_text(in.texts.recipe_status));
  replace_all(document, "#CANS", QString());
  replace_all(document, "#LOGO", as_text(in.program_folder + "lgo.jpg"));
  replace_all(document, "#FOOTER2", location_line(in));
  replace_all(document, "#FOOTER",
              "<i>Approved by: " + as_text(r.approved_by) + " on " + as_text(r.approved_on) +
                  "   Generated and printed on $date @ $time</i>");
  replace_all(document, "#ALLERGENS", as_text(in.texts.allergens));
  replace_all(document, "$DATE", format_datetime(QStringLiteral("dd/mm/yyyy"), now, regional));
  replace_all(document, "$TIME", long_time(now, regional));
  replace_all(document, "#SBRIX", as_text(r.syrup_brix_text));
  replace_all(document, "#MESS1", in.texts.infusion_html);
  replace_all(document, "#MESS2", as_text(in.texts.infusion_note));
  replace_all(document, "#MESS3", as_text(in.texts.filter_line));
  replace_all(document, "#MESS4", as_text(in.texts.volume_line));
  replace_all(document, "#MESS5", in.texts.summary_html);
  replace_all(document, "#SPEC", as_text(r.quality_line));
  replace_all(document, "#YIELD", yield_text(in));
  return document;
}

}  // namespace

DocumentTemplates read_document_templates(Connection& connection) {
  const ResultSet rows = connection.select(QStringLiteral("SELECT * FROM templates_recipe"));
  if (rows.empty())
    throw AppError(QStringLiteral(
        "The document templates are missing from the database. Please contact Administrator."));
  return {rows.value(0, "syrup"), rows.value(0, "blend"), rows.value(0, "infusion"),
          rows.value(0, "summary"), rows.value(0, "pallet_card")};
}

IngredientLookup database_ingredient_lookup(Connection& connection) {
  return [&connection](const QString& name) {
    const ResultSet rows =
        connection.select(QStringLiteral("SELECT * FROM ingredients WHERE name = :ingr"),
                          {{QStringLiteral("ingr"), name}});
    IngredientInfo info;
    if (rows.empty()) return info;
    info.mr_code = rows.value(0, "mr_code");
    info.allergen = rows.value(0, "allergen");
    info.info1 = rows.value(0, "info1");
    info.info2 = rows.value(0, "info2");
    info.info3 = rows.value(0, "info3");
    return info;
  };
}

void check_sheet_inputs(const SheetInputs& inputs, const Regional& regional) {
  const int page = static_cast<int>(inputs.active_page);
  if (page < 0 || page > 2) throw AppError(QStringLiteral("Unknown input page %1.").arg(page));
  if (inputs.recipe_name.isEmpty()) throw InputError(QStringLiteral("No recipe is selected."));
  if (inputs.tank.isEmpty()) throw InputError(QStringLiteral("No mixing tank is selected."));
  if (inputs.mixes < 1 || inputs.mixes > 25)
    throw InputError(
        QStringLiteral("The number of mixes must be from 1 to 25, not %1.").arg(inputs.mixes));
  parse_integer_field(QStringLiteral("Lot number"), inputs.lot_number_text);
  for (const IngredientRow& row : inputs.rows)
    parse_decimal_field(inputs.recipe_name + ", weight of " + row.caption, row.weight_text,
                        regional);
}

BatchSheets build_batch_sheets(const DocumentTemplates& templates, const SheetInputs& inputs,
                               const IngredientLookup& lookup, const QDateTime& now,
                               const Regional& regional) {
  check_sheet_inputs(inputs, regional);
  BatchSheets sheets;
  sheets.picture_folder = inputs.program_folder;
  sheets.make_sheet = build_make_sheet(make_sheet_column(templates, inputs.active_page), inputs,
                                       lookup, now, regional);
  if (inputs.active_page == InputPage::bottles) {
    sheets.summary_sheet = build_summary_sheet(templates.summary, inputs, now, regional);
    sheets.has_summary = true;
  }
  return sheets;
}

BatchSheets build_batch_sheets(Connection& connection, const SheetInputs& inputs,
                               const QDateTime& now, const Regional& regional) {
  check_sheet_inputs(inputs, regional);
  const DocumentTemplates templates = read_document_templates(connection);
  return build_batch_sheets(templates, inputs, database_ingredient_lookup(connection), now,
                            regional);
}
