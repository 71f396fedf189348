/*
 * Gives a test process its own PostgreSQL database and tells whether the run is on the server at
 * all. The first request creates a database named after the process id and keeps its owner in a
 * static, whose destructor drops it at exit; an adopted address takes precedence and creates
 * nothing. Clearing keeps one connection to whichever database was in use at its first call, so an
 * address has to be adopted before that.
 */
#include "support/TestServer.h"

#include "platform/db/Connection.h"
#include "platform/os/Folders.h"

#include <QCoreApplication>
#include <memory>

namespace testsupport {

namespace {

// The address with the database of its path replaced.
QString withDatabase(const QString &address, const QString &database)
{
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    const qsizetype pathAt = address.indexOf(u'/', scheme + 3);
    const qsizetype queryAt = address.indexOf(u'?', scheme + 3);
    const qsizetype hostEnd = pathAt >= 0 && (queryAt < 0 || pathAt < queryAt) ? pathAt
                              : queryAt >= 0                                   ? queryAt
                                                                               : address.size();
    const QString rest = queryAt >= 0 ? address.mid(queryAt) : QString();
    return address.left(hostEnd) + u'/' + database + rest;
}

// Dropped once every connection of the tests has gone, at the end of the process.
struct MadeDatabase
{
    QString address;
    QString name;
    ~MadeDatabase()
    {
        try {
            // Connects through the server's address because PostgreSQL refuses to drop the
            // database a session is in; FORCE ends sessions still open on it.
            platform::db::Connection admin;
            admin.open(address);
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (...) {
            // The cluster goes with the test run anyway.
        }
    }
};

QString &adoptedDatabase()
{
    static QString address;
    return address;
}

} // namespace

QString testServerAddress()
{
    return qEnvironmentVariable("TOLVANE_TEST_SERVER");
}

bool onServerLeg()
{
    return qEnvironmentVariable("TOLVANE_TEST_LEG") == QLatin1String("server");
}

void clearServerPractice()
{
    static std::unique_ptr<platform::db::Connection> admin;
    if (!admin) {
        admin = std::make_unique<platform::db::Connection>();
        admin->open(testServerDatabase());
    }
    admin->execute(QStringLiteral("DROP SCHEMA IF EXISTS main, archive, ly, lyp1, lyp2, lyp3 CASCADE"));
}

QString testServerAddressOf(const QString &database)
{
    return withDatabase(testServerAddress(), database);
}

bool haveTestServer()
{
    return !testServerAddress().isEmpty();
}

void adoptTestServerDatabase(const QString &address)
{
    adoptedDatabase() = address;
}

QString testDataPlace()
{
    return onServerLeg() ? testServerDatabase() : platform::os::dataFolder();
}

QString testServerDatabase()
{
    if (!adoptedDatabase().isEmpty())
        return adoptedDatabase();
    static std::unique_ptr<MadeDatabase> made;
    if (!made) {
        const QString address = testServerAddress();
        const QString name = QStringLiteral("tolvane_test_%1").arg(QCoreApplication::applicationPid());
        platform::db::Connection admin;
        admin.open(address);
        // Process ids come round again, so a leftover of the same name goes first.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                     "LC_CTYPE 'C'")
                          .arg(name));
        // Set only after the create succeeded, so a throw above leaves nothing to drop and the
        // next call tries again.
        made = std::make_unique<MadeDatabase>();
        made->address = address;
        made->name = name;
    }
    return withDatabase(made->address, made->name);
}

} // namespace testsupport
