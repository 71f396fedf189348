/*
 * Sets the shared globals the nominal windows read (connection, font, user and rights) before a
 * test opens a window, and takes the links and the main window down afterwards.
 */
#include "NominalWindowFixture.h"

#include "common/Globals.h"
#include "platform/runtime/Currency.h"

namespace nominaltest {

void NominalWindowFixture::SetUp()
{
    TolvaneTest::SetUp();
    common::DataPath = dataPlace();
    common::DataConnection.open(mainDataFile());
    common::FontName = QStringLiteral("Sans Serif");
    common::FontSize = 8;
    common::CurrentUser = QStringLiteral("ANN");
    common::Rights &r = common::UserRights;
    // The tests switch single rights off again from here.
    r.NominalLedger = r.NomUpdateRec = r.NomViewRec = r.NomTrans = r.NomAllReports = r.NomRecReports = true;
}

void NominalWindowFixture::TearDown()
{
    // The link handler may refer to locals of a test that has ended, so it goes before the windows
    // close.
    links.reset();
    closeMain();
    TolvaneTest::TearDown();
}

// A positive balance is a debit. The TransType is N, so a test wanting another kind updates the
// row.
void NominalWindowFixture::addAccount(const char *code, const char *description, double pounds, bool bank)
{
    db().execute(
        QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, BankAccount, TransType) VALUES "
                       "(?, ?, ?, ?, 'N')"),
        {QLatin1String(code), QLatin1String(description), platform::runtime::Currency::fromDouble(pounds),
         bank});
}

void NominalWindowFixture::setPeriod(int period)
{
    // The row is replaced whole, which also sets the transaction counter back to 1, so call this
    // before posting.
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    db().execute(
        QStringLiteral("INSERT INTO SystemSettings (Dummy, TransNumber, CurrentPeriod) VALUES (0, 1, ?)"),
        {period});
}

} // namespace nominaltest
