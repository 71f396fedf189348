// The client record window driven as a user drives it: opening a client, adding clients and matters,
// the status rules, deletes, the codes tab, rights, the read-only year and the close questions.
#include "../common/DataConnectionFixture.h"

#include "clients/windows/frmClientDetails.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementSeam.h"
#include "platform/db/Values.h"
#include "support/CutProxy.h"
#include "support/DataThroughProxy.h"
#include "support/TestServer.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace testsupport;
using clients::frmClientDetails;
using common::DataConnection;

namespace {

// Fixture for driving one client window against a filled database. SetUp stores client SMJ001 with
// matters 001 and 002 and the code tables; a test then calls open(), queues the answers to coming
// messages, works the widgets, and checks both the boxes and the stored rows. Answers go in before
// the action that asks, since the question comes up inside the click, focus change or unload.
// Tests finish through closeAnswering(), so a question too few at closing is caught as well.
class ClientDetailsWindowTest : public DataConnectionFixture
{
protected:
    // The base set-up goes first because everything after it writes through DataConnection. The
    // order of the rows here matters to readers more than to the tables: codes first, then the
    // client and matters that carry them.
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        // Both rights are globals that outlive a test, so they are set again for each one; the
        // tests about rights turn them off after this.
        common::UserRights.CliUpdateRec = true;
        common::UserRights.CliViewRec = true;
        // These codes are the ones the helpers write: FE1 and CONV into each matter, PRV into each
        // client, A1 into code slot 0. B2 is left unused, for tests that need a valid code the
        // client does not hold yet.
        DataConnection.execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE1', 'Anne Partner')"));
        DataConnection.execute(
            QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('CONV', 'Conveyancing')"));
        DataConnection.execute(
            QStringLiteral("INSERT INTO DBCodes (Code, Description) VALUES ('A1', 'Alpha'), ('B2', 'Beta')"));
        DataConnection.execute(
            QStringLiteral("INSERT INTO ClientTypes (Code, Description) VALUES ('PRV', 'Private')"));
        // Period 3 lies within the year, so records can be changed; the read-only tests move to
        // period 13.
        setPeriod(3);
        // The last argument is the client's matter counter. It is 2 to agree with the two matters
        // added next, so the next new matter becomes SMJ001003.
        addClient(QStringLiteral("SMJ001"), QStringLiteral("John"), QStringLiteral("Smith"), 2);
        addMatter(QStringLiteral("SMJ001001"), QStringLiteral("House purchase"));
        addMatter(QStringLiteral("SMJ001002"), QStringLiteral("Will"));
    }
    // Clears up when a test ends with its window still loaded, for instance after a failed ASSERT.
    // The window is unloaded before the base tears down, while the data it works on is still
    // there.
    void TearDown() override
    {
        // The pointer is null once the window is deleted, and a window that still exists may
        // already be unloaded; both have to be asked before it is touched.
        if (window && window->isLoaded()) {
            messages().verifyAllUsed();
            // With this flag up the unload asks no questions about unsaved edits. It is a global,
            // so it goes down again straight after, or the close questions of the next test would
            // not come.
            common::QuitRequested = true; // nothing left to ask about
            window->unload();
            common::QuitRequested = false;
        }
        DataConnectionFixture::TearDown();
    }

