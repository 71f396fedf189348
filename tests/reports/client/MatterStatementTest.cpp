// The matter statements: the money columns of the balances, the opening balance, memo lines, one
// statement a page, the depth of headed paper, and the right the window asks for.
#include "ClientReportsFixture.h"

#include "common/Globals.h"
#include "reports/client/windows/frmCR_ClientsDB.h"
#include "reports/client/windows/frmCR_MatterLabels.h"
#include "reports/client/windows/frmCR_MatterStat.h"
#include "reports/client/windows/frmCR_NamesAddresses.h"
#include "reports/client/windows/frmCR_RefCodes.h"
#include "reports/client/windows/frmCR_Undertakings.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>

using namespace clientreportstest;
using namespace testsupport;
using clientreports::frmCR_MatterStat;

namespace {

// The fixture gives each test one client, one matter and a letterhead row, then drives the
// statement window as a user would. Tests call run to fill the window and press OK, then read the
// printed rows through closing and the row helpers. The printed rows are those of the latest run,
// so checks must come before the next call to run.
class MatterStatementTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        ClientReportsTest::SetUp();
        // Without this right the window answers with a message and does not open, so the other
        // tests would print nothing. The last test of this fixture switches it off again.
        common::UserRights.CliAllReports = true;
        db().execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, Phone) "
                                    "VALUES ('Elm Row Solicitors', '4 Elm Row', '0131 555')"));
        addClient(QStringLiteral("SMI001"), QStringLiteral("John"), QStringLiteral("Smith"));
        addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"));
    }
    // Opens the window modally, lets fill set its controls and presses OK. The callback is queued
    // before exec, because exec does not return until the window has been dealt with. The
    // verifyAllUsed call at the end fails the test if the window never came up to use its
    // callback.
    void run(const std::function<void(frmCR_MatterStat &)> &fill)
    {
        frmCR_MatterStat *w = Forms::instance<frmCR_MatterStat>();
        w->PrintType = 0;
        modals().next(QStringLiteral("frmCR_MatterStat"), [fill](Form &f) {
            auto &s = static_cast<frmCR_MatterStat &>(f);
            fill(s);
            click(s.cmdOk);
        });
        w->exec();
        modals().verifyAllUsed();
    }
    // The closing balance's four money cells: office paid out, received in, client paid out, received in.
    QStringList closing() const
    {
        const PrintedRow r = rowStarting(QStringLiteral("Closing Balance"));
        // Cell 6 lies between the office pair and the client pair and is left out. A row that has
        // not nine cells is returned whole, so that a failed comparison shows what was printed
        // instead of indexing past its end.
        return r.cells.size() == 9 ? QStringList{r.cells[4], r.cells[5], r.cells[7], r.cells[8]} : r.cells;
    }
};

// The sign works opposite ways for the two accounts. A positive office balance stands under paid
// out and a positive client balance under received in. A zero balance prints as 0.00 under paid
// out for both, and the other cell of the pair stays empty.
TEST_F(MatterStatementTest, EachBalanceStandsOnceOnTheSideItsSignGives)
{
    struct Case
    {
        const char *name;
        // Each pair is a side and an amount in hundredths, so {"OC", 2550} is 25.50 on that side.
        // The first letter chooses office or client, and the second chooses the column the amount
        // falls in.
        std::vector<std::pair<const char *, qint64>> lines;
        QStringList cells;
    };
    // In the first case 25.50 posted as OC fills the second cell, office received in, while the
    // untouched client account gives 0.00 in the third. In the last case OD 4000 fills the first
    // cell with 40.00 and CC 1500 the fourth with 15.00.
    const Case cases[] = {{"office -25.50, client 0", {{"OC", 2550}}, {"", "25.50", "0.00", ""}},
                          {"office 0, client -10", {{"CD", 1000}}, {"0.00", "", "10.00", ""}},
                          {"office 40, client 15", {{"OD", 4000}, {"CC", 1500}}, {"40.00", "", "", "15.00"}}};
    int number = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The matter stays but its lines go, so each balance comes from its own case's lines
        // alone.
        db().execute(QStringLiteral("DELETE FROM MatterTrans"));
        db().execute(QStringLiteral("DELETE FROM Transactions"));
        for (const auto &[side, cents] : c.lines)
            addLine(QStringLiteral("SMI001001"), number++, QStringLiteral("2026-03-01"),
                    QString::fromLatin1(side), cents);
        run([](frmCR_MatterStat &) {});
        EXPECT_EQ(closing(), c.cells);
    }
}

