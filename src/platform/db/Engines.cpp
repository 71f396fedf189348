// The one place that chooses the engine, by the data setting.
#include "platform/db/Engine.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/sqlite/SqliteEngine.h"

namespace platform::db {

bool namesServer(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::unique_ptr<Engine> makeEngine(const QString &location)
{
    return namesServer(location) ? makePgEngine() : makeSqliteEngine();
}

} // namespace platform::db