    // Sets the current period whether or not the settings table has a row yet: the update reports
    // how many rows it changed, and 0 means there was none, so one is inserted. Calling it again
    // changes that row and adds no second one.
    void setPeriod(int period)
    {
        if (DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {period}) ==
            0)
            DataConnection.execute(QStringLiteral("INSERT INTO SystemSettings (CurrentPeriod) VALUES (?)"),
                                   {period});
    }
    // Stores a client directly, past the window. The counter lastMatter is taken as given and not
    // worked out from the matters, so a caller that adds matters keeps the two in step. The fixed
    // time stamp of 1 June is the one the window reads at opening; tests change it to play a save
    // from another workstation.
    void addClient(const QString &ref, const QString &first, const QString &last, int lastMatter)
    {
        DataConnection.execute(
            QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name, LastMatter, "
                           "ClientType, TimeStamp) VALUES (?, ?, ?, ?, 'PRV', '2026-06-01 09:00:00')"),
            {ref, first, last, lastMatter});
        // A client has ten code rows, numbered 0 to 9, whether filled or not. Here slot 0 holds A1
        // and the other nine are blank, the same number of rows the window makes when it saves a
        // new client.
        for (int slot = 0; slot < 10; ++slot)
            DataConnection.execute(
                QStringLiteral(R"(INSERT INTO ClientsDB (CliReference, Number, DBCode) VALUES (?, ?, ?))"),
                {ref, slot, slot == 0 ? QStringLiteral("A1") : QString()});
    }
    // Stores an open matter directly. The owning client is cut from the number itself: SMJ001002
    // gives SMJ001, so the number must be the full nine characters. Balances left out are zero,
    // which keeps the status box free to change.
    void addMatter(const QString &number, const QString &description, Currency office = {},
                   Currency client = {})
    {
        DataConnection.execute(
            QStringLiteral(R"(INSERT INTO Matter_Details (Number, Reference, Description, Fee_Earner, )"
                           "Description_Code, Status, Office_Bal, Client_Bal, TimeStamp) "
                           "VALUES (?, ?, ?, 'FE1', 'CONV', 'O', ?, ?, '2026-06-01 09:00:00')"),
            {number, number.left(6), description, office, client});
    }
    // The current reference is set before the window is shown, as that is where the window takes
    // its client from. The pointer is kept in the fixture too, for closeAnswering() and
    // TearDown(). It can be called again after an unload, as the tests that loop over rights do.
    frmClientDetails *open(const QString &ref = QStringLiteral("SMJ001"))
    {
        common::CurrentClientRef = ref;
        window = Forms::instance<frmClientDetails>();
        EXPECT_TRUE(window->showModeless());
        return window;
    }
    // Reads one value as text for one bound key. Dates come back as stored, year first: 2026-06-15
    // where the window shows 15/06/2026.
    QString column(const QString &sql, const QString &key)
    {
        return DataConnection.scalar(sql, {key}).toString();
    }
    // Reads one whole number, which need not be a row count: tests also use it for the counters
    // LastMatter and Number and for the Will flag.
    int count(const QString &sql, const QString &key) { return DataConnection.scalar(sql, {key}).toInt(); }
    // Every row the window may write, column for column, so that any write shows.
    static QStringList everyClientRow()
    {
        QStringList rows;
        // Each read has a fixed order, because two snapshots are compared line by line and rows
        // coming back in another order would look like a write. ClientRefs is included since
        // saving a new client draws its number there.
        for (const char *read : {"SELECT * FROM Client_Details ORDER BY Reference",
                                 "SELECT * FROM Matter_Details ORDER BY Number",
                                 "SELECT * FROM ClientsDB ORDER BY CliReference, Number",
                                 "SELECT * FROM ClientRefs ORDER BY Initials"}) {
            // A null is written as a word of its own, so a write that turns null into empty text
            // shows as a difference too.
            for (auto rs = DataConnection.query(QLatin1String(read)); !rs.eof(); rs.moveNext()) {
                QStringList values;
                for (int i = 0; i < int(rs.columns().size()); ++i)
                    values << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
    // The window closes; every question it asks is answered as given.
    void closeAnswering(std::initializer_list<MsgResult> answers)
    {
        // This ASSERT leaves the helper but not the test that called it, which carries on with its
        // next line.
        ASSERT_FALSE(window.isNull());
        // Answers are queued in the order the questions come: the matter first, then the client.
        // An empty list says that the window should have nothing to ask.
        for (MsgResult a : answers)
            messages().answer(a);
        window->unload();
        // An answer left over means an expected question was not asked, and fails the test here.
        messages().verifyAllUsed();
    }

    // A QPointer turns null by itself when the window is destroyed, so checks made after a close
    // do not follow a dead pointer.
    QPointer<frmClientDetails> window;
};

// Opening fills the matter boxes as well as the client's, though the matters tab is not the one in
// front. Nothing has been typed, so neither record may count as changed; loading the boxes must
// not look like an edit.
TEST_F(ClientDetailsWindowTest, OpensOnTheCurrentClientWithItsFirstMatter)
{
    frmClientDetails *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Details: SMJ001  John Smith"));
    EXPECT_EQ(w->SSTab1->tabText(1), QStringLiteral("&Matters"));
    EXPECT_EQ(w->SSTab1->tabText(6), QStringLiteral("Client C&odes"));
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("Smith"));
    EXPECT_FALSE(w->cmdDelete->isEnabled()) << "a client with matters cannot be deleted";
    for (int t = 0; t < 7; ++t)
        EXPECT_TRUE(w->SSTab1->isTabEnabled(t)) << t;
    EXPECT_EQ(w->txtMatterRef->text(), QStringLiteral("001"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("House purchase"));
    EXPECT_EQ(w->shownMatter(), QStringLiteral("SMJ001001"));
    EXPECT_FALSE(w->Client_Changed());
    EXPECT_FALSE(w->Matter_Changed());
    // The picture is for looking at; no check is made on it.
    w->grab().save(tempFile(QStringLiteral("frmClientDetails-client.png")));

    w->SSTab1->setCurrentIndex(1);
    // The frames follow the tab in front: going to the matters tab enables Frame2 and disables
    // Frame1.
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_EQ(w->lsvMatterList->topLevelItemCount(), 2);
    EXPECT_EQ(w->labFeeEarner->text(), QStringLiteral("Anne Partner"));
    w->grab().save(tempFile(QStringLiteral("frmClientDetails-matters.png")));
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, TypingAReferenceOpensTheClientAtItsSixthCharacter)
{
    // A reference may hold the filler #, as a short name leaves a gap in its letters; the lookup
    // has to take it like any other character. This client has no matters, which is why Delete is
    // enabled and the matter box empty further down.
    addClient(QStringLiteral("LI#001"), QString(), QStringLiteral("Li"), 0);
    frmClientDetails *w = open();
    // Five characters look nothing up, but they already empty the boxes and shut the matters tab,
    // so Smith's details do not stand under a half-typed reference.
    w->txtCliRef->setText(QStringLiteral("LI#00"));
    EXPECT_TRUE(w->txtLastName->text().isEmpty()) << "each change before the sixth character empties the tab";
    EXPECT_FALSE(w->SSTab1->isTabEnabled(1));
    w->txtCliRef->setText(QStringLiteral("LI#001"));
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("Li"));
    // The shared current reference follows the client that was found, not just the one the window
    // was opened on.
    EXPECT_EQ(common::CurrentClientRef, QStringLiteral("LI#001"));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->txtMatterRef->text().isEmpty());

    // Beeps made so far are wiped, so that the count below belongs to the unknown reference alone.
    messages().clearRecord();
    // Six characters that match no client are answered by the label and one beep. No message box
    // comes up, and so no answer is queued.
    w->txtCliRef->setText(QStringLiteral("NON001"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Invalid reference code"));
    EXPECT_EQ(messages().beeps(), 1);
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, AddingAClientMakesItsReferenceFromTheNames)
{
    frmClientDetails *w = open();
    // Adding locks the reference box, since the reference is made at the save, and shuts tabs 1 to
    // 6 until there is a stored client for them to work on.
    click(w->cmdNewClient);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Add New Client"));
    EXPECT_FALSE(w->txtCliRef->isEnabled());
    EXPECT_TRUE(w->txtCliRef->text().isEmpty());
    // Today is 15 June 2026 for these tests; the take-on date is filled in with it and later
    // stored as 2026-06-15.
    EXPECT_EQ(w->txtTakeOn->text(), QStringLiteral("15/06/2026"));
    for (int t = 1; t < 7; ++t)
        EXPECT_FALSE(w->SSTab1->isTabEnabled(t)) << t;

    w->txtFirstName->setText(QStringLiteral("Yves"));
    w->txtLastName->setText(QStringLiteral("X"));
    w->chkWillMade->setChecked(true);
    click(w->cmdSave);
    // The reference follows the pattern of SMJ001: two characters of the last name, the first
    // initial, then a number of three digits. The last name X has one letter, so # fills the
    // second place, then Y and 001, the first number for X#Y.
    EXPECT_EQ(w->txtCliRef->text(), QStringLiteral("X#Y001"));
    EXPECT_FALSE(w->isAddingClient());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Details: X#Y001  Yves X"));
    EXPECT_TRUE(w->SSTab1->isTabEnabled(6));
    EXPECT_FALSE(w->Client_Changed());
    EXPECT_EQ(column(QStringLiteral("SELECT TakeOnDate FROM Client_Details WHERE Reference = ?"),
                     QStringLiteral("X#Y001")),
              QStringLiteral("2026-06-15"));
    EXPECT_EQ(count(QStringLiteral("SELECT Will FROM Client_Details WHERE Reference = ?"),
                    QStringLiteral("X#Y001")),
              1);
    // Saving a new client also makes its ten code rows, which the codes tab later reads and
    // writes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ClientsDB WHERE CliReference = ?"),
                    QStringLiteral("X#Y001")),
              10);
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, AFullClientCounterStopsWithAMessageAndKeepsTheNewClient)
{
    // ClientRefs holds one counter for each set of initials. Jane Smith gives SMJ just as John
    // Smith did, and with the counter at 999 there is no three-digit number left for her.
    DataConnection.execute(
        QStringLiteral(R"(INSERT INTO ClientRefs (Initials, Number) VALUES ('SMJ', 999))"));
    frmClientDetails *w = open();
    click(w->cmdNewClient);
    w->txtFirstName->setText(QStringLiteral("Jane"));
    w->txtLastName->setText(QStringLiteral("Smith"));
    messages().answer(MsgResult::vbOK, QStringLiteral("maximum reference number (999)"));
    click(w->cmdSave);
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!!!!"));
    // The window stays in adding mode with the names still in their boxes, so the user can change
    // the name and try again.
    EXPECT_TRUE(w->isAddingClient());
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("Smith"));
    // The one Smith found is John from SetUp; Jane was not stored. The counter must also still
    // read 999, neither raised to 1000 nor started over.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Client_Details WHERE Last_Name = ?"),
                    QStringLiteral("Smith")),
              1);
    EXPECT_EQ(
        count(QStringLiteral(R"(SELECT Number FROM ClientRefs WHERE Initials = ?)"), QStringLiteral("SMJ")),
        999);

    // A new client not yet saved is asked about at closing. No keeps the window, and unload()
    // reports that by returning false; Yes in the next call lets it go.
    messages().answer(MsgResult::vbNo, QStringLiteral("This new client's details have not been saved."));
    EXPECT_FALSE(w->unload());
    closeAnswering({MsgResult::vbYes});
}

