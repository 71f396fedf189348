// The matter lists: which matters each selection lists, their group and total lines, the three lists of
// the one grouped builder side by side, and the right every list needs.
#include "ClientReportsFixture.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace clientreportstest;
using namespace clientreports;
using namespace testsupport;

namespace {

// The five matters are chosen so that the selections leave different sets. Office and client
// balances are 100.00 and 0.00 for AAA001001, both zero for AAA001002, -50.00 and 0.00 for
// BBB001001, 0.00 and -20.00 for BBB001002, 0.00 and 30.00 for BBB001003. They add up to 50.00 and
// 10.00, the grand totals that recur below, so a change to one figure moves the expectations of
// several tests.
class MatterListsTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        ClientReportsTest::SetUp();
        // The lists refuse to open without this right, so it is granted for each test here; the
        // last test takes it away again.
        common::UserRights.CliAllReports = true;
        db().execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE2', 'Bob Clerk')"));
        addClient(QStringLiteral("AAA001"), QStringLiteral("Ann"), QStringLiteral("Able"),
                  QStringLiteral("FE1"));
        addClient(QStringLiteral("BBB001"), QStringLiteral("Ben"), QStringLiteral("Bold"),
                  QStringLiteral("FE2"));
        // Office and client balances in hundredths.
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("FE1"),
                  QStringLiteral("CONV"), 10000, 0);
        addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("FE2"), {}, 0, 0);
        addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("FE1"), {}, -5000, 0);
        addMatter(QStringLiteral("BBB001002"), QStringLiteral("BBB001"), QStringLiteral("FE2"), {}, 0, -2000);
        // A type but no fee earner: this matter falls into the unnamed group of the fee earner
        // list and into the CONV group of the type list.
        addMatter(QStringLiteral("BBB001003"), QStringLiteral("BBB001"), {}, QStringLiteral("CONV"), 0, 3000);
    }

    // The matters listed, in print order.
    QStringList listed() const
    {
        // A matter is known by its shape, nine characters starting with AAA or BBB. Client
        // references have six and fall out. Matters with another prefix, such as CCC001001, are
        // not seen here and have to be looked for in another way.
        QStringList out;
        for (const PrintedRow &r : printed())
            for (const QString &c : r.cells)
                if (c.size() == 9 &&
                    (c.startsWith(QLatin1String("AAA")) || c.startsWith(QLatin1String("BBB"))))
                    out << c;
        return out;
    }
    QStringList totalOf(const QString &label) const
    {
        // Gives the cells to the right of the label, blanks included, so the expected lists also
        // pin the columns of the figures. If the label is not a cell of the row, indexOf gives -1
        // and the whole row comes back.
        const PrintedRow r = rowWith(label);
        return r.cells.mid(r.cells.indexOf(label) + 1);
    }
};

TEST_F(MatterListsTest, ByReferenceTheBalanceOptionsChooseTheMatters)
{
    struct Case
    {
        const char *name;
        bool client, office, zero, negative;
        QStringList matters;
        QStringList total; // office, client (office only: one)
    };
    // With nothing ticked a matter needs at least one balance other than zero, so only AAA001002
    // is missing, and the zero box brings it back. The client and office boxes look at one account
    // alone. Totals run over the matters listed: "client negative" leaves only BBB001002, hence
    // 0.00 and -20.00.
    const Case cases[] = {
        {"none",
         false,
         false,
         false,
         false,
         {"AAA001001", "BBB001001", "BBB001002", "BBB001003"},
         {"50.00", "10.00"}},
        {"zero",
         false,
         false,
         true,
         false,
         {"AAA001001", "AAA001002", "BBB001001", "BBB001002", "BBB001003"},
         {"50.00", "10.00"}},
        {"negative", false, false, false, true, {"BBB001001", "BBB001002"}, {"-50.00", "-20.00"}},
        {"client", true, false, false, false, {"BBB001002", "BBB001003"}, {"0.00", "10.00"}},
        {"client negative", true, false, false, true, {"BBB001002"}, {"0.00", "-20.00"}},
        {"office", false, true, false, false, {"AAA001001", "BBB001001"}, {"50.00"}},
        {"office negative", false, true, false, true, {"BBB001001"}, {"-50.00"}},
        {"office zero",
         false,
         true,
         true,
         false,
         {"AAA001001", "AAA001002", "BBB001001", "BBB001002", "BBB001003"},
         {"50.00"}},
    };
    for (const Case &c : cases) {
        // The boxes are clicked and not set, so each case relies on the window opening with all
        // four unticked.
        run<frmCR_MattersByRef>([&c](frmCR_MattersByRef &w) {
            // Ticked in an order the interlock allows.
            if (c.client)
                click(w.chkClientBal);
            if (c.office)
                click(w.chkOfficeBal);
            if (c.zero)
                click(w.chkZeroBal);
            if (c.negative)
                click(w.chkNegativeBal);
        });
        EXPECT_EQ(listed(), c.matters) << c.name;
        EXPECT_EQ(totalOf(QStringLiteral("Total:")), c.total) << c.name;
    }
}

TEST_F(MatterListsTest, ByReferenceNegativeOnlyKeepsAMatterWithEitherBalanceBelowZero)
{
    addClient(QStringLiteral("CCC001"), QStringLiteral("Cat"), QStringLiteral("Cole"));
    addMatter(QStringLiteral("CCC001001"), QStringLiteral("CCC001"), {}, {}, -1000, 5000);
    addMatter(QStringLiteral("CCC001002"), QStringLiteral("CCC001"), {}, {}, 0, 2000);
    run<frmCR_MattersByRef>([](frmCR_MattersByRef &w) {
        // Starting at CCC001 keeps out BBB001001 and BBB001002, which are below zero too and would
        // otherwise join the total.
        w.txtCliRef[0]->setText(QStringLiteral("CCC001"));
        click(w.chkNegativeBal);
    });
    // Counted with rowsWith, as listed() sees only the AAA and BBB matters.
    EXPECT_EQ(rowsWith(QStringLiteral("CCC001001")), 1) << "office -10.00, client 50.00";
    EXPECT_EQ(rowsWith(QStringLiteral("CCC001002")), 0) << "office 0.00, client 20.00";
    // A matter that is kept counts in full: its 50.00 goes into the client total, although it was
    // the office side that brought it in.
    EXPECT_EQ(totalOf(QStringLiteral("Total:")), (QStringList{"-10.00", "50.00"}));
}

