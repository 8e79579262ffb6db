#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/message_request.h"

class Connection;

// The pick-only lists of the syrup panel.
const QStringList& bottle_choices();  // "000", "150" ... "750"
const QStringList& box_choices();     // "0", "6", "12", "24"

// One row of `syrups`.
struct SyrupRow {
  QString name, bottle, box;
};

// A product as the syrup panel shows it.
struct SyrupParts {
  QString stock_code, product, bottle, box;
  bool operator==(const SyrupParts&) const = default;
};

// stock code + " " + product + " " + box + "x" + bottle + "ml", the parts unchanged: with
// no stock code the name begins with a blank.
QString syrup_name(const SyrupParts& parts);
// A name that begins with a stock code (four digits, the first not 0, and a blank) is
// read as composed: the code, then the product. Any other name is all product, a leading
// blank (composed without a code) left out. The pack tail " <box>x<bottle>ml" at the end
// is not part of the product. Bottle and box come from the row's columns.
SyrupParts split_syrup(const SyrupRow& row);

// A stock code must be empty or four digits not beginning with 0: any other code would
// not come back as the stock code when the product is edited. The product name must not
// be empty or blank.
std::optional<MessageRequest> syrup_refusal(const SyrupParts& parts);

// What OK stores, or why it refuses. An edited row whose panel shows what it showed when
// opened is stored exactly as it was, whatever its name looks like (a name not composed
// by this panel does not come back from its parts). Otherwise the name is composed from
// the parts, the product without leading and trailing blanks.
struct SyrupSave {
  std::optional<MessageRequest> refusal;
  bool product_refused = false;  // else the stock code, when refused
  SyrupRow row;
};
SyrupSave syrup_to_store(const std::optional<SyrupRow>& edited, SyrupParts entered);

std::vector<SyrupRow> load_syrups(Connection& db);
void add_syrup(Connection& db, const SyrupRow& row);
// Every row named `old_name` takes the new name and pack.
void update_syrup(Connection& db, const QString& old_name, const SyrupRow& row);
// Removes every row of that name.
void delete_syrup(Connection& db, const QString& name);
