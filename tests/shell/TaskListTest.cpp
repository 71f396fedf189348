// The task list of the left toolbar: what each module lists, what greys it, and what choosing a task opens.
#include "ShellFixture.h"
#include "StandIns.h"

#include "platform/ui/MdiMainForm.h"
#include "shell/windows/TaskTable.h"
#include "support/PeerWorkstation.h"
#include "widgets/Twips.h"

#include <QListWidget>
#include <QTest>

using namespace shelltest;
using common::Rights;
using shell::frmMain;
using shell::OpenKind;

namespace {

// Drives the real main form through login, period and list building, and reads the outcome from
// the list widget, from the window names noted in opened and from the recorded messages and beeps.
// Tasks are numbered from one, as on the toolbar, while list rows count from zero, so the helpers
// convert between the two.
class TaskListTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base set-up, so it has to be called by hand, and it comes
        // before the practice is put in place.
        ShellTest::SetUp();
        setUpPractice();
    }

    // The greyed tasks of a module, by number, as the list shows them.
    std::vector<int> greyed(frmMain &m, int module)
    {
        // Builds the list afresh on every call, so the greying follows the rights and period in
        // force now and not those of an earlier case. The result is in ascending order, and is
        // empty when the list has no rows.
        m.Build_Task_List(module);
        std::vector<int> out;
        for (int n = 1; n <= m.lsvSubmenu->count(); ++n)
            if (m.isTaskGreyed(n))
                out.push_back(n);
        return out;
    }

    // Opens every catalogue name through one stand-in and notes which name was asked for.
    void recordOpenings(const QStringList &names)
    {
        // All the names share the one StandIn class, so the loaded form cannot tell which task was
        // chosen; only the noted name can. Each lambda keeps its own copy of the name, because the
        // loop variable is gone by the time a window is asked for, and it also holds the fixture,
        // which must still exist then.
        for (const QString &name : names)
            shell::registerWindow(name, [this, name](bool) -> platform::ui::Form * {
                opened.append(name);
                return platform::ui::Forms::instance<StandIn>();
            });
    }

    void choose(frmMain &m, int task)
    {
        // Task 4 is row 3. Making the row current comes first, because the click handler is called
        // without any position.
        m.lsvSubmenu->setCurrentRow(task - 1);
        // Calling the handler directly sends no mouse press, so the flag that marks a left click
        // is set by hand.
        m.LeftButtonPressed = true;
        m.lsvSubmenu_Click();
    }

    // Names in the order they were asked for, adding up over a whole test. Each test gets a new
    // fixture, so it starts empty.
    QStringList opened;
};

// Starts from full rights and clears just the fields pointed to, so a case states only what its
// user lacks. An empty list would leave full rights.
Rights without(std::initializer_list<bool Rights::*> missing)
{
    Rights r = allRights();
    for (auto right : missing)
        r.*right = false;
    return r;
}

struct GreyCase
{
    const char *name;
    Rights rights;
    int period;
    int module;
    // Expected task numbers in ascending order; the vectors are compared element by element, so
    // the order matters.
    std::vector<int> greyed;
};

