#include "old_database.h"

#include <QCryptographicHash>
#include <algorithm>

namespace {

struct TargetColumn {
  QString name, type, data_type;
  bool in_unique_key = false;
};

QString value_for(const TargetColumn& c, int row, bool latin1) {
  if (c.data_type.contains("int")) {
    const qsizetype open = c.type.indexOf('('), close = c.type.indexOf(')');
    const int width =
        c.type.contains("zerofill") ? c.type.mid(open + 1, close - open - 1).toInt() : 1;
    return QStringLiteral("%1").arg(row, width, 10, QChar('0'));
  }
  if (c.type == "char(4)") return QString::number(2023 + row);
  // Numbers and dates as such columns hold them, spelt as they read back.
  if (c.data_type == "decimal") {
    const qsizetype comma = c.type.indexOf(',');
    const int scale =
        comma > 0 ? c.type.mid(comma + 1, c.type.indexOf(')') - comma - 1).toInt() : 0;
    return QString::number(row) + (scale > 0 ? "." + QString(scale, '5') : QString());
  }
  if (c.data_type == "date") return QStringLiteral("2024-0%1-1%1").arg(row);
  if (c.data_type == "datetime") return QStringLiteral("2024-0%1-1%1 10:2%1:3%1").arg(row);
  // Characters beyond ASCII that each table's character set holds, where the column has room.
  const QString value =
      QStringLiteral("%1 %2 %3").arg(c.name.toUpper()).arg(row).arg(latin1 ? "CAFÉ" : "€ ŽĆ");
  const qsizetype open = c.type.indexOf('('), close = c.type.indexOf(')');
  const int room = open > 0 ? c.type.mid(open + 1, close - open - 1).toInt() : 0;
  return room > 0 && value.size() > room ? QString::number(row).right(room) : value;
}

}  // namespace

OldDatabase build_old_database(Connection& db, const QString& database, bool blocking_rows) {
  std::map<QString, std::vector<TargetColumn>> target;
  const ResultSet columns = db.select(
      "SELECT table_name AS t, column_name AS c, column_type AS ty, data_type AS dt, extra AS ex "
      "FROM information_schema.columns WHERE table_schema = :DB ORDER BY table_name, "
      "ordinal_position",
      {{"DB", database}});
  for (int r = 0; r < columns.size(); ++r)
    if (!columns.value(r, "ex").contains("INVISIBLE"))
      target[columns.value(r, "t")].push_back(
          {columns.value(r, "c"), columns.value(r, "ty"), columns.value(r, "dt")});
  const ResultSet unique = db.select(
      "SELECT table_name AS t, column_name AS c FROM information_schema.statistics "
      "WHERE table_schema = :DB AND non_unique = 0",
      {{"DB", database}});
  for (int r = 0; r < unique.size(); ++r)
    for (TargetColumn& c : target[unique.value(r, "t")])
      if (c.name == unique.value(r, "c")) c.in_unique_key = true;

  OldDatabase old;
  bool latin1 = true;
  for (const auto& [table, cols] : target) {
    db.execute("DROP TABLE " + table);
    if (table == "schema_version") continue;  // written only by the upgrade
    QStringList definitions, names, marks;
    for (const TargetColumn& c : cols) {
      definitions << c.name + " TEXT NULL";
      names << c.name;
      marks << "?";
    }
    db.execute("CREATE TABLE " + table + " (" + definitions.join(", ") +
               ") ENGINE=InnoDB DEFAULT CHARSET=" + (latin1 ? "latin1" : "utf8mb3"));
    old.columns[table] = names;
    QStringList placeholders;
    for (const QString& n : names) placeholders << ":" + n;
    const QString insert = "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" +
                           placeholders.join(", ") + ")";
    for (int row = 1; row <= 3; ++row) {
      Params p;
      for (size_t i = 0; i < cols.size(); ++i)
        p.emplace_back(cols[i].name, value_for(cols[i], row, latin1));
      db.execute(insert, p);
    }
    // The third row leaves every other text column NULL, where no new key needs a value.
    for (size_t i = 0; i < cols.size(); i += 2)
      if (!cols[i].in_unique_key &&
          (cols[i].data_type.contains("char") || cols[i].data_type.contains("text")) &&
          cols[i].type != "char(4)")
        db.execute(
            "UPDATE " + table + " SET " + cols[i].name + " = NULL WHERE " + cols[i].name + " = :V",
            {{"V", value_for(cols[i], 3, latin1)}});
    latin1 = !latin1;
  }
  db.execute("UPDATE recipes SET folder = 'standard', name = 'GINGER SYRUP' WHERE id = '1'");
  if (blocking_rows) {
    db.execute(
        "INSERT INTO recipes (id, folder, name, type) VALUES ('4', 'standard', 'GINGER SYRUP', "
        "'second')");
    db.execute("INSERT INTO batches_syrup (year, batch, product) VALUES ('2024', '001', 'second')");
    db.execute(
        "INSERT INTO ingredients (name, mr_code) SELECT name, 'second' FROM ingredients "
        "WHERE mr_code LIKE 'MR_CODE 1 %'");
    db.execute("UPDATE ingredients SET name = REPEAT('L', 200) WHERE mr_code LIKE 'MR_CODE 2 %'");
    db.execute(
        "INSERT INTO users_recipe (name, level) SELECT name, 'second' FROM users_recipe "
        "WHERE level LIKE 'LEVEL 1 %'");
  }
  return old;
}

void resolve_blocking_rows(Connection& db) {
  db.execute("UPDATE recipes SET name = 'GINGER SYRUP 2' WHERE type = 'second'");
  db.execute("UPDATE batches_syrup SET batch = '004' WHERE product = 'second'");
  db.execute("UPDATE ingredients SET name = 'SECOND' WHERE mr_code = 'second'");
  db.execute("UPDATE ingredients SET name = 'LONG NAME' WHERE CHAR_LENGTH(name) > 191");
  db.execute("UPDATE users_recipe SET name = 'second.login' WHERE level = 'second'");
}

QString visible_checksum(Connection& db, const QString& table, const QStringList& columns) {
  QStringList rows;
  db.select_each("SELECT " + columns.join(", ") + " FROM " + table, {}, [&](const RowView& row) {
    QStringList values;
    for (size_t i = 0; i < columns.size(); ++i) values << row.text(static_cast<int>(i));
    rows << values.join(QChar(0x1f));
  });
  rows.sort();
  return QString::fromLatin1(
      QCryptographicHash::hash(rows.join('\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}
