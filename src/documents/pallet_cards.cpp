#include "documents/pallet_cards.h"

#include "common/errors.h"
#include "common/formats.h"
#include "documents/barcode_url.h"
#include "documents/print_plan.h"
#include "store/connection.h"

#include <algorithm>
#include <limits>

QString load_pallet_card_template(Connection& connection, const QString& logo_path) {
  const ResultSet result =
      connection.select(QStringLiteral("SELECT pallet_card FROM templates_recipe"));
  if (result.empty())
    throw AppError(QStringLiteral("The document templates are missing from the database."));
  QString card = result.value(0, QStringLiteral("pallet_card"));
  return card.replace(QStringLiteral("#logo"), '"' + logo_path.toHtmlEscaped() + '"',
                      Qt::CaseInsensitive);
}

QStringList load_pallet_products(Connection& connection) {
  const ResultSet result =
      connection.select(QStringLiteral("SELECT DISTINCT product FROM pallet_cards"));
  QStringList products;
  const int column = result.column(QStringLiteral("product"));
  for (int row = 0; row < result.size(); ++row) products << result.value(row, column);
  return products;
}

QString batch_number_for(const QString& batch_format, int year) {
  QString batch = batch_format;
  return batch.replace(QStringLiteral("yyyy"), QString::number(year).rightJustified(4, '0'),
                       Qt::CaseInsensitive);
}

PalletProductChoice choose_pallet_product(Connection& connection, const QString& product,
                                          const QDate& today) {
  const ResultSet result =
      connection.select(QStringLiteral("SELECT * FROM pallet_cards WHERE product = :PRO"),
                        {{"PRO", product.trimmed()}});
  if (result.empty())
    throw AppError(QStringLiteral("The product '%1' has no pallet card settings.").arg(product));
  const QString last_number = result.value(0, QStringLiteral("last_numb"));
  return {batch_number_for(result.value(0, QStringLiteral("batch_format")), today.year()),
          last_number,
          QString::number(parse_integer_field(
                              QStringLiteral("The last pallet number stored for %1").arg(product),
                              last_number) +
                          1)};
}

DrumSummary summarise_drums(const std::array<QString, 4>& drum_weights) {
  DrumSummary summary;
  for (std::size_t drum = 0; drum < drum_weights.size(); ++drum) {
    const QString& text = drum_weights[drum];
    long long weight = 0;
    try {
      weight = parse_integer(text);
    } catch (const InputError&) {
      throw InputError(QStringLiteral("Drum %1 weight: enter a whole number of kilograms (0 for "
                                      "no drum), not \"%2\".")
                           .arg(static_cast<int>(drum) + 1)
                           .arg(text));
    }
    if (weight > 0) ++summary.drum_count;
    if (__builtin_add_overflow(summary.total_kg, weight, &summary.total_kg))
      throw InputError(QStringLiteral("The drum weights are too large to add up."));
  }
  return summary;
}

QString fill_pallet_card(const QString& card_template, const PalletCardFields& fields) {
  QString card = card_template;
  // Typed and stored values print as text; only the template is HTML.
  card.replace(QStringLiteral("#product"), fields.product.trimmed().toHtmlEscaped(),
               Qt::CaseInsensitive);
  card.replace(QStringLiteral("#drq"), QString::number(fields.drums.drum_count),
               Qt::CaseInsensitive);
  card.replace(QStringLiteral("#date"), fields.production_date.toHtmlEscaped(),
               Qt::CaseInsensitive);
  card.replace(QStringLiteral("#batch"), fields.batch_number.toHtmlEscaped(), Qt::CaseInsensitive);
  card.replace(QStringLiteral("#pw"), QString::number(fields.drums.total_kg), Qt::CaseInsensitive);
  return card;
}

QString pallet_card_for_number(const QString& filled_card, long long pallet_number) {
  QString card = filled_card;
  return card.replace(QStringLiteral("#pn"), QString::number(pallet_number), Qt::CaseInsensitive);
}

