// A practice with postings in its main, archive and last year's data files (in a folder the three earlier
// years as placeholders), and the means to compare every table of every file before and after: a folder's
// files by their catalogue and bytes, or the practice wherever it is kept through the database.
#pragma once

#include "DataConnectionFixture.h"

#include "common/BackupArchive.h"
#include "common/MultiUserGuards.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/crypto/Password.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"
#include "support/DataFingerprint.h"

#include <QCryptographicHash>
#include <QMap>

#include <algorithm>

class BackupArchiveFixture : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
        datafiles::createEmptyDataFile(dataFile(datafiles::kLastYearFile), datafiles::FileKind::Main);
        // In a folder an earlier year without data is a placeholder. On a server a schema that is not
        // there stands for the year, and this folder is then none of the practice's.
        for (const QString &name : {datafiles::kYearBeforeLastFile, datafiles::kTwoYearsBeforeLastFile,
                                    datafiles::kThreeYearsBeforeLastFile})
            platform::files::writeFileReplacing(dataFolder() + name, (dataFolder() + "\r\n").toUtf8());
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
        {
            platform::db::TransactionGuard unit(common::DataConnection);
            datafiles::Init_New_Data(unit, QStringLiteral("SECRET1"), platform::os::today());
            unit.commit();
        }
        // As the first-run set-up leaves it.
        common::Set_Manager_Process(common::ManagerProcess::None);
        insertUser(QStringLiteral("ANN"), false);
        post(common::DataConnection, 1, QStringLiteral("Fees on account"), 125000000);
        post(common::DataConnection, 2, QStringLiteral("Search fee"), 4500000);
        platform::db::Connection archive;
        archive.open(dataFile(datafiles::kArchiveFile));
        archive.execute(QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Description) "
                                       "VALUES (?, ?, ?)"),
                        {QStringLiteral("SMI001"), QStringLiteral("SMI001001"), QStringLiteral("Purchase")});
        platform::db::Connection lastYear;
        lastYear.open(dataFile(datafiles::kLastYearFile));
        post(lastYear, 7, QStringLiteral("Last year's fee"), 9990000);
    }

    // The files as a start of the program leaves them: a restore brings what it restores this far.
    void asStartedByTheProgram()
    {
        ASSERT_TRUE(common::Upgrade_Data_Files());
        datafiles::Upgrade_Earlier_Year_Files(dataPlace());
    }

    // One transaction of two lines with its matter line.
    static void post(platform::db::Connection &conn, int number, const QString &details, qint64 net)
    {
        for (int sub = 1; sub <= 2; ++sub)
            conn.execute(
                QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Net, Number, "
                               "SubNumber) VALUES (?, ?, ?, ?, ?, ?)"),
                {QDate(2026, 6, 1), details, QStringLiteral("OD"), sub == 1 ? net : -net, number, sub});
        conn.execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("SMI001001"), number, 1, QStringLiteral("D")});
    }

    // Every object and every row of a database, rows sorted; a file that is no database by its bytes.
    // Every row of a table, each value with its type, sorted.
    static QStringList sortedRows(platform::db::Connection &conn, const QString &from, const QString &table)
    {
        QStringList rows;
        for (auto rs = conn.query(QStringLiteral("SELECT * FROM %1").arg(from)); !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.columns().size(); ++i) {
                const QVariant v = rs.value(i);
                values << (v.isNull() ? QStringLiteral("<null>")
                                      : QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString());
            }
            rows << table + QStringLiteral(" | ") + values.join(QStringLiteral(" | "));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    static QStringList contentOf(const QString &file)
    {
        if (!platform::files::fileExists(file))
            return {QStringLiteral("missing")};
        if (!common::Is_Database_File(file))
            return {QStringLiteral("bytes ") +
                    QString::fromLatin1(
                        QCryptographicHash::hash(platform::files::readFile(file), QCryptographicHash::Sha256)
                            .toHex())};
        platform::db::Connection conn;
        conn.open(file);
        QStringList out;
        for (auto rs = conn.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT "
                                                 "LIKE 'sqlite_autoindex%' ORDER BY name"));
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("type")) + QLatin1Char(' ') + rs.text(QStringLiteral("name")) +
                       QLatin1Char(' ') + rs.text(QStringLiteral("sql"));
        QStringList tables;
        for (auto rs = conn.query(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
             !rs.eof(); rs.moveNext())
            tables << rs.text(QStringLiteral("name"));
        for (const QString &table : tables)
            out << sortedRows(conn, QStringLiteral("\"%1\"").arg(table), table);
        return out;
    }

    QMap<QString, QStringList> everyFile() const
    {
        QMap<QString, QStringList> all;
        for (const QString &name : datafiles::kBackupFiles)
            all.insert(name, contentOf(dataFolder() + name));
        return all;
    }

    // Every file as it was, naming only the lines that differ.
    void expectFilesAre(const QMap<QString, QStringList> &expected) const
    {
        expectSame(expected, everyFile());
    }

    // A data file as the database layer reads it, in a folder or on a server: every table with its
    // columns, indexes and rows (sorted); a placeholder by its bytes.
    static QStringList dataFileContent(const QString &location)
    {
        if (!platform::db::dataFileExists(location))
            return {QStringLiteral("missing")};
        if (platform::files::fileExists(location) && !common::Is_Database_File(location))
            return contentOf(location);
        platform::db::Connection conn;
        conn.open(location);
        QStringList out;
        for (const QString &table : platform::db::tablesOf(conn)) {
            for (const platform::db::ColumnDefinition &c : platform::db::columnDefinitionsOf(conn, table))
                out << table + QStringLiteral(" column %1 %2 %3 %4 %5")
                                   .arg(c.name, c.type, QString::number(int(c.notNull)),
                                        c.defaultValue.toString(), QString::number(c.keyPosition));
            for (const platform::db::IndexDefinition &index : platform::db::indexesOf(conn, table))
                out << table + QStringLiteral(" index %1 %2 %3")
                                   .arg(index.name, QString::number(int(index.unique)),
                                        index.keys.join(QLatin1Char(',')));
            if (!testsupport::isUnitMarks(table))
                out << sortedRows(conn, table, table);
        }
        return out;
    }

    // The practice's data files where it keeps them (dataFile()), read table by table.
    QMap<QString, QStringList> everyDataFile() const
    {
        QMap<QString, QStringList> all;
        for (const QString &name : datafiles::kBackupFiles)
            all.insert(name, dataFileContent(dataFile(name)));
        return all;
    }

    void expectDataFilesAre(const QMap<QString, QStringList> &expected) const
    {
        expectSame(expected, everyDataFile());
    }

    // The names of the data files the practice has, in the backup's order.
    QStringList dataFilesThere() const
    {
        QStringList there;
        for (const QString &name : datafiles::kBackupFiles)
            if (platform::db::dataFileExists(dataFile(name)))
                there << name;
        return there;
    }

    // Naming only the lines that differ.
    static void expectSame(const QMap<QString, QStringList> &expected,
                           const QMap<QString, QStringList> &actual)
    {
        for (const QString &name : datafiles::kBackupFiles) {
            const QStringList want = expected.value(name);
            const QStringList got = actual.value(name);
            if (want == got)
                continue;
            QStringList lost;
            QStringList added;
            for (const QString &line : want)
                if (!got.contains(line))
                    lost << line.left(300);
            for (const QString &line : got)
                if (!want.contains(line))
                    added << line.left(300);
            ADD_FAILURE() << name.toStdString()
                          << " differs\n  missing: " << lost.join(QStringLiteral("\n    ")).toStdString()
                          << "\n  extra: " << added.join(QStringLiteral("\n    ")).toStdString();
        }
    }

    // A change to every data file that is a database.
    void changeEverything()
    {
        common::DataConnection.execute(QStringLiteral("DELETE FROM Transactions WHERE Number = ?"), {1});
        post(common::DataConnection, 3, QStringLiteral("After the backup"), 100000);
        platform::db::Connection archive;
        archive.open(dataFile(datafiles::kArchiveFile));
        archive.execute(QStringLiteral("UPDATE ArchiveMatters SET Description = ?"),
                        {QStringLiteral("Changed")});
        platform::db::Connection lastYear;
        lastYear.open(dataFile(datafiles::kLastYearFile));
        lastYear.execute(QStringLiteral("DELETE FROM Transactions"));
    }

    QString backupFolder() const
    {
        const QString folder = outputRoot() + QStringLiteral("/Backups");
        platform::files::makeFolder(folder);
        return folder;
    }
    QString backupPath() const { return backupFolder() + QStringLiteral("/Tolvane Backup 15-06-2026.zip"); }
};
