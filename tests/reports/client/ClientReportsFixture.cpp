/*
 * Gives each client report test a small data file, writes clients, matters and ledger lines into
 * it with plain inserts, and reads the printed rows back. SetUp opens the data file before it
 * inserts the fee earner and the matter type that tests refer to, and TearDown closes it again
 * once pending window deletions have run. The add methods take money in hundredths and store it in
 * ten-thousandths. Every row lookup starts from a new call of printed(), so no rows are kept
 * between two reports of one test.
 */
#include "ClientReportsFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "reportout/PrintFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace clientreportstest {

void ClientReportsTest::SetUp()
{
    TolvaneTest::SetUp();
    common::CurrentUser = QStringLiteral("JOHN");
    // A user of the client reports; the tests give the right to all of them where they need it.
    common::UserRights.ClientLedger = common::UserRights.CliRecReports = true;
    common::UserSettingsFolder = userFolder();
    common::DataConnection.open(mainDataFile());
    db().execute(QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE1', 'Anne Partner')"));
    db().execute(
        QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('CONV', 'Conveyancing')"));
}

void ClientReportsTest::TearDown()
{
    // Windows unloaded by the test are deleted before the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closed after the deferred deletes, so a window destroyed by them goes while the connection
    // is still open.
    common::DataConnection.close();
    TolvaneTest::TearDown();
}

void ClientReportsTest::addClient(const QString &ref, const QString &first, const QString &last,
                                  const QVariant &partner)
{
    db().execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name, Partner, Will) "
                       "VALUES (?, ?, ?, ?, 0)"),
        {ref, first, last, partner});
}

void ClientReportsTest::addMatter(const QString &number, const QString &client, const QVariant &feeEarner,
                                  const QVariant &type, qint64 officeCents, qint64 clientCents,
                                  const QString &memo)
{
    // The balances are stored as given and not worked out from ledger lines, so a test that needs
    // both must keep them in step. 2500 hundredths, or 25.00, is stored as 250000.
    db().execute(
        QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description_Code, "
                       "Description, Status, Office_Bal, Client_Bal, Memo, Start_Date) "
                       "VALUES (?, ?, ?, ?, ?, 'O', ?, ?, ?, '2026-01-05')"),
        {number, client, feeEarner, type, QStringLiteral("Sale of ") + number, officeCents * 100,
         clientCents * 100, memo});
}

void ClientReportsTest::addLine(const QString &matter, int number, const QString &date, const QString &side,
                                qint64 cents, const QString &type, int billNumber, int billStatus)
{
    db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, Number, "
                                "SubNumber) VALUES (?, ?, ?, ?, ?, 0, ?, 1)"),
                 {date, QStringLiteral("Line %1").arg(number), type, QStringLiteral("R%1").arg(number),
                  cents * 100, number});
    // TransLink and SubLink repeat the Number and the SubNumber 1 of the row above; that pair ties
    // the matter to its transaction, so `number` must differ for each line of a test.
    db().execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                       "BillNumber, TransDate) VALUES (?, ?, 1, ?, ?, ?, ?)"),
        {matter, number, side, billStatus, billNumber, date});
}

QVector<PrintedRow> ClientReportsTest::printed() const
{
    return testsupport::printedRows();
}

PrintedRow ClientReportsTest::rowWith(const QString &text) const
{
    return testsupport::rowWith(printed(), text);
}

int ClientReportsTest::rowsWith(const QString &text) const
{
    return testsupport::rowsWith(printed(), text);
}

} // namespace clientreportstest

namespace clientreportstest {

PrintedRow ClientReportsTest::rowStarting(const QString &prefix) const
{
    for (const PrintedRow &r : printed())
        if (r.starts(prefix))
            return r;
    return {};
}

int ClientReportsTest::rowsStarting(const QString &prefix) const
{
    // Kept in a local because begin() and end() must come from the same vector, and printed()
    // returns a new one at each call.
    const QVector<PrintedRow> rows = printed();
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const PrintedRow &r) { return r.starts(prefix); }));
}

} // namespace clientreportstest