TEST_F(ClientDetailsWindowTest, EditsStayUnsavedAfterARefusedOrDeclinedSave)
{
    frmClientDetails *w = open();
    // Another workstation saves the client meanwhile.
    DataConnection.execute(QStringLiteral(
        "UPDATE Client_Details SET TimeStamp = '2026-06-15 09:59:00' WHERE Reference = 'SMJ001'"));
    // The window read the stamp of 1 June at opening and the row now carries 15 June 09:59, so the
    // save must ask before it overwrites. No leaves the stored first name as John.
    w->txtFirstName->setText(QStringLiteral("Jonathan"));
    messages().answer(MsgResult::vbNo, QStringLiteral("This record has been update by another user."));
    click(w->cmdSave);
    EXPECT_EQ(column(QStringLiteral("SELECT First_Name FROM Client_Details WHERE Reference = ?"),
                     QStringLiteral("SMJ001")),
              QStringLiteral("John"));
    EXPECT_TRUE(w->Client_Changed()) << "a declined save must not lose the edits without a question";

    // A name of blanks counts as empty: the box is trimmed and the save refused. This check comes
    // before the one on the stamp, as no question about the other user is asked here although the
    // stamps still differ.
    w->txtLastName->setText(QStringLiteral("   "));
    click(w->cmdSave);
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("You must enter a Last/Company name"));
    EXPECT_TRUE(w->txtLastName->text().isEmpty());
    EXPECT_TRUE(w->Client_Changed());

    w->txtLastName->setText(QStringLiteral("Smith"));
    // The declined save did not take over the newer stamp, so the same question comes again. Yes
    // writes Jonathan over the other user's save and clears the changed state.
    messages().answer(MsgResult::vbYes, QStringLiteral("This record has been update by another user."));
    click(w->cmdSave);
    EXPECT_EQ(column(QStringLiteral("SELECT First_Name FROM Client_Details WHERE Reference = ?"),
                     QStringLiteral("SMJ001")),
              QStringLiteral("Jonathan"));
    EXPECT_FALSE(w->Client_Changed());
    // The stamp is now the one this window wrote: no question.
    w->txtMemo->setPlainText(QStringLiteral("Prefers letters"));
    click(w->cmdSave);
    EXPECT_EQ(column(QStringLiteral("SELECT Memo FROM Client_Details WHERE Reference = ?"),
                     QStringLiteral("SMJ001")),
              QStringLiteral("Prefers letters"));
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, OldReferenceOfAnotherClientIsRefused)
{
    addClient(QStringLiteral("ABC001"), QString(), QStringLiteral("Abc"), 0);
    DataConnection.execute(
        QStringLiteral("UPDATE Client_Details SET OldRef = 'OLD1' WHERE Reference = 'ABC001'"));
    frmClientDetails *w = open();
    // OLD1 belongs to ABC001, and an old reference may stand for one client at a time. The refusal
    // is shown in the label, and SMJ001 keeps its empty one.
    w->txtCliOldRef->setText(QStringLiteral("OLD1"));
    click(w->cmdSave);
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Old reference already in use"));
    EXPECT_TRUE(column(QStringLiteral("SELECT OldRef FROM Client_Details WHERE Reference = ?"),
                       QStringLiteral("SMJ001"))
                    .isEmpty());
    // Emptying the box brings it back to the stored value, so the client no longer counts as
    // changed and closing asks nothing.
    w->txtCliOldRef->clear();
    closeAnswering({});
}

