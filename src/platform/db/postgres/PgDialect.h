// The server's side of the one SQL text both engines take (serverDdl and numberedPlaceholders are in
// PgEngine.h), and what a statement's first words say of it.
#pragma once

#include <QByteArray>

namespace platform::db {

// Whether the statement may be prepared once and executed by name: a read or write whose columns do not
// follow a table's (`*`), which the server would refuse once the table's columns change.
bool pgPreparable(const QByteArray &text);

// Whether the statement changes a definition (every prepared plan and catalogue answer is then forgotten).
bool pgStartsWithDdl(const QByteArray &text);

} // namespace platform::db
