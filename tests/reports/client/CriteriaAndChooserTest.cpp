// The criteria boxes by kind, on the matter and client details windows, and the client report chooser.
#include "ClientReportsFixture.h"

#include "common/Globals.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_Matters.h"
#include "reports/client/windows/frmClientReports.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace clientreportstest;
using clientreports::frmClientReports;
using clientreports::frmCR_Clients;
using clientreports::frmCR_Matters;
using platform::ui::Forms;
using testsupport::focusTo;
using testsupport::MsgResult;

namespace {

// Opens the matter details window over two clients with one matter each. SMI001 sorts before
// TAY001, which the tests of From and To order depend on.
class CriteriaTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        ClientReportsTest::SetUp();
        addClient(QStringLiteral("SMI001"), QStringLiteral("John"), QStringLiteral("Smith"));
        addClient(QStringLiteral("TAY001"), QStringLiteral("Ann"), QStringLiteral("Taylor"));
        addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"));
        addMatter(QStringLiteral("TAY001001"), QStringLiteral("TAY001"));
        // The clients and matters are written first, so the boxes can look them up from the moment
        // the window opens.
        w = Forms::instance<frmCR_Matters>();
        ASSERT_TRUE(w->showModeless());
        ASSERT_TRUE(testsupport::showActive(w));
    }
    void TearDown() override
    {
        // Unloaded before the base TearDown, which delivers the pending deletions and then closes
        // the data file.
        if (w)
            w->unload();
        if (c)
            c->unload();
        ClientReportsTest::TearDown();
    }
    // Types into the box and leaves it for `next`; false when the box kept the focus.
    static bool enter(QLineEdit *box, const QString &text, QWidget *next)
    {
        EXPECT_TRUE(focusTo(box));
        // With the old text selected, the typed text replaces it instead of being added to it.
        box->selectAll();
        testsupport::typeText(box, text);
        // The box is checked as it loses the focus, so a refusal shows up as focus that never
        // reaches `next`.
        return focusTo(next);
    }
    // Tests may unload these windows themselves; a QPointer turns null once its window is deleted,
    // and TearDown then passes over it.
    QPointer<frmCR_Matters> w;
    QPointer<frmCR_Clients> c;
};

TEST_F(CriteriaTest, ADateBoxRewritesWhatIsADateAndRefusesTheRestWithItsMessage)
{
    struct Case
    {
        const char *typed;
        bool valid;
        const char *shown;
    };
    // Six digits are read as day, month and two-digit year, so 010224 becomes 01/02/2024.
    // 31/02/2024 is no calendar day. 31/12/1752 is one, yet it is refused, so the earliest date
    // taken lies after it. A refused text stays in the box as typed.
    const Case cases[] = {{"010224", true, "01/02/2024"},
                          {"1/2/24", true, "01/02/2024"},
                          {"", true, ""},
                          {"31/02/2024", false, "31/02/2024"},
                          {"31/12/1752", false, "31/12/1752"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed);
        // The empty case needs this: typing nothing over a selection would leave the text of the
        // case before it.
        w->txtDate->clear();
        if (!k.valid)
            messages().answer(MsgResult::vbOK,
                              QStringLiteral("Incorrect date format, use DD-MM-YYYY or DD/MM/YYYY"));
        // The message comes up inside this call, while the focus is moving, which is why its
        // answer is queued beforehand.
        EXPECT_EQ(enter(w->txtDate, QString::fromLatin1(k.typed), w->chkUndertaking), k.valid);
        EXPECT_EQ(w->txtDate->text(), QString::fromLatin1(k.shown));
        messages().verifyAllUsed();
    }
    // Letters never reach the box.
    w->txtDate->clear();
    EXPECT_TRUE(enter(w->txtDate, QStringLiteral("1a/2"), w->chkUndertaking));
    // Without the letter the box holds 1/2, which passes as a date and is written out in full.
    // Only the day is compared, so the year that gets filled in is left open.
    EXPECT_EQ(w->txtDate->text().left(3), QStringLiteral("01/"));
}

