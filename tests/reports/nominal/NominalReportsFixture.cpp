/*
 * Sets up a nominal ledger by writing rows straight into the data file, runs a report window's OK
 * and reads the printed rows back. A test normally goes through three stages: accounts and
 * postings, then build(), then the row queries, which look at the output as it is when they are
 * called. Amounts arrive in cents and are stored multiplied by 100, as ten-thousandths. The
 * connection and the user's rights are globals shared with the windows, so SetUp() has to have run
 * before any of the helpers.
 */
#include "NominalReportsFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "reportout/PrintFile.h"
#include "reports/nominal/windows/NominalReportWindow.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace nominalreportstest {

// The base comes first, and the connection must be open before setPeriod() can write. Period 4 is
// the default, so periods 1 to 3 count as closed unless a test sets another.
void NominalReportsTest::SetUp()
{
    TolvaneTest::SetUp();
    common::CurrentUser = QStringLiteral("JOHN");
    common::UserSettingsFolder = userFolder();
    common::DataConnection.open(mainDataFile());
    common::PracticeName = QStringLiteral("Test Practice");
    common::Rights &r = common::UserRights;
    // The nominal rights are granted here for the windows that the tests open.
    r.NominalLedger = r.NomAllReports = r.NomRecReports = true;
    setPeriod(4);
}

void NominalReportsTest::TearDown()
{
    // Windows unloaded by the test are deleted before the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing comes after the deferred deletions, so a window being destroyed still finds the
    // connection open, and before the base takes down what it set up.
    common::DataConnection.close();
    TolvaneTest::TearDown();
}

void NominalReportsTest::addAccount(const QString &code, const QString &description, qint64 balanceCents,
                                    const QString &transType, bool closed, bool bank)
{
    db().execute(
        QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, TransType, Status, BankAccount) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {code, description, balanceCents * 100, transType, closed ? QStringLiteral("C") : QStringLiteral("O"),
         bank ? 1 : 0});
}

void NominalReportsTest::post(int number, const QString &date, const QString &type, qint64 netCents,
                              qint64 vatCents, std::initializer_list<Leg> legs, int sub,
                              const QString &reference, const QString &vatCode)
{
    db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Net, "
                                "Vat, Number, SubNumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {date, QStringLiteral("Line %1").arg(number), type,
                  reference.isEmpty() ? QStringLiteral("R%1").arg(number) : reference, vatCode,
                  netCents * 100, vatCents * 100, number, sub});
    for (const Leg &leg : legs)
        db().execute(QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, "
                                    "TransDate, TransNet, TransVat) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {QLatin1String(leg.code), number, sub, QLatin1String(leg.side), date, netCents * 100,
                      vatCents * 100});
}

void NominalReportsTest::setPeriod(int current, bool yearEnd)
{
    // The table is emptied first so that a repeated call leaves one settings row, not two.
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    db().execute(QStringLiteral("INSERT INTO SystemSettings (Dummy, TransNumber, CurrentPeriod, YearEnd) "
                                "VALUES (0, 1, ?, ?)"),
                 {current, yearEnd ? 1 : 0});
}

void NominalReportsTest::closePeriod(int period, int nextNumber)
{
    // An earlier closing of the same period is replaced, so a test may close it again with another
    // number.
    db().execute(QStringLiteral("DELETE FROM PeriodicDetails WHERE PeriodNumber = ?"), {period});
    db().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (?, ?)"),
                 {period, nextNumber});
}

void NominalReportsTest::saved(const QString &bank, int period, const QString &type, const QString &date,
                               const QString &ref, qint64 cents)
{
    db().execute(QStringLiteral("INSERT INTO SavedBankRec (BankCode, Ref, TDate, Amount, Type, PeriodSaved) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {bank, ref, date, cents * 100, type, period});
}

void NominalReportsTest::settleBalances()
{
    // Kind N sums the net, V the VAT and other kinds both; a debit adds and the other side
    // subtracts. For a gross account, 80.00 + 20.00 debited and 10.00 and 20.00 credited give
    // 70.00. An account without lines gets 0 through COALESCE, and any balance passed to
    // addAccount() is overwritten.
    db().execute(QStringLiteral(
        "UPDATE Nominal SET Balance = (SELECT COALESCE(SUM(CASE UPPER(Nominal.TransType) WHEN 'N' THEN "
        "t.TransNet WHEN 'V' THEN t.TransVat ELSE t.TransNet + t.TransVat END * CASE t.DebitCredit WHEN 'D' "
        "THEN 1 ELSE -1 END), 0) FROM NominalTrans t WHERE t.NomCode = Nominal.Code)"));
}

void NominalReportsTest::build(nominalreports::NominalReportWindow &window)
{
    // The print type is set before the handler runs. Calling the handler directly goes through the
    // window's own checks, so a refused input prints nothing and a message needs its answer queued
    // beforehand.
    window.PrintType = 0;
    window.cmdOk_Click();
}

QVector<PrintedRow> NominalReportsTest::printed() const
{
    return testsupport::printedRows();
}

PrintedRow NominalReportsTest::rowWith(const QString &text) const
{
    return testsupport::rowWith(printed(), text);
}

// An account row is recognised by shape: a first cell of four characters beginning with a digit,
// such as "7650" or "3a00". Test codes have to keep to that form. Trailing blanks are cut but
// inner ones stay, so a credit still shows its empty debit cell: "0100", "Fees", "", "80.00".
QVector<QStringList> NominalReportsTest::accountRows() const
{
    QVector<QStringList> rows;
    for (const PrintedRow &r : printed())
        if (r.cells.size() >= 2 && r.cells.at(0).size() == 4 && r.cells.at(0).at(0).isDigit()) {
            QStringList cells = r.cells;
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            rows.push_back(cells);
        }
    return rows;
}

PrintedRow NominalReportsTest::lastRow() const
{
    const QVector<PrintedRow> rows = printed();
    // With nothing printed, an empty row is returned, so a comparison fails instead of reading
    // past the end.
    return rows.isEmpty() ? PrintedRow() : rows.last();
}

int NominalReportsTest::rowsWith(const QString &text) const
{
    const QVector<PrintedRow> rows = printed();
    // Rows are counted, not occurrences: a row that has the text twice adds one.
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const PrintedRow &r) { return r.has(text); }));
}

} // namespace nominalreportstest
