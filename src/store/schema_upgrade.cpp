#include "store/schema_upgrade.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <csignal>
#include <map>

#include "common/errors.h"
#include "store/connection.h"
#include "store/schema_installer.h"
#include "store/schema_version.h"

namespace {

struct Column {
  QString name, type, data_type, charset, collation, nullable, default_value, extra;
  bool is_text() const {
    static const QStringList kinds = {"char", "varchar",    "tinytext",
                                      "text", "mediumtext", "longtext"};
    return kinds.contains(data_type);
  }
  bool is_whole_number() const {
    static const QStringList kinds = {"tinyint", "smallint", "mediumint", "int", "bigint"};
    return kinds.contains(data_type);
  }
  bool auto_increment() const { return extra.contains("auto_increment", Qt::CaseInsensitive); }
};

struct Index {
  QString name;
  bool unique = false;
  QStringList columns;  // names
  QStringList parts;    // as written in a key: `name` or `name`(50)
  bool operator==(const Index& o) const {
    return name == o.name && unique == o.unique && parts == o.parts;
  }
};

struct Table {
  QString engine, collation;
  std::vector<Column> columns;
  std::vector<Index> indexes;
  const Column* column(const QString& name) const {
    for (const Column& c : columns)
      if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
  }
  const Index* index(const QString& name) const {
    for (const Index& i : indexes)
      if (i.name.compare(name, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
  }
};

// Every name and type joined into a statement here comes from information_schema and is
// checked against these patterns first, so no text can change what a statement does.
QString checked(const QString& text, const QRegularExpression& pattern, const char* what) {
  if (!pattern.match(text).hasMatch())
    throw AppError(QStringLiteral("The upgrade cannot use the %1 '%2'").arg(what, text));
  return text;
}

QString quoted(const QString& name) {
  static const QRegularExpression pattern("^[A-Za-z0-9_]+$");
  return '`' + checked(name, pattern, "name") + '`';
}

QString word(const QString& text) {
  static const QRegularExpression pattern("^[A-Za-z0-9_]+$");
  return checked(text, pattern, "word");
}

QString column_definition(const Column& c) {
  static const QRegularExpression type_pattern(
      "^[a-z]+(\\([0-9]+(,[0-9]+)?\\))?( unsigned)?( zerofill)?$");
  static const QRegularExpression default_pattern("^('[^'\\\\]*'|NULL|-?[0-9]+(\\.[0-9]+)?)$");
  QString d = quoted(c.name) + ' ' + checked(c.type, type_pattern, "column type");
  if (!c.charset.isEmpty())
    d += " CHARACTER SET " + word(c.charset) + " COLLATE " + word(c.collation);
  d += c.nullable == "YES" ? " NULL" : " NOT NULL";
  if (!c.default_value.isEmpty())
    d += " DEFAULT " + checked(c.default_value, default_pattern, "default value");
  for (const QString& part : c.extra.split(',', Qt::SkipEmptyParts)) {
    const QString p = part.trimmed().toLower();
    if (p == "auto_increment")
      d += " AUTO_INCREMENT";
    else if (p == "invisible")
      d += " INVISIBLE";
    else
      throw AppError(QStringLiteral("The upgrade cannot build the column %1 (%2)").arg(c.name, p));
  }
  return d;
}

QString shape(const Column& c) {
  QString s = c.type + (c.nullable == "YES" ? " NULL" : " NOT NULL");
  if (!c.charset.isEmpty()) s += ' ' + c.collation;
  if (!c.extra.isEmpty()) s += ' ' + c.extra;
  return s;
}

bool same_column(const Column& a, const Column& b) {
  return a.type.compare(b.type, Qt::CaseInsensitive) == 0 && a.charset == b.charset &&
         a.collation == b.collation && a.nullable == b.nullable &&
         a.default_value == b.default_value && a.extra.compare(b.extra, Qt::CaseInsensitive) == 0;
}

QString key_text(const Index& i) {
  QStringList parts;
  for (QString part : i.parts) parts << part.remove('`');
  const QString list = " (" + parts.join(", ") + ")";
  if (i.name == "PRIMARY") return "PRIMARY KEY" + list;
  return (i.unique ? "UNIQUE KEY " : "KEY ") + i.name + list;
}

QString key_definition(const Index& i) {
  const QString list = " (" + i.parts.join(", ") + ")";
  if (i.name == "PRIMARY") return "PRIMARY KEY" + list;
  return (i.unique ? "UNIQUE KEY " : "KEY ") + quoted(i.name) + list;
}

// The tables of a database in information_schema, in name order.
std::map<QString, Table> read_tables(Connection& db, const QString& database) {
  std::map<QString, Table> tables;
  const Params p = {{"DB", database}};
  const ResultSet t = db.select(
      "SELECT table_name AS t, engine AS e, table_collation AS c FROM information_schema.tables "
      "WHERE table_schema = :DB AND table_type = 'BASE TABLE'",
      p);
  for (int r = 0; r < t.size(); ++r)
    tables[t.value(r, "t")] = Table{t.value(r, "e"), t.value(r, "c"), {}, {}};
  const ResultSet c = db.select(
      "SELECT table_name AS t, column_name AS n, column_type AS ty, data_type AS dt, "
      "character_set_name AS cs, collation_name AS co, is_nullable AS nu, column_default AS de, "
      "extra AS ex FROM information_schema.columns WHERE table_schema = :DB "
      "ORDER BY table_name, ordinal_position",
      p);
  for (int r = 0; r < c.size(); ++r) {
    auto table = tables.find(c.value(r, "t"));
    if (table == tables.end()) continue;  // a view
    table->second.columns.push_back(Column{
        c.value(r, "n"), c.value(r, "ty").toLower(), c.value(r, "dt").toLower(), c.value(r, "cs"),
        c.value(r, "co"), c.value(r, "nu"), c.value(r, "de"), c.value(r, "ex")});
  }
  const ResultSet s = db.select(
      "SELECT table_name AS t, index_name AS i, non_unique AS nu, column_name AS c, "
      "sub_part AS sp FROM information_schema.statistics WHERE table_schema = :DB "
      "ORDER BY table_name, index_name, seq_in_index",
      p);
  for (int r = 0; r < s.size(); ++r) {
    auto table = tables.find(s.value(r, "t"));
    if (table == tables.end()) continue;
    std::vector<Index>& indexes = table->second.indexes;
    const QString name = s.value(r, "i");
    if (indexes.empty() || indexes.back().name != name)
      indexes.push_back(Index{name, s.value(r, "nu") == "0", {}, {}});
    const QString column = s.value(r, "c"), prefix = s.value(r, "sp");
    indexes.back().columns << column;
    indexes.back().parts << quoted(column) +
                                (prefix.isEmpty() ? QString() : "(" + word(prefix) + ")");
  }
  for (auto& [name, table] : tables)  // the primary key first, as a table is described
    std::stable_partition(table.indexes.begin(), table.indexes.end(),
                          [](const Index& i) { return i.name == "PRIMARY"; });
  return tables;
}

// What else stands in the database under a name, by kind as the server names it ("VIEW",
// "SEQUENCE", "SYSTEM VERSIONED"): none of them is a table the upgrade may alter or create.
std::map<QString, QString> other_objects(Connection& db, const QString& database) {
  std::map<QString, QString> objects;
  const ResultSet t = db.select(
      "SELECT table_name AS t, table_type AS k FROM information_schema.tables "
      "WHERE table_schema = :DB AND table_type <> 'BASE TABLE'",
      {{"DB", database}});
  for (int r = 0; r < t.size(); ++r) objects[t.value(r, "t")] = t.value(r, "k");
  return objects;
}

// The tables of the schema file in the order it creates them.
QStringList tables_in_file_order(const QString& path, const std::map<QString, Table>& tables) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Cannot read %1").arg(path));
  static const QRegularExpression create("CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)`?",
                                         QRegularExpression::CaseInsensitiveOption);
  QStringList order;
  auto it = create.globalMatch(QString::fromUtf8(file.readAll()));
  while (it.hasNext()) {
    const QString name = it.next().captured(2);
    if (tables.count(name) && !order.contains(name)) order << name;
  }
  for (const auto& [name, table] : tables)
    if (!order.contains(name)) order << name;
  return order;
}

QString shown(const QString& value) {
  return '"' + (value.size() > 40 ? value.left(40) + "..." : value) + '"';
}

// Rows are named by the columns of the first key of the new shape that the old table has
// (the recipe's folder and name, a lot's year and batch), else by its first column.
QStringList naming_columns(const Table& target, const Table& live) {
  std::vector<const Index*> keys;
  for (const Index& i : target.indexes)
    if (i.name == "PRIMARY") keys.insert(keys.begin(), &i);
  for (const Index& i : target.indexes)
    if (i.name != "PRIMARY" && i.unique) keys.push_back(&i);
  for (const Index& i : target.indexes)
    if (!i.unique) keys.push_back(&i);
  for (const Index* key : keys) {
    bool all = true;
    for (const QString& c : key->columns) all = all && live.column(c);
    if (!all) continue;
    // An entry's number alone tells a person little: its first index says what it is of.
    const Column* only = key->columns.size() == 1 ? target.column(key->columns[0]) : nullptr;
    if (!only || !only->auto_increment()) return key->columns;
    QStringList named = key->columns;
    for (const Index& i : target.indexes)
      if (!i.unique && std::all_of(i.columns.begin(), i.columns.end(),
                                   [&](const QString& c) { return live.column(c) != nullptr; })) {
        named += i.columns;
        break;
      }
    return named;
  }
  for (const Column& c : target.columns)
    if (live.column(c.name)) return {c.name};
  return {};
}

QString row_name(const QStringList& columns, const ResultSet& rows, int row) {
  QStringList parts;
  for (int i = 0; i < columns.size(); ++i) parts << columns[i] + ' ' + shown(rows.value(row, i));
  return parts.join(", ");
}

QString select_list(const QStringList& columns) {
  QStringList out;
  for (const QString& c : columns) out << quoted(c);
  return out.join(", ");
}

int number_in(const QString& type) {
  static const QRegularExpression n("\\(([0-9]+)\\)");
  const auto m = n.match(type);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Values of a column that would not read the same in its new form.
void check_values(Connection& db, const QString& table_name, const QStringList& naming,
                  const Column& live, const Column& target, QStringList& blockers) {
  const QString c = quoted(live.name), t = quoted(table_name);
  const QString head = naming.isEmpty() ? QString() : select_list(naming) + ", ";
  const int named = static_cast<int>(naming.size());
  auto each = [&](const QString& measures, const QString& condition, auto line) {
    const ResultSet rows =
        db.select("SELECT " + head + measures + " FROM " + t + " WHERE " + condition);
    for (int r = 0; r < rows.size(); ++r)
      blockers << table_name + ": " + row_name(naming, rows, r) + ": " + line(rows, r);
  };
  if (target.is_text()) {
    const int length = number_in(target.type);
    if (target.data_type == "char" || target.data_type == "varchar") {
      each("CHAR_LENGTH(" + c + ")", "CHAR_LENGTH(" + c + ") > " + QString::number(length),
           [&](const ResultSet& rows, int r) {
             return live.name + " is " + rows.value(r, named) + " characters long, the column " +
                    "holds " + QString::number(length);
           });
      if (target.data_type == "char")  // a CHAR column drops trailing blanks
        each(c,
             c + " IS NOT NULL AND CAST(" + c + " AS BINARY) <> CAST(TRIM(TRAILING ' ' FROM " + c +
                 ") AS BINARY)",
             [&](const ResultSet& rows, int r) {
               return live.name + ' ' + shown(rows.value(r, named)) +
                      " ends in blanks, which the column drops";
             });
    } else if (target.data_type != "longtext") {
      const QString bytes = target.data_type == "tinytext" ? "255"
                            : target.data_type == "text"   ? "65535"
                                                           : "16777215";
      const QString measure = "LENGTH(CONVERT(" + c + " USING utf8mb4))";
      each(measure, measure + " > " + bytes, [&](const ResultSet& rows, int r) {
        return live.name + " is " + rows.value(r, named) + " bytes long, the column holds " + bytes;
      });
    }
    return;
  }
  if (target.is_whole_number()) {
    const bool is_unsigned = target.type.contains("unsigned");
    if (live.is_whole_number()) {  // the numbers stay; only NULL has no place
      if (target.nullable == "NO")
        each(c, c + " IS NULL", [&](const ResultSet&, int) { return live.name + " is empty"; });
      return;
    }
    const QString number =
        "CAST(CAST(" + c + " AS " + (is_unsigned ? "UNSIGNED" : "SIGNED") + ") AS CHAR)";
    const int width = number_in(target.type);
    const QString reads = target.type.contains("zerofill")
                              ? "IF(CHAR_LENGTH(" + number + ") < " + QString::number(width) +
                                    ", LPAD(" + number + ", " + QString::number(width) +
                                    ", '0'), " + number + ")"
                              : number;
    const QString digits = is_unsigned ? "'^[0-9]+$'" : "'^-?[0-9]+$'";
    // NULL stays NULL where the new column allows it; elsewhere it has no number.
    const QString wrong = c + " NOT REGEXP " + digits + " OR CAST(" + reads +
                          " AS BINARY) <> CAST(" + c + " AS BINARY)";
    each(c + ", " + reads,
         target.nullable == "YES" ? c + " IS NOT NULL AND (" + wrong + ")"
                                  : c + " IS NULL OR " + wrong,
         [&](const ResultSet& rows, int r) {
           const QString value = rows.value(r, named);
           static const QRegularExpression whole("^-?[0-9]+$");
           if (!whole.match(value).hasMatch())
             return live.name + ' ' + shown(value) + " is not a whole number";
           return live.name + ' ' + shown(value) + " would read " + shown(rows.value(r, named + 1));
         });
    return;
  }
  // A decimal keeps the number, not its spelling ("12.5" becomes 12.5000): a text that is
  // not a plain decimal, or one the column cannot hold exactly, blocks.
  static const QRegularExpression decimal_size("^decimal\\(([0-9]+),([0-9]+)\\)");
  if (const auto size = decimal_size.match(target.type);
      size.hasMatch() && live.data_type != "decimal") {
    const int precision = size.captured(1).toInt(), scale = size.captured(2).toInt();
    // (Comparing the two casts directly reads as equal in a prepared statement.)
    const QString exact = "CAST(" + c + " AS DECIMAL(65,30))";
    const QString wrong = c + " NOT REGEXP '^-?[0-9]+([.][0-9]+)?$' OR ROUND(" + exact + ", " +
                          QString::number(scale) + ") <> " + exact + " OR ABS(" + exact + ") >= 1" +
                          QString(precision - scale, '0');
    const QString limits = QStringLiteral("at most %1 digits before the point and %2 after it")
                               .arg(precision - scale)
                               .arg(scale);
    each(c,
         target.nullable == "YES" ? c + " IS NOT NULL AND (" + wrong + ")"
                                  : c + " IS NULL OR " + wrong,
         [&](const ResultSet& rows, int r) {
           const QString value = rows.value(r, named);
           static const QRegularExpression plain("^-?[0-9]+([.][0-9]+)?$");
           if (!plain.match(value).hasMatch())
             return live.name + ' ' + shown(value) + " is not a number (a decimal with a point)";
           return live.name + ' ' + shown(value) + " does not fit the column exactly (" + limits +
                  ")";
         });
    return;
  }
  // Dates and times: the value must read back as it was written.
  static const std::map<QString, QString> casts = {{"decimal", "DECIMAL"},   {"date", "DATE"},
                                                   {"datetime", "DATETIME"}, {"time", "TIME"},
                                                   {"double", "DOUBLE"},     {"float", "DOUBLE"}};
  if (const auto cast = casts.find(target.data_type); cast != casts.end()) {
    if (live.data_type == target.data_type) {
      if (target.nullable == "NO")
        each(c, c + " IS NULL", [&](const ResultSet&, int) { return live.name + " is empty"; });
      return;
    }
    static const QRegularExpression digits("^\\([0-9]+(,[0-9]+)?\\)$");
    const QString size = target.type.mid(target.type.indexOf('('));
    const QString as =
        cast->second +
        (target.data_type == "decimal" && digits.match(size).hasMatch() ? size : QString());
    const QString reads = "CAST(CAST(" + c + " AS " + as + ") AS CHAR)";
    const QString wrong =
        reads + " IS NULL OR CAST(" + reads + " AS BINARY) <> CAST(" + c + " AS BINARY)";
    each(c + ", " + reads,
         target.nullable == "YES" ? c + " IS NOT NULL AND (" + wrong + ")"
                                  : c + " IS NULL OR " + wrong,
         [&](const ResultSet& rows, int r) {
           const QString now = rows.value(r, named + 1);
           return live.name + ' ' + shown(rows.value(r, named)) +
                  (now.isEmpty() ? " is not a " + target.data_type : " would read " + shown(now));
         });
    return;
  }
  blockers << table_name + ": the column " + live.name + " cannot be changed from " + live.type +
                  " to " + target.type + " by the upgrade";
}

// Groups of rows that would share a value of a new unique key.
void check_duplicates(Connection& db, const QString& table_name, const Table& live,
                      const Table& target, const Index& key, QStringList& blockers) {
  QStringList groups, shows, names;
  for (const QString& name : key.columns) {
    const Column* old = live.column(name);
    const Column* wanted = target.column(name);
    if (!old) {
      if (wanted->auto_increment()) return;  // numbered afresh: unique by itself
      continue;                              // one default for every row
    }
    const QString c = quoted(old->name);
    if (wanted->is_text())
      groups << "CONVERT(COALESCE(" + c + ", '') USING " + word(wanted->charset) + ") COLLATE " +
                    word(wanted->collation);
    else if (wanted->is_whole_number())
      groups << "CAST(" + c + " AS " + (wanted->type.contains("unsigned") ? "UNSIGNED" : "SIGNED") +
                    ")";
    else
      groups << c;
    shows << "MIN(" + c + ")";
    names << name;
  }
  if (groups.isEmpty()) return;
  const ResultSet rows =
      db.select("SELECT " + shows.join(", ") + ", COUNT(*) FROM " + quoted(table_name) +
                " GROUP BY " + groups.join(", ") + " HAVING COUNT(*) > 1");
  for (int r = 0; r < rows.size(); ++r)
    blockers << table_name + ": " + row_name(names, rows, r) + ": " +
                    rows.value(r, static_cast<int>(names.size())) + " rows";
}

void compare_table(Connection& db, const QString& name, const Table& live, const Table& target,
                   SchemaCheck& check) {
  SchemaCheck::Table out;
  out.name = name;
  QStringList clauses, added;
  // Columns that change the same way are described together.
  std::vector<std::pair<QString, QStringList>> changes;
  const QStringList naming = naming_columns(target, live);
  for (const Column& wanted : target.columns) {
    const Column* old = live.column(wanted.name);
    if (!old) {
      added << wanted.name +
                   (wanted.extra.contains("INVISIBLE", Qt::CaseInsensitive) ? " (invisible)" : "");
      clauses << "ADD COLUMN " + column_definition(wanted);
      continue;
    }
    if (same_column(*old, wanted)) continue;
    clauses << "MODIFY COLUMN " + column_definition(wanted);
    const QString how = shape(*old) + " -> " + shape(wanted);
    auto group =
        std::find_if(changes.begin(), changes.end(), [&](const auto& g) { return g.first == how; });
    if (group == changes.end())
      changes.push_back({how, {wanted.name}});
    else
      group->second << wanted.name;
    if (old->nullable == "YES" && wanted.nullable == "NO" && wanted.is_text() && old->is_text())
      out.null_fills << old->name;
    const bool fills = out.null_fills.contains(old->name);
    if (old->type != wanted.type || old->charset != wanted.charset ||
        (old->nullable == "YES" && wanted.nullable == "NO" && !fills))
      check_values(db, name, naming, *old, wanted, check.blockers);
  }
  if (!added.isEmpty()) out.differences << "missing columns: " + added.join(", ");
  for (const auto& [how, columns] : changes)
    out.differences << "columns to change: " + columns.join(", ") + ": " + how;
  QStringList missing_keys, differing_keys;
  for (const Index& wanted : target.indexes) {
    const Index* old = live.index(wanted.name);
    if (old && *old == wanted) continue;
    if (old) {
      clauses << (old->name == "PRIMARY" ? QStringLiteral("DROP PRIMARY KEY")
                                         : "DROP INDEX " + quoted(old->name));
      differing_keys << key_text(*old) + " -> " + key_text(wanted);
    } else {
      missing_keys << key_text(wanted);
    }
    clauses << "ADD " + key_definition(wanted);
    if (wanted.unique) check_duplicates(db, name, live, target, wanted, check.blockers);
  }
  if (!missing_keys.isEmpty())
    out.differences << "missing keys and indexes: " + missing_keys.join(", ");
  if (!differing_keys.isEmpty())
    out.differences << "keys and indexes that differ: " + differing_keys.join(", ");
  QStringList table_change;
  if (live.engine.compare(target.engine, Qt::CaseInsensitive) != 0) {
    clauses << "ENGINE=" + word(target.engine);
    table_change << live.engine + " -> " + target.engine;
  }
  if (live.collation != target.collation) {
    clauses << "DEFAULT COLLATE=" + word(target.collation);
    table_change << "character set " + live.collation + " -> " + target.collation;
  }
  if (!table_change.isEmpty()) out.differences << "table: " + table_change.join(", ");
  if (clauses.isEmpty()) return;
  out.statement = "ALTER TABLE " + quoted(name) + ' ' + clauses.join(", ");
  check.tables.push_back(out);
}

// A database built from the schema file, dropped when this goes.
class ScratchDatabase {
 public:
  ScratchDatabase(Connection& db, const QString& live_name, const QString& schema_file) : db_(db) {
    name_ = live_name.left(40) + "_mwcheck_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    try {
      db_.execute("CREATE DATABASE " + quoted(name_) +
                  " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    } catch (const DatabaseError& error) {
      throw AppError(
          QStringLiteral("The check builds db/schema.sql in a scratch database %1 on "
                         "the same server, and the server refused it: %2 The login "
                         "needs the right to create and drop databases named %3_mwcheck_*.")
              .arg(name_, error.message(), live_name.left(40)));
    }
    ConnectionSettings s = db.settings();
    s.database = name_;
    connection_ = std::make_unique<Connection>(s);
    run_sql_file(*connection_, schema_file);
  }
  ~ScratchDatabase() {
    connection_.reset();
    try {
      db_.execute("DROP DATABASE IF EXISTS " + quoted(name_));
    } catch (...) {
    }
  }
  const QString& name() const { return name_; }
  Connection& connection() { return *connection_; }

 private:
  Connection& db_;
  QString name_;
  std::unique_ptr<Connection> connection_;
};

QString current_database(Connection& db) {
  const ResultSet rows = db.select("SELECT DATABASE()");
  if (rows.empty() || rows.value(0, 0).isEmpty())
    throw AppError(QStringLiteral("No database is chosen for the check"));
  return rows.value(0, 0);
}

}  // namespace

SchemaCheck check_schema(Connection& db, const QString& db_folder) {
  const QString schema_file = db_folder + "/schema.sql";
  SchemaCheck check;
  check.schema_version = schema_version_of_file(schema_file);
  const QString live_name = current_database(db);
  ScratchDatabase scratch(db, live_name, schema_file);
  const std::map<QString, Table> target = read_tables(db, scratch.name());
  const std::map<QString, Table> live = read_tables(db, live_name);
  const std::map<QString, QString> others = other_objects(db, live_name);
  check.schema_tables = tables_in_file_order(schema_file, target);
  for (const QString& name : check.schema_tables) {
    const auto old = live.find(name);
    if (old != live.end()) {
      compare_table(db, name, old->second, target.at(name), check);
      continue;
    }
    // A database the tool did not make: the table's name may be taken by a view or the like,
    // which CREATE TABLE would stop at half way through the upgrade.
    if (const auto other = others.find(name); other != others.end()) {
      check.blockers << QStringLiteral(
                            "%1: is a %2, not a table: rename or remove it, and the "
                            "upgrade creates the table")
                            .arg(name, other->second);
      continue;
    }
    SchemaCheck::Table out;
    out.name = name;
    out.missing = true;
    // The server's own text of the table it built from the file.
    out.statement = scratch.connection().select("SHOW CREATE TABLE " + quoted(name)).value(0, 1);
    check.tables.push_back(out);
  }
  if (live.count("schema_version")) check.recorded_version = recorded_schema_version(db);
  return check;
}

QString SchemaCheck::report() const {
  QString out;
  for (const Table& t : tables) {
    if (t.missing) {
      out += t.name + ": missing\n";
      continue;
    }
    out += t.name + ":\n";
    for (const QString& line : t.differences) out += "  " + line + '\n';
  }
  if (recorded_version != schema_version)
    out += QStringLiteral("schema version: %1, db/schema.sql is %2\n")
               .arg(recorded_version ? "recorded " + *recorded_version : "none recorded",
                    schema_version);
  if (!blockers.isEmpty()) {
    out += QStringLiteral(
        "Rows that block the upgrade (nothing is changed while they are there; decide which row "
        "stays, change or remove the others, and check again):\n");
    for (const QString& line : blockers) out += "  " + line + '\n';
  }
  if (!has_changes())
    out +=
        QStringLiteral("Nothing to do: the database has the shape of db/schema.sql (version %1).\n")
            .arg(schema_version);
  return out;
}

void upgrade_schema(Connection& db, const SchemaCheck& check, const QString& db_folder) {
  if (!check.blockers.isEmpty())
    throw AppError(QStringLiteral("Rows block the upgrade; nothing was changed."));
  // Strict: a value that would be cut or changed fails the statement instead, and a 0 in a
  // column that becomes numbered by the server keeps its number.
  db.execute(
      "SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION,NO_AUTO_VALUE_ON_ZERO'");
  for (const SchemaCheck::Table& t : check.tables) {
    try {
      for (const QString& column : t.null_fills)
        db.execute("UPDATE " + quoted(t.name) + " SET " + quoted(column) + " = '' WHERE " +
                   quoted(column) + " IS NULL");
      db.execute(t.statement);
    } catch (const AppError& error) {
      throw AppError(QStringLiteral("The upgrade stopped at the table %1: %2 The tables before it "
                                    "are upgraded; this one and those after it are as they were.")
                         .arg(t.name, error.message()));
    }
  }
  if (std::find(check.schema_tables.begin(), check.schema_tables.end(), "templates_recipe") !=
          check.schema_tables.end() &&
      db.select("SELECT COUNT(*) FROM templates_recipe").value(0, 0) == "0")
    insert_default_templates(db, db_folder);
  QStringList all;
  for (const QString& name : check.schema_tables) all << quoted(name);
  if (!all.isEmpty()) db.select("ANALYZE TABLE " + all.join(", "));
  record_schema_version(db, check.schema_version);
}

namespace {
QString option_value_text(QString value) {
  value.replace('\\', "\\\\").replace('"', "\\\"");
  return '"' + value + '"';
}
}  // namespace

namespace {
// The dump's option file as a memory file: it has no name on disk, the dump reads it through
// /proc/self/fd, and it is gone with the last process holding it, the tool killed included.
class PrivateOptionFile {
 public:
  explicit PrivateOptionFile(const QByteArray& text)
      : fd_(::memfd_create("mixwright-dump-options", MFD_CLOEXEC)) {
    // The client ignores an option file that others may write.
    if (fd_ < 0 || ::fchmod(fd_, 0600) != 0)
      throw AppError(QStringLiteral("Cannot make the backup's option file"));
    qsizetype written = 0;
    while (written < text.size()) {
      const ssize_t n = ::write(fd_, text.constData() + written, size_t(text.size() - written));
      if (n <= 0) throw AppError(QStringLiteral("Cannot write the backup's option file"));
      written += n;
    }
  }
  ~PrivateOptionFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  PrivateOptionFile(const PrivateOptionFile&) = delete;
  PrivateOptionFile& operator=(const PrivateOptionFile&) = delete;
  int fd() const { return fd_; }
  QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