QString label_picture_url(const PalletRecord& pallet) {
  return barcode_url(BarcodeKind::gs1_128, gs1::bracketed(label_elements(label_of(pallet))));
}

QString reprinted_card(const QString& card_template, const PalletRecord& pallet,
                       const Regional& regional) {
  const QDate produced = QDate::fromString(pallet.production_date, Qt::ISODate);
  const PalletCardFields fields{
      pallet.product,
      format_datetime(QStringLiteral("yyyy-mm-dd"), QDateTime(produced, QTime(0, 0)), regional),
      pallet.batch_number,
      {pallet.item_count.toInt(), pallet.net_kg.toLongLong()}};
  return card_with_label(pallet_card_for_number(fill_pallet_card(card_template, fields),
                                                pallet.card_number.toLongLong()),
                         pallet);
}

QString card_with_label(const QString& card_html, const PalletRecord& pallet) {
  // Sized to stay on the card's one landscape page below the default card at a print scale
  // up to 1.35 (a new user's): one bar of the symbol's 715 modules with its quiet zones is
  // about a pixel of the page's layout, 0.26 to 0.36 mm on paper.
  const QString line = gs1::human_readable(label_elements(label_of(pallet)));
  const QString block =
      QStringLiteral(
          "<p align=\"center\" style=\"margin-top: 4px;\"><img src=\"%1\" width=\"720\" "
          "height=\"64\"><br><span style=\"font-family: monospace; font-size: 9pt;\">"
          "%2</span></p>")
          .arg(label_picture_url(pallet).toHtmlEscaped(), line.toHtmlEscaped());
  QString card = card_html;
  if (card.contains(QStringLiteral("#gs1label"), Qt::CaseInsensitive))
    return card.replace(QStringLiteral("#gs1label"), block, Qt::CaseInsensitive);
  const qsizetype body_end = card.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
  if (body_end < 0) return card + block;
  return card.insert(body_end, block);
}

namespace {

// Names the field, so the person knows which of the two numbers to put right.
long long read_pallet_number(const QString& caption, const QString& text) {
  if (text.trimmed().isEmpty())
    throw InputError(QStringLiteral("\"%1\" is empty: enter a whole pallet number.").arg(caption));
  try {
    return parse_integer(text);
  } catch (const InputError&) {
    throw InputError(
        QStringLiteral("\"%1\" must be a whole pallet number, not \"%2\".").arg(caption, text));
  }
}

}  // namespace

PalletPrintPlan plan_pallet_print(const QString& from_text, const QString& to_text) {
  const long long from = read_pallet_number(QStringLiteral("From:"), from_text);
  const long long to = read_pallet_number(QStringLiteral("To:"), to_text);
  if (to == std::numeric_limits<long long>::max())
    throw InputError(
        QStringLiteral("Pallet numbers To: '%1' is too large for a pallet number").arg(to_text));
  if (from < 1)
    throw InputError(
        QStringLiteral("Pallet numbers From: '%1': pallet numbers start at 1.").arg(from_text));
  if (to < 1)
    throw InputError(
        QStringLiteral("Pallet numbers To: '%1': pallet numbers start at 1.").arg(to_text));
  if (to >= from && to - from >= kMaxPalletCardsPerPrint)
    throw InputError(QStringLiteral("Pallet numbers From: %1 To: %2: at most %3 cards can be "
                                    "printed at once.")
                         .arg(from)
                         .arg(to)
                         .arg(kMaxPalletCardsPerPrint));
  PalletPrintPlan plan;
  plan.first_card = from;
  plan.last_card = to;
  plan.stored_next_number = to + 1;
  plan.next_from_text = QString::number(to + 1);
  plan.next_to_text = plan.next_from_text;
  return plan;
}

void store_next_pallet_number(Connection& connection, const QString& product,
                              long long next_number) {
  connection.execute(
      QStringLiteral("UPDATE pallet_cards SET last_numb = :NUM WHERE product = :PRO"),
      {{"NUM", QString::number(next_number)}, {"PRO", product.trimmed()}});
}

