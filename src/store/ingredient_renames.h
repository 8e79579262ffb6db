#pragma once

#include <QString>
#include <QStringList>

class Connection;

// Every name the ingredient called `name` had before, from the rename log, the latest
// first and each once (renames back and forth included); none on a database without the log.
QStringList earlier_ingredient_names(Connection& db, const QString& name);