// A new matter typed as a user types it, left box by box with Tab: each code is taken as it is left, and a
// description the user typed is kept when the type's check runs again.
TEST_F(ClientDetailsWindowTest, ANewMatterTypedAndTabbedKeepsItsCodesAndItsTypedDescription)
{
    using testsupport::focused;
    using testsupport::tab;
    using testsupport::typeText;
    frmClientDetails *w = open();
    // Focus moves reliably only in an active window, and these checks run as a box loses the
    // focus; without this the Tab keys would test nothing.
    ASSERT_TRUE(testsupport::showActive(w));
    w->SSTab1->setCurrentIndex(1);
    click(w->cmdNewMatter);
    ASSERT_TRUE(focusTo(w->txtFeeEarner));
    // The code is looked up as the box is left: Tab moves the focus on and the earner's name
    // appears in the label.
    typeText(w->txtFeeEarner, QStringLiteral("FE1"));
    tab();
    EXPECT_NE(focused(), w->txtFeeEarner);
    EXPECT_EQ(w->labFeeEarner->text(), QStringLiteral("Anne Partner"));
    // A type the table does not hold keeps the focus and says so.
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    typeText(w->txtDetailsCode, QStringLiteral("ZZZ"));
    // The answer is queued before the Tab, since the message comes up while the focus is moving.
    // After it the focus must be back in the type box, so a wrong code cannot be passed by.
    messages().answer(MsgResult::vbOK, QStringLiteral("'ZZZ' is not on the Matter Type list"));
    tab();
    EXPECT_EQ(focused(), w->txtDetailsCode);
    // Checked here and not just at closing, so that a message that did not come is reported at the
    // step that should have raised it.
    messages().verifyAllUsed();
    testsupport::clearText(w->txtDetailsCode);
    typeText(w->txtDetailsCode, QStringLiteral("CONV"));
    tab();
    EXPECT_EQ(focused(), w->txtMatterDes);
    EXPECT_EQ(w->txtDetailsCode->text(), QStringLiteral("CONV"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Conveyancing")) << "the type's description offered";
    // The offered text is selected first, so the typing replaces it and the details become the
    // user's own. From here on the type's check has to leave them alone.
    w->txtMatterDes->selectAll();
    typeText(w->txtMatterDes, QStringLiteral("Purchase of 9 Oak Lane"));
    // Back to the type and out again, then Save from it: the check runs twice more.
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    tab();
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    click(w->cmdSaveMatter);
    EXPECT_FALSE(w->isAddingMatter());
    // The client's counter stood at 2, so the new matter is numbered 003.
    const QString number = QStringLiteral("SMJ001003");
    EXPECT_EQ(column(QStringLiteral(R"(SELECT Description FROM Matter_Details WHERE Number = ?)"), number),
              QStringLiteral("Purchase of 9 Oak Lane"));
    EXPECT_EQ(
        column(QStringLiteral(R"(SELECT Description_Code FROM Matter_Details WHERE Number = ?)"), number),
        QStringLiteral("CONV"));
    EXPECT_EQ(column(QStringLiteral(R"(SELECT Fee_Earner FROM Matter_Details WHERE Number = ?)"), number),
              QStringLiteral("FE1"));
    closeAnswering({});
}

// Typed ahead without a look at the screen: a blank type leaves the details empty, not a message that the
// typing would add to; the type's description, clicked into or tabbed into, is replaced by what is typed.
TEST_F(ClientDetailsWindowTest, ANewMattersDetailsTypedAheadTakeOnlyWhatIsTyped)
{
    using testsupport::focused;
    using testsupport::typeAhead;
    frmClientDetails *w = open();
    ASSERT_TRUE(testsupport::showActive(w));
    w->SSTab1->setCurrentIndex(1);
    click(w->cmdNewMatter);
    ASSERT_TRUE(focusTo(w->txtFeeEarner));
    // The tab character inside the string leaves the box, with the text after it going to
    // whichever box has the focus by then.
    typeAhead(QStringLiteral("FE1\t"));
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    // Leaving the type blank is allowed at this point: no message, and the focus goes on to the
    // details, which stay empty for the text typed next.
    typeAhead(QStringLiteral("\t"));
    EXPECT_EQ(w->txtMatterDes->text(), QString()) << "no message held as the details";
    typeAhead(QStringLiteral("House purchase"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("House purchase"));

    testsupport::clearText(w->txtMatterDes);
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    // Leaving CONV puts Conveyancing into the details before the next letter arrives. That letter
    // must replace the offer; otherwise the two texts would run together.
    typeAhead(QStringLiteral("CONV\tSale of 2 Elm Road"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Sale of 2 Elm Road"));

    // The type's description again, clicked into in its middle.
    testsupport::clearText(w->txtMatterDes);
    // The type still holds CONV and the details are empty again, so passing through the type box
    // offers the description once more.
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    typeAhead(QStringLiteral("\t"));
    ASSERT_EQ(w->txtMatterDes->text(), QStringLiteral("Conveyancing"));
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    QLineEdit *details = w->txtMatterDes;
    // A quarter of the way across, the click lands within the offered text. A plain click there
    // would set the cursor between two letters and the typing would split the word; the result
    // must be Remortgage and nothing else.
    QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(details->width() / 4, details->height() / 2));
    ASSERT_EQ(focused(), details);
    typeAhead(QStringLiteral("Remortgage"));
    EXPECT_EQ(details->text(), QStringLiteral("Remortgage"));
    // Typed by the user, it is theirs: a click places the cursor.
    ASSERT_TRUE(focusTo(w->txtDetailsCode));
    // This click falls near the right edge, beyond the end of the text, so the cursor goes to the
    // end and the s makes Remortgages. Had the text been selected as an offer is, the s alone
    // would remain.
    QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(details->width() - 4, details->height() / 2));
    typeAhead(QStringLiteral("s"));
    EXPECT_EQ(details->text(), QStringLiteral("Remortgages"));
    // The new matter was never saved, so closing asks one question about it.
    closeAnswering({MsgResult::vbYes});
}

// JOJ002's record read whole after the server was lost: its title, its boxes and its tabs, as any client's.
void expectJoanJonesReadWhole(const frmClientDetails *w)
{
    // A client that could not be read has a title ending in (not read), and the reason stands in
    // the label; printing the label tells which failure it was when the title is wrong.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Details: JOJ002  Joan Jones"))
        << w->labInfo->text().toStdString();
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("Jones"));
    // The matters tab opens once a client has been read, so it tells a full read from a title set
    // without its data.
    EXPECT_TRUE(w->SSTab1->isTabEnabled(1));
}

// The server's session ended while the workstation waited (as a server stopped and started again ends it):
// the next client record opened reads its client on the session made again, or says it could not.
TEST_F(ClientDetailsWindowTest, AClientOpenedAfterTheServerSessionEndedIsReadInFull)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "an SQLite file has no session to end";
    addClient(QStringLiteral("JOJ002"), QStringLiteral("Joan"), QStringLiteral("Jones"), 0);
    // The session is ended from a second connection, so DataConnection is not told of it and finds
    // out at its next statement, which is the window's own read.
    platform::db::Connection other;
    other.open(mainDataFile());
    const qint64 pid = DataConnection.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    // PostgreSQL waits up to 10000 milliseconds for the session to be gone and returns true once
    // it is. Without the wait the window might still be served by the old session and the test
    // would pass without trying anything.
    ASSERT_TRUE(other.scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 10000)"), {pid})
                    .toBool());
    frmClientDetails *w = open(QStringLiteral("JOJ002"));
    expectJoanJonesReadWhole(w);
    closeAnswering({});
}

// The server away for a while, a read refused meanwhile, then the server back: the next record opened is
// read whole.
TEST_F(ClientDetailsWindowTest, AClientOpenedOnceTheServerIsBackIsReadInFull)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "an SQLite file has no server to lose";
    addClient(QStringLiteral("JOJ002"), QStringLiteral("Joan"), QStringLiteral("Jones"), 0);
    testsupport::CutProxy proxy(testsupport::testServerAddress());
    // Declared after the proxy and so destroyed before it: the data connection is done with the
    // proxy while the proxy still exists.
    const testsupport::DataThroughProxy through(proxy);
    frmClientDetails *w = open();
    ASSERT_EQ(w->txtLastName->text(), QStringLiteral("Smith"));
    // New connections are refused before the present ones are cut. The other way round, a
    // reconnect could slip in between and the outage would not happen.
    proxy.refuse(true);
    proxy.cutAll();
    // A read during the outage has to fail with an exception. It also leaves the connection in its
    // failed state, which the next window must recover from.
    EXPECT_ANY_THROW(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details")));
    proxy.refuse(false);
    // Nothing was edited, so this unload asks nothing, and the next open() starts on a fresh read.
    w->unload();
    w = open(QStringLiteral("JOJ002"));
    expectJoanJonesReadWhole(w);
    closeAnswering({});
}

