// A period-end test: the posting fixture's practice with the thirteen period rows, a few users, MANAGER
// logged in, and helpers that post journals and snapshot what a month end may change.
#pragma once

#include "PostingFixture.h"
#include "common/MultiUserGuards.h"
#include "periodend/YearEnd.h"
#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QFile>
#include <QStringList>

namespace periodendtest {

using platform::runtime::Currency;

// The year end's options of the tests: closed matters deleted, zero balances of ZZZ kept, the new year's
// opening date and the cut-off dates of what it clears.
inline periodend::YearEndOptions yearEndOptions()
{
    periodend::YearEndOptions o;
    o.YearEndDeleteClosed = true;
    o.YearEndZZZBalances = true;
    o.YearEndOBalDate = QDate(2026, 4, 1);
    o.YearEndRecDate = QDate(2025, 4, 1);
    o.YearEndRequestDate = QDate(2026, 1, 1);
    o.YearEndSupplierDate = QDate(2025, 10, 1);
    return o;
}

class PeriodEndTest : public postingtest::PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        for (int p = 0; p <= 12; ++p)
            conn().execute(
                QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (?, 0)"), {p});
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentMonth = 4"));
        conn().execute(QStringLiteral("UPDATE PeriodicDetails SET TransNumber = 1 WHERE PeriodNumber = 0"));
        for (const char *user : {"MANAGER", "ANN"})
            conn().execute(QStringLiteral("INSERT INTO Users (UserName, Active, Process) VALUES (?, 0, 0)"),
                           {QString::fromLatin1(user)});
        common::CurrentUser = common::kManagerUser;
        common::LoginOk = true;
    }

    // One journal line on `code`: "JD" on "D" or "JC" on "C", marked for reversal when asked.
    static qint32 journal(const QString &code, bool debit, qint64 units, bool reversing, qint64 vatUnits = 0)
    {
        platform::db::TransactionGuard unit(conn());
        const qint32 number = static_cast<qint32>(nextTransNumber());
        conn().execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = TransNumber + 1"));
        posting::LedgerLines line(
            conn(), {QDate(2026, 6, 10), QStringLiteral("Accrual"), QStringLiteral("J1"), QString(),
                     postingtest::money(vatUnits), postingtest::money(units), number, 1,
                     debit ? posting::TransType::JournalDebit : posting::TransType::JournalCredit});
        line.nominal(code, debit ? posting::Side::Debit : posting::Side::Credit,
                     reversing ? posting::Reversing::Yes : posting::Reversing::No);
        unit.commit();
        return number;
    }

    // The data folder as a network folder keeps it: its files in the rollback journal from their next
    // opening on. The shared connection is open again on the main file. Only a folder's files have a journal.
    static void useRollbackJournal()
    {
        ASSERT_TRUE(platform::db::dataKeptInFolder(common::DataPath))
            << "a journal asked of data on a server";
        conn().close();
        {
            QFile marker(common::DataPath + platform::db::journalMarkerName());
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
            marker.write("delete\n");
        }
        common::Open_Data_Connection();
        ASSERT_EQ(platform::db::sqlite::journal(conn()), platform::db::FolderJournal::Rollback);
    }

    static int managerProcess()
    {
        return conn()
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {common::kManagerUser})
            .toInt();
    }

    // Everything a month end writes, as text, to compare before and after.
    static QStringList snapshot()
    {
        QStringList out;
        for (const char *sql :
             {"SELECT * FROM SystemSettings", "SELECT * FROM PeriodicDetails ORDER BY PeriodNumber",
              "SELECT * FROM Nominal ORDER BY Code",
              "SELECT * FROM NominalTrans ORDER BY TransLink, SubLink, NomCode",
              "SELECT * FROM Transactions ORDER BY Number, SubNumber",
              "SELECT * FROM Messages ORDER BY MessSubject"})
            conn().forEachRow(QString::fromLatin1(sql), {}, [&](const QVector<QVariant> &row) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                out << QString::fromLatin1(sql).section(QLatin1Char(' '), 3, 3) + QStringLiteral(": ") +
                           cells.join(QLatin1Char('|'));
            });
        return out;
    }

    static void message(const QString &subject, bool senderDeleted, bool receiverDeleted)
    {
        conn().execute(QStringLiteral("INSERT INTO Messages (FromUser, ToUser, MessSubject, SenderDelete, "
                                      "ReceiverDelete) VALUES ('ANN', 'MANAGER', ?, ?, ?)"),
                       {subject, senderDeleted, receiverDeleted});
    }
};

} // namespace periodendtest
