/*
 * Puts a small, known ledger into the shared connection for documents to be made from. SetUp opens
 * that connection and stores one client, one matter and one company row; the add functions then
 * write ledger rows straight into the same global connection, so they need SetUp to have run. A
 * matter line finds its transaction through TransLink and SubLink, which repeat Number and
 * SubNumber. Callers choose the transaction numbers and keep them apart.
 */
#include "InvoiceFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"

namespace invoicetest {

void InvoiceFixture::SetUp()
{
    TolvaneTest::SetUp();
    // Open_Data_Connection takes no argument, so the path has to be in the global before the call.
    common::DataPath = dataPlace();
    common::Open_Data_Connection();
    common::FontName = QStringLiteral("Sans Serif");
    common::FontSize = 8;
    common::CurrentUser = QStringLiteral("ANN");
    common::UserRights.ToolsMenu = true;
    platform::db::Connection &conn = common::DataConnection;
    conn.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, Title, First_Name, Last_Name, Address1, "
                       "Address2) VALUES ('SMI001', 'Mr', 'John', 'Smith', '1 High Street', 'Leeds')"));
    // Reference repeats the client's SMI001, the only tie between matter and client.
    conn.execute(
        QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, Status) "
                       "VALUES (?, 'SMI001', 'FE1', 'Purchase of 1 High Street', 'O')"),
        {kMatter});
    // Emptied first, so that the row inserted next is the only company row whatever the new file
    // held.
    conn.execute(QStringLiteral("DELETE FROM CompanyDetails"));
    conn.execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, Phone, VatNumber) VALUES "
                                "('Tolvane & Co', '2 Park Row', '0113 000000', 'GB123')"));
}

void InvoiceFixture::TearDown()
{
    closeAll();
    closeMain();
    TolvaneTest::TearDown();
}

void InvoiceFixture::addLine(qint32 number, const LedgerLine &line, int billNumber, const QString &matter)
{
    platform::db::Connection &conn = common::DataConnection;
    conn.execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Details, Type, "
                                "Reference, VatCode, Vat, Net) VALUES (?, 1, ?, ?, ?, 'R1', '1', ?, ?)"),
                 {number, line.date, line.details, line.type, line.vat, line.net});
    conn.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                       "BillNumber, TransDate) VALUES (?, ?, 1, ?, ?, ?, ?)"),
        {matter, number, line.side, line.status, billNumber, line.date});
}

void InvoiceFixture::addBill(qint32 number, int billNumber, Currency costsNet, Currency costsVat,
                             const QDate &date, const QString &reference)
{
    platform::db::Connection &conn = common::DataConnection;
    conn.execute(
        QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Details, Type, "
                       "Reference, VatCode, Vat, Net) VALUES (?, 1, ?, 'Professional charges', 'CI', ?, "
                       "'1', ?, ?), (?, 2, ?, 'VAT on Bill', 'CI', ?, '0', 0, ?)"),
        {number, date, reference, costsVat, costsNet, number, date, reference, costsVat});
    conn.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                       "BillNumber, TransDate) VALUES (?, ?, 1, 'OD', 5, ?, ?), (?, ?, 2, 'OD', 4, ?, ?)"),
        {kMatter, number, billNumber, date, kMatter, number, billNumber, date});
    // Outstanding is costs plus VAT, 240.00 for 200.00 and 40.00. Outlays added through addLine do
    // not change this row.
    conn.execute(
        QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, CostsNet, CostsVat, DisbNet, DisbVat, "
                       "Outstanding, TransLink, SubLink) VALUES (?, ?, ?, ?, 0, 0, ?, ?, 1)"),
        {kMatter, billNumber, costsNet, costsVat, costsNet + costsVat, number});
}

// Only the gross line gets a matter line; the VAT lines are reached through the shared transaction
// number. The Bills row is left as it was.
void InvoiceFixture::addCreditNote(qint32 number, int billNumber, Currency gross,
                                   std::initializer_list<Currency> vats, const QDate &date)
{
    platform::db::Connection &conn = common::DataConnection;
    conn.execute(
        QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Details, Type, "
                       "Reference, VatCode, Vat, Net) VALUES (?, 1, ?, 'Credit for overcharge', 'CC', "
                       "'CN1', '0', 0, ?)"),
        {number, date, gross});
    conn.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                       "BillNumber, TransDate) VALUES (?, ?, 1, 'OC', 2, ?, ?)"),
        {kMatter, number, billNumber, date});
    int sub = 2;
    for (const Currency vat : vats)
        conn.execute(
            QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Details, Type, "
                           "Reference, VatCode, Vat, Net) VALUES (?, ?, ?, 'Credit Note Vat', 'CC', 'CN1', "
                           "'1', ?, 0)"),
            {number, sub++, date, vat});
}

} // namespace invoicetest
