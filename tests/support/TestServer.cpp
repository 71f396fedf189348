#include "support/TestServer.h"

#include "platform/db/Connection.h"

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
            platform::db::Connection admin;
            admin.open(address);
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (...) {
            // The cluster goes with the test run anyway.
        }
    }
};

} // namespace

QString testServerAddress()
{
    return qEnvironmentVariable("TOLVANE_TEST_SERVER");
}

bool haveTestServer()
{
    return !testServerAddress().isEmpty();
}

QString testServerDatabase()
{
    static std::unique_ptr<MadeDatabase> made;
    if (!made) {
        const QString address = testServerAddress();
        const QString name = QStringLiteral("tolvane_test_%1").arg(QCoreApplication::applicationPid());
        platform::db::Connection admin;
        admin.open(address);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                     "LC_CTYPE 'C'")
                          .arg(name));
        made = std::make_unique<MadeDatabase>();
        made->address = address;
        made->name = name;
    }
    return withDatabase(made->address, made->name);
}

} // namespace testsupport