TEST_F(TaskListTest, RightsAndPeriodGreyTheTasks)
{
    // Where two rights guard a task, either one keeps it live: losing CliUpdateRec alone greys
    // nothing, while losing CliViewRec as well greys task 1. Period 13 greys tasks even with every
    // right, and the two causes add up: in the nominal case near the end the period greys 1 and 4
    // to 9, the lost report rights add 2, and task 3 stays live because the record rights are
    // still held.
    const GreyCase cases[] = {
        {"every right, period 12, clients", allRights(), 12, 1, {}},
        {"every right, period 12, suppliers", allRights(), 12, 2, {}},
        {"every right, period 12, nominal", allRights(), 12, 3, {}},
        {"every right, period 12, time", allRights(), 12, 4, {}},
        {"period 13, clients", allRights(), 13, 1, {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"period 13, suppliers", allRights(), 13, 2, {1, 4, 5, 6, 7, 8, 9}},
        {"period 13, nominal", allRights(), 13, 3, {1, 4, 5, 6, 7, 8, 9}},
        {"period 13, time", allRights(), 13, 4, {2, 3, 4, 5, 6}},
        {"period 14, archive", allRights(), 14, 5, {}},
        {"view only is enough for the record", without({&Rights::CliUpdateRec}), 5, 1, {}},
        {"no record rights", without({&Rights::CliUpdateRec, &Rights::CliViewRec}), 5, 1, {1}},
        {"record reports are enough", without({&Rights::CliAllReports}), 5, 1, {}},
        {"no client reports", without({&Rights::CliAllReports, &Rights::CliRecReports}), 5, 1, {2}},
        {"no charts", without({&Rights::CliCharts}), 5, 1, {3}},
        {"no client postings", without({&Rights::CliTrans}), 5, 1, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"no supplier record rights", without({&Rights::SupUpdateRec, &Rights::SupViewRec}), 5, 2, {1, 3}},
        {"no supplier reports", without({&Rights::SupAllReports, &Rights::SupRecReports}), 5, 2, {2}},
        {"no supplier postings", without({&Rights::SupTrans}), 5, 2, {4, 5, 6, 7, 8, 9}},
        {"no nominal record rights", without({&Rights::NomUpdateRec, &Rights::NomViewRec}), 5, 3, {1, 3}},
        {"no nominal postings", without({&Rights::NomTrans}), 5, 3, {4, 5, 6, 7, 8, 9}},
        {"no nominal postings, period 13",
         without({&Rights::NomTrans, &Rights::NomAllReports, &Rights::NomRecReports}),
         13,
         3,
         {1, 2, 4, 5, 6, 7, 8, 9}},
        {"no rights at all", Rights{}, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"no rights, archive stays live", Rights{}, 3, 5, {}},
        {"no rights, time has no item rights", Rights{}, 3, 4, {}},
    };
    // One main form serves all the cases, so they also show that greying from one login does not
    // linger into the next.
    frmMain &m = showMain();
    for (const GreyCase &c : cases) {
        // A failed expectation does not stop the loop, so the case name is needed to tell which
        // row went wrong.
        SCOPED_TRACE(c.name);
        logIn(QStringLiteral("ANN"), c.rights);
        setPeriod(c.period);
        EXPECT_EQ(greyed(m, c.module), c.greyed);
    }
}

TEST_F(TaskListTest, EachModuleListsItsTasksAndTheListFitsThem)
{
    struct Listing
    {
        int module;
        const char *heading;
        int count;
        const char *first;
        const char *last;
    };
    const Listing listings[] = {
        {1, "Client Tasks", 13, "Record", "Can. Paid Bill(N.O)"},
        {2, "Supplier Tasks", 9, "Record", "Cancel Payment"},
        {3, "Nominal Tasks", 9, "Record", "Office Transfer"},
        {4, "Time Tasks", 7, "Reports", "Time Memo"},
        {5, "Archive Tasks", 3, "Record", "Delete Archive"},
    };
    logIn(QStringLiteral("MANAGER"), allRights());
    frmMain &m = showMain();
    for (const Listing &l : listings) {
        SCOPED_TRACE(l.heading);
        m.Build_Task_List(l.module);
        EXPECT_EQ(m.labSubHeading->text(), QString::fromLatin1(l.heading));
        // Stops the test on a wrong count, since the lines below use the first and last items, and
        // a missing item would be a null pointer.
        ASSERT_EQ(m.lsvSubmenu->count(), l.count);
        EXPECT_EQ(m.lsvSubmenu->item(0)->text(), QString::fromLatin1(l.first));
        EXPECT_EQ(m.lsvSubmenu->item(l.count - 1)->text(), QString::fromLatin1(l.last));
        // Asks for the list's own hidden flag, which does not depend on whether its parents are on
        // screen.
        EXPECT_FALSE(m.lsvSubmenu->isHidden());
        // The height is one row's hint times the number of rows, plus 100 twips turned into
        // pixels, so it grows with the module: 13 rows for clients, 3 for the archive. The sum
        // takes every row to be as high as the first.
        EXPECT_EQ(m.lsvSubmenu->height(),
                  m.lsvSubmenu->sizeHintForRow(0) * l.count + widgets::pixelsFromTwipsY(&m, 100));
    }
    // The loop ended on module 5, so these rows are still the archive tasks.
    EXPECT_EQ(m.lsvSubmenu->item(0)->toolTip(), QStringLiteral("Archive Details"));
    EXPECT_EQ(m.lsvSubmenu->item(2)->toolTip(), QStringLiteral("Delete Archived Matters"));
    m.Build_Task_List(1);
    EXPECT_EQ(m.lsvSubmenu->item(0)->toolTip(), QStringLiteral("Client/Matter Details"));
    EXPECT_EQ(m.lsvSubmenu->item(5)->text(), QStringLiteral("Issue Costs"));
    EXPECT_EQ(m.lsvSubmenu->item(6)->toolTip(), QStringLiteral("Cost Payment"));

    // Module 6 has no tasks: the heading is emptied and the list is cleared and hidden, so nothing
    // is left over from the client list built just before.
    m.Build_Task_List(6);
    EXPECT_EQ(m.labSubHeading->text(), QString());
    EXPECT_EQ(m.lsvSubmenu->count(), 0);
    EXPECT_TRUE(m.lsvSubmenu->isHidden());
}

// Every task names its window and the way it opens; the placed ones carry their own placement record.
TEST_F(TaskListTest, DispatchTableNamesEachTasksWindow)
{
    struct Dispatch
    {
        int module, task;
        const char *window;
        OpenKind kind;
        // Compared by address, so a task must point at this very record and not at an equal one.
        // It is null for the child and modal kinds.
        common::WindowPlace *place;
    };
    using K = OpenKind;
    const Dispatch table[] = {
        {1, 1, "frmClientDetails", K::Placed, &common::ClientDetailsPlace},
        {1, 2, "frmClientReports", K::Child, nullptr},
        {1, 3, "frmClientChart", K::Placed, &common::ClientChartPlace},
        {1, 4, "frmClientPayments", K::Placed, &common::ClientPaymentsPlace},
        {1, 5, "frmClientReceipts", K::Placed, &common::ClientReceiptsPlace},
        {1, 6, "frmIssueCosts", K::Child, nullptr},
        {1, 7, "frmCostPayment", K::Child, nullptr},
        {1, 8, "frmCreditNote", K::Child, nullptr},
        {1, 9, "frmMisCharges", K::Placed, &common::MisChargesPlace},
        {1, 10, "frmTransfers", K::Child, nullptr},
        {1, 11, "frmClientBatchTransfer", K::Child, nullptr},
        {1, 12, "frmClientMemo", K::Child, nullptr},
        {1, 13, "frmCancelPaidBill", K::Child, nullptr},
        {2, 1, "frmCreditorDetails", K::Placed, &common::CreditorDetailsPlace},
        {2, 2, "frmCreditorReports", K::Child, nullptr},
        {2, 3, "frmCreditorTrans", K::Placed, &common::CreditorTransPlace},
        {2, 4, "frmCreditorInvoice", K::Placed, &common::CreditorInvoicePlace},
        {2, 5, "frmCreditorPayments", K::Placed, &common::CreditorPaymentsPlace},
        {2, 6, "frmCreditorCredit", K::Placed, &common::CreditorCreditPlace},
        {2, 7, "frmCreditorAllocPayment", K::Placed, &common::CreditorAllocPaymentPlace},
        {2, 8, "frmCreditorMemo", K::Child, nullptr},
        {2, 9, "frmCancelCreditorPayment", K::Child, nullptr},
        {3, 1, "frmNominalDetails", K::Placed, &common::NominalDetailsPlace},
        {3, 2, "frmNominalReports", K::Child, nullptr},
        {3, 3, "frmNominalTrans", K::Placed, &common::NominalTransPlace},
        {3, 4, "frmNominalPayments", K::Placed, &common::NominalPaymentsPlace},
        {3, 5, "frmNominalReceipts", K::Placed, &common::NominalReceiptsPlace},
        {3, 6, "frmBankRec", K::Placed, &common::BankRecPlace},
        {3, 7, "frmJournalEntries", K::Placed, &common::JournalEntriesPlace},
        {3, 8, "frmNominalMemo", K::Child, nullptr},
        {3, 9, "frmNominalTransfers", K::Child, nullptr},
        {4, 1, "frmTimeReports", K::Child, nullptr},
        {4, 2, "frmTimeSheets", K::Placed, &common::TimeSheetsPlace},
        {4, 3, "frmTimeRec", K::Child, nullptr},
        {4, 4, "frmTimeEntry", K::Child, nullptr},
        {4, 5, "frmTimeTransfers", K::Child, nullptr},
        {4, 6, "frmTimeWriteOff", K::Child, nullptr},
        {4, 7, "frmTimeMemo", K::Child, nullptr},
        {5, 1, "frmArchiveDetails", K::Placed, &common::ArchiveDetailsPlace},
        {5, 2, "frmArchiveReports", K::Child, nullptr},
        {5, 3, "frmArchiveDelete", K::Modal, nullptr},
    };
    // The loop below looks only at tasks named in the table, so a task added to the catalogue
    // would slip past it. Comparing totals catches that: 13, 9, 9, 7 and 3 tasks make 41, and
    // module 6 adds none.
    size_t rows = 0;
    for (int module = 1; module <= 6; ++module)
        rows += shell::tasksOf(module).tasks.size();
    EXPECT_EQ(rows, std::size(table));
    for (const Dispatch &d : table) {
        SCOPED_TRACE(std::string(d.window));
        // Using at makes a missing task throw, which fails the test, where plain indexing would
        // read past the end.
        const shell::TaskRow &row = shell::tasksOf(d.module).tasks.at(static_cast<size_t>(d.task - 1));
        EXPECT_EQ(row.window, QString::fromLatin1(d.window));
        EXPECT_EQ(row.kind, d.kind);
        EXPECT_EQ(row.place, d.place);
    }
}

TEST_F(TaskListTest, ChoosingALiveTaskOpensItsWindow)
{
    recordOpenings({QStringLiteral("frmClientPayments"), QStringLiteral("frmClientDetails"),
                    QStringLiteral("frmNominalTrans"), QStringLiteral("frmCreditorDetails")});
    logIn(QStringLiteral("MANAGER"), allRights());
    setPeriod(5);
    frmMain &m = showMain();
    // The module is set by hand because moduleLeftClick would open the module window too, and the
    // record tasks below need it closed.
    m.CurrentModule = 1;
    m.Build_Task_List(1);
    choose(m, 4);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmClientPayments")});
    // The form is looked up by its class name, not by the catalogue name, and the test stops here
    // if it is absent because the next line uses the pointer.
    ASSERT_TRUE(platform::ui::Forms::isLoaded(QStringLiteral("StandIn")));
    EXPECT_TRUE(platform::ui::Forms::find(QStringLiteral("StandIn"))->isMdiChild());
    closeWindow(QStringLiteral("StandIn"));

    // Without their module window the record tasks open on the fixed accounts.
    choose(m, 1);
    EXPECT_EQ(common::CurrentClientRef, QStringLiteral("ZZZ999"));
    closeWindow(QStringLiteral("StandIn"));
    m.CurrentModule = 3;
    m.Build_Task_List(3);
    choose(m, 3);
    // The nominal fallback is a single space, not an empty string.
    EXPECT_EQ(common::CurrentNominalCode, QStringLiteral(" "));
    EXPECT_EQ(opened.last(), QStringLiteral("frmNominalTrans"));
    closeWindow(QStringLiteral("StandIn"));
}

TEST_F(TaskListTest, RecordWithTheModuleWindowOpenRunsItsButton)
{
    shell::registerForm<frmClients>(QStringLiteral("frmClients"));
    int ran = 0;
    // Takes the place of the button's procedure and counts its runs. The counter is a local held
    // by reference, so the procedure must not run after this test ends.
    shell::registerProcedure(QStringLiteral("frmClients"), QStringLiteral("cmdClientRecord_Click"),
                             [&](platform::ui::Form &) { ++ran; });
    recordOpenings({QStringLiteral("frmClientDetails")});
    logIn(QStringLiteral("MANAGER"), allRights());
    frmMain &m = showMain();
    m.moduleLeftClick(1); // opens the module window too
    ASSERT_TRUE(platform::ui::Forms::isLoaded<frmClients>());
    choose(m, 1);
    // The button's procedure ran once and nothing else happened: no details window was asked for,
    // and the client reference was not set to the fixed account used when the module window is
    // closed.
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(common::CurrentClientRef, QString());
    closeWindow(platform::ui::Forms::find<frmClients>());
}

TEST_F(TaskListTest, AGreyedTaskBeepsAndOpensNothing)
{
    recordOpenings({QStringLiteral("frmClientPayments")});
    logIn(QStringLiteral("ANN"), without({&Rights::CliTrans}));
    frmMain &m = showMain();
    m.CurrentModule = 1;
    m.Build_Task_List(1);
    choose(m, 4);
    EXPECT_TRUE(opened.isEmpty());
    // One beep exactly, with no window asked for. The selection made by choose is cleared again,
    // so the greyed row does not stay highlighted.
    EXPECT_EQ(messages().beeps(), 1);
    EXPECT_TRUE(m.lsvSubmenu->selectedItems().isEmpty());
}

TEST_F(TaskListTest, MouseButtonsAndKeysChooseAsTheyShould)
{
    recordOpenings({QStringLiteral("frmClientReports")});
    logIn(QStringLiteral("MANAGER"), allRights());
    frmMain &m = showMain();
    m.moduleLeftClick(1);
    // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to the
    // list itself. It stays good for the later click because the list is not rebuilt in between.
    const QRect second = m.lsvSubmenu->visualItemRect(m.lsvSubmenu->item(1));
    QTest::mouseClick(m.lsvSubmenu->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages().beeps(), 0);
    EXPECT_TRUE(m.lsvSubmenu->selectedItems().isEmpty());

    m.lsvSubmenu->setCurrentRow(1);
    m.lsvSubmenu_KeyPress('x');
    EXPECT_TRUE(opened.isEmpty());
    // Cleared first, so the check below proves that the Enter key, code 13, sets the flag itself.
    m.LeftButtonPressed = false;
    m.lsvSubmenu_KeyPress(13);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmClientReports")});
    EXPECT_TRUE(m.LeftButtonPressed);
    closeWindow(QStringLiteral("StandIn"));

    QTest::mouseClick(m.lsvSubmenu->viewport(), Qt::LeftButton, {}, second.center());
    // One opening from Enter and one from the click, so a real click opens the window once, even
    // on a row that was chosen before.
    EXPECT_EQ(opened.size(), 2);
    closeWindow(QStringLiteral("StandIn"));
}

TEST_F(TaskListTest, TheLeftTimeButtonOnlyListsTheTimeTasks)
{
    logIn(QStringLiteral("MANAGER"), allRights());
    frmMain &m = showMain();
    m.moduleLeftClick(4);
    EXPECT_EQ(m.CurrentModule, 4);
    EXPECT_EQ(m.labSubHeading->text(), QStringLiteral("Time Tasks"));
    // Only the main form is loaded: unlike the client button, this one opens no module window.
    EXPECT_EQ(platform::ui::Forms::count(), 1);
}

TEST_F(TaskListTest, DeleteArchiveRefusesWhileAWindowIsOpenOrAnotherUserIsActive)
{
    recordOpenings({QStringLiteral("frmArchiveDelete")});
    logIn(QStringLiteral("MANAGER"), allRights());
    frmMain &m = showMain();
    m.CurrentModule = 5;
    m.Build_Task_List(5);
    auto *other = platform::ui::Forms::instance<frmBatch>();
    m.showChild(other);
    // The reply is set up before the choice, because the message comes up while choose is still
    // running.
    messages().answer(MsgResult::vbOK, QStringLiteral("any other windows open"));
    choose(m, 3);
    EXPECT_TRUE(opened.isEmpty());
    // With this window gone, the second refusal can only come from the other user.
    closeWindow(other);

    common::DataConnection.execute(QStringLiteral("INSERT INTO Users (UserName, Active) VALUES ('ANN', 1)"));
    // Kept as a named local so that the peer stays logged in on the same data file until the end
    // of the test; a temporary would be gone before the choice is made.
    const testsupport::PeerWorkstation ann(mainDataFile(), QStringLiteral("FRONTDESK"), QStringLiteral("ANN"),
                                           testsupport::PeerWorkstation::LoggedIn);
    messages().answer(MsgResult::vbOK, QStringLiteral("following users are active"));
    choose(m, 3);
    EXPECT_TRUE(opened.isEmpty());
    // The messages add up over the test, so two means one for each refusal.
    EXPECT_EQ(messages().messages().size(), 2);
}

} // namespace