// The connection lost as the record is read, the server refusing to take it again: the window says the
// client was not read and holds nothing to save; once the server is back, leaving the box reads it.
TEST_F(ClientDetailsWindowTest, AClientLostWhileBeingReadIsSaidAndReadAgainOnceTheServerIsBack)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "an SQLite file has no server to lose";
    addClient(QStringLiteral("JOJ002"), QStringLiteral("Joan"), QStringLiteral("Jones"), 0);
    testsupport::CutProxy proxy(testsupport::testServerAddress());
    const testsupport::DataThroughProxy through(proxy);
    frmClientDetails *w = open();
    ASSERT_TRUE(showActive(w));
    ASSERT_EQ(w->txtLastName->text(), QStringLiteral("Smith"));
    // The cut is made once. The flag keeps later reads of the client, after the server is back,
    // from being cut in the same way.
    bool cut = false;
    // The watcher sees each statement for the server and picks the one that reads a client by its
    // reference, so the connection goes in the middle of the window's own read and not before it.
    platform::db::watchServerStatements([&](const platform::db::ServerStatement &statement) {
        if (!cut && statement.text.contains("FROM Client_Details WHERE ") &&
            statement.text.contains("Reference")) {
            cut = true;
            proxy.refuse(true);
            proxy.cutAll();
        }
    });
    // The watcher holds references to the flag and the proxy, both local. The guard was made after
    // them and therefore runs first, also when an ASSERT ends the test early, so the watcher
    // cannot outlive what it uses.
    const auto unwatch = qScopeGuard([] { platform::db::watchServerStatements({}); });
    ASSERT_TRUE(focusTo(w->txtCliRef));
    clearText(w->txtCliRef);
    // The letters go in one at a time, and the sixth starts the read that is cut.
    typeText(w->txtCliRef, QStringLiteral("JOJ002"));
    // If no statement matched, the connection was not lost and the checks below would say nothing
    // about an outage.
    ASSERT_TRUE(cut);
    EXPECT_TRUE(w->labInfo->text().startsWith(QStringLiteral("Client JOJ002 could not be read: ")))
        << w->labInfo->text().toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Details: JOJ002 (not read)"));
    // With no record read, Save, Delete and the boxes are shut, so empty boxes cannot be written
    // over Joan Jones's stored details.
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->txtFirstName->isEnabled());
    EXPECT_FALSE(w->SSTab1->isTabEnabled(1));

    proxy.refuse(false);
    // The reference is still in the box and does not change, so no lookup by typing will come.
    // Leaving the box is what tries the read again.
    ASSERT_EQ(focused(), w->txtCliRef);
    tab();
    EXPECT_NE(focused(), w->txtCliRef);
    expectJoanJonesReadWhole(w);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->labInfo->text().isEmpty());
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, NewMattersTakeTheClientsNextNumberUntil999)
{
    // The counter before the save and the number expected from it: 9 gives 010, which shows the
    // padding to three digits, and 998 gives 999, the last number there is.
    struct Case
    {
        int lastMatter;
        const char *counter;
    } cases[] = {{9, "010"}, {998, "999"}};
    frmClientDetails *w = open();
    for (const Case &c : cases) {
        // The counter is changed in the table while the window is open, and the new matter must
        // follow it; a counter remembered from opening would give 003.
        DataConnection.execute(
            QStringLiteral("UPDATE Client_Details SET LastMatter = ? WHERE Reference = 'SMJ001'"),
            {c.lastMatter});
        w->SSTab1->setCurrentIndex(1);
        click(w->cmdNewMatter);
        EXPECT_TRUE(w->isAddingMatter());
        EXPECT_FALSE(w->cboStatus->isEnabled());
        // While a matter is being added, the matters tab is the sole one open, so the client
        // cannot be changed underneath it.
        for (int t = 0; t < 7; ++t)
            EXPECT_EQ(w->SSTab1->isTabEnabled(t), t == 1) << t;
        w->txtFeeEarner->setText(QStringLiteral("FE1"));
        w->txtDetailsCode->setText(QStringLiteral("CONV"));
        w->txtMatterDes->setText(QStringLiteral("Matter ") + QLatin1String(c.counter));
        click(w->cmdSaveMatter);
        EXPECT_FALSE(w->isAddingMatter());
        EXPECT_EQ(w->txtMatterRef->text(), QLatin1String(c.counter));
        EXPECT_EQ(column(QStringLiteral(R"(SELECT Description FROM Matter_Details WHERE Number = ?)"),
                         QStringLiteral("SMJ001") + QLatin1String(c.counter)),
                  QStringLiteral("Matter ") + QLatin1String(c.counter));
        EXPECT_FALSE(w->Matter_Changed());
    }
    // Two matters from SetUp and one from each case.
    EXPECT_EQ(w->lsvMatterList->topLevelItemCount(), 4);

    // The counter now stands at 999 and the next number would need a fourth digit. Unlike a full
    // client counter, which keeps the new client on screen, this message ends the adding and
    // empties the number box.
    click(w->cmdNewMatter);
    w->txtFeeEarner->setText(QStringLiteral("FE1"));
    w->txtDetailsCode->setText(QStringLiteral("CONV"));
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("This matter would exceed the maximum matter number (999)"));
    click(w->cmdSaveMatter);
    EXPECT_TRUE(w->txtMatterRef->text().isEmpty());
    EXPECT_FALSE(w->isAddingMatter());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Reference = ?"),
                    QStringLiteral("SMJ001")),
              4);
    // The refused save leaves the counter at 999 as well as the four matters.
    EXPECT_EQ(count(QStringLiteral("SELECT LastMatter FROM Client_Details WHERE Reference = ?"),
                    QStringLiteral("SMJ001")),
              999);
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, ANewMatterIsFiledUnderTheClientShownNotTheLaunchersChoice)
{
    addClient(QStringLiteral("ABC001"), QString(), QStringLiteral("Abc"), 0);
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    // The shared reference changes while the window stays on SMJ001, as happens when another
    // client is chosen elsewhere. The matter must go to the client on screen, so it becomes
    // SMJ001003 and ABC001 gets none.
    common::CurrentClientRef = QStringLiteral("ABC001");
    click(w->cmdNewMatter);
    w->txtFeeEarner->setText(QStringLiteral("FE1"));
    w->txtDetailsCode->setText(QStringLiteral("CONV"));
    click(w->cmdSaveMatter);
    EXPECT_EQ(w->shownMatter(), QStringLiteral("SMJ001003"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Reference = ?"),
                    QStringLiteral("ABC001")),
              0);
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, LeavingOpenIsRefusedWhileAnUndertakingIsUndischargedAndTheEditsStay)
{
    // The undertaking has no discharge date, which is what makes it undischarged and holds the
    // matter open.
    DataConnection.execute(QStringLiteral(
        "INSERT INTO Undertakings (IDNumber, MatterRef, DateOfUT) VALUES (1, 'SMJ001001', '2026-01-01')"));
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    ASSERT_TRUE(w->cboStatus->isEnabled());
    // Entry 1 of the status box is stored as C, entry 0 as O. The details are changed in the same
    // go, to show that a refused save writes neither edit and loses neither.
    w->cboStatus->setCurrentIndex(1);
    w->txtMatterDes->setText(QStringLiteral("Sale instead"));
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Cannot change the matter status from OPEN because :-"));
    click(w->cmdSaveMatter);
    // The queued answer matched just the opening of the message; the whole text is compared here,
    // with its reason and its line breaks.
    EXPECT_EQ(messages().last().text,
              QStringLiteral("Cannot change the matter status from OPEN because :-\n\r\n\r"
                             "There are undischarged undertakings for this matter."));
    EXPECT_EQ(messages().last().title, QStringLiteral("Cannot save matter."));
    EXPECT_EQ(column(QStringLiteral(R"(SELECT Status FROM Matter_Details WHERE Number = ?)"),
                     QStringLiteral("SMJ001001")),
              QStringLiteral("O"));
    EXPECT_TRUE(w->Matter_Changed()) << "the refused edits are still unsaved";
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Sale instead"));

    DataConnection.execute(QStringLiteral("UPDATE Undertakings SET DischargeDate = '2026-06-01'"));
    // The same edits are saved by a second click, with nothing typed again, once the undertaking
    // has its discharge date.
    click(w->cmdSaveMatter);
    EXPECT_EQ(column(QStringLiteral(R"(SELECT Status FROM Matter_Details WHERE Number = ?)"),
                     QStringLiteral("SMJ001001")),
              QStringLiteral("C"));
    EXPECT_FALSE(w->Matter_Changed());
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, StatusBoxIsLockedByBalancesAndForSystemMattersAndAsksAboutOutstandingBills)
{
    // Raw amounts count ten-thousandths, so 100 is 0.01, the smallest whole penny. Even that much
    // must lock the status of an open matter.
    addMatter(QStringLiteral("SMJ001003"), QStringLiteral("Owing"), Currency::fromRaw(100));
    DataConnection.execute(QStringLiteral(
        "INSERT INTO Bills (MatterRef, BillNumber, Outstanding) VALUES ('SMJ001002', 1, 5000)"));
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    w->txtMatterRef->setText(QStringLiteral("003"));
    EXPECT_FALSE(w->cboStatus->isEnabled()) << "an open matter with a balance of 0.01";
    w->txtMatterRef->setText(QStringLiteral("002"));
    // An outstanding bill does not lock the box as a balance does; it brings a question when the
    // new status is left.
    EXPECT_TRUE(w->cboStatus->isEnabled());

    ASSERT_TRUE(testsupport::showActive(w));
    ASSERT_TRUE(focusTo(w->cboStatus));
    // Entry 2 is the archive status. The question comes as the box is left: No holds the focus
    // there, Yes lets it move on, and until then nothing has been saved.
    w->cboStatus->setCurrentIndex(2);
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to Archive it?"));
    EXPECT_FALSE(focusTo(w->txtOldMatRef));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning"));
    messages().answer(MsgResult::vbYes, QStringLiteral("There is an outstanding bill on this ledger."));
    EXPECT_TRUE(focusTo(w->txtOldMatRef));
    // Back to open, the stored status, so that the matter no longer counts as changed when the
    // window goes on to another client.
    w->cboStatus->setCurrentIndex(0);

    addClient(QStringLiteral("ZZZ999"), QString(), QStringLiteral("**** System Accounts ****"), 4);
    addMatter(QStringLiteral("ZZZ999004"), QStringLiteral("Bank Transfers"));
    w->txtCliRef->setText(QStringLiteral("ZZZ999"));
    w->SSTab1->setCurrentIndex(0);
    w->SSTab1->setCurrentIndex(1);
    // The shown matter is confirmed first, as the locked box proves nothing if another matter is
    // on screen. This one is open and has no balance or bill, so the lock can come from its being
    // a system matter alone.
    ASSERT_EQ(w->shownMatter(), QStringLiteral("ZZZ999004"));
    EXPECT_FALSE(w->cboStatus->isEnabled());
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, DeletingMatters)
{
    // A single time line is enough to keep the matter. The Delete button does not know of it, so
    // the refusal comes from the delete itself, after the click.
    DataConnection.execute(
        QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink) VALUES ('SMJ001001', 1, 1)"));
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    EXPECT_TRUE(w->cmdDeleteMatter->isEnabled()) << "time lines are found by the delete itself";
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Matter cannot be deleted as transactions have been passed on it."));
    click(w->cmdDeleteMatter);
    EXPECT_EQ(messages().last().title, QStringLiteral("Delete Matter"));
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM Matter_Details WHERE Number = ?)"),
                    QStringLiteral("SMJ001001")),
              1);

    // Matter 002 has no time lines, so its delete gets as far as the question. It is answered No
    // first, to show that the row stays, then Yes.
    w->txtMatterRef->setText(QStringLiteral("002"));
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("You will not be able to re-use this reference : SMJ001002"));
    click(w->cmdDeleteMatter);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM Matter_Details WHERE Number = ?)"),
                    QStringLiteral("SMJ001002")),
              1);
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to delete this matter?"));
    click(w->cmdDeleteMatter);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM Matter_Details WHERE Number = ?)"),
                    QStringLiteral("SMJ001002")),
              0);
    // With 002 gone the window moves to the matter that is left and the list drops to one line.
    EXPECT_EQ(w->txtMatterRef->text(), QStringLiteral("001"));
    EXPECT_EQ(w->lsvMatterList->topLevelItemCount(), 1);
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, DeletingAClient)
{
    // The client has no matters, the condition for the Delete button to be enabled.
    addClient(QStringLiteral("ABC001"), QString(), QStringLiteral("Abc"), 0);
    frmClientDetails *w = open(QStringLiteral("ABC001"));
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to delete this client"));
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Client_Details WHERE Reference = ?"),
                    QStringLiteral("ABC001")),
              0);
    // The ten code rows go with the client; left behind, they would belong to a reference that no
    // longer exists.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ClientsDB WHERE CliReference = ?"),
                    QStringLiteral("ABC001")),
              0);
    // The window stays open but empty, with the matters tab shut, as if no client had been chosen.
    // Closing it asks nothing.
    EXPECT_TRUE(w->txtCliRef->text().isEmpty());
    EXPECT_TRUE(w->txtLastName->text().isEmpty());
    EXPECT_FALSE(w->SSTab1->isTabEnabled(1));
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, MatterListShowsBalancesWithTheirSidesAndTotals)
{
    // The matters from SetUp have zero balances and would add lines to the list, so they are
    // replaced by three with chosen figures.
    DataConnection.execute(QStringLiteral("DELETE FROM Matter_Details"));
    // Raw 12345000 is 1,234.50. The two ledgers name their sides in opposite ways: a positive
    // office balance is Dr and a negative one Cr, while a negative client balance is Dr. Red marks
    // office Cr and client Dr.
    addMatter(QStringLiteral("SMJ001001"), QStringLiteral("A"), Currency::fromRaw(12345000),
              Currency::fromUnits(-5));
    addMatter(QStringLiteral("SMJ001002"), QStringLiteral("B"), Currency::fromUnits(-20), Currency());
    addMatter(QStringLiteral("SMJ001003"), QStringLiteral("C"), Currency::fromUnits(-1300),
              Currency::fromUnits(5));
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    QTreeWidget *list = w->lsvMatterList;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("1,234.50 Dr"));
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("5.00 Dr"));
    EXPECT_EQ(list->topLevelItem(0)->foreground(5).color(), QColor(Qt::red));
    EXPECT_EQ(list->topLevelItem(1)->text(4), QStringLiteral("20.00 Cr"));
    EXPECT_EQ(list->topLevelItem(1)->foreground(4).color(), QColor(Qt::red));
    // A zero has no side; blanks stand where Dr or Cr would.
    EXPECT_EQ(list->topLevelItem(1)->text(5), QStringLiteral("0.00     "));
    // 1,234.50 less 20.00 less 1,300.00 is -85.50, an office credit. The client column gives -5.00
    // and 0.00 and 5.00, which is zero and so shows no side.
    EXPECT_EQ(w->labTotOffice->text(), QStringLiteral("85.50 Cr"));
    EXPECT_EQ(w->labTotClient->text(), QStringLiteral("0.00     "));

    // The header's signal is sent directly in place of a mouse click. The first sorts the details
    // upwards and marks the heading with >, the second turns the order round and marks it with <;
    // the mark is on the sorted column, so Reference has none.
    emit list->header()->sectionClicked(1);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Details >"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("A"));
    emit list->header()->sectionClicked(1);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Details <"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Reference"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("C"));
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, CodesTabChecksDuplicatesSavesInOneGoAndAbandonRestoresTheStoredCodes)
{
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(6);
    EXPECT_EQ(w->txtDBCode[0]->text(), QStringLiteral("A1"));
    EXPECT_EQ(w->labDBCode[0]->text(), QStringLiteral("Alpha"));
    EXPECT_TRUE(w->labDBCode[1]->text().isEmpty());
    EXPECT_EQ(w->labClientType->text(), QStringLiteral("Private"));
    w->grab().save(tempFile(QStringLiteral("frmClientDetails-codes.png")));

    ASSERT_TRUE(testsupport::showActive(w));
    ASSERT_TRUE(focusTo(w->txtDBCode[3]));
    // A1 is already in slot 0. The text alone raises nothing; the check runs when the box is left,
    // and a duplicate keeps the focus in slot 3.
    w->txtDBCode[3]->setText(QStringLiteral("A1"));
    EXPECT_FALSE(focusTo(w->txtDBCode[4]));
    EXPECT_EQ(w->labDBCode[3]->text(), QStringLiteral("Duplicate Code"));
    w->txtDBCode[3]->setText(QStringLiteral("B2"));
    EXPECT_TRUE(focusTo(w->txtDBCode[4]));
    EXPECT_EQ(w->labDBCode[3]->text(), QStringLiteral("Beta"));

    // Abandon throws every typed code away, the specific ones too.
    w->txtClientType->setText(QString());
    // Abandoning the codes asks nothing first. The boxes go back to what is stored, PRV and an
    // empty slot 3, and the window returns to the first tab.
    click(w->cmdAbanCodes);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->txtClientType->text(), QStringLiteral("PRV"));
    w->SSTab1->setCurrentIndex(6);
    EXPECT_TRUE(w->txtDBCode[3]->text().isEmpty());

    // One slot is filled and another emptied before a single save, so both a new code and a
    // removed one have to reach their own rows.
    w->txtDBCode[3]->setText(QStringLiteral("B2"));
    w->txtDBCode[0]->setText(QString());
    click(w->cmdSaveCodes);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(column(QStringLiteral(R"(SELECT DBCode FROM ClientsDB WHERE CliReference = ? AND Number = 3)"),
                     QStringLiteral("SMJ001")),
              QStringLiteral("B2"));
    EXPECT_TRUE(
        column(QStringLiteral(R"(SELECT DBCode FROM ClientsDB WHERE CliReference = ? AND Number = 0)"),
               QStringLiteral("SMJ001"))
            .isEmpty());
    // Saving the codes leaves the client's stamp as it was, so it does not make another
    // workstation's save of the client ask about a change by another user.
    EXPECT_EQ(column(QStringLiteral("SELECT TimeStamp FROM Client_Details WHERE Reference = ?"),
                     QStringLiteral("SMJ001")),
              QStringLiteral("2026-06-01 09:00:00"));
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, ClosingAsksAboutTheMatterThenTheClient)
{
    frmClientDetails *w = open();
    // Both records are edited from the first tab; the matter counts as changed even though its tab
    // is not in front.
    w->txtMatterDes->setText(QStringLiteral("Changed"));
    w->txtFirstName->setText(QStringLiteral("Changed"));
    // No to the matter does not end the questions: the client's is still asked. One No among them
    // is enough to keep the window open, even with Yes to the other.
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("You have made changes to this Matter without saving."));
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("You have made changes to this client without saving."));
    EXPECT_FALSE(w->unload());
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
    closeAnswering({MsgResult::vbYes, MsgResult::vbYes});
    EXPECT_TRUE(window.isNull() || !window->isLoaded());
}

