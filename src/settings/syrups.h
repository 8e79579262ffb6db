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
};

// stock code + " " + product + " " + box + "x" + bottle + "ml", the parts unchanged: with
// no stock code the name begins with a blank.
QString syrup_name(const SyrupParts& parts);
// A name beginning with 1 to 9 is read as composed (the code its first four characters,
// the product what follows the fifth, less the pack tail " <box>x<bottle>ml"); any other
// name is a plain product name, except one that begins with a blank and ends in a pack
// tail, which is composed without a stock code. Bottle and box come from the row's columns.
SyrupParts split_syrup(const SyrupRow& row);

// A stock code must be empty or four digits not beginning with 0: any other code would
// not come back as the stock code when the product is edited.
std::optional<MessageRequest> syrup_refusal(const SyrupParts& parts);

std::vector<SyrupRow> load_syrups(Connection& db);
void add_syrup(Connection& db, const SyrupRow& row);
// Every row named `old_name` takes the new name and pack.
void update_syrup(Connection& db, const QString& old_name, const SyrupRow& row);
// Removes every row of that name.
void delete_syrup(Connection& db, const QString& name);
