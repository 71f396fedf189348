// What the tests of the billing windows share: the shared connection on a fresh file with the practice's
// accounts, a client with one open matter, VAT code 1 at 17.5%, a user with the transaction right, and a main
// window shown to hold the child windows. After every test the ledger invariant is checked.
#pragma once

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiMainForm.h"
#include "posting/BillFixture.h"
#include "posting/BillPosting.h"
#include "support/TestFolders.h"
#include "support/WidgetDriver.h"

#include <QLineEdit>

namespace billingtest {

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

inline const QString kMatter = QStringLiteral("SMI001001");

class BillingWindowFixture : public testsupport::MainWindowTest<frmMain>
{
protected:
    void SetUp() override;
    void TearDown() override;

    static platform::db::Connection &conn() { return common::DataConnection; }
    // Who holds the bill, as "user/process".
    static QString billLock()
    {
        return conn().scalar(QStringLiteral("SELECT UserName || '/' || Process FROM Bills")).toString();
    }
    // The matter's fees bill INV1 of 12 June 2026: 100.00 and 17.50 VAT, posted.
    static void postFeesBill()
    {
        const posting::BillEntry e =
            billtest::feesBillEntry(kMatter, QDate(2026, 6, 12), QStringLiteral("INV1"),
                                    billtest::cents(10000), billtest::cents(1750));
        ASSERT_TRUE(posting::Post_Bill(e).committed());
    }
    // The box's text replaced by typing, as a user selects it and types over it.
    static void setBox(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(testsupport::focusTo(box));
        box->selectAll();
        testsupport::typeText(box, text);
    }
};

} // namespace billingtest
