/*
 * Gives each archive test an archive file, an open connection on it and helpers that insert rows
 * directly. SetUp runs the base fixture first, because the file's path comes from the base's data
 * folder, and TearDown closes the connection before the base cleans up. snapshotArchive() and
 * restoreArchive() let one test run many cases from the same rows; the snapshot has to come first
 * and on the same connection.
 */
#include "ArchiveFixture.h"

#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace archivetest {

void ArchiveTest::SetUp()
{
    ClientReportsTest::SetUp();
    common::DataPath = dataPlace();
    common::UserRights.Archive = true;
    // Only a missing file is created; one that is already there is opened with what it holds.
    if (!platform::db::dataFileExists(archiveFile()))
        datafiles::createEmptyDataFile(archiveFile(), datafiles::FileKind::Archive);
    archive.open(archiveFile());
}

void ArchiveTest::TearDown()
{
    archive.close();
    ClientReportsTest::TearDown();
}

QString ArchiveTest::archiveFile() const
{
    return dataFile(datafiles::kArchiveFile);
}

void ArchiveTest::archiveClient(const QString &ref, const QString &first, const QString &last,
                                const QVariant &partner, const QString &address1)
{
    // The memo is derived from the reference, "Memo of SMI001" for SMI001, and the memo tests
    // compare against exactly that text.
    archive.execute(
        QStringLiteral("INSERT INTO ArchiveClients (Reference, Title, First_Name, Last_Name, Address1, "
                       "Partner, Memo) VALUES (?, 'Mr', ?, ?, ?, ?, ?)"),
        {ref, first, last, address1, partner, QStringLiteral("Memo of ") + ref});
}

void ArchiveTest::archiveMatter(const QString &number, const QVariant &feeEarner, const QVariant &archived,
                                const QVariant &openedOn, const QVariant &type)
{
    // The client's reference is the first six characters of the number, so SMI001001 belongs to
    // SMI001.
    archive.execute(
        QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Description, Fee_Earner, "
                       "ArchiveDate, Start_Date, Description_Code, Memo, Office_Bal, Client_Bal, Budget) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
        {number.left(6), number, QStringLiteral("Sale of ") + number, feeEarner, archived, openedOn, type,
         QStringLiteral("Memo of ") + number});
}

void ArchiveTest::archiveLine(const QString &matter, const QString &date, int number, const QString &side,
                              qint64 cents, const QString &type, qint64 vatCents)
{
    // Amounts are stored in ten-thousandths of the currency: 100 cents go in as 10000.
    archive.execute(
        QStringLiteral("INSERT INTO ArchiveTrans (Matter, Date, Number, Reference, Details, Type, "
                       "Net, Vat, DebitCredit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {matter, date, number, QStringLiteral("R%1").arg(number), QStringLiteral("Line %1").arg(number), type,
         cents * 100, vatCents * 100, side});
}

void ArchiveTest::archiveTime(const QString &matter, const QString &date, int number, const QString &side,
                              qint64 cents, int units)
{
    // The amount is scaled as in archiveLine(), while the units are stored as given.
    archive.execute(QStringLiteral("INSERT INTO ArchiveTime (Matter, Date, Number, Reference, Details, Type, "
                                   "Net, Units, DebitCredit) VALUES (?, ?, ?, ?, ?, 'UI', ?, ?, ?)"),
                    {matter, date, number, QStringLiteral("T%1").arg(number),
                     QStringLiteral("Time %1").arg(number), cents * 100, units, side});
}

void ArchiveTest::archiveUndertaking(const QString &matter, const QVariant &given, const QVariant &discharged,
                                     const QString &details, const QString &givenReceived,
                                     const QString &type)
{
    archive.execute(
        QStringLiteral("INSERT INTO ArchiveUndertakings (MatterRef, DateOfUT, DischargeDate, DetailsOfUT, "
                       "GivenRecUT, TypeOfUT) VALUES (?, ?, ?, ?, ?, ?)"),
        {matter, given, discharged, details, givenReceived, type});
}

int ArchiveTest::count(const QString &sql)
{
    return archive.scalar(sql).toInt();
}

// A copy of every table beside it, on the fixture's own connection, so that it serves a file and a schema.
void ArchiveTest::snapshotArchive()
{
    for (const datafiles::TableDdl &table : datafiles::schemaOf(datafiles::FileKind::Archive)) {
        // Dropping the old copy first lets a test take a second snapshot.
        archive.execute(QStringLiteral("DROP TABLE IF EXISTS Kept%1").arg(table.name));
        // The copy keeps the table's column order, which the SELECT * in restoreArchive() relies
        // on.
        archive.execute(QStringLiteral("CREATE TEMPORARY TABLE Kept%1 AS SELECT * FROM %1").arg(table.name));
    }
}

void ArchiveTest::restoreArchive()
{
    // One transaction covers all the tables, so the restored rows appear together at the commit.
    platform::db::TransactionGuard unit(archive);
    for (const datafiles::TableDdl &table : datafiles::schemaOf(datafiles::FileKind::Archive)) {
        archive.execute(QStringLiteral("DELETE FROM %1").arg(table.name));
        // arg() replaces both %1 marks with the table's name.
        archive.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM Kept%1").arg(table.name));
    }
    unit.commit();
}

// Sets the log-on state directly and makes no row in Users; a test that needs MANAGER's row has to
// add it.
void ArchiveTest::logInManager()
{
    common::CurrentUser = QStringLiteral("MANAGER");
    common::LoginOk = true;
}

} // namespace archivetest