TEST_F(MatterStatementTest, MemoLinesMoveNoBalanceSoTheClosingBalanceIsTheSameWhateverTheOpeningDate)
{
    addLine(QStringLiteral("SMI001001"), 1, QStringLiteral("2026-01-10"), QStringLiteral("OD"), 10000);
    // The memo line carries 700.00 so that counting it by mistake would be plain: the closing
    // balance would be 775.00 instead of 100.00 - 25.00 = 75.00.
    addLine(QStringLiteral("SMI001001"), 2, QStringLiteral("2026-01-20"), QStringLiteral("OD"), 70000,
            QStringLiteral("MM"));
    addLine(QStringLiteral("SMI001001"), 3, QStringLiteral("2026-02-10"), QStringLiteral("OC"), 2500);
    run([](frmCR_MatterStat &) {});
    const QStringList whole = closing();
    EXPECT_EQ(whole.value(0), QStringLiteral("75.00"));
    // With no opening date typed, the statement starts from the first line and has no opening
    // balance row.
    EXPECT_EQ(rowsWith(QStringLiteral("Opening Balance")), 0);
    for (const char *date : {"31/01/2026", "10/01/2026"}) {
        SCOPED_TRACE(date);
        run([date](frmCR_MatterStat &w) { w.txtDate->setText(QString::fromLatin1(date)); });
        EXPECT_EQ(closing(), whole);
        EXPECT_EQ(rowStarting(QStringLiteral("Opening Balance")).cells.value(4), QStringLiteral("100.00"));
    }
    // A line on the opening date counts in the opening balance and is not listed.
    EXPECT_EQ(rowsWith(QStringLiteral("Line 1")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Line 2")), 1);
}

// Two matters of the same client make two statements, so anything that belongs to each statement
// must be found twice, and the second matter must stand on page 2.
TEST_F(MatterStatementTest, EveryStatementStartsAPageWithTheLetterheadAndTheClientsAddress)
{
    addMatter(QStringLiteral("SMI001002"), QStringLiteral("SMI001"));
    run([](frmCR_MatterStat &) {});
    EXPECT_EQ(rowsWith(QStringLiteral("Elm Row Solicitors")), 2);
    EXPECT_EQ(rowWith(QStringLiteral("Matter: SMI001002  Sale of SMI001002")).page, 2);
    EXPECT_EQ(rowWith(QStringLiteral("John Smith")).page, 1);
    EXPECT_TRUE(rowWith(QStringLiteral("*******  MATTER STATEMENT  *******")).page == 1);
    EXPECT_EQ(rowsWith(QStringLiteral("No Transactions")), 2);
    EXPECT_EQ(rowsWith(QStringLiteral("Received In")), 2) << "each statement has its column headings";
    // A matter without lines prints "No Transactions" in place of a closing balance.
    EXPECT_EQ(rowsStarting(QStringLiteral("Closing Balance")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Page Num: ")), 0);
    // Headed paper leaves the letterhead out.
    run([](frmCR_MatterStat &w) { click(w.chkHeader); });
    EXPECT_EQ(rowsWith(QStringLiteral("Elm Row Solicitors")), 0);
}

// The depth box can be used only once headed paper is ticked, and it is checked when the focus
// leaves it. The window is shown modeless so the test can move the focus itself and look at the
// box between steps.
TEST_F(MatterStatementTest, TheDepthOfHeadedPaperIsZeroToNineCentimetres)
{
    frmCR_MatterStat *w = Forms::instance<frmCR_MatterStat>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    EXPECT_FALSE(w->txtDepth->isEnabled());
    click(w->chkHeader);
    ASSERT_TRUE(w->txtDepth->isEnabled());
    struct Case
    {
        const char *typed;
        bool accepted;
        const char *shown;
    };
    // Text that is not a number is taken as 0.0, and an accepted number is rewritten with one
    // decimal, so 9 becomes 9.0. Numbers outside 0 to 9 are refused and stay as typed. The
    // accepted 9 comes last, so the box no longer holds the focus when Cancel is clicked.
    for (const Case &c : {Case{"abc", true, "0.0"}, Case{"9.5", false, "9.5"}, Case{"-1", false, "-1"},
                          Case{"9", true, "9.0"}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(testsupport::focusTo(w->txtDepth));
        w->txtDepth->setText(QString::fromLatin1(c.typed));
        // The result of focusTo tells whether the focus really arrived. A refused depth keeps it
        // in the box, which gives false.
        EXPECT_EQ(testsupport::focusTo(w->chkHeader), c.accepted);
        EXPECT_EQ(w->txtDepth->text(), QString::fromLatin1(c.shown));
    }
    click(w->cmdCancel);
}

TEST_F(MatterStatementTest, WithoutTheRightToAllReportsTheWindowDoesNotOpen)
{
    common::UserRights.CliAllReports = false;
    frmCR_MatterStat *w = Forms::instance<frmCR_MatterStat>();
    // The answer has to be waiting before exec, since the message comes up during that call. No
    // modal callback is queued, because the window itself must not appear.
    messages().answer(testsupport::MsgResult::vbOK,
                      QStringLiteral("You do not have the rights to run this report."));
    w->exec();
    messages().verifyAllUsed();
    // The refused window must not stay loaded behind the message either.
    EXPECT_FALSE(Forms::isLoaded<frmCR_MatterStat>());
}

} // namespace

namespace {

// Adds nothing of its own and serves as a base for the fixtures below. Unlike MatterStatementTest
// it seeds no data and does not set CliAllReports, so tests and derived fixtures that want the
// right set it themselves.
class CodesAndAddressesTest : public ClientReportsTest
{
protected:
};

TEST_F(CodesAndAddressesTest, FiveCodesPrintInThreeLinesAcrossThenDown)
{
    common::UserRights.CliAllReports = true;
    db().execute(
        QStringLiteral("INSERT INTO DBCodes (Code, Description) VALUES ('A1', 'One'), ('A2', 'Two'), "
                       "('A3', 'Three'), ('A4', 'Four'), ('A5', 'Five')"));
    run<clientreports::frmCR_RefCodes>([](clientreports::frmCR_RefCodes &w) { click(w.optReftype[5]); });
    EXPECT_EQ(rowWith(QStringLiteral("A1")).cells, (QStringList{"A1", "One", "A2", "Two"}));
    EXPECT_EQ(rowWith(QStringLiteral("A3")).cells, (QStringList{"A3", "Three", "A4", "Four"}));
    // Five codes at two a row leave the last row half full. Its second pair is printed as empty
    // cells, so the row keeps four cells.
    EXPECT_EQ(rowWith(QStringLiteral("A5")).cells, (QStringList{"A5", "Five", "", ""}));
    EXPECT_EQ(rowsStarting(QStringLiteral("Reference Codes - Database Codes")), 1);
}

TEST_F(CodesAndAddressesTest, NamesAndAddressesOneLineAClient)
{
    addClient(QStringLiteral("SMI001"), QString(), QStringLiteral("Smith"));
    db().execute(QStringLiteral("UPDATE Client_Details SET Address1 = '1 High St', Address3 = 'Leith'"));
    run<clientreports::frmCR_NamesAddresses>([](clientreports::frmCR_NamesAddresses &) {});
    // The missing first name leaves no space before "Smith". The empty second address line keeps
    // its own cell, so "Leith" stays in the column of Address3 and does not move left.
    EXPECT_EQ(rowWith(QStringLiteral("SMI001")).cells,
              (QStringList{"SMI001", "Smith", "1 High St", "", "Leith", "", ""}));
    EXPECT_EQ(rowsWith(QStringLiteral("Year's OB date: ")), 0);
}

} // namespace

namespace {

class UndertakingsReportTest : public CodesAndAddressesTest
{
protected:
    void SetUp() override
    {
        CodesAndAddressesTest::SetUp();
        common::UserRights.CliAllReports = true;
        addClient(QStringLiteral("SMI001"), QStringLiteral("John"), QStringLiteral("Smith"));
        addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"), QStringLiteral("FE1"));
        db().execute(
            QStringLiteral("INSERT INTO UndertakingTypes (Code, Description) VALUES ('KEYS', 'Keys')"));
        // The three rows differ in whatever the test filters on: two are open and one discharged,
        // two have the type KEYS and one has none, and the directions are G, R and X. The third
        // belongs to a matter that was never added.
        db().execute(QStringLiteral("INSERT INTO Undertakings (MatterRef, DateOfUT, DetailsOfUT, "
                                    "DischargeDate, GivenRecUT, TypeOfUT) VALUES "
                                    "('SMI001001', '2026-02-01', 'Hold the keys', NULL, 'G', 'KEYS'), "
                                    "('SMI001001', '2026-01-01', 'Redeem the loan', '2026-03-01', 'R', ''), "
                                    "('XYZ001001', '2026-01-15', 'Pay the fee', NULL, 'X', 'KEYS')"));
    }
};

TEST_F(UndertakingsReportTest, KindsDirectionsAndTypesNarrowTheBlocks)
{
    run<clientreports::frmCR_Undertakings>([](clientreports::frmCR_Undertakings &) {});
    EXPECT_EQ(rowsStarting(QStringLiteral("Undertaking: ")), 3);
    EXPECT_TRUE(rowStarting(QStringLiteral("Matter: XYZ001001  Unknown Matter"))
                    .starts(QStringLiteral("Client: Unknown Client")));
    EXPECT_EQ(rowsStarting(QStringLiteral("UT Type: KEYS  Keys")), 2);
    EXPECT_EQ(rowsStarting(QStringLiteral("UT Type:   No code specified")), 1);

    run<clientreports::frmCR_Undertakings>(
        [](clientreports::frmCR_Undertakings &w) { click(w.optUnderType[1]); });
    EXPECT_EQ(rowsStarting(QStringLiteral("Undertaking: ")), 2);
    EXPECT_EQ(rowsStarting(QStringLiteral("Undertaking: Redeem")), 0);

    run<clientreports::frmCR_Undertakings>([](clientreports::frmCR_Undertakings &w) {
        click(w.optUnderType[2]);
        // The typed date equals the discharge date of the loan undertaking, so this also shows
        // that the limit itself is included.
        w.txtDateDischarged[0]->setText(QStringLiteral("01/03/2026"));
    });
    EXPECT_EQ(rowsStarting(QStringLiteral("Undertaking: ")), 1);
    EXPECT_EQ(rowsStarting(QStringLiteral("Date Discharged: 01/03/2026")), 1);

    // The row with direction X is not swept up under this choice, so nothing prints.
    run<clientreports::frmCR_Undertakings>(
        [](clientreports::frmCR_Undertakings &w) { w.cboUTGiven->setCurrentIndex(2); });
    EXPECT_EQ(rowsStarting(QStringLiteral("Undertaking: ")), 0) << "Unknown is \"U\" alone";
    run<clientreports::frmCR_Undertakings>(
        [](clientreports::frmCR_Undertakings &w) { w.txtUTType->setText(QStringLiteral("KEYS")); });
    // Two blocks here also show that the direction picked in the previous run has not carried
    // over, as it would have left none.
    EXPECT_EQ(rowsStarting(QStringLiteral("Undertaking: ")), 2);
}

} // namespace

namespace {

// One client holds both codes, one only A1 and one only B2, so a search for both must leave just
// AAA001. CCC001 also has a row with a NULL code, which must not count as a match.
class ClientsByCodesTest : public CodesAndAddressesTest
{
protected:
    void SetUp() override
    {
        CodesAndAddressesTest::SetUp();
        db().execute(
            QStringLiteral("INSERT INTO DBCodes (Code, Description) VALUES ('A1', 'Alpha'), ('B2', 'Beta')"));
        addClient(QStringLiteral("AAA001"), QStringLiteral("Ann"), QStringLiteral("Both"));
        addClient(QStringLiteral("BBB001"), QStringLiteral("Bob"), QStringLiteral("First"));
        addClient(QStringLiteral("CCC001"), QStringLiteral("Cat"), QStringLiteral("Second"));
        db().execute(QStringLiteral(
            "INSERT INTO ClientsDB (CliReference, Number, DBCode) VALUES ('AAA001', 0, 'A1'), "
            "('AAA001', 1, 'B2'), ('BBB001', 0, 'A1'), ('CCC001', 0, 'B2'), ('CCC001', 1, NULL)"));
    }
};

// A client's codes written under it in another case than its row's are still its own.
TEST_F(ClientsByCodesTest, CodesUnderAClientInAnotherCaseAreItsOwn)
{
    // The condition on Number confines the change to AAA001, whose B2 is number 1. The B2 of
    // CCC001 is number 0 and keeps its case.
    db().execute(QStringLiteral("UPDATE ClientsDB SET CliReference = 'aaa001' WHERE DBCode = 'B2' AND "
                                "Number = 1"));
    run<clientreports::frmCR_ClientsDB>([](clientreports::frmCR_ClientsDB &w) {
        // Boxes 1 and 3 are filled while box 0 stays empty, so codes need not start at the first
        // box or stand side by side.
        w.txtDBCode[1]->setText(QStringLiteral("A1"));
        w.txtDBCode[3]->setText(QStringLiteral("B2"));
    });
    EXPECT_EQ(rowsWith(QStringLiteral("AAA001")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("aaa001")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("CCC001")), 0);
}

TEST_F(ClientsByCodesTest, OnlyClientsHoldingEveryCodeAndADuplicateIsRefused)
{
    run<clientreports::frmCR_ClientsDB>([](clientreports::frmCR_ClientsDB &w) {
        w.txtDBCode[1]->setText(QStringLiteral("A1"));
        w.txtDBCode[3]->setText(QStringLiteral("B2"));
    });
    EXPECT_EQ(rowsWith(QStringLiteral("AAA001")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("BBB001")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("CCC001")), 0);
    // The heading lists only the filled boxes, each code followed by three spaces, with no gap for
    // the empty ones.
    EXPECT_EQ(rowsWith(QStringLiteral("For Database Codes: A1   B2   ")), 1);

    auto *w = Forms::instance<clientreports::frmCR_ClientsDB>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    ASSERT_TRUE(testsupport::focusTo(w->txtDBCode[0]));
    // The code is typed in lower case on purpose. It must still find "Alpha", and it must still
    // clash with the "A1" typed into the next box.
    testsupport::typeText(w->txtDBCode[0], QStringLiteral("a1"));
    ASSERT_TRUE(testsupport::focusTo(w->txtDBCode[1]));
    EXPECT_EQ(w->labDBCode[0]->text(), QStringLiteral("Alpha"));
    testsupport::typeText(w->txtDBCode[1], QStringLiteral("A1"));
    // A duplicate keeps the focus in its box, and its label shows the reason where the description
    // would stand.
    EXPECT_FALSE(testsupport::focusTo(w->chkFullDets));
    EXPECT_EQ(w->labDBCode[1]->text(), QStringLiteral("Duplicate Code"));
    click(w->cmdCancel);
}

} // namespace

namespace {

class MatterLabelsTest : public CodesAndAddressesTest
{
protected:
    void SetUp() override
    {
        CodesAndAddressesTest::SetUp();
        common::UserRights.CliAllReports = true;
        addClient(QStringLiteral("SMI001"), QStringLiteral("John"), QStringLiteral("Smith"));
    }
    // Numbers the matters from 1 with three digits, so addMatters(5) gives SMI001001 to SMI001005.
    void addMatters(int n)
    {
        for (int i = 1; i <= n; ++i)
            addMatter(QStringLiteral("SMI001%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("SMI001"));
    }
    // The stock is the index in the label list: 0 is the laser sheet, two labels across, and 1 the
    // continuous roll, one across. Orientation is set on the window before it is run, while the
    // other two are filled in once it is open.
    void labels(int stock, const QString &copies, int orientation = 1)
    {
        Forms::instance<clientreports::frmCR_MatterLabels>()->Orientation = static_cast<qint16>(orientation);
        run<clientreports::frmCR_MatterLabels>([stock, copies](clientreports::frmCR_MatterLabels &w) {
            w.cboLabelType->setCurrentIndex(stock);
            w.txtCopies->setText(copies);
        });
    }
    // The page of each label's first line, in printing order.
    QVector<int> pagesOfLabels(const QString &firstCell) const
    {
        // Counts cells and not rows, so a row with two labels across adds its page twice.
        QVector<int> pages;
        for (const PrintedRow &r : printed())
            for (const QString &c : r.cells)
                if (c.startsWith(firstCell))
                    pages << r.page;
        return pages;
    }
};

TEST_F(MatterLabelsTest, TheStocksHavePlainNames)
{
    auto *w = Forms::instance<clientreports::frmCR_MatterLabels>();
    ASSERT_TRUE(w->load());
    EXPECT_EQ(w->cboLabelType->itemText(0), QStringLiteral("A4 laser labels (7 x 2)"));
    EXPECT_EQ(w->cboLabelType->itemText(1), QStringLiteral("Continuous labels (8 x 1)"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Matter Labels"));
    w->unload();
}

// Five matters at two copies make ten labels. Eight fill the first page of the continuous stock
// and the other two go on page 2.
TEST_F(MatterLabelsTest, TheNinthContinuousLabelStartsPageTwo)
{
    addMatters(5);
    labels(1, QStringLiteral("2"));
    const QVector<int> pages = pagesOfLabels(QStringLiteral("Matter Ref.: "));
    ASSERT_EQ(pages.size(), 10) << "copies 2: each label twice";
    EXPECT_EQ(pages.mid(0, 8), QVector<int>(8, 1));
    EXPECT_EQ(pages.mid(8), QVector<int>(2, 2));
    EXPECT_EQ(rowsWith(QStringLiteral("Page Num: ")), 0);
}

TEST_F(MatterLabelsTest, FiveLaserLabelsLeaveTheLastRightLabelItsCaptionsAlone)
{
    addMatters(5);
    labels(0, QStringLiteral("1"));
    // Five labels two across make rows of 2, 2 and 1, so SMI001005 stands alone on the left of the
    // third row. The cells from 3 on belong to the right label, which has captions but no values.
    const PrintedRow third = rowWith(QStringLiteral("Matter Ref.: SMI001005"));
    ASSERT_EQ(third.cells.size(), 5);
    EXPECT_EQ(third.cells.mid(3), (QStringList{"Matter Ref.: ", "Date: "}));
    // The count is of printed rows, one for each of the three rows of labels, not one for each of
    // the five labels.
    EXPECT_EQ(rowsWith(QStringLiteral(", ")), 3) << "no second address line: \", \" alone";
}

TEST_F(MatterLabelsTest, ARowThatWouldNotFitStartsThePageSoNoLabelIsSplit)
{
    addMatters(40);
    labels(0, QStringLiteral("1"), 2);
    // The two captions mark the top and bottom lines of a label. Both lists run in printing order,
    // so equal lists mean that each label begins and ends on the same page.
    const QVector<int> first = pagesOfLabels(QStringLiteral("Matter Ref.: "));
    const QVector<int> last = pagesOfLabels(QStringLiteral("Matter Code: "));
    ASSERT_EQ(first.size(), 40);
    ASSERT_EQ(first.size(), last.size());
    EXPECT_EQ(first, last) << "each label's first and last lines on one page";
    EXPECT_GT(first.back(), 3);
    // Every full page holds as many labels as the first: the rows start afresh on each page.
    QMap<int, int> perPage;
    for (int page : first)
        ++perPage[page];
    // The map is sorted by page, so its first value is the count on the lowest page. The loop
    // stops before the last page, which may be only partly filled. The earlier check for 40 labels
    // ensures that neither the map nor the list is empty here.
    const int full = perPage.first();
    for (auto it = perPage.begin(); it != perPage.end() && it.key() < first.back(); ++it)
        EXPECT_EQ(it.value(), full) << "page " << it.key();
}

} // namespace