PalletPrintRun::PalletPrintRun(Connection& connection, QString product,
                               const QString& from_text, const QString& to_text,
                               QString filled_card, bool printer_ready,
                               PalletCardPrinter& printer,
                               std::optional<PalletLabelling> labelling)
    : connection_(connection),
      product_(std::move(product)),
      filled_card_(std::move(filled_card)),
      printer_(printer),
      labelling_(std::move(labelling)) {
  outcome_.plan = plan_pallet_print(from_text, to_text);
  next_ = outcome_.plan.first_card;
  cancelled_or_idle_ = !printer_ready;
}

long long PalletPrintRun::total() const {
  return std::max(0LL, outcome_.plan.last_card - outcome_.plan.first_card + 1);
}

void PalletPrintRun::print_next() {
  if (done()) return;
  outcome_.last_card_printed = pallet_card_for_number(filled_card_, next_);
  if (labelling_) {
    // The SSCC is taken and the pallet recorded before the card prints: a card whose print
    // fails stays recorded, to be printed again or made void, and its SSCC is never reused.
    PalletToPrint pallet = labelling_->pallet;
    pallet.card_number = QString::number(next_);
    const PalletRecord record = record_printed_pallet(
        connection_, labelling_->settings, labelling_->gtin, pallet, labelling_->best_before);
    outcome_.last_card_printed = card_with_label(outcome_.last_card_printed, record);
    outcome_.printed_ssccs.push_back(record.sscc);
  }
  printer_.print_card(outcome_.last_card_printed);
  ++outcome_.cards_printed;
  ++next_;
}

void PalletPrintRun::cancel() {
  if (done()) return;
  // The numbers not printed are offered again next time.
  cancelled_or_idle_ = true;
  outcome_.cancelled = true;
  outcome_.plan.stored_next_number = next_;
  outcome_.plan.next_from_text = QString::number(next_);
  outcome_.plan.next_to_text = QString::number(outcome_.plan.last_card);
}

PalletPrintOutcome PalletPrintRun::finish() {
  if (!stored_) {
    stored_ = true;
    store_next_pallet_number(connection_, product_, outcome_.plan.stored_next_number);
  }
  return outcome_;
}

PalletPrintOutcome print_pallet_cards(Connection& connection, const QString& product,
                                      const QString& from_text, const QString& to_text,
                                      const QString& filled_card, PalletPrinterChoice choice,
                                      PalletCardPrinter& printer,
                                      std::optional<PalletLabelling> labelling) {
  plan_pallet_print(from_text, to_text);  // a range that cannot be read asks for no printer
  const bool printer_ready =
      choice == PalletPrinterChoice::default_printer || printer.choose_printer();
  PalletPrintRun run(connection, product, from_text, to_text, filled_card, printer_ready, printer,
                     std::move(labelling));
  while (!run.done()) {
    if (!printer.keep_going(run.printed(), run.total())) {
      run.cancel();
      break;
    }
    run.print_next();
  }
  return run.finish();
}

QString pallet_print_status(const PalletPrintOutcome& outcome, const QString& destination) {
  const QString status =
      outcome.cards_printed == 0
          ? QStringLiteral("No card printed.")
          : printed_pages_text(static_cast<int>(outcome.cards_printed), destination);
  const QString labels =
      outcome.printed_ssccs.empty() ? QString()
      : outcome.printed_ssccs.size() == 1
          ? QStringLiteral(" SSCC %1.").arg(outcome.printed_ssccs.front())
          : QStringLiteral(" SSCC %1 to %2.")
                .arg(outcome.printed_ssccs.front(), outcome.printed_ssccs.back());
  if (!outcome.cancelled) return status + labels;
  const QString& first = outcome.plan.next_from_text;  // the cards offered again
  const QString& last = outcome.plan.next_to_text;
  return status + labels +
         (first == last
              ? QStringLiteral(" Cancelled: card %1 was not printed.").arg(first)
              : QStringLiteral(" Cancelled: cards %1 to %2 were not printed.").arg(first, last));
}
