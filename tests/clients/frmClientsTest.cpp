// The clients module window: the list at every activation, the heading sorts with their own directions, the
// one-character narrowing on the last clicked column, the current client, the rights and the period on the
// buttons, and the windows the buttons open by name.
#include "clients/windows/frmClients.h"

#include "ClientsWindowFixture.h"
#include "clients/ClientRecords.h"
#include "common/Globals.h"
#include "platform/db/ChangeNotices.h"
#include "widgets/WindowLinks.h"

#include <QDeadlineTimer>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;
using clientstest::ClientsWindowFixture;

namespace clientswindowtest {

// A child window with nothing in it, used to bring another window to the front and so take the
// activation away from the clients window.
class frmOtherChild : public Form
{
    Q_OBJECT
};

} // namespace clientswindowtest

namespace {
using namespace clientswindowtest;
using clients::frmClients;

// The full set from which the rights test takes one away at a time. Rights not named here keep the
// value a new Rights object has.
common::Rights allClientRights()
{
    common::Rights r;
    r.ClientLedger = r.CliUpdateRec = r.CliViewRec = r.CliTrans = r.CliAllReports = r.CliRecReports =
        r.CliCharts = true;
    return r;
}

// The tests share five clients and a record of the windows opened. What the buttons and the list
// do also depends on the globals CurrentClientRef and UserRights, which a test sets before the
// step that reads them.
class ClientsWindowTest : public ClientsWindowFixture
{
protected:
    // The rights have to be in place before a test opens the window, as its buttons follow them.
    void SetUp() override
    {
        ClientsWindowFixture::SetUp();
        common::UserRights = allClientRights();
        // The rows are stored out of order so that each sort has something to do. Two clients
        // share a last name in different case, to be told apart by first name, and Jones has an
        // empty address, which sorts before the others.
        addClients("Reference, Last_Name, First_Name, Address1, Home_Phone",
                   {
                       {"SMI001", "Smith", "Bob", "1 High St", "0111"},
                       {"ABB001", "Abbot", "Anne", "9 Low Rd", "0999"},
                       {"SMI002", "smith", "Al", "2 High St", "0222"},
                       {"MOR001", "Morris", "Zed", "3 Mill Ln", "0333"},
                       {"JON001", "Jones", "Tom", "", "0444"},
                   });
        // Stands in for the opening of windows by name: it notes the name with the client current
        // at that moment, as in "frmClientDetails:SMI001", and returns true to say the window was
        // opened.
        links.emplace(
            [this](const QString &name, widgets::LinkKind, const QString &) {
                opened << name + QLatin1Char(':') + common::CurrentClientRef;
                return true;
            },
            widgets::RoutineRunner{});
        // A failure here keeps the test body from running without a main window.
        ASSERT_TRUE(showMain(1400, 800));
    }
    frmClients *openWindow() { return showChild<frmClients>(); }
    // The text of one column from top to bottom, as the list shows it. Column 0, the reference,
    // identifies the clients.
    static QStringList column(frmClients *w, int c)
    {
        QStringList out;
        const QAbstractItemModel *m = w->DataGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    // The captions include the sort mark, " >" for ascending or " <" for descending.
    static QStringList headings(frmClients *w)
    {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << w->DataGrid1->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }
    // Clicks the middle of a heading. The section's viewport position allows for sideways
    // scrolling, so the point matches what is on screen.
    static void clickHeading(frmClients *w, int c)
    {
        QHeaderView *header = w->DataGrid1->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    }
    // Another child comes forward and this one again: the window's Activate.
    void reactivate(frmClients *w)
    {
        auto *other = Forms::instance<frmOtherChild>();
        ASSERT_TRUE(main->showChild(other));
        ASSERT_TRUE(main->showChild(w));
        other->unload();
        flushDeletes();
        ASSERT_TRUE(main->showChild(w));
    }
    // A closed child goes at the next turn of the event loop; the next instance must be a new one.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // One entry for each window asked for, in order, as the name, a colon and the client's
    // reference.
    QStringList opened;
};

TEST_F(ClientsWindowTest, EveryActivationListsAllClientsByReferenceAtTheCurrentClient)
{
    frmClients *w = openWindow();
    EXPECT_EQ(column(w, 0), (QStringList{"ABB001", "JON001", "MOR001", "SMI001", "SMI002"}));
    EXPECT_EQ(headings(w), (QStringList{"Reference >", "Last Name", "First Name", "Address", "Phone"}));
    EXPECT_EQ(w->DataGrid1->currentIndex().row(), 0)
        << "no current client at the first opening: the first row";

    // The list starts out on the reference column, so S keeps the two references that begin with
    // it.
    common::CurrentClientRef = QStringLiteral("SMI001");
    QTest::keyClick(w->DataGrid1, Qt::Key_S); // narrowed, by reference
    EXPECT_EQ(column(w, 0), (QStringList{"SMI001", "SMI002"}));
    // The client set here is not in the narrowed list, so it can be found only if activation drops
    // the narrowing first.
    common::CurrentClientRef = QStringLiteral("MOR001");
    reactivate(w);
    EXPECT_EQ(column(w, 0).size(), 5) << "the whole list again";
    // MOR001 is third by reference, after ABB001 and JON001, which is row 2.
    EXPECT_EQ(w->DataGrid1->currentIndex().row(), 2);
    // Filling the list again must not make its first row the current client.
    EXPECT_EQ(common::CurrentClientRef, QStringLiteral("MOR001"));
    // A reference that is not six characters long starts at the top.
    common::CurrentClientRef = QStringLiteral("MOR");
    reactivate(w);
    EXPECT_EQ(w->DataGrid1->currentIndex().row(), 0);
}

// A client saved on this workstation, from the record window in front, shows in the list behind it with
// nothing pressed, and the window in front keeps the focus.
TEST_F(ClientsWindowTest, AClientSavedFromAnotherWindowShowsInTheListBehindWithNothingPressed)
{
    frmClients *w = openWindow();
    ASSERT_EQ(column(w, 0).size(), 5);
    auto *front = Forms::instance<frmOtherChild>();
    ASSERT_TRUE(main->showChild(front));
    // Remembered so that the end of the test can show that the refresh behind did not move the
    // focus.
    QWidget *focus = QApplication::focusWidget();
    clients::ClientFields fields;
    fields.lastName = QStringLiteral("Brown");
    fields.firstName = QStringLiteral("Ann");
    // The time is passed in, so the saved record does not depend on the clock.
    const clients::ClientSave saved =
        clients::addClient(db(), fields, QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    // The rest of the test waits for the new reference, so it stops here if the save did not
    // commit.
    ASSERT_EQ(saved.outcome, platform::db::UnitOutcome::Committed);
    const QDeadlineTimer deadline(30000);
    // Each pass asks for a look at the changes and then gives the event loop up to 20 milliseconds
    // to deliver them. The wait ends when the client appears; after 30 seconds the check below
    // fails instead of the test hanging.
    while (!column(w, 0).contains(saved.reference) && !deadline.hasExpired()) {
        platform::db::lookForChangesNow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The reference is taken from the save and not written out here. For the name Brown it falls
    // between ABB001 and JON001.
    EXPECT_EQ(column(w, 0), (QStringList{"ABB001", saved.reference, "JON001", "MOR001", "SMI001", "SMI002"}));
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the list read again behind takes no focus";
    front->unload();
    flushDeletes();
}

TEST_F(ClientsWindowTest, EachHeadingKeepsItsOwnDirection)
{
    frmClients *w = openWindow();
    // The clicks build on one another. The first one on Reference keeps it ascending and the
    // second turns it. Last Name is clicked, left for First Name and clicked again, and is then
    // descending because it kept its own direction. Only the first sort column turns: under Last
    // Name descending, first names still ascend, so Al Smith comes before Bob.
    const struct
    {
        int column;
        const char *order;
        const char *heading;
        const char *firstReference;
    } clicks[] = {
        {0, " ORDER BY Reference COLLATE NOCASE", "Reference >", "ABB001"}, // starts ascending
        {0, " ORDER BY Reference COLLATE NOCASE DESC", "Reference <", "SMI002"},
        {1, " ORDER BY Last_Name NULLS FIRST, First_Name NULLS FIRST, Reference COLLATE NOCASE",
         "Last Name >", "ABB001"},
        {2, " ORDER BY First_Name NULLS FIRST, Last_Name NULLS FIRST, Reference COLLATE NOCASE",
         "First Name >", "SMI002"},
        {1, " ORDER BY Last_Name DESC NULLS LAST, First_Name NULLS FIRST, Reference COLLATE NOCASE",
         "Last Name <", "SMI002"}, // Al before Bob Smith
        {4, " ORDER BY Home_Phone NULLS FIRST, Reference COLLATE NOCASE", "Phone >", "SMI001"},
        {3, " ORDER BY Address1 NULLS FIRST, Reference COLLATE NOCASE", "Address >", "JON001"},
        {3, " ORDER BY Address1 DESC NULLS LAST, Reference COLLATE NOCASE", "Address <", "ABB001"},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.order);
        clickHeading(w, c.column);
        // The clicked column is also the one a typed character will narrow.
        EXPECT_EQ(w->SearchColumn, c.column);
        EXPECT_EQ(w->commandText(), frmClients::BaseSql + QLatin1String(c.order));
        EXPECT_EQ(headings(w).at(c.column), QLatin1String(c.heading));
        // The marks of both kinds are counted together: exactly one heading carries one, so the
        // mark of the column sorted before has been taken off.
        EXPECT_EQ(headings(w).filter(QStringLiteral(" >")).size() +
                      headings(w).filter(QStringLiteral(" <")).size(),
                  1);
        EXPECT_EQ(column(w, 0).first(), QLatin1String(c.firstReference));
    }
    // Activation resets the order and headings, not the column or the directions.
    reactivate(w);
    // Address was clicked last, so typing still narrows column 3 although the list is in reference
    // order again.
    EXPECT_EQ(w->SearchColumn, 3);
    EXPECT_EQ(headings(w).first(), QStringLiteral("Reference >"));
    // Last Name was left descending, so this click turns it to ascending.
    clickHeading(w, 1);
    EXPECT_EQ(w->commandText(),
              frmClients::BaseSql +
                  " ORDER BY Last_Name NULLS FIRST, First_Name NULLS FIRST, Reference COLLATE NOCASE");
}

TEST_F(ClientsWindowTest, AKeyNarrowsTheLastClickedColumnToOneStartingCharacter)
{
    frmClients *w = openWindow();
    clickHeading(w, 1);
    // The keys follow one another in the same window, and the beeps are a running total. M
    // replaces S and is not added to it. The hyphen beeps and leaves the list as it was. Q is
    // accepted without another beep, although no last name begins with it.
    const struct
    {
        Qt::Key key;
        QStringList references;
        int beeps;
    } keys[] = {
        {Qt::Key_S, {"SMI002", "SMI001"}, 0}, // last names beginning with S, by last then first name
        {Qt::Key_M, {"MOR001"}, 0},           // "M", not "SM"
        {Qt::Key_Minus, {"MOR001"}, 1},       // refused with a beep
        {Qt::Key_Q, {}, 1},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.references.join(',').toStdString());
        QTest::keyClick(w->DataGrid1, k.key);
        EXPECT_EQ(column(w, 0), k.references);
        EXPECT_EQ(messages().beeps(), k.beeps);
    }
    // M had left Morris as the one row and so as the current client. Q empties the list and must
    // not clear that.
    EXPECT_EQ(common::CurrentClientRef, QStringLiteral("MOR001"))
        << "a list narrowed to nothing keeps the client";
    clickHeading(w, 4);
    QTest::keyClick(w->DataGrid1, Qt::Key_0);
    EXPECT_EQ(column(w, 0).size(), 5) << "the phone column is not narrowed";
    clickHeading(w, 3);
    // Only "2 High St" begins with 2; a digit is accepted as a starting character just as a letter
    // is.
    QTest::keyClick(w->DataGrid1, Qt::Key_2);
    EXPECT_EQ(column(w, 0), QStringList{"SMI002"});
}

// Every caption of the strip ("Credit Note", "Mis. Charge" …) shows whole at both font sizes.
TEST_F(ClientsWindowTest, TheStripsButtonsFitTheirCaptionsAtBothFontSizes)
{
    for (const int size : {8, 10}) {
        SCOPED_TRACE(size);
        // The size is set before the window is opened, so each round measures a window built with
        // it.
        common::FontSize = size;
        frmClients *w = openWindow();
        int checked = 0;
        for (QPushButton *button : w->findChildren<QPushButton *>()) {
            // The two left and right buttons and those without a caption are passed over, as there
            // is no text to be cut off.
            if (button == w->cmdLeft || button == w->cmdRight || button->text().isEmpty())
                continue;
            ++checked;
            // The size hint is the width the button needs for its caption in its current font.
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
        }
        // Without a minimum, a search that found no buttons would pass.
        EXPECT_GE(checked, 12);
        w->unload();
        // The closed window is deleted now, so the next size gets a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClientsWindowTest, ButtonsFollowTheRightsAndThePeriod)
{
    // Each case takes away at most one right, given as a pointer to the member, with null for
    // none. The list names the disabled buttons in full, so a button that is not in it must be
    // enabled. Period 12 is still inside the year and 13 is past it, and that disables the same
    // nine buttons as a missing CliTrans.
    const struct
    {
        const char *what;
        bool common::Rights::*missing;
        int period;
        QStringList disabled;
    } cases[] = {
        {"all rights", nullptr, 1, {}},
        {"no CliTrans",
         &common::Rights::CliTrans,
         12,
         {"cmdClientPayments", "cmdClientReceipts", "cmdIssueCosts", "cmdCostPayment", "cmdCreditNote",
          "cmdMisCharges", "cmdTransfers", "cmdBatchTransfers", "cmdMemo"}},
        {"past the year",
         nullptr,
         13,
         {"cmdClientPayments", "cmdClientReceipts", "cmdIssueCosts", "cmdCostPayment", "cmdCreditNote",
          "cmdMisCharges", "cmdTransfers", "cmdBatchTransfers", "cmdMemo"}},
        {"no CliCharts", &common::Rights::CliCharts, 1, {"cmdClientCharts"}},
        {"no CliAllReports", &common::Rights::CliAllReports, 1, {}},
        {"no CliUpdateRec", &common::Rights::CliUpdateRec, 1, {}},
    };
    // One settings row is inserted, and each case changes its period before the window opens.
    db().execute(
        QStringLiteral("INSERT INTO SystemSettings (Dummy, TransNumber, CurrentPeriod) VALUES (0, 0, 1)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the full set keeps the right removed by the case before from carrying
        // over.
        common::UserRights = allClientRights();
        if (c.missing)
            common::UserRights.*c.missing = false;
        db().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {c.period});
        frmClients *w = openWindow();
        for (QPushButton *b : w->Picture1->findChildren<QPushButton *>()) {
            if (b != w->cmdLeft && b != w->cmdRight) {
                EXPECT_EQ(b->isEnabled(), !c.disabled.contains(b->objectName()))
                    << b->objectName().toStdString();
            }
        }
        // The window is closed and deleted, so the next case reads the rights and the period in a
        // new one.
        w->unload();
        flushDeletes();
    }
    // Record and Reports each need one of two rights.
    common::UserRights = allClientRights();
    // The cases above took away one right of each pair and both buttons stayed enabled; with both
    // rights of a pair gone, each is disabled.
    common::UserRights.CliUpdateRec = common::UserRights.CliViewRec = false;
    common::UserRights.CliAllReports = common::UserRights.CliRecReports = false;
    frmClients *w = openWindow();
    EXPECT_FALSE(w->cmdClientRecord->isEnabled());
    EXPECT_FALSE(w->cmdClientReports->isEnabled());
    // The main window's client task calls the Record handler directly: the rights hold there too.
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to view client records."));
    // The button is disabled, so the handler is called directly. It must give the message and open
    // nothing.
    w->cmdClientRecord_Click();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ClientsWindowTest, RecordOpensTheRecordWindowAtTheSelectedClientAndEachButtonItsWindow)
{
    frmClients *w = openWindow();
    // Row 3 by reference is SMI001, after ABB001, JON001 and MOR001. Moving the selection is
    // enough to change the current client.
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(3, 1));
    EXPECT_EQ(common::CurrentClientRef, QStringLiteral("SMI001")) << "the selection is the current client";
    click(w->cmdClientRecord);
    // Return on the list does the same as the Record button.
    pressKey(w->DataGrid1, Qt::Key_Return);
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(0, 0));
    const QRect cell = w->DataGrid1->visualRect(w->DataGrid1->currentIndex());
    QTest::mouseClick(w->DataGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(w->DataGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // There are exactly three entries, for the button, the Return key and the double click, so the
    // single click before the double click opened nothing.
    EXPECT_EQ(opened,
              (QStringList{"frmClientDetails:SMI001", "frmClientDetails:SMI001", "frmClientDetails:ABB001"}));

    opened.clear();
    // The pairs are written out because a window's name does not always follow from its button's:
    // cmdClientCharts opens frmClientChart and cmdBatchTransfers opens frmClientBatchTransfer.
    const char *windows[][2] = {{"cmdClientReports", "frmClientReports"},
                                {"cmdClientCharts", "frmClientChart"},
                                {"cmdClientPayments", "frmClientPayments"},
                                {"cmdClientReceipts", "frmClientReceipts"},
                                {"cmdIssueCosts", "frmIssueCosts"},
                                {"cmdCostPayment", "frmCostPayment"},
                                {"cmdCreditNote", "frmCreditNote"},
                                {"cmdMisCharges", "frmMisCharges"},
                                {"cmdTransfers", "frmTransfers"},
                                {"cmdBatchTransfers", "frmClientBatchTransfer"},
                                {"cmdMemo", "frmClientMemo"}};
    QStringList expected;
    for (const auto &b : windows) {
        // The button's own click() works wherever it lies on the strip, even when it is not in
        // view. ABB001 is still the client chosen by the double click.
        w->findChild<QPushButton *>(QLatin1String(b[0]))->click();
        expected << QLatin1String(b[1]) + QStringLiteral(":ABB001");
    }
    EXPECT_EQ(opened, expected);

    // With no client listed the Record button does nothing.
    opened.clear();
    // No reference begins with Q, so the list is empty. The current client is kept in that case,
    // so the button has to go by the list and not by the client.
    QTest::keyClick(w->DataGrid1, Qt::Key_Q);
    ASSERT_EQ(w->DataGrid1->model()->rowCount(), 0);
    click(w->cmdClientRecord);
    EXPECT_TRUE(opened.isEmpty());
}

// Until the entry windows are built, their buttons say so.
TEST_F(ClientsWindowTest, AWindowNotBuiltYetIsSaidToBeNotAvailable)
{
    // Without the recorder from SetUp nothing answers to the window's name, so the button has to
    // report it.
    links.reset();
    frmClients *w = openWindow();
    messages().answer(MsgResult::vbOK, QStringLiteral("Client Payments is not available yet."));
    click(w->cmdClientPayments);
    // The click raises this one message and no second one.
    EXPECT_EQ(messages().messages().size(), 1);
}

} // namespace
#include "frmClientsTest.moc"
