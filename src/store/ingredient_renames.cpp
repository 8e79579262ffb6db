#include "store/ingredient_renames.h"

#include "store/connection.h"

QStringList earlier_ingredient_names(Connection& db, const QString& name) {
  QStringList earlier;
  QStringList next{name};
  while (!next.isEmpty()) {
    const QString current = next.takeFirst();
    ResultSet rows;
    try {
      rows = db.select(
          QStringLiteral("SELECT old_name FROM ingredient_renames WHERE new_name = :NEW "
                         "ORDER BY id DESC"),
          {{QStringLiteral("NEW"), current}});
    } catch (const DatabaseError& error) {
      if (error.code() != DatabaseError::kNoSuchTable) throw;
      return {};
    }
    for (int i = 0; i < rows.size(); ++i) {
      const QString old = rows.value(i, 0);
      if (old == name || earlier.contains(old)) continue;
      earlier << old;
      next << old;
    }
  }
  return earlier;
}
