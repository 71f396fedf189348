// A small archive for the archive windows' tests: an archive file in the test's data folder, filled with
// archived clients, matters, their lines, time lines and undertakings straight through a connection of
// the test's own, as the year end would have left them.
#pragma once

#include "ClientReportsFixture.h"
#include "platform/db/Connection.h"

#include <QVariant>

namespace archivetest {

class ArchiveTest : public clientreportstest::ClientReportsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::db::Connection &arc() { return archive; }
    QString archiveFile() const;

    void archiveClient(const QString &ref, const QString &first, const QString &last,
                       const QVariant &partner = {}, const QString &address1 = {});
    void archiveMatter(const QString &number, const QVariant &feeEarner = {}, const QVariant &archived = {},
                       const QVariant &openedOn = {}, const QVariant &type = {});
    // `cents` in hundredths of the currency.
    void archiveLine(const QString &matter, const QString &date, int number, const QString &side,
                     qint64 cents, const QString &type = QStringLiteral("BR"), qint64 vatCents = 0);
    void archiveTime(const QString &matter, const QString &date, int number, const QString &side,
                     qint64 cents, int units = 6);
    void archiveUndertaking(const QString &matter, const QVariant &given, const QVariant &discharged,
                            const QString &details, const QString &givenReceived = QStringLiteral("G"),
                            const QString &type = QStringLiteral("NS"));
    int count(const QString &sql);
    // The archive file as it stands, and put back so.
    void snapshotArchive();
    void restoreArchive();
    // MANAGER logged on.
    void logInManager();

private:
    platform::db::Connection archive;
};

} // namespace archivetest
