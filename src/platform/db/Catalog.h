// What the open file itself holds of a table, read from SQLite's own catalogue.
#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace platform::db {

// The table's columns in their order in this file (older files may order them otherwise than the DDL).
QStringList columnsOf(Connection &conn, const QString &table);

} // namespace platform::db
