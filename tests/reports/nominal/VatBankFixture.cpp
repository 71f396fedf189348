/*
 * Fills the ledger tables one row at a time and turns the printed report back into rows that a
 * test can compare. SetUp opens common::DataConnection on the test's main data file before a test
 * starts, and TearDown closes it after leftover objects are gone. The writers insert through db()
 * and tie their rows together only by the pair of transaction number and sub-number, so a test
 * must pass the same pair to each of them. The readers all go through printed(), which fetches the
 * rows afresh on each call.
 */
#include "VatBankFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "reportout/PrintFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace vatbanktest {

void VatBankTest::SetUp()
{
    TolvaneTest::SetUp();
    common::CurrentUser = QStringLiteral("JOHN");
    common::UserSettingsFolder = userFolder();
    common::DataConnection.open(mainDataFile());
}

void VatBankTest::TearDown()
{
    // Runs the deletions put off with deleteLater while the connection is still open, so that
    // nothing is destroyed after the data file has closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    common::DataConnection.close();
    TolvaneTest::TearDown();
}

void VatBankTest::line(int number, int sub, const QString &type, const QString &vatCode, qint64 netCents,
                       qint64 vatCents)
{
    // Amounts are stored in ten-thousandths: 10000 cents becomes 1000000 and prints as 100.00. A
    // null code is stored as NULL, an empty one as empty text.
    db().execute(
        QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Net, "
                       "Vat, Number, SubNumber) VALUES ('2026-03-01', 'Line', ?, 'R', ?, ?, ?, ?, ?)"),
        {type, vatCode.isNull() ? QVariant() : QVariant(vatCode), netCents * 100, vatCents * 100, number,
         sub});
}

void VatBankTest::matterLine(int number, int sub, const QString &matter, const QString &side, int billNumber)
{
    db().execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, "
                                "BillNumber, TransDate) VALUES (?, ?, ?, ?, ?, '2026-03-01')"),
                 {matter, number, sub, side, billNumber});
}

void VatBankTest::nominalLine(int number, int sub, const QString &code, const QString &side)
{
    db().execute(QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, "
                                "TransDate) VALUES (?, ?, ?, ?, '2026-03-01')"),
                 {code, number, sub, side});
}

void VatBankTest::supplierLine(int number, int sub, const QString &supplier)
{
    // The side is 'C' for credit notes too, so a supplier line's sign has to come from its
    // transaction type.
    db().execute(QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit) "
                                "VALUES (?, ?, ?, 'C')"),
                 {supplier, number, sub});
}

void VatBankTest::billPayment(int billNumber, int billSub, int paidNumber, int paidSub, qint64 netCents,
                              qint64 vatCents)
{
    db().execute(
        QStringLiteral("INSERT INTO BillPayments (TransLink, SubLink, PaidTransNumber, PaidTransSub, "
                       "Net, Vat) VALUES (?, ?, ?, ?, ?, ?)"),
        {billNumber, billSub, paidNumber, paidSub, netCents * 100, vatCents * 100});
}

void VatBankTest::vatRate(int code, double rate)
{
    // Clears the code first, so that it has one rate whatever the data file already held.
    db().execute(QStringLiteral("DELETE FROM VAT_Rates WHERE Code = ?"), {code});
    db().execute(QStringLiteral("INSERT INTO VAT_Rates (Code, Details, Rate) VALUES (?, 'Rate', ?)"),
                 {code, rate});
}

QVector<PrintedLine> VatBankTest::printed() const
{
    return testsupport::printedRows(testsupport::EmptyCells::Dropped);
}

PrintedLine VatBankTest::lineWith(const QString &text) const
{
    return testsupport::rowWith(printed(), text);
}

int VatBankTest::linesWith(const QString &text) const
{
    return testsupport::rowsWith(printed(), text);
}

int VatBankTest::indexOf(const QString &text) const
{
    const QVector<PrintedLine> rows = printed();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).has(text))
            return i;
    return -1;
}

} // namespace vatbanktest