TEST_F(ClientDetailsWindowTest, WithoutTheUpdateRightOrPastTheYearsEndNothingCanBeSavedOrAsked)
{
    // Two separate reasons for a read-only window: no update right in period 3, and the right held
    // but period 13, past the year's end. They differ in one button, as the codes tab's Abandon
    // stays when the right is lacking and goes in the closed year.
    struct Case
    {
        bool right;
        int period;
        bool abandonCodesShown;
    } cases[] = {{false, 3, true}, {true, 13, false}};
    for (const Case &c : cases) {
        // Right and period are set before the window opens, and each pass opens it afresh.
        common::UserRights.CliUpdateRec = c.right;
        setPeriod(c.period);
        frmClientDetails *w = open();
        // isHidden() asks whether the button itself was hidden. Asking for visible would not do,
        // since a button on a tab at the back is not visible in any case.
        for (QWidget *b : {static_cast<QWidget *>(w->cmdSave), static_cast<QWidget *>(w->cmdDelete),
                           static_cast<QWidget *>(w->cmdNewClient), static_cast<QWidget *>(w->cmdSaveMatter),
                           static_cast<QWidget *>(w->cmdDeleteMatter),
                           static_cast<QWidget *>(w->cmdNewMatter), static_cast<QWidget *>(w->cmdSaveCodes)})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString() << " period " << c.period;
        EXPECT_FALSE(w->cmdAbandon->isHidden());
        EXPECT_EQ(!w->cmdAbanCodes->isHidden(), c.abandonCodesShown);
        // This edit would bring a question at closing in a window that can save. Here it could not
        // be kept anyway, so the window closes without asking.
        w->txtFirstName->setText(QStringLiteral("Typed"));
        closeAnswering({});
        EXPECT_TRUE(window.isNull() || !window->isLoaded()) << "closes without a question";
    }
}