TEST_F(MatterListsTest, ByReferenceTheOptionsExcludeEachOtherAndUntickingClearsThemAll)
{
    frmCR_MattersByRef *w = Forms::instance<frmCR_MattersByRef>();
    ASSERT_TRUE(w->load());
    // The office box shuts out the client box, and further down the negative box shuts out the
    // zero box.
    click(w->chkOfficeBal);
    EXPECT_FALSE(w->chkClientBal->isEnabled());
    click(w->chkNegativeBal);
    EXPECT_FALSE(w->chkZeroBal->isEnabled());
    // The second click unticks the negative box. This clears the office box as well, though it was
    // not clicked again, and frees the boxes that were disabled.
    click(w->chkNegativeBal);
    for (QCheckBox *box : {w->chkClientBal, w->chkOfficeBal, w->chkZeroBal, w->chkNegativeBal}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    }
    w->unload();
}

TEST_F(MatterListsTest, ByReferenceSubTotalsFollowEachClientAndTheRangeBoundsTheClients)
{
    run<frmCR_MattersByRef>([](frmCR_MattersByRef &w) { click(w.chkClientSubTotal); });
    const QVector<PrintedRow> rows = printed();
    QStringList subTotals;
    // A sub-total row has no label, so it is known by its shape: six cells, the first and fourth
    // empty, with the office and client figures last.
    for (const PrintedRow &r : rows)
        if (r.cells.size() == 6 && r.cells.at(0).isEmpty() && r.cells.at(3).isEmpty())
            subTotals << r.cells.at(4) + QLatin1Char('/') + r.cells.at(5);
    // For BBB001 the office figure is the -50.00 of its first matter, and the client figure is
    // -20.00 plus 30.00.
    EXPECT_EQ(subTotals, (QStringList{"100.00/0.00", "-50.00/10.00"}));
    // Only From is filled; a blank To leaves the range open upwards.
    run<frmCR_MattersByRef>([](frmCR_MattersByRef &w) {
        w.txtCliRef[0]->setText(QStringLiteral("BBB001"));
        click(w.chkZeroBal);
    });
    EXPECT_EQ(listed(), (QStringList{"BBB001001", "BBB001002", "BBB001003"}));
}

TEST_F(MatterListsTest, ByReferenceCodesOfEveryKindSortAndRangeCaseBlindInByteOrder)
{
    // Space, dash and underscore before the letters, digits before them all, an accent after; case is
    // folded for the order and the bounds alike, whichever engine holds the data.
    const QStringList clients = {QStringLiteral("abc001"),      QStringLiteral("A-B001"),
                                 QStringLiteral("\u00C4bc001"), QStringLiteral("1AB001"),
                                 QStringLiteral("a_b001"),      QStringLiteral("ABD001"),
                                 QStringLiteral("a b001")};
    // Each reference with 001 added makes nine characters, the accented one too, as QString holds
    // that letter as a single character.
    for (const QString &ref : clients) {
        addClient(ref, QStringLiteral("Kim"), QStringLiteral("Code"));
        addMatter(ref + QStringLiteral("001"), ref);
    }
    // The fixture's matters can fall inside a range and print as well; keeping only the references
    // of this test's list removes them. The comparison heeds case, so it also shows that the
    // numbers print as they were entered.
    const auto ours = [&] {
        QStringList out;
        for (const PrintedRow &r : printed())
            for (const QString &c : r.cells)
                if (c.size() == 9 && clients.contains(c.left(6)))
                    out << c.left(6);
        return out;
    };
    const struct
    {
        // The order rests on folding to lower case. As bytes, space is 0x20, dash 0x2D, underscore
        // 0x5F and b 0x62, so a_b001 comes before abc001. Folded to upper case, B would be 0x42
        // and the underscore would come after it. In UTF-8 the accented letter begins with 0xC3,
        // past the plain letters.
        const char *from, *to;
        QStringList listed;
    } cases[] = {
        // A bound is blank or a client on file: OK checks each box as leaving it does.
        {"", "\u00C4bc001", {"1AB001", "a b001", "A-B001", "a_b001", "abc001", "ABD001", "\u00C4bc001"}},
        {"A B001", "ABC001", {"a b001", "A-B001", "a_b001", "abc001"}},
        {"a-b001", "abd001", {"A-B001", "a_b001", "abc001", "ABD001"}},
        {"1AB001", "1AB001", {"1AB001"}},
    };
    for (const auto &c : cases) {
        run<frmCR_MattersByRef>([&c](frmCR_MattersByRef &w) {
            // Read as UTF-8 because the accented letter takes two bytes there; fromLatin1 would
            // make two characters of it and the bound would match no client.
            w.txtCliRef[0]->setText(QString::fromUtf8(c.from));
            w.txtCliRef[1]->setText(QString::fromUtf8(c.to));
            // Ticked so that matters with nothing on either account are listed too.
            click(w.chkZeroBal);
        });
        EXPECT_EQ(ours(), c.listed) << c.from << " to " << c.to;
    }
}

