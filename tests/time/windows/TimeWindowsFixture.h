// The time windows under a main window, on the shared connection of a fresh data file: six-minute units,
// the time accounts, fee earner JS (charge 120.00, cost 40.00, factors 1, 1.5, 2, 3), two open matters and
// a closed one, and ANN logged on with the TimeRec right and JS as her fee earner. The ledger invariant
// is checked after every test.
#pragma once

#include "LedgerInvariant.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/InitialData.h"
#include "platform/db/Values.h"
#include "platform/ui/MdiMainForm.h"
#include "support/MessageScript.h"
#include "support/TestFolders.h"
#include "support/WidgetDriver.h"

#include <QTest>

namespace timewindows {

// Adds nothing to the MDI main form; it is there so that child windows have a parent to be shown
// in.
class frmMainStandIn : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// All three numbers have the nine characters at which the windows look a matter up, and belong to
// the one client ABC001.
inline const QString kMatterA = QStringLiteral("ABC001001");
inline const QString kMatterB = QStringLiteral("ABC001002");
inline const QString kClosedMatter = QStringLiteral("ABC001003");

} // namespace timewindows

class TimeWindowsFixture : public testsupport::TolvaneTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, then the data file and its rows, then the user's globals,
        // and the main window last, so that any window opened finds its data and rights in place.
        TolvaneTest::SetUp();
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
        platform::db::Connection &c = common::DataConnection;
        datafiles::Init_System_Settings(c);
        // Numbering starts afresh for every test, so the first posting is found under TransLink 1.
        // With a unit of 6 minutes, 3 units are 18 minutes.
        c.execute(
            QStringLiteral("UPDATE SystemSettings SET TransNumber = 1, CurrentPeriod = 1, TimeUnit = 6"));
        for (const char *code : {"7503", "7504"})
            c.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                                     "(?, 'Time', 'N', 0)"),
                      {QLatin1String(code)});
        // A multiplier of 1 to 4 picks one of the four factors and is not a factor itself: 2 picks
        // 1.5, which makes the rate 180.00.
        c.execute(QStringLiteral("INSERT INTO FeeEarners (Code, Description, Cost, Charge, Multi1, Multi2, "
                                 "Multi3, Multi4) VALUES ('JS', 'Jane Smith', ?, ?, 1, 1.5, 2, 3)"),
                  {platform::runtime::Currency::fromUnits(40), platform::runtime::Currency::fromUnits(120)});
        c.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
                                 "('ABC001', 'Alan', 'Brown')"));
        const struct
        {
            const QString &number;
            const char *status;
        } matters[] = {
            {timewindows::kMatterA, "O"}, {timewindows::kMatterB, "O"}, {timewindows::kClosedMatter, "C"}};
        for (const auto &m : matters)
            c.execute(
                QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Description, Status, "
                               "Fee_Earner, Office_Bal, Client_Bal, Time_Bal, UserName, Process) VALUES "
                               "(?, 'ABC001', 'Purchase', ?, 'JS', 0, 0, 0, '', 0)"),
                {m.number, QLatin1String(m.status)});
        // The user's fee earner code is what fills the fee earner box when the time entry window
        // opens.
        c.execute(QStringLiteral("INSERT INTO Users (UserName, FECode, Active) VALUES ('ANN', 'JS', 1)"));
        common::CurrentUser = QStringLiteral("ANN");
        // Rights are global and some tests take this one away, so it is set anew each time.
        common::UserRights.TimeRec = true;
        common::FontName = QStringLiteral("Sans Serif");
        common::FontSize = 8;
        main = new timewindows::frmMainStandIn;
        ASSERT_TRUE(testsupport::showMainWindow(main));
    }
    // The main window is closed and deleted before the ledgers are compared, and the base class is
    // torn down last because the check still needs the connection. A closed connection or an open
    // transaction skips the check.
    void TearDown() override
    {
        main->unload();
        delete main;
        if (common::DataConnection.isOpen() && !common::DataConnection.inTransaction())
            postingtest::expectLedgerInvariant(common::DataConnection);
        TolvaneTest::TearDown();
    }
    // Returns null when the window refuses to open, which the rights tests rely on.
    template <class T> T *openChild()
    {
        // Windows closed earlier may still await deletion; that is finished before a new instance
        // is asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        T *w = platform::ui::Forms::instance<T>();
        if (!main->showChild(w))
            return nullptr;
        // Waits up to two seconds for the window to become active, since the focus checks depend
        // on it. A timeout fails the test but still returns the window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->activeChild() == w && w->isActiveWindow(); }, 2000));
        QTest::qWait(10);
        return w;
    }
    static platform::runtime::Currency timeBalance(const QString &matter)
    {
        return platform::db::currencyOf(common::DataConnection.scalar(
            QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE Number = ?"), {matter}));
    }
    // A NULL or missing result also reads as 0, so an expected 0 does not prove that a row exists.
    static qint64 scalar(const QString &sql, const platform::db::Params &params = {})
    {
        return common::DataConnection.scalar(sql, params).toLongLong();
    }

    timewindows::frmMainStandIn *main = nullptr;
};