// A hidden button is no right: pressed all the same (by code, a shortcut), each handler that writes asks
// again and writes nothing, asks nothing.
TEST_F(ClientDetailsWindowTest, TheHandlersThatWriteCheckTheUpdateRightAndTheYearThemselves)
{
    struct Case
    {
        bool right;
        int period;
    } cases[] = {{false, 3}, {true, 13}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " period " << c.period);
        common::UserRights.CliUpdateRec = c.right;
        setPeriod(c.period);
        frmClientDetails *w = open();
        // Client, matter and a code slot are all edited first, so a handler that did write would
        // have something new to store and the snapshots would differ.
        w->txtFirstName->setText(QStringLiteral("Typed"));
        w->txtMatterDes->setText(QStringLiteral("Typed matter"));
        w->txtDBCode[1]->setText(QStringLiteral("B2"));
        const QStringList before = everyClientRow();
        for (QPushButton *b : {w->cmdSave, w->cmdDelete, w->cmdNewClient, w->cmdSaveMatter,
                               w->cmdDeleteMatter, w->cmdNewMatter, w->cmdSaveCodes}) {
            SCOPED_TRACE(b->objectName().toStdString());
            // In Qt click() works on a hidden button as long as it is enabled, so it reaches the
            // handler as a shortcut or a call from code would. No answer is queued: these handlers
            // must turn back before their questions.
            b->click();
            EXPECT_EQ(everyClientRow(), before);
            // New Client and New Matter write nothing by themselves, so the rows alone would not
            // show them getting through; the adding states do.
            EXPECT_FALSE(w->isAddingClient());
            EXPECT_FALSE(w->isAddingMatter());
        }
        EXPECT_EQ(column(QStringLiteral("SELECT First_Name FROM Client_Details WHERE Reference = ?"),
                         QStringLiteral("SMJ001")),
                  QStringLiteral("John"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Reference = ?"),
                        QStringLiteral("SMJ001")),
                  2);
        closeAnswering({});
    }
}

// Whoever opens it (the module, the task list, a search), the record needs one of its two rights.
TEST_F(ClientDetailsWindowTest, WithNeitherRecordRightTheWindowRefusesToOpen)
{
    common::UserRights.CliUpdateRec = common::UserRights.CliViewRec = false;
    // The window is shown by hand because open() expects the showing to succeed.
    common::CurrentClientRef = QStringLiteral("SMJ001");
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(Forms::instance<frmClientDetails>()->showModeless());
    messages().verifyAllUsed();
    // A refused window must not stay behind among the open ones, or the next call would be handed
    // that instance.
    EXPECT_EQ(Forms::find<frmClientDetails>(), nullptr);
    Forms::deleteWaiting();
    // The right to view is enough by itself to open the record; the update right is still off
    // here.
    common::UserRights.CliViewRec = true;
    EXPECT_TRUE(open()->isLoaded());
    closeAnswering({});
}

} // namespace