// A matter written under its client in another case than the client's row is the client's: in the client's
// range and under its sub-total.
TEST_F(MatterListsTest, ByReferenceAMatterUnderItsClientInAnotherCaseIsInTheClientsRange)
{
    // Only the link of BBB001002 is changed, so the range and the grouping both meet one client in
    // two spellings.
    db().execute(QStringLiteral("UPDATE Matter_Details SET Reference = 'bbb001' WHERE Number = 'BBB001002'"));
    run<frmCR_MattersByRef>([](frmCR_MattersByRef &w) {
        w.txtCliRef[0]->setText(QStringLiteral("BBB001"));
        w.txtCliRef[1]->setText(QStringLiteral("BBB001"));
        click(w.chkZeroBal);
        click(w.chkClientSubTotal);
    });
    EXPECT_EQ(listed(), (QStringList{"BBB001001", "BBB001002", "BBB001003"}));
    QStringList subTotals;
    for (const PrintedRow &r : printed())
        if (r.cells.size() == 6 && r.cells.at(0).isEmpty() && r.cells.at(3).isEmpty())
            subTotals << r.cells.at(4) + QLatin1Char('/') + r.cells.at(5);
    // One row and not several: grouped by exact case, BBB001002 would break the group and put its
    // -20.00 on a line of its own.
    EXPECT_EQ(subTotals, (QStringList{"-50.00/10.00"}));
}

TEST_F(MatterListsTest, ByFeeEarnerGroupsWithNamedTotalsAndEmptyBoxesListEveryMatter)
{
    // The zero box is needed for AAA001002, which has nothing on either account.
    run<frmCR_MattersByFE>([](frmCR_MattersByFE &w) { click(w.chkZeroBal); });
    // The matter without a fee earner first, in a group of its own: the total holds every matter.
    EXPECT_EQ(listed(), (QStringList{"BBB001003", "AAA001001", "BBB001001", "AAA001002", "BBB001002"}));
    // A group's total has two blank cells before its figures, while the grand total below has
    // none.
    EXPECT_EQ(totalOf(QStringLiteral("Total for FE1 Anne Partner")), (QStringList{"", "", "50.00", "0.00"}));
    EXPECT_EQ(totalOf(QStringLiteral("Total for FE2 Bob Clerk")), (QStringList{"", "", "0.00", "-20.00"}));
    // FE1 gives 50.00 and 0.00, FE2 0.00 and -20.00, and the matter without a fee earner 0.00 and
    // 30.00. Without that last group the client total would be -20.00.
    EXPECT_EQ(totalOf(QStringLiteral("Total:")), (QStringList{"50.00", "10.00"}));
    // The columns hold ten-thousandths, so the sum is divided by 10000. Taken straight from the
    // table, it shows that the report's grand total misses no matter.
    const auto sum = [this](const char *column) {
        return db().scalar(QStringLiteral("SELECT SUM(%1) FROM Matter_Details").arg(QLatin1String(column)))
                   .toLongLong() /
               10000.0;
    };
    EXPECT_DOUBLE_EQ(sum("Office_Bal"), 50.0);
    EXPECT_DOUBLE_EQ(sum("Client_Bal"), 10.0);

    // The boxes narrow the list together: FE2 has AAA001002 and BBB001002, and the client box
    // leaves only the second.
    run<frmCR_MattersByFE>([](frmCR_MattersByFE &w) {
        w.txtFeeEarner[0]->setText(QStringLiteral("FE2"));
        w.txtCliRef->setText(QStringLiteral("BBB001"));
    });
    EXPECT_EQ(listed(), (QStringList{"BBB001002"}));
    EXPECT_EQ(rowsStarting(QStringLiteral("Total for FE1")), 0);
}

TEST_F(MatterListsTest, ByFeeEarnerAMatterUnderItsCodeInAnotherCaseIsInThatFeeEarnersGroup)
{
    // These add 25.00 office under fe1 and 5.00 client under Fe2. The totals below move from 50.00
    // to 75.00 and from -20.00 to -15.00 only if the odd spellings join the codes on file.
    addMatter(QStringLiteral("BBB001004"), QStringLiteral("BBB001"), QStringLiteral("fe1"), {}, 2500, 0);
    addMatter(QStringLiteral("AAA001003"), QStringLiteral("AAA001"), QStringLiteral("Fe2"), {}, 0, 500);
    run<frmCR_MattersByFE>([](frmCR_MattersByFE &w) { click(w.chkZeroBal); });
    // Inside a group the matters run by number whatever the case of their code, so AAA001003 under
    // Fe2 stands between two matters under FE2.
    EXPECT_EQ(listed(), (QStringList{"BBB001003", "AAA001001", "BBB001001", "BBB001004", "AAA001002",
                                     "AAA001003", "BBB001002"}));
    EXPECT_EQ(rowsStarting(QStringLiteral("Total for FE1")), 1);
    EXPECT_EQ(totalOf(QStringLiteral("Total for FE1 Anne Partner")), (QStringList{"", "", "75.00", "0.00"}));
    EXPECT_EQ(totalOf(QStringLiteral("Total for FE2 Bob Clerk")), (QStringList{"", "", "0.00", "-15.00"}));

    run<frmCR_MattersByFE>([](frmCR_MattersByFE &w) {
        click(w.chkZeroBal);
        w.txtFeeEarner[0]->setText(QStringLiteral("FE2"));
    });
    EXPECT_EQ(listed(), (QStringList{"AAA001002", "AAA001003", "BBB001002"}));
}