 private:
  int fd_;
};

qint64 file_size(const QString& file) { return QFileInfo(file).size(); }
}  // namespace

void write_backup(const ServerLogin& login, const QString& database, const QString& file,
                  const BackupWatch& watch) {
  word(database);  // a name, never an option
  if (QFile::exists(file))
    throw AppError(QStringLiteral("The backup file %1 exists already; name another with "
                                  "--backup-file.")
                       .arg(file));
  {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      throw AppError(QStringLiteral("Cannot write the backup file %1").arg(file));
  }
  // The password reaches the dump neither on its command line (which every user of the
  // machine can see) nor in a file that a killed tool would leave behind.
  QString text = "[client]\n";
  if (!login.user.isEmpty()) text += "user=" + option_value_text(login.user) + '\n';
  if (!login.password.isEmpty()) text += "password=" + option_value_text(login.password) + '\n';
  if (!login.host.isEmpty()) text += "host=" + option_value_text(login.host) + '\n';
  if (login.port) text += "port=" + QString::number(login.port) + '\n';
  if (!login.socket.isEmpty()) text += "socket=" + option_value_text(login.socket) + '\n';
  const PrivateOptionFile options(text.toUtf8());
  QProcess dump;
  const int fd = options.fd();
  const pid_t tool = ::getpid();
  dump.setChildProcessModifier([fd, tool] {
    // Only the dump gets the option file's descriptor, and it ends when the tool does.
    ::fcntl(fd, F_SETFD, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != tool) ::_exit(1);
  });
  dump.start("mariadb-dump",
             {"--defaults-file=" + options.path(), "--single-transaction", "--no-tablespaces",
              "--hex-blob", "--default-character-set=utf8mb4", "--result-file=" + file, database});
  // Bounded: a dump that stops writing is given up; a large one shows how far it is.
  QElapsedTimer since_growth, since_progress;
  since_growth.start();
  since_progress.start();
  qint64 written = 0;
  bool stalled = false;
  while (dump.state() != QProcess::NotRunning && !dump.waitForFinished(250)) {
    if (const qint64 now = file_size(file); now != written) {
      written = now;
      since_growth.restart();
    }
    if (watch.progress && since_progress.elapsed() >= watch.progress_s * 1000LL) {
      watch.progress(written);
      since_progress.restart();
    }
    if (since_growth.elapsed() >= watch.stall_s * 1000LL) {
      stalled = true;
      dump.kill();
      dump.waitForFinished(10000);
      break;
    }
  }
  const QString errors = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
  QFile written_file(file);
  const bool complete = !stalled && written_file.open(QIODevice::ReadOnly) &&
                        written_file.size() > 0 &&
                        (written_file.seek(std::max<qint64>(0, written_file.size() - 200)),
                         written_file.readAll().contains("-- Dump completed"));
  if (stalled || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0 || !complete) {
    written_file.close();
    QFile::remove(file);
    if (stalled)
      throw AppError(QStringLiteral("The backup wrote nothing for %1 s (mariadb-dump waits for a "
                                    "table another session holds, or for the server), so it was "
                                    "stopped; nothing was changed.")
                         .arg(watch.stall_s));
    throw AppError(QStringLiteral("The backup could not be written (mariadb-dump: %1); nothing "
                                  "was changed.")
                       .arg(errors.isEmpty() ? dump.errorString() : errors));
  }
}