// Follows one pair of boxes through its rules in turn. The state carries over from step to step,
// so moving a step changes what the later ones test.
TEST_F(CriteriaTest, AMatterPairTakesWholeNumbersInOrderAndFillsAnEmptyTo)
{
    // Quotes are dropped, letters typed as capitals; the To box takes the From matter.
    EXPECT_TRUE(enter(w->txtMatterRef[0], QStringLiteral("smi'001\"001"), w->chkUndertaking));
    EXPECT_EQ(w->txtMatterRef[0]->text(), QStringLiteral("SMI001001"));
    // Nothing was typed here: leaving the From box filled this one, because it was empty.
    EXPECT_EQ(w->txtMatterRef[1]->text(), QStringLiteral("SMI001001"));
    // A beginning of a number, or a number of no matter, keeps the focus and says why.
    messages().answer(MsgResult::vbOK, QStringLiteral("'TAY001' is not on the"));
    // TAY001 is a client's reference and only the start of the matter number TAY001001, so it must
    // not pass as a matter.
    EXPECT_FALSE(enter(w->txtMatterRef[1], QStringLiteral("TAY001"), w->chkUndertaking));
    messages().answer(MsgResult::vbOK, QStringLiteral("'TAY001009' is not on the"));
    EXPECT_FALSE(enter(w->txtMatterRef[1], QStringLiteral("TAY001009"), w->chkUndertaking));
    EXPECT_TRUE(enter(w->txtMatterRef[1], QStringLiteral("TAY001001"), w->chkUndertaking));
    // A To before the From is refused; blanks pass when the From box is empty.
    w->txtMatterRef[0]->setText(QStringLiteral("TAY001001"));
    // The From box was changed by setText and never left, so it ran no check of its own. SMI001001
    // is a real matter and is refused for its order alone, as it sorts before TAY001001.
    messages().answer(MsgResult::vbOK, QStringLiteral("The To box may not come before the From box."));
    EXPECT_FALSE(enter(w->txtMatterRef[1], QStringLiteral("SMI001001"), w->chkUndertaking));
    w->txtMatterRef[0]->clear();
    // Three spaces count as blank, and with the From box empty there is no order to break.
    EXPECT_TRUE(enter(w->txtMatterRef[1], QStringLiteral("   "), w->chkUndertaking));
    messages().verifyAllUsed();
}

// FE1 and CONV are the codes the base fixture inserts, each in a table of its own, so a code good
// in one box is refused in the other.
TEST_F(CriteriaTest, ACodeBoxTakesACodeOfItsTableOrNothing)
{
    messages().answer(MsgResult::vbOK, QStringLiteral("'XX' is not on the Fee Earner list"));
    EXPECT_FALSE(enter(w->txtFeeEarner, QStringLiteral("xx"), w->chkUndertaking));
    // The capitals are there even though the code was refused, so they do not depend on a
    // successful check.
    EXPECT_EQ(w->txtFeeEarner->text(), QStringLiteral("XX"));
    EXPECT_TRUE(enter(w->txtFeeEarner, QStringLiteral("fe1"), w->chkUndertaking));
    messages().answer(MsgResult::vbOK, QStringLiteral("'FE1' is not on the Matter Type list"));
    EXPECT_FALSE(enter(w->txtMatterType, QStringLiteral("FE1"), w->chkUndertaking));
    EXPECT_TRUE(enter(w->txtMatterType, QStringLiteral("CONV"), w->chkUndertaking));
    w->txtMatterType->clear();
    // The box has to gain the focus and lose it again, since clearing it from code does not run
    // the check made on leaving.
    EXPECT_TRUE(focusTo(w->txtMatterType));
    EXPECT_TRUE(focusTo(w->chkUndertaking));
    // Cancel is reached from a refused box, and closes the window.
    messages().answer(MsgResult::vbOK, QStringLiteral("'ZZ' is not on the Fee Earner list"));
    // One answer is queued for ZZ, for this attempt to leave the box; none is queued for the click
    // on Cancel that follows.
    EXPECT_FALSE(enter(w->txtFeeEarner, QStringLiteral("ZZ"), w->chkUndertaking));
    testsupport::click(w->cmdCancel);
    EXPECT_FALSE(Forms::isLoaded<frmCR_Matters>());
    messages().verifyAllUsed();
}

