/*
 * Seeds the data file with the rows a time report reads and hands back the rows it printed. SetUp
 * opens the main data file on the shared connection; the add methods then insert straight into the
 * tables through db(), without going through the program's own saving code, so links between rows
 * hold only if the test passes matching references and numbers. Amounts arrive in hundredths and
 * are stored times 100: 12.34 comes in as 1234 and is written as 123400. The read methods fetch
 * the printed rows anew on each call, so they belong after the report has run.
 */
#include "TimeReportsFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "reportout/PrintFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace timereportstest {

void TimeReportsTest::SetUp()
{
    TolvaneTest::SetUp();
    common::CurrentUser = QStringLiteral("JOHN");
    common::UserSettingsFolder = userFolder();
    common::UserRights.TimeRec = true;
    common::DataConnection.open(mainDataFile());
}

void TimeReportsTest::TearDown()
{
    // Objects released with deleteLater wait for the event loop, which no longer turns here.
    // Sending their events by hand, for all receivers, frees them while the data connection is
    // still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    common::DataConnection.close();
    TolvaneTest::TearDown();
}

void TimeReportsTest::addFeeEarner(const QString &code, const QString &name, const QVariant &grade,
                                   const QVariant &dept)
{
    // Grade and department default to an empty QVariant, which is bound as NULL, so a test that
    // leaves them out gets a fee earner without either.
    db().execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description, Grade, Dept) VALUES (?, ?, ?, ?)"),
        {code, name, grade, dept});
}

void TimeReportsTest::addClient(const QString &ref, const QString &first, const QString &last,
                                const QVariant &partner)
{
    db().execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name, Partner, Will) "
                       "VALUES (?, ?, ?, ?, 0)"),
        {ref, first, last, partner});
}

void TimeReportsTest::addMatter(const QString &number, const QString &client, const QVariant &feeEarner,
                                qint64 officeCents, qint64 clientCents, qint64 timeCents, qint64 budgetCents)
{
    // Status and start date are fixed, so the matters of a test differ just in what is passed. The
    // balances are stored as given and are not worked out from the lines added later.
    db().execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                                "Status, Office_Bal, Client_Bal, Time_Bal, Budget, Start_Date) "
                                "VALUES (?, ?, ?, ?, 'O', ?, ?, ?, ?, '2024-01-05')"),
                 {number, client, feeEarner, QStringLiteral("Work ") + number, officeCents * 100,
                  clientCents * 100, timeCents * 100, budgetCents * 100});
}

void TimeReportsTest::addTime(const TimeLine &l)
{
    // A time line takes two rows: this one holds date, type and net amount, and the TimeTrans row
    // below points to it by number with sub-number 1. addLine writes to the same table, so a
    // number must not be used twice across the two methods.
    db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, "
                                "Number, SubNumber) VALUES (?, ?, ?, ?, ?, 0, ?, 1)"),
                 {l.date, QStringLiteral("Time %1").arg(l.number), l.type,
                  QStringLiteral("T%1").arg(l.number), l.netCents * 100, l.number});
    // An empty fee earner is written as NULL rather than as empty text. The cost is scaled like
    // the net amount, and the multiplier stays at 1.
    db().execute(QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink, DebitCredit, Units, "
                                "WeekNumber, FeeEarner, Status, CostAmount, Multiplier) "
                                "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, 1)"),
                 {l.matter, l.number, l.side, l.units, l.week,
                  l.feeEarner.isEmpty() ? QVariant() : l.feeEarner, l.status, l.costCents * 100});
}

void TimeReportsTest::addLine(const QString &matter, int number, const QString &date, const QString &type,
                              const QString &side, qint64 netCents, int billStatus)
{
    db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, "
                                "Number, SubNumber) VALUES (?, ?, ?, ?, ?, 0, ?, 1)"),
                 {date, QStringLiteral("Line %1").arg(number), type, QStringLiteral("R%1").arg(number),
                  netCents * 100, number});
    // The date is stored again on the matter's side, equal to the one in Transactions, so both
    // rows give the same day.
    db().execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                       "TransDate) VALUES (?, ?, 1, ?, ?, ?)"),
        {matter, number, side, billStatus, date});
}

void TimeReportsTest::setPeriod(int current, const QVector<int> &starts)
{
    // The UPDATE below has no row to change in an empty table, so one is inserted first when there
    // is none.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM SystemSettings")).toInt() == 0)
        db().execute(QStringLiteral("INSERT INTO SystemSettings (Dummy, TransNumber) VALUES (0, 0)"));
    db().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {current});
    // Old periods go first, so a second call replaces the list instead of adding to it.
    db().execute(QStringLiteral("DELETE FROM PeriodicDetails"));
    // The position in the list is the period number: {0, 40} gives period 0 the number 0 and
    // period 1 the number 40.
    for (int p = 0; p < starts.size(); ++p)
        db().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (?, ?)"),
                     {p, starts.at(p)});
}

// The empty cells of a row are left out: a row reads as the texts it shows.
QVector<PrintedRow> TimeReportsTest::printed() const
{
    return testsupport::printedRows(testsupport::EmptyCells::DroppedTrimmed);
}

PrintedRow TimeReportsTest::rowWith(const QString &text) const
{
    return testsupport::rowWith(printed(), text);
}

int TimeReportsTest::rowsWith(const QString &text) const
{
    return testsupport::rowsWith(printed(), text);
}

} // namespace timereportstest