namespace {

TEST_F(ClientDetailsWindowTest, TheMatterBoxLooksUpAtItsThirdCharacter)
{
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    ASSERT_TRUE(testsupport::showActive(w));
    ASSERT_TRUE(focusTo(w->txtMatterRef));
    // Two characters leave the shown matter's details in place, unlike the client box, which
    // empties the tab at each change before its sixth character.
    w->txtMatterRef->setText(QStringLiteral("00"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("House purchase")) << "two characters look nothing up";
    EXPECT_FALSE(focusTo(w->txtOldMatRef)) << "a number of two characters cannot be left";
    messages().clearRecord();
    // The third character starts the lookup. No matter 009 exists, so number and details are
    // emptied with one beep and no message.
    w->txtMatterRef->setText(QStringLiteral("009"));
    EXPECT_TRUE(w->txtMatterRef->text().isEmpty());
    EXPECT_TRUE(w->txtMatterDes->text().isEmpty());
    EXPECT_EQ(messages().beeps(), 1);
    w->txtMatterRef->setText(QStringLiteral("002"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Will"));
    EXPECT_TRUE(focusTo(w->txtOldMatRef));
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, DiaryAndLimitationDatesAreColouredByHowNearTheyAre)
{
    // Days are counted from 15 June 2026. Today and 30 days on, 15 July, are green; 31 days on, 16
    // July, has no colour; yesterday, 14 June, is red. The cases stand on both sides of each
    // limit.
    struct Case
    {
        int days;
        const char *background; // "" normal
    } cases[] = {{0, "#80ff80"}, {30, "#80ff80"}, {31, ""}, {-1, "#ff8080"}};
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    for (const Case &c : cases) {
        DataConnection.execute(
            QStringLiteral(
                R"(UPDATE Matter_Details SET Diary_Date = ?, Limitation_Date = ? WHERE Number = 'SMJ001002')"),
            {QDate(2026, 6, 15).addDays(c.days), QDate(2026, 6, 15).addDays(c.days)});
        // The dates were changed in the table, so the window is sent to 001 and back to 002 to
        // make it read the matter again. It also shows that a colour does not linger from the case
        // before.
        w->txtMatterRef->setText(QStringLiteral("001"));
        w->txtMatterRef->setText(QStringLiteral("002"));
        for (QLineEdit *box : {w->txtDiary, w->txtLimitation}) {
            if (*c.background)
                EXPECT_TRUE(box->styleSheet().contains(QLatin1String(c.background))) << c.days;
            else
                EXPECT_TRUE(box->styleSheet().isEmpty()) << c.days;
        }
    }
    // No date means an empty box without colour; it must not be taken for a date long past and
    // shown red.
    DataConnection.execute(
        QStringLiteral(R"(UPDATE Matter_Details SET Diary_Date = NULL WHERE Number = 'SMJ001002')"));
    w->txtMatterRef->setText(QStringLiteral("001"));
    w->txtMatterRef->setText(QStringLiteral("002"));
    EXPECT_TRUE(w->txtDiary->text().isEmpty());
    EXPECT_TRUE(w->txtDiary->styleSheet().isEmpty());
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, AbandoningAMatter)
{
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    // Abandon asks because there are edits. No leaves the tab and the text alone; Yes goes to the
    // first tab and puts the stored details back.
    w->txtMatterDes->setText(QStringLiteral("Edited"));
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("You have made changes to this matter without saving."));
    click(w->cmdAbanMatter);
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Edited"));
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("You have made changes to this matter without saving."));
    click(w->cmdAbanMatter);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("House purchase"))
        << "the stored matter is shown again";
    EXPECT_FALSE(w->Matter_Changed());

    w->SSTab1->setCurrentIndex(1);
    click(w->cmdNewMatter);
    // A matter being added has its own question, with other words than the one for edits.
    messages().answer(
        MsgResult::vbYes,
        QStringLiteral("This new Matter has not been saved. Are you sure you want to abandon?"));
    click(w->cmdAbanMatter);
    EXPECT_FALSE(w->isAddingMatter());
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    // Adding had shut all tabs but the matters tab; abandoning must open them again, or the rest
    // of the client would be out of reach.
    for (int t = 0; t < 7; ++t)
        EXPECT_TRUE(w->SSTab1->isTabEnabled(t)) << t;
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, AMatterSavedElsewhereAsksBeforeItIsOverwritten)
{
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    // A save from another workstation, played by moving the stamp on after the window has read the
    // matter.
    DataConnection.execute(QStringLiteral(
        R"(UPDATE Matter_Details SET TimeStamp = '2026-06-15 09:30:00' WHERE Number = 'SMJ001001')"));
    w->txtMatterDes->setText(QStringLiteral("Mine"));
    messages().answer(MsgResult::vbNo, QStringLiteral("This record has been update by another user."));
    click(w->cmdSaveMatter);
    EXPECT_EQ(column(QStringLiteral(R"(SELECT Description FROM Matter_Details WHERE Number = ?)"),
                     QStringLiteral("SMJ001001")),
              QStringLiteral("House purchase"));
    EXPECT_TRUE(w->Matter_Changed());
    // The declined save left the window's old stamp in place, so the second try asks again, and
    // Yes then writes.
    messages().answer(MsgResult::vbYes, QStringLiteral("This record has been update by another user."));
    click(w->cmdSaveMatter);
    EXPECT_EQ(column(QStringLiteral(R"(SELECT Description FROM Matter_Details WHERE Number = ?)"),
                     QStringLiteral("SMJ001001")),
              QStringLiteral("Mine"));

    // The last save brought the stamps into line, so no question comes before this refusal. An
    // empty earner code stops the save, and the edit stays unsaved.
    w->txtFeeEarner->clear();
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You must enter a Fee Earner code and a Matter Type code"));
    click(w->cmdSaveMatter);
    EXPECT_TRUE(w->Matter_Changed());
    // With the stored code back in its box the matter equals its row again, so closing asks
    // nothing.
    w->txtFeeEarner->setText(QStringLiteral("FE1"));
    closeAnswering({});
}

TEST_F(ClientDetailsWindowTest, MatterListSearchesTheSortedColumnByAKey)
{
    addMatter(QStringLiteral("SMJ001003"), QStringLiteral("Sale"));
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(1);
    QTreeWidget *list = w->lsvMatterList;
    ASSERT_TRUE(testsupport::showActive(w));
    list->setFocus();
    // No line is current at first, so that a line chosen by the key can be told from one that was
    // already chosen.
    list->setCurrentItem(nullptr);
    testsupport::typeText(list, QStringLiteral("s"));
    EXPECT_EQ(list->currentItem(), nullptr) << "sorted by reference: keys do nothing";
    // Sorting by the details makes keys search that column: s finds Sale, the one description of
    // the three that starts with it.
    emit list->header()->sectionClicked(1);
    testsupport::typeText(list, QStringLiteral("s"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(1), QStringLiteral("Sale"));
    // The list's click signal is sent directly; choosing the line brings its matter, 003, into the
    // matter box.
    emit list->itemClicked(list->currentItem(), 0);
    EXPECT_EQ(w->txtMatterRef->text(), QStringLiteral("003"));
    closeAnswering({});
}

} // namespace
