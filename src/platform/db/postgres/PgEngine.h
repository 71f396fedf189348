// The data kept on a PostgreSQL server, reached through libpq by the URI of the data setting.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform::db {

class Engine;

std::unique_ptr<Engine> makePgEngine();

// The statement with each `?` outside quotes and comments numbered as the server's `$1`, `$2` …;
// `count` is how many there were.
QByteArray numberedPlaceholders(const QString &sql, int &count);

} // namespace platform::db