// The one grouped builder: what tells its three lists apart.
TEST_F(MatterListsTest, TheDiaryLimitationAndPartnerListsDifferOnlyAsTheirTableSays)
{
    // Only this matter gets a budget, 1500000 ten-thousandths or 150.00, and an undertaking, so
    // the cell "Yes" is due on exactly one row.
    db().execute(
        QStringLiteral("UPDATE Matter_Details SET Diary_Date = '2026-03-01', Limitation_Date = "
                       "'2027-03-01', Budget = 1500000, Undertaking = 1 WHERE Number = 'AAA001001'"));
    // No client ZZZ999 is on file. The limitation list still has to show the matter, as Unknown
    // Client, while the partner list has no partner to match it by and leaves it out.
    db().execute(QStringLiteral("UPDATE Matter_Details SET Diary_Date = '2026-04-01', Limitation_Date = "
                                "'2027-04-01', Reference = 'ZZZ999' WHERE Number = 'BBB001001'"));
    struct Case
    {
        const char *window;
        std::function<void()> run;
        QString firstHeading;
        QStringList matters;
        QString groupLabel; // the cell before the group's figures
        QStringList groupFigures;
        QString detailOf; // a cell of the first line
    };
    // The date boxes leave just the two matters updated above. For limitation the FE1 group holds
    // both, 100.00 less 50.00. For partner FE2 there remain BBB001002 and BBB001003, where -20.00
    // and 30.00 make 10.00. The diary row has an empty label, which turns off its group check in
    // the loop; its group is checked after the loop instead.
    const Case cases[] = {
        {"diary",
         [this] {
             run<frmCR_MattersDiary>(
                 [](frmCR_MattersDiary &w) { w.txtDate[0]->setText(QStringLiteral("01/01/2026")); });
         },
         QStringLiteral("Diary Date"),
         {"AAA001001", "BBB001001"},
         QStringLiteral(""),
         {"150.00", "50.00", "0.00"},
         QStringLiteral("Yes")},
        {"limitation",
         [this] {
             run<frmCR_MattersLimit>(
                 [](frmCR_MattersLimit &w) { w.txtDate[1]->setText(QStringLiteral("31/12/2027")); });
         },
         QStringLiteral("Lim. Date"),
         {"AAA001001", "BBB001001"},
         QStringLiteral("FE1:"),
         {"50.00", "0.00"},
         QStringLiteral("Unknown Client - Sale of BBB001001")},
        {"partner",
         [this] {
             run<frmCR_MatterByCP>(
                 [](frmCR_MatterByCP &w) { w.txtCliPartner[0]->setText(QStringLiteral("FE2")); });
         },
         QStringLiteral("Matter Ref."),
         {"BBB001002", "BBB001003"},
         QStringLiteral("Tot. for FE2 Bob Clerk"),
         {"", "0.00", "10.00"},
         QStringLiteral("Sale of BBB001002")},
    };
    for (const Case &c : cases) {
        c.run();
        EXPECT_EQ(listed(), c.matters) << c.window;
        // value(0) gives an empty string if the row has no cells, so a missing heading fails this
        // case and the loop goes on.
        EXPECT_TRUE(rowWith(c.firstHeading).cells.value(0) == c.firstHeading) << c.window;
        EXPECT_EQ(rowsWith(c.detailOf), 1) << c.window;
        if (!c.groupLabel.isEmpty()) {
            EXPECT_EQ(totalOf(c.groupLabel), c.groupFigures) << c.window;
        }
    }
    // The diary group's label sits in the FE column: "Total For FE1:", then budget, office, client.
    run<frmCR_MattersDiary>([](frmCR_MattersDiary &) {});
    EXPECT_EQ(totalOf(QStringLiteral("Total For FE1:")), (QStringList{"", "150.00", "50.00", "0.00"}));
    // With no date given, the matters that the dated run left out count too: -20.00 and 30.00
    // bring the client figure to 10.00.
    EXPECT_EQ(totalOf(QStringLiteral("Total:")), (QStringList{"150.00", "50.00", "10.00"}));
}

TEST_F(MatterListsTest, ByDateOpenedCountsTheMattersAndSumsTheirBudgets)
{
    // 1000000 ten-thousandths is 100.00 for each of the two matters, which makes the 200.00 of the
    // total.
    db().execute(QStringLiteral("UPDATE Matter_Details SET Start_Date = '2026-02-10', Budget = 1000000 "
                                "WHERE Number IN ('AAA001001', 'BBB001003')"));
    run<frmCR_MattersDate>([](frmCR_MattersDate &w) {
        // The same day in both boxes still finds both matters, so the range takes in its first and
        // its last day.
        w.txtDate[0]->setText(QStringLiteral("10/02/2026"));
        w.txtDate[1]->setText(QStringLiteral("10/02/2026"));
    });
    EXPECT_EQ(listed(), (QStringList{"AAA001001", "BBB001003"}));
    EXPECT_EQ(totalOf(QStringLiteral("2 Matters")), (QStringList{"Total:", "200.00"}));
    // No dates this time. Partner FE2 keeps the matters of BBB001, and type CONV keeps BBB001003
    // among them. AAA001001 is CONV as well, but its client's partner is FE1.
    run<frmCR_MattersDate>([](frmCR_MattersDate &w) {
        w.txtPartner->setText(QStringLiteral("FE2"));
        w.txtMatterType->setText(QStringLiteral("CONV"));
    });
    EXPECT_EQ(listed(), (QStringList{"BBB001003"}));
    EXPECT_EQ(totalOf(QStringLiteral("1 Matters")), (QStringList{"Total:", "100.00"}));
}

