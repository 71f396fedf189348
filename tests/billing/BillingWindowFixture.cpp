/*
 * Gives each billing window test a freshly opened data connection with the user's globals and the
 * ledger rows a bill needs, and checks the books afterwards. The base SetUp runs first and the
 * base TearDown last, around all use of the connection.
 */
#include "BillingWindowFixture.h"

#include "posting/BillFixture.h"
#include "posting/LedgerInvariant.h"
#include "posting/PostingFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"

namespace billingtest {

void BillingWindowFixture::SetUp()
{
    TolvaneTest::SetUp();
    common::DataPath = dataPlace();
    common::Open_Data_Connection();
    common::FontName = QStringLiteral("Sans Serif");
    common::FontSize = 8;
    common::CurrentUser = QStringLiteral("ANN");
    common::UserRights.ClientLedger = common::UserRights.CliTrans = true;
    common::SystemVatType = QStringLiteral("I");
    platform::db::Connection &conn = common::DataConnection;
    postingtest::addPracticeAccounts(conn);
    billtest::addVatRate(conn, 1, 0.175);
    conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, Title, First_Name, Last_Name) VALUES "
                                "('SMI001', 'Mr', 'John', 'Smith')"));
    // Balances and BillNumber start at 0; tests count on the first bill posted becoming number 1.
    conn.execute(
        QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                       "Status, Office_Bal, Client_Bal, Time_Bal, BillNumber, UserName, Process) VALUES "
                       "(?, 'SMI001', 'FE1', 'Purchase of 1 High Street', 'O', 0, 0, 0, 0, '', 0)"),
        {kMatter});
}

void BillingWindowFixture::TearDown()
{
    closeAll();
    closeMain();
    // The check is skipped when the connection is closed or a transaction is still open.
    if (common::DataConnection.isOpen() && !common::DataConnection.inTransaction())
        postingtest::expectLedgerInvariant(common::DataConnection);
    TolvaneTest::TearDown();
}

} // namespace billingtest