// The counterpart of the matter pair: the order and the lookup are checked in the same way, but an
// empty To box stays empty.
TEST_F(CriteriaTest, AClientPairNeverFillsItsToBox)
{
    // The fixture's matter window goes first, so the client window can become the active one and
    // take the focus.
    w->unload();
    c = Forms::instance<frmCR_Clients>();
    ASSERT_TRUE(c->showModeless());
    ASSERT_TRUE(testsupport::showActive(c));
    EXPECT_TRUE(enter(c->txtCliRef[0], QStringLiteral("tay001"), c->chkFullDets));
    EXPECT_TRUE(c->txtCliRef[1]->text().isEmpty());
    messages().answer(MsgResult::vbOK, QStringLiteral("The To box may not come before the From box."));
    EXPECT_FALSE(enter(c->txtCliRef[1], QStringLiteral("SMI001"), c->chkFullDets));
    messages().answer(MsgResult::vbOK, QStringLiteral("'TAY' is not on the Client list"));
    // With the From box empty the order rule cannot apply, so the refusal of TAY comes from the
    // lookup alone. TAY is only the beginning of TAY001.
    c->txtCliRef[0]->clear();
    EXPECT_FALSE(enter(c->txtCliRef[1], QStringLiteral("TAY"), c->chkFullDets));
    // The refused text would hold the focus again; once the box is empty it can be left.
    testsupport::clearText(c->txtCliRef[1]);
    EXPECT_TRUE(focusTo(c->chkFullDets));
    messages().verifyAllUsed();
}

class ClientChooserTest : public ClientReportsTest
{
protected:
    void TearDown() override
    {
        if (chooser)
            chooser->unload();
        ClientReportsTest::TearDown();
    }
    void open(bool allReports)
    {
        // Set before the window is fetched, because the length of the report list depends on this
        // right.
        common::UserRights.CliAllReports = allReports;
        chooser = Forms::instance<frmClientReports>();
        ASSERT_TRUE(chooser->showModeless());
        ASSERT_TRUE(testsupport::showActive(chooser));
    }
    QPointer<frmClientReports> chooser;
};

// Pins the length of the list and the place of some entries. The other chooser tests pick reports
// by row number, so a row added or removed higher up shifts the numbers they use.
TEST_F(ClientChooserTest, ListsThirtyThreeReportsOrTheFirstFiveWithoutTheRight)
{
    open(false);
    ASSERT_EQ(chooser->lstRepList->count(), 5);
    EXPECT_EQ(chooser->lstRepList->item(3)->text(), QStringLiteral("Matter Details"));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Client\\Matter Reports"));
    // Unloaded so that the second open() starts a new chooser under the changed right instead of
    // meeting the one already filled with five rows.
    chooser->unload();
    open(true);
    ASSERT_EQ(chooser->lstRepList->count(), 33);
    EXPECT_EQ(chooser->lstRepList->item(4)->text(), QStringLiteral("Matter Details Batch"));
    // The leading spaces are part of the entry's text and are compared exactly.
    EXPECT_EQ(chooser->lstRepList->item(7)->text(), QStringLiteral("       ...... By Fee Earner"));
    EXPECT_EQ(chooser->lstRepList->item(24)->text(), QStringLiteral("       ...... By Matter Type"));
    EXPECT_EQ(chooser->lstRepList->item(32)->text(), QStringLiteral("Undertakings"));
}

TEST_F(ClientChooserTest, TheRecordReportsHaveNoCsvAndTheCopiesStayOneToNine)
{
    open(true);
    for (int row = 0; row < 33; ++row) {
        chooser->lstRepList->setCurrentRow(row);
        // Row 1 keeps its CSV choice although its neighbours 0, 2, 3 and 4 have none, so this
        // cannot be shortened to a range.
        const bool csv = !(row == 0 || row == 2 || row == 3 || row == 4);
        EXPECT_EQ(chooser->optPrintType[reportout::ReportChooser::CsvFile]->isEnabled(), csv) << row;
    }
    testsupport::click(chooser->optPrintType[reportout::ReportChooser::Print]);
    // One value below the range, one above it, one that is no number and one empty; each falls
    // back to 1 when the box is left.
    for (const char *typed : {"0", "10", "3x", ""}) {
        ASSERT_TRUE(focusTo(chooser->txtCopies));
        // As typed or pasted.
        chooser->txtCopies->setText(QString::fromLatin1(typed));
        ASSERT_TRUE(focusTo(chooser->lstRepList));
        EXPECT_EQ(chooser->txtCopies->text(), QStringLiteral("1")) << typed;
    }
}