TEST_F(MatterListsTest, ByStatusZeroBalancesOnlyIsForOpenMattersAndTheLedgerFollowsEachLine)
{
    // One matter is closed so that the second status has something to list. Among the open ones,
    // zero balances only leaves AAA001002.
    db().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'C' WHERE Number = 'BBB001001'"));
    run<frmCR_MatterStatus>([](frmCR_MatterStatus &w) { click(w.chkZeroBalances); });
    EXPECT_EQ(listed(), (QStringList{"AAA001002"}));
    addLine(QStringLiteral("BBB001001"), 1, QStringLiteral("2026-01-10"), QStringLiteral("OC"), 5000);
    run<frmCR_MatterStatus>([](frmCR_MatterStatus &w) {
        // Ticked first, to see the choice of another status take the tick away.
        click(w.chkZeroBalances);
        w.cboStatus->setCurrentIndex(1);
        // Qt sends activated only when the user makes a choice, not on setCurrentIndex, so the
        // test sends it itself for the window to react.
        emit w.cboStatus->activated(1);
        EXPECT_FALSE(w.chkZeroBalances->isChecked());
        EXPECT_FALSE(w.chkZeroBalances->isEnabled());
        click(w.chkIncTransactions);
    });
    EXPECT_EQ(listed(), (QStringList{"BBB001001"}));
    EXPECT_EQ(rowsWith(QStringLiteral("Line 1")), 1);
    EXPECT_EQ(totalOf(QStringLiteral("Total:")), (QStringList{"-50.00", "0.00"}));
}

TEST_F(MatterListsTest, BalancesToAPeriodOrADateReplayTheLinesUpToTheBoundAndMemoLinesMoveNothing)
{
    // Replaced rather than added to, so that a single row states the current period.
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    db().execute(QStringLiteral("INSERT INTO SystemSettings (CurrentPeriod) VALUES (3)"));
    // Period 1 is bounded by a transaction number and not by a date: lines numbered below 4 count
    // towards it.
    db().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (1, 4)"));
    const QString m = QStringLiteral("AAA001001");
    addLine(m, 1, QStringLiteral("2026-01-10"), QStringLiteral("OD"), 30000);
    addLine(m, 2, QStringLiteral("2026-01-31"), QStringLiteral("CC"), 5000);
    addLine(m, 3, QStringLiteral("2026-01-31"), QStringLiteral("OD"), 99900, QStringLiteral("MM"));
    addLine(m, 4, QStringLiteral("2026-02-01"), QStringLiteral("OC"), 4000);
    addLine(m, 5, QStringLiteral("2026-02-15"), QStringLiteral("CD"), 2000);
    struct Case
    {
        const char *name;
        const char *period; // null: to the date
        const char *date;
        // bound is the end of the heading line; where it is left empty, the check of the heading
        // is skipped.
        QString bound, totalLabel;
        QStringList figures;
    };
    const Case cases[] = {
        {"current period",
         "3",
         nullptr,
         QStringLiteral("    To Period: 3"),
         QStringLiteral("Total at end of period 3:"),
         {"260.00", "30.00"}},
        // Line 4 is the first the end of period 1 left out.
        {"earlier period",
         "1",
         nullptr,
         QStringLiteral("    To End of Period: 1"),
         QStringLiteral("Total at end of period 1:"),
         {"300.00", "50.00"}},
        {"to a date",
         nullptr,
         "31/01/2026",
         QStringLiteral("    To Date: 31/01/2026   (Inclusive)"),
         QStringLiteral("Total at 31/01/2026:"),
         {"300.00", "50.00"}},
        {"the next day",
         nullptr,
         "01/02/2026",
         QString(),
         QStringLiteral("Total at 01/02/2026:"),
         {"260.00", "50.00"}},
    };
    for (const Case &c : cases) {
        run<frmCR_MattersPeriod>([&c](frmCR_MattersPeriod &w) {
            if (c.period) {
                w.txtPeriod->setText(QString::fromLatin1(c.period));
            } else {
                // Switches the window from a period to a date before the date is typed.
                click(w.optBalanceType[1]);
                w.txtDate->setText(QString::fromLatin1(c.date));
            }
        });
        // The stored balances play no part: the matters without lines replay to nothing and drop out.
        EXPECT_EQ(listed(), QStringList{m}) << c.name;
        // AAA001001 has a stored office balance of 100.00, which is none of these figures, so they
        // can only come from its lines.
        EXPECT_EQ(totalOf(c.totalLabel), (QStringList{"", c.figures[0], c.figures[1]})) << c.name;
        if (!c.bound.isEmpty()) {
            EXPECT_EQ(rowsStarting(QStringLiteral("From Reference:      To Reference: ") + c.bound), 1)
                << c.name;
        }
    }
}

TEST_F(MatterListsTest, APeriodWithoutItsMonthEndRecordWarnsInsteadOfListingEveryMatterAtNothing)
{
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    // Period 2 lies before the current one and needs a record of where it ended; none is added
    // here. The current period needs none, as the test above runs period 3 without one.
    db().execute(QStringLiteral("INSERT INTO SystemSettings (CurrentPeriod) VALUES (3)"));
    addLine(QStringLiteral("AAA001001"), 1, QStringLiteral("2026-01-10"), QStringLiteral("OD"), 30000);
    frmCR_MattersPeriod *w = Forms::instance<frmCR_MattersPeriod>();
    w->PrintType = 0;
    bool stayed = false;
    // This runs while exec is waiting. The warning is answered during the click on OK, so whether
    // the window stayed can be read straight after it. Cancel then closes the window, as nothing
    // else here would end exec.
    modals().next(QStringLiteral("frmCR_MattersPeriod"), [&stayed](Form &f) {
        auto &window = static_cast<frmCR_MattersPeriod &>(f);
        window.txtPeriod->setText(QStringLiteral("2"));
        click(window.cmdOk);
        stayed = window.isVisible();
        click(window.cmdCancel);
    });
    messages().answer(testsupport::MsgResult::vbOK, QStringLiteral("Period 2 has no month end record"));
    w->exec();
    // These fail if the window never opened or the warning never came, which the checks below
    // could not tell by themselves.
    modals().verifyAllUsed();
    messages().verifyAllUsed();
    EXPECT_TRUE(stayed) << "the user may choose another period";
    EXPECT_ANY_THROW(printed()) << "no report was made";
}

TEST_F(MatterListsTest, DormantMattersAreTheOpenOnesWithoutALineSinceTheDateOnTheAccountsAsked)
{
    addLine(QStringLiteral("AAA001001"), 1, QStringLiteral("2026-01-10"), QStringLiteral("OD"), 1000);
    addLine(QStringLiteral("AAA001001"), 2, QStringLiteral("2025-03-01"), QStringLiteral("CC"), 1000);
    addLine(QStringLiteral("AAA001002"), 3, QStringLiteral("2025-06-15"), QStringLiteral("CC"), 1000);
    addLine(QStringLiteral("BBB001001"), 4, QStringLiteral("2025-06-14"), QStringLiteral("OD"), 1000);
    // The oldest line of all, but its matter is closed in the next statement and so is not listed.
    // BBB001002 has no line at all and is not listed either.
    addLine(QStringLiteral("BBB001003"), 5, QStringLiteral("2024-01-01"), QStringLiteral("CC"), 1000);
    db().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'C' WHERE Number = 'BBB001003'"));
    struct Case
    {
        bool office, client;
        QStringList matters;
        QString heading, lastDate;
    };
    // BBB001001 is missing from the client-only case because its one line is an office line: a
    // matter needs a last line on the accounts asked, and that line must be before the date.
    const Case cases[] = {
        {true, true, {"BBB001001"}, QStringLiteral("Last Transaction"), QStringLiteral("14/06/2025")},
        {false, true, {"AAA001001"}, QStringLiteral("Last Client Tran."), QStringLiteral("01/03/2025")},
        {true, false, {"BBB001001"}, QStringLiteral("Last Office Tran."), QStringLiteral("14/06/2025")},
    };
    for (const Case &c : cases) {
        run<frmCR_MattersDormant>([&c](frmCR_MattersDormant &w) {
            // The cases use the date the window opens with, so the lines above are placed around
            // 15 June 2025. Moving the tests' own "today" would move that bound.
            EXPECT_EQ(w.txtDate->text(), QStringLiteral("15/06/2025")) << "a year before today";
            // Both account boxes open ticked, so a click takes an account out.
            if (!c.office)
                click(w.chkOfficeTrans);
            if (!c.client)
                click(w.chkClientTrans);
        });
        EXPECT_EQ(listed(), c.matters) << c.heading.toStdString();
        EXPECT_EQ(rowsWith(c.heading), 1);
        EXPECT_EQ(rowsWith(c.lastDate), 1) << c.heading.toStdString();
    }
    // One account at least stays ticked.
    frmCR_MattersDormant *w = Forms::instance<frmCR_MattersDormant>();
    ASSERT_TRUE(w->load());
    // The first click unticks the office account. The second would leave none ticked, so it
    // unticks the client account and puts the office back.
    click(w->chkOfficeTrans);
    click(w->chkClientTrans);
    EXPECT_TRUE(w->chkOfficeTrans->isChecked());
    EXPECT_FALSE(w->chkClientTrans->isChecked());
    w->unload();
}

TEST_F(MatterListsTest, DormantMattersKeepTheBoxesSelectionBesideTheDate)
{
    // Old lines on every matter but one, and on the last a line after the date: the boxes choose among
    // them, the date among what they leave.
    addLine(QStringLiteral("AAA001001"), 1, QStringLiteral("2024-02-01"), QStringLiteral("OD"), 1000);
    addLine(QStringLiteral("AAA001002"), 2, QStringLiteral("2024-03-01"), QStringLiteral("CC"), 1000);
    addLine(QStringLiteral("BBB001001"), 3, QStringLiteral("2024-04-01"), QStringLiteral("OD"), 1000);
    addLine(QStringLiteral("BBB001002"), 4, QStringLiteral("2024-05-01"), QStringLiteral("CD"), 1000);
    addLine(QStringLiteral("BBB001003"), 5, QStringLiteral("2024-06-01"), QStringLiteral("CC"), 1000);
    // This line keeps BBB001003 out at 15 June 2025. Without it the matter, being of type CONV and
    // of client BBB001, would join both the client range and the matter type case.
    addLine(QStringLiteral("BBB001003"), 6, QStringLiteral("2025-07-01"), QStringLiteral("OC"), 1000);
    struct Case
    {
        const char *name;
        QString from, to, feeEarner, typeFrom, date;
        bool zero;
        QStringList matters;
    };
    const Case cases[] = {
        {"fee earner",
         {},
         {},
         QStringLiteral("FE1"),
         {},
         QStringLiteral("15/06/2025"),
         false,
         {"AAA001001", "BBB001001"}},
        {"client range",
         QStringLiteral("BBB001"),
         QStringLiteral("BBB001"),
         {},
         {},
         QStringLiteral("15/06/2025"),
         false,
         {"BBB001001", "BBB001002"}},
        {"matter type",
         {},
         {},
         {},
         QStringLiteral("CONV"),
         QStringLiteral("15/06/2025"),
         false,
         {"AAA001001"}},
        {"later date",
         {},
         {},
         {},
         {},
         QStringLiteral("01/08/2025"),
         false,
         {"AAA001001", "AAA001002", "BBB001001", "BBB001002", "BBB001003"}},
        {"earlier date",
         {},
         {},
         {},
         {},
         QStringLiteral("15/04/2024"),
         false,
         {"AAA001001", "AAA001002", "BBB001001"}},
        {"zero balances out",
         {},
         {},
         {},
         {},
         QStringLiteral("01/08/2025"),
         true,
         {"AAA001001", "BBB001001", "BBB001002", "BBB001003"}},
    };
    for (const Case &c : cases) {
        run<frmCR_MattersDormant>([&c](frmCR_MattersDormant &w) {
            // Each of these boxes is set in each case, empty ones too, so the result does not rest
            // on what the window opens with, such as its default date.
            w.txtCliRef[0]->setText(c.from);
            w.txtCliRef[1]->setText(c.to);
            w.txtFeeEarner->setText(c.feeEarner);
            w.txtMatterType[0]->setText(c.typeFrom);
            w.txtDate->setText(c.date);
            // Here the box takes zero balances out, while in the list by reference the box of the
            // same name brings them in. AAA001002 is the matter with nothing on either account.
            if (c.zero)
                click(w.chkZeroBal);
        });
        EXPECT_EQ(listed(), c.matters) << c.name;
    }
}