TEST_F(ClientChooserTest, TheInterestEntriesOpenTheirWindows)
{
    open(true);
    const struct
    {
        int row;
        const char *window, *caption;
    } entries[] = {{16, "frmCR_InterestClient", "Interest on Client Accounts"},
                   {17, "frmCR_InterestAccount", "Interest On Account"}};
    for (const auto &e : entries) {
        chooser->lstRepList->setCurrentRow(e.row);
        // The handler is set before the click because the chosen window opens modally inside it,
        // and the click returns only after Cancel has closed that window.
        modals().next(QString::fromLatin1(e.window), [&e](platform::ui::Form &f) {
            EXPECT_EQ(f.windowTitle(), QLatin1String(e.caption));
            testsupport::click(f.findChild<QPushButton *>(QStringLiteral("cmdCancel")));
        });
        testsupport::click(chooser->cmdStartRep);
        modals().verifyAllUsed();
    }
}

TEST_F(ClientChooserTest, EachBillsAndCostsEntryOpensItsWindowWithItsDefaults)
{
    open(true);
    // The date the tests run under, in the form the boxes show it; the windows put it into their
    // To box themselves.
    const QString today = QStringLiteral("15/06/2026");
    const struct
    {
        int row;
        const char *window, *caption, *firstBox;
        // Counts only for a window that has a txtDate_1 box; where that box exists and this is
        // false, it must open empty.
        bool todayInTo;
    } entries[] = {{20, "frmCR_Unbilled", "Unbilled Disbursements", "txtMatterRef_0", false},
                   {21, "frmCR_Outstanding", "Outstanding Bills", "txtDate_0", true},
                   {22, "frmCR_TopBilledClients", "Top Billed Clients", "txtDate_0", false},
                   {23, "frmCR_BillsFeeEarner", "All Bills By Fee Earner", "txtDate_0", true},
                   {24, "frmCR_BillsMatType", "All Bills By Matter Type", "txtDate_0", true},
                   {25, "frmCR_BillsClientType", "All Bills By Client Type", "txtDate_0", true},
                   {26, "frmCR_CostPaymentsFE", "Cost Payments By Fee Earner", "txtDate_0", true},
                   {27, "frmCR_CostPaymentsMT", "Cost Payments By Matter Type", "txtDate_0", true},
                   {28, "frmCR_BillsToClient", "Bills Issued to Client", "txtCliRef", false},
                   {29, "frmCR_Statements", "Client Statements", "txtCliRef_0", true}};
    for (const auto &e : entries) {
        chooser->lstRepList->setCurrentRow(e.row);
        EXPECT_TRUE(chooser->optPrintType[reportout::ReportChooser::CsvFile]->isEnabled()) << e.window;
        modals().next(QString::fromLatin1(e.window), [&e, &today](platform::ui::Form &f) {
            EXPECT_EQ(f.windowTitle(), QLatin1String(e.caption));
            // Boxes that come in pairs carry an index in their object name, as in txtCliRef_0,
            // while the single client box of row 28 is plain txtCliRef.
            auto *first = f.findChild<QLineEdit *>(QString::fromLatin1(e.firstBox));
            ASSERT_NE(first, nullptr) << e.window;
            EXPECT_TRUE(first->hasFocus()) << e.window;
            if (auto *to = f.findChild<QLineEdit *>(QStringLiteral("txtDate_1"))) {
                EXPECT_EQ(to->text(), e.todayInTo ? today : QString()) << e.window;
            }
            testsupport::click(f.findChild<QPushButton *>(QStringLiteral("cmdCancel")));
        });
        testsupport::click(chooser->cmdStartRep);
        modals().verifyAllUsed();
    }
}

} // namespace