TEST_F(MatterListsTest, ByMatterTypeGroupsEachTypeUnderItsDescription)
{
    run<frmCR_MattersByMT>([](frmCR_MattersByMT &w) { click(w.chkZeroBal); });
    // Matters without a type form one group, and it comes first.
    EXPECT_EQ(listed(), (QStringList{"AAA001002", "BBB001001", "BBB001002", "AAA001001", "BBB001003"}));
    // The two spaces stand around an empty code. The group's -50.00 is from BBB001001 and its
    // -20.00 from BBB001002.
    EXPECT_EQ(totalOf(QStringLiteral("Total for  No code specified")),
              (QStringList{"", "", "-50.00", "-20.00"}));
    EXPECT_EQ(totalOf(QStringLiteral("Total for CONV Conveyancing")),
              (QStringList{"", "", "100.00", "30.00"}));
    EXPECT_EQ(totalOf(QStringLiteral("Total:")), (QStringList{"50.00", "10.00"}));
    EXPECT_EQ(rowWith(QStringLiteral("Matter Ref.")).cells.mid(3, 2), (QStringList{"MT", "FE"}));
    // The box sets where the range of types begins, and matters without a type lie before CONV.
    run<frmCR_MattersByMT>([](frmCR_MattersByMT &w) { w.txtMatterType[0]->setText(QStringLiteral("CONV")); });
    EXPECT_EQ(listed(), (QStringList{"AAA001001", "BBB001003"}));
}

TEST_F(MatterListsTest, HavingHadNegativeBalancesLooksAsEachDateOfTheRangeBeginsAndAfterTheLastLine)
{
    struct Line
    {
        const char *date, *side;
        // Whole pounds, to keep the table easy to read; the call of addLine below multiplies by
        // 100 to reach hundredths.
        qint64 pounds;
        const char *type = "BR";
    };
    struct Case
    {
        const char *name;
        QVector<Line> lines;
        bool had;
        const char *ref = nullptr; // the lines' matter reference, when stored in another case
    };
    // The two cases of 15 February with a payment of 120 hold the same lines in another order.
    // With the receipt first the day runs 150.00 and then 30.00, never below zero. With the
    // payment first it opens at -20.00, and the receipt after it does not undo that. Before the
    // range only the balance carried in counts, so an overdraft mended on 11 January is not found.
    // An office credit lowers its balance just as a client debit does.
    const Case cases[] = {
        {"no lines", {}, false},
        {"overdrawn before the range and still", {{"2026-01-10", "OC", 100}}, true},
        {"overdrawn before the range and mended",
         {{"2026-01-10", "CD", 100}, {"2026-01-20", "CC", 100}},
         false},
        {"a receipt covers the payment after it",
         {{"2026-02-10", "CC", 100}, {"2026-02-15", "CC", 50}, {"2026-02-15", "CD", 120}},
         false},
        {"the payment first overdraws the day",
         {{"2026-02-10", "CC", 100}, {"2026-02-15", "CD", 120}, {"2026-02-15", "CC", 50}},
         true},
        {"a line after the To date counts not",
         {{"2026-02-10", "CC", 100}, {"2026-04-10", "CD", 200}},
         false},
        {"a payment out before any receipt, mended the next day",
         {{"2026-02-10", "CD", 120}, {"2026-02-11", "CC", 500}},
         true},
        {"an office credit first, mended the same day",
         {{"2026-02-10", "OC", 50}, {"2026-02-10", "OD", 50}},
         true},
        {"a first line before the range, mended before it",
         {{"2026-01-10", "CD", 120}, {"2026-01-11", "CC", 500}},
         false},
        {"a memo line moves nothing", {{"2026-02-10", "CC", 100}, {"2026-02-15", "CD", 500, "MM"}}, false},
        {"a side of another ledger moves nothing",
         {{"2026-02-10", "CC", 100}, {"2026-02-15", "D", 500}},
         false},
        {"the lines of a matter stored in another case are its own",
         {{"2026-02-10", "CC", 100}, {"2026-02-15", "CD", 120}, {"2026-02-16", "CC", 50}},
         true,
         "bbb100111"},
        {"the same, mended the same day",
         {{"2026-02-10", "CC", 100}, {"2026-02-15", "CC", 50}, {"2026-02-15", "CD", 120}},
         false,
         "bbb100112"},
    };
    // A matter a case, each on its own lines in number order; the fixture's matters have none.
    QStringList expected;
    // The line number runs on across the cases, so lines that share a date are replayed in the
    // order the table gives them.
    int number = 100;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        // The case's index ends the number, so the case at index 11 is BBB100111. The references
        // bbb100111 and bbb100112 in the table depend on this: a case put in before them shifts
        // the index, and they must be changed to match. Nine characters starting with BBB also let
        // listed() find these matters.
        const QString matter = QStringLiteral("BBB1001%1").arg(i, 2, 10, QLatin1Char('0'));
        // The stored balances are zero, so a matter that is found must be found by its lines.
        addMatter(matter, QStringLiteral("BBB001"), QStringLiteral("FE1"), {}, 0, 0);
        for (const Line &l : c.lines)
            addLine(c.ref ? QString::fromLatin1(c.ref) : matter, ++number, QString::fromLatin1(l.date),
                    QString::fromLatin1(l.side), l.pounds * 100, QString::fromLatin1(l.type));
        if (c.had)
            expected << matter;
    }
    run<frmCR_MattersNeg>([](frmCR_MattersNeg &w) {
        w.txtDate[0]->setText(QStringLiteral("01/02/2026"));
        w.txtDate[1]->setText(QStringLiteral("31/03/2026"));
    });
    const QStringList found = listed();
    // Checked one by one first, so that a failure names its case. The comparison of the whole list
    // afterwards also shows that no fixture matter came in, not even BBB001001 with its stored
    // -50.00.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString matter = QStringLiteral("BBB1001%1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(found.contains(matter), cases[i].had) << cases[i].name;
    }
    EXPECT_EQ(found, expected);
}

TEST_F(MatterListsTest, HavingHadNegativeBalancesListsTheMattersTheReplayFinds)
{
    addLine(QStringLiteral("AAA001001"), 1, QStringLiteral("2026-01-10"), QStringLiteral("OC"), 1000);
    addLine(QStringLiteral("BBB001002"), 2, QStringLiteral("2026-01-10"), QStringLiteral("CC"), 1000);
    addLine(QStringLiteral("AAA001002"), 3, QStringLiteral("2026-01-10"), QStringLiteral("CD"), 1000);
    run<frmCR_MattersNeg>([](frmCR_MattersNeg &) {});
    EXPECT_EQ(listed(), (QStringList{"AAA001001", "AAA001002"}));
    EXPECT_EQ(rowsWith(QStringLiteral("Total:")), 0);
    // AAA001001 belongs to FE1, so of the two matters found only AAA001002 is left.
    run<frmCR_MattersNeg>([](frmCR_MattersNeg &w) { w.txtFeeEarner->setText(QStringLiteral("FE2")); });
    EXPECT_EQ(listed(), (QStringList{"AAA001002"}));
}

TEST_F(MatterListsTest, ByValueListsTheChosenValueLargestFirstWithItsAverage)
{
    // Property values 100.00, 250.00, 200.00 and -10.00; a loan value only on the last matter.
    const struct
    {
        const char *number;
        // Whole pounds, turned into the table's ten-thousandths by the update below.
        qint64 property, loan;
    } values[] = {{"AAA001001", 100, 0},
                  {"AAA001002", 250, 0},
                  {"BBB001001", 200, 0},
                  {"BBB001002", -10, 0},
                  {"BBB001003", 0, 1234}};
    // All three values are written for each matter, with the settlement at 0, so that nothing the
    // fixture put there can reach the totals.
    for (const auto &v : values)
        db().execute(
            QStringLiteral("UPDATE Matter_Details SET TransValue = ?, LoanValue = ?, SettleValue = 0 "
                           "WHERE Number = ?"),
            {v.property * 10000, v.loan * 10000, QString::fromLatin1(v.number)});
    run<frmCR_MattersValue>([](frmCR_MattersValue &) {});
    // BBB001003 has no property value and is left out, while the -10.00 is listed: only zero
    // counts as having no value.
    EXPECT_EQ(listed(), (QStringList{"AAA001002", "BBB001001", "AAA001001", "BBB001002"}));
    EXPECT_EQ(totalOf(QStringLiteral("4 Matters")),
              (QStringList{"Total:", "", "", "540.00", "0.00", "0.00"}));
    // 100.00, 250.00, 200.00 and -10.00 make 540.00, which over 4 matters is 135.00.
    EXPECT_EQ(totalOf(QStringLiteral("Average:")), (QStringList{"", "", "135.00", "", ""}));
    db().execute(QStringLiteral("UPDATE Matter_Details SET TransValue = 0 WHERE Number = 'BBB001002'"));
    run<frmCR_MattersValue>([](frmCR_MattersValue &) {});
    // With the -10.00 set to zero its matter leaves the count as well as the sum: 550.00 over 3 is
    // 183.33 to two places.
    EXPECT_EQ(totalOf(QStringLiteral("Average:")), (QStringList{"", "", "183.33", "", ""}));
    run<frmCR_MattersValue>([](frmCR_MattersValue &w) { click(w.optLoan); });
    EXPECT_EQ(listed(), (QStringList{"BBB001003"}));
    EXPECT_EQ(totalOf(QStringLiteral("1 Matters")),
              (QStringList{"Total:", "", "", "0.00", "1,234.00", "0.00"}));
    // The average stands only under the value chosen, so choosing loans moves it one column to the
    // right.
    EXPECT_EQ(totalOf(QStringLiteral("Average:")), (QStringList{"", "", "", "1,234.00", ""}));
}

TEST_F(MatterListsTest, EachListRefusesToOpenWithoutTheRightHoweverItIsOpened)
{
    common::UserRights.CliAllReports = false;
    // Functions and not windows, so each instance is made only when its entry is called. A list
    // that is not entered here is not checked, so a new list window needs a line of its own.
    const std::vector<std::function<reportout::ReportWindow *()>> windows = {
        [] { return Forms::instance<frmCR_MattersByRef>(); },
        [] { return Forms::instance<frmCR_MattersByFE>(); },
        [] { return Forms::instance<frmCR_MattersDiary>(); },
        [] { return Forms::instance<frmCR_MattersLimit>(); },
        [] { return Forms::instance<frmCR_MatterByCP>(); },
        [] { return Forms::instance<frmCR_MattersDate>(); },
        [] { return Forms::instance<frmCR_MatterStatus>(); },
        [] { return Forms::instance<frmCR_MattersPeriod>(); },
        [] { return Forms::instance<frmCR_MattersDormant>(); },
        [] { return Forms::instance<frmCR_MattersByMT>(); },
        [] { return Forms::instance<frmCR_MattersNeg>(); },
        [] { return Forms::instance<frmCR_MattersValue>(); },
    };
    expectEachRefused(windows);
}

} // namespace
