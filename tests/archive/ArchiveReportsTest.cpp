// The six archive reports built from a fixture archive and read back row by row: what each lists under
// which boxes, its figures (balances, the audit trail's net, gross and VAT, the count), and the boxes left
// empty, which set no condition.
#include "ArchiveFixture.h"

#include "archive/windows/frmAR_AuditTrail.h"
#include "archive/windows/frmAR_Clients.h"
#include "archive/windows/frmAR_Matters.h"
#include "archive/windows/frmAR_MattersByFE.h"
#include "archive/windows/frmAR_MattersDate.h"
#include "archive/windows/frmAR_Undertakings.h"
#include "archive/windows/frmArchiveReports.h"
#include "common/Globals.h"
#include "support/WholeValues.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace archivetest;
using namespace testsupport;

namespace {

// Each test starts from the archive that SetUp fills, drives a report window through run(), then
// reads the rows of that latest run with printed(), rowWith() or rowsWith(). The row counts and
// matter lists expected in the tests are counted from SetUp's data, so one more client, matter or
// undertaking there shifts the figures in several tests at once.
class ArchiveReportsTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        db().execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE2', 'Bill Clerk')"));
        // SMI001 has FE1 as its partner and JON001 has none. That difference is what the partner
        // box of the matters by date is tested on.
        archiveClient(QStringLiteral("SMI001"), QStringLiteral("Bob"), QStringLiteral("Smith"),
                      QStringLiteral("FE1"));
        archiveClient(QStringLiteral("JON001"), QStringLiteral("Ann"), QStringLiteral("Jones"));
        // The two SMI001 matters share their first date and differ in fee earner. By fee earner
        // SMI001002 (FE1) comes before SMI001001 (FE2), while the matters by date put SMI001001
        // first, so the two reports cannot pass with the same ordering.
        archiveMatter(QStringLiteral("SMI001001"), QStringLiteral("FE2"), QStringLiteral("2025-04-05"),
                      QStringLiteral("2024-02-01"), QStringLiteral("CONV"));
        archiveMatter(QStringLiteral("SMI001002"), QStringLiteral("FE1"), QStringLiteral("2025-04-05"),
                      QStringLiteral("2024-03-01"));
        // This matter shows whether an empty box really sets no condition: a comparison with a
        // null fee earner or date is not true in SQL, so a leftover condition would drop JON001001
        // from the lists.
        archiveMatter(QStringLiteral("JON001001"), QVariant(), QVariant(),
                      QVariant()); // no fee earner or dates
        const QString m = QStringLiteral("SMI001001");
        // Number 2 is archived before number 1 of the same day, so the reports have to sort by
        // number within a date; the order of insertion would give R2 before R1. Amounts are whole
        // pence: 4000 prints as 40.00.
        archiveLine(m, QStringLiteral("2024-02-10"), 2, QStringLiteral("OC"), 4000);
        archiveLine(m, QStringLiteral("2024-02-10"), 1, QStringLiteral("OD"), 10000, QStringLiteral("CI"),
                    2000);
        archiveLine(m, QStringLiteral("2024-02-11"), 3, QStringLiteral("CC"), 50000);
        archiveLine(m, QStringLiteral("2024-02-12"), 4, QStringLiteral("CD"), 20000);
        // Amount and VAT are equal here, which makes the line VAT alone. The audit trail has to
        // show a net of 0.00 and a total of 17.00, not 17.00 plus 17.00.
        archiveLine(m, QStringLiteral("2024-02-13"), 5, QStringLiteral("OD"), 1700, QStringLiteral("CI"),
                    1700);
        // One time line is on side D and one on side X, which is neither D nor C. The matter
        // details print 150.00 for the first and must leave out the 5.00 of the second.
        archiveTime(m, QStringLiteral("2024-02-10"), 6, QStringLiteral("D"), 15000);
        archiveTime(m, QStringLiteral("2024-02-11"), 7, QStringLiteral("X"), 500);
        archiveUndertaking(m, QStringLiteral("2024-02-01"), QStringLiteral("2024-06-01"),
                           QStringLiteral("Deeds"));
        // Keys has neither date, so it appears in an unrestricted list and drops out once a
        // discharge date is asked for. Its U stands behind the expected row "Given or Received:
        // Unknown".
        archiveUndertaking(m, QVariant(), QVariant(), QStringLiteral("Keys"), QStringLiteral("U"));
        // SetUp archives no matter or client for GON001001, so the report has to keep an
        // undertaking whose matter cannot be found and print "Unknown Matter" and "Unknown Client"
        // for it. A plain inner join would lose the row.
        archiveUndertaking(QStringLiteral("GON001001"), QStringLiteral("2024-01-01"), QVariant(),
                           QStringLiteral("Orphan"), QStringLiteral("R"));
    }

    // The matter numbers the report printed, in its order.
    QStringList matters()
    {
        QStringList found;
        // A matter number is known by its shape: nine characters with a digit at index 6, as in
        // SMI001001. A client reference such as SMI001 is too short, and in an amount such as
        // 999999.99 index 6 is the point. The size is tested first, so at(6) stays within the
        // cell. Repeats are kept, so a matter printed twice makes the expected list differ.
        for (const auto &row : printed())
            for (const QString &cell : row.cells)
                if (cell.size() == 9 && cell.at(6).isDigit())
                    found << cell;
        return found;
    }

    // Opens the report window W, lets fill set its boxes, presses OK and waits until the window
    // has closed. The window is modal and exec() does not return before that, so the work on it
    // has to be queued beforehand. The assertion at the end leaves run() alone; the calling test
    // goes on after a failure there.
    template <class W> void run(const std::function<void(W &)> &fill = {})
    {
        W *w = Forms::instance<W>();
        w->PrintType = 0;
        // The modal driver is given the bare class name: "archive::frmAR_Clients" becomes
        // "frmAR_Clients". W needs its own Q_OBJECT for this, as without it staticMetaObject is
        // the base class's and the name would not match the window that opens.
        modals().next(QString::fromLatin1(W::staticMetaObject.className()).section(QStringLiteral("::"), -1),
                      [fill](Form &f) {
                          W &window = static_cast<W &>(f);
                          // Called without an argument, run() gets an empty std::function, and
                          // calling that would throw. Such a run presses OK with the boxes as the
                          // window opened them.
                          if (fill)
                              fill(window);
                          testsupport::click(window.cmdOk);
                      });
        w->exec();
        // An entry still queued here means the window never opened, which would otherwise leave
        // the test reading an earlier run's rows.
        modals().verifyAllUsed();
        // OK must also unload the window. One still loaded could be handed out by Forms::instance
        // at the next run with this run's boxes and ticks in it, and the ticks are set by clicks,
        // which toggle.
        ASSERT_FALSE(Forms::isLoaded<W>());
    }
};

TEST_F(ArchiveReportsTest, TheAuditTrailPrintsAVatOnlyLineWithNoNet)
{
    // Dates are typed day first: 10/02/2024 is 10 February, the day of R1 and R2. Read month first
    // it would match no line. With the same day in both boxes the two lines must still appear, so
    // both ends of the range are inclusive. A lower date alone, 12 February, leaves the end open
    // and keeps R4 and R5.
    const struct
    {
        const char *name, *from, *to;
        // Despite its name this holds the references of the lines, R and the line's number, not
        // matter numbers.
        QStringList matters;
    } ranges[] = {{"every line", "", "", {"R1", "R2", "R3", "R4", "R5"}},
                  {"one day", "10/02/2024", "10/02/2024", {"R1", "R2"}},
                  {"from a date", "12/02/2024", "", {"R4", "R5"}}};
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.name);
        run<archive::frmAR_AuditTrail>([&](archive::frmAR_AuditTrail &w) {
            w.txtDate[0]->setText(QLatin1String(r.from));
            w.txtDate[1]->setText(QLatin1String(r.to));
        });
        QStringList refs;
        // Line references are picked out by shape, two characters beginning with R, so this
        // reading works for numbers 1 to 9. The comparison below covers order as well as content,
        // which checks that R1 comes before R2 although R2 was archived first.
        for (const auto &row : printed())
            for (const QString &cell : row.cells)
                if (cell.size() == 2 && cell.startsWith(QLatin1Char('R')))
                    refs << cell;
        EXPECT_EQ(refs, r.matters);
    }
    // The last range printed R4 and R5 alone, so the report is run again without dates before R1
    // and R3 are looked up.
    run<archive::frmAR_AuditTrail>();
    const auto line = rowWith(QStringLiteral("R1"));
    // 10000 pence with 2000 VAT gives 100.00, 20.00 and their sum, 120.00.
    EXPECT_TRUE(line.has(QStringLiteral("100.00")) && line.has(QStringLiteral("20.00")) &&
                line.has(QStringLiteral("120.00")))
        << line.cells.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(line.has(QStringLiteral("Office")));
    const auto vatOnly = rowWith(QStringLiteral("R5"));
    // The last three cells are compared by position, because has() could not tell one 17.00 from
    // two. R5 holds 1700 with 1700 VAT, so the net is 0.00 and both remaining figures are 17.00.
    EXPECT_EQ(vatOnly.cells.mid(vatOnly.cells.size() - 3),
              (QStringList{QStringLiteral("0.00"), QStringLiteral("17.00"), QStringLiteral("17.00")}));
    EXPECT_TRUE(rowWith(QStringLiteral("R3")).has(QStringLiteral("Client")));
}

TEST_F(ArchiveReportsTest, TheMatterDetailsListTheLinesWithTheirBalances)
{
    run<archive::frmAR_Matters>([](archive::frmAR_Matters &w) {
        w.txtMatterRef[0]->setText(QStringLiteral("SMI001001"));
        w.txtMatterRef[1]->setText(QStringLiteral("SMI001001"));
        // These clicks toggle the boxes and rely on both being unticked when the window opens.
        testsupport::click(w.chkIncTransactions);
        testsupport::click(w.chkShowBalance);
    });
    EXPECT_EQ(rowWith(QStringLiteral("Reference:")).after(QStringLiteral("Reference:")),
              QStringLiteral("SMI001001"));
    // Date and number order; the office balance after each line, then the client's.
    const char *expected[][3] = {{"R1", "100.00", "0.00"},
                                 {"R2", "60.00", "0.00"},
                                 {"R3", "60.00", "500.00"},
                                 {"R4", "60.00", "300.00"}};
    // The office balance goes 100.00, then 100.00 less 40.00 is 60.00, and stays there while R3
    // and R4 move client money: 500.00 in, 200.00 out, leaving 300.00. R1 adds 100.00 and not
    // 120.00, so the VAT is not part of the running balance.
    const QVector<clientreportstest::PrintedRow> rows = printed();
    // Holds the row index of the previous reference. Starting at -1 lets the first one pass at any
    // row, and a reference that is not found keeps its own index at -1 and fails the comparison.
    int at = -1;
    for (const auto &e : expected) {
        SCOPED_TRACE(e[0]);
        const auto row = rowWith(QLatin1String(e[0]));
        ASSERT_FALSE(row.cells.isEmpty());
        // The client's balance has to be the last cell. The office balance may stand anywhere in
        // the row; 60.00 is no line's amount, so in R2 to R4 that value can come from the balance
        // alone.
        EXPECT_EQ(row.cells.at(row.cells.size() - 1), QLatin1String(e[2]));
        EXPECT_TRUE(row.has(QLatin1String(e[1])));
        int index = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].has(QLatin1String(e[0])))
                index = i;
        EXPECT_GT(index, at);
        at = index;
    }
    // The time lines instead: a side other than D or C prints no amount.
    run<archive::frmAR_Matters>([](archive::frmAR_Matters &w) {
        w.txtMatterRef[0]->setText(QStringLiteral("SMI001001"));
        testsupport::click(w.chkIncTime);
    });
    EXPECT_TRUE(rowWith(QStringLiteral("T6")).has(QStringLiteral("150.00")));
    EXPECT_FALSE(rowWith(QStringLiteral("T7")).has(QStringLiteral("5.00")));
    // A new window opens with the transactions unticked, so asking for time must not bring the
    // receipts and payments with it.
    EXPECT_EQ(rowsWith(QStringLiteral("R1")), 0);
}

TEST_F(ArchiveReportsTest, TheMatterListsSetNoConditionForAnEmptyBox)
{
    // With no box filled all three matters print: JON001001 without a fee earner first, then
    // FE1's, then FE2's.
    run<archive::frmAR_MattersByFE>();
    EXPECT_EQ(matters(), (QStringList{"JON001001", "SMI001002", "SMI001001"}));
    EXPECT_TRUE(rowWith(QStringLiteral("SMI001001")).has(QStringLiteral("FE2  Bill Clerk")));
    run<archive::frmAR_MattersByFE>(
        [](archive::frmAR_MattersByFE &w) { w.txtFeeEarner[0]->setText(QStringLiteral("FE2")); });
    // A fee earner in the lower box starts the list at FE2, which drops FE1's matter and the one
    // that has no fee earner.
    EXPECT_EQ(matters(), (QStringList{"SMI001001"}));

    run<archive::frmAR_MattersDate>();
    EXPECT_EQ(matters(), (QStringList{"JON001001", "SMI001001", "SMI001002"}));
    EXPECT_GT(rowsWith(QStringLiteral("3 Matters")), 0);
    // The partner belongs to the client, not the matter: SMI001001 has FE2 as its fee earner and
    // is still found under partner FE1 through SMI001. JON001 has no partner, so the count falls
    // from 3 to 2.
    run<archive::frmAR_MattersDate>(
        [](archive::frmAR_MattersDate &w) { w.txtPartner->setText(QStringLiteral("FE1")); });
    EXPECT_EQ(matters(), (QStringList{"SMI001001", "SMI001002"}));
    EXPECT_GT(rowsWith(QStringLiteral("2 Matters")), 0);
}

TEST_F(ArchiveReportsTest, TheClientDetailsPrintEachClientWithItsMatters)
{
    run<archive::frmAR_Clients>([](archive::frmAR_Clients &w) { testsupport::click(w.chkIncMatters); });
    EXPECT_EQ(rowWith(QStringLiteral("Name:")).after(QStringLiteral("Name:")).isEmpty(), false);
    // The heading prints once for each client, two in all, and the archive date once for each
    // matter: two for SMI001 and one for JON001.
    EXPECT_EQ(rowsStarting(QStringLiteral("MATTERS:-")), 2);
    EXPECT_EQ(rowsWith(QStringLiteral("Archive Date:")), 3);
    EXPECT_TRUE(rowWith(QStringLiteral("SMI001001")).has(QStringLiteral("CONV  Sale of SMI001001")));
    run<archive::frmAR_Clients>(
        [](archive::frmAR_Clients &w) { w.txtCliRef[0]->setText(QStringLiteral("SMI001")); });
    // This window opens with the matters unticked, so the heading is gone, and starting at SMI001
    // leaves out JON001, so one client remains.
    EXPECT_EQ(rowsStarting(QStringLiteral("MATTERS:-")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Reference:")), 1);
}

TEST_F(ArchiveReportsTest, TheUndertakingsListThoseWithoutDatesAndTheirLostMatters)
{
    run<archive::frmAR_Undertakings>();
    EXPECT_EQ(rowsWith(QStringLiteral("Undertaking: Deeds")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("Undertaking: Keys")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("Undertaking: Orphan")), 1);
    EXPECT_GT(rowsWith(QStringLiteral("Matter: GON001001  Unknown Matter")), 0);
    EXPECT_GT(rowsWith(QStringLiteral("Client: Unknown Client")), 0);
    EXPECT_GT(rowsWith(QStringLiteral("Given or Received: Unknown")), 0);
    EXPECT_GT(rowsWith(QStringLiteral("Matter: SMI001001  Sale of SMI001001")), 0);
    EXPECT_GT(rowsWith(QStringLiteral("Client: Bob Smith")), 0);
    run<archive::frmAR_Undertakings>([](archive::frmAR_Undertakings &w) {
        // Deeds was discharged on 1 June 2024 and stays. Keys has no discharge date, and a row
        // without a date cannot meet a lower bound, so it goes.
        w.txtDateDischarged[0]->setText(QStringLiteral("01/01/2024"));
    });
    EXPECT_EQ(rowsWith(QStringLiteral("Undertaking: Deeds")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("Undertaking: Keys")), 0);
}

// A client, its partner and its matter's fee earner archived in another case than the boxes are typed in,
// and the matter's client written in another case than the client's own row: each report finds them.
TEST_F(ArchiveReportsTest, TheReportsMeetReferencesAndFeeEarnersWrittenInAnotherCase)
{
    archiveClient(QStringLiteral("lee001"), QStringLiteral("Amy"), QStringLiteral("Lee"),
                  QStringLiteral("fe1"));
    archiveMatter(QStringLiteral("LEE001001"), QStringLiteral("fe2"), QStringLiteral("2025-04-05"),
                  QStringLiteral("2024-05-01"));
    archiveUndertaking(QStringLiteral("LEE001001"), QStringLiteral("2024-05-02"), QVariant(),
                       QStringLiteral("Lease"));
    run<archive::frmAR_MattersByFE>([](archive::frmAR_MattersByFE &w) {
        w.txtFeeEarner[0]->setText(QStringLiteral("FE2"));
        w.txtFeeEarner[1]->setText(QStringLiteral("FE2"));
    });
    // Both matters have the same fee earner in different case, so the number decides: LEE before
    // SMI. Sorted by character code, FE2 would come before fe2 and SMI001001 would lead.
    EXPECT_EQ(matters(), (QStringList{"LEE001001", "SMI001001"}));
    EXPECT_TRUE(rowWith(QStringLiteral("LEE001001")).has(QStringLiteral("Amy Lee")));
    // Lee001 is a third spelling, equal neither to the client's lee001 nor to the reference on the
    // matter, so the match has to ignore case on both.
    run<archive::frmAR_MattersByFE>(
        [](archive::frmAR_MattersByFE &w) { w.txtCliRef->setText(QStringLiteral("Lee001")); });
    EXPECT_EQ(matters(), (QStringList{"LEE001001"}));

    run<archive::frmAR_MattersDate>([](archive::frmAR_MattersDate &w) {
        w.txtPartner->setText(QStringLiteral("FE1"));
        w.txtFeeEarner->setText(QStringLiteral("FE2"));
    });
    // The two share their first date and appear in the order of their second dates, 1 February
    // before 1 May 2024; by number LEE001001 would lead. SMI001002 drops out because its fee
    // earner is FE1.
    EXPECT_EQ(matters(), (QStringList{"SMI001001", "LEE001001"}));

    run<archive::frmAR_Clients>([](archive::frmAR_Clients &w) {
        w.txtCliRef[0]->setText(QStringLiteral("LEE001"));
        w.txtCliRef[1]->setText(QStringLiteral("LEE001"));
        testsupport::click(w.chkIncMatters);
    });
    EXPECT_EQ(rowsStarting(QStringLiteral("MATTERS:-")), 1);
    EXPECT_EQ(matters(), (QStringList{"LEE001001"}));

    // The matter number is typed as it is archived. What differs in case is the client's
    // reference, so the name Amy Lee prints when the lookup from matter to client ignores case.
    // The undertakings below check the same lookup.
    run<archive::frmAR_Matters>([](archive::frmAR_Matters &w) {
        w.txtMatterRef[0]->setText(QStringLiteral("LEE001001"));
        w.txtMatterRef[1]->setText(QStringLiteral("LEE001001"));
    });
    EXPECT_GT(rowsWith(QStringLiteral("Amy Lee")), 0);

    run<archive::frmAR_Undertakings>([](archive::frmAR_Undertakings &w) {
        w.txtMatterRef[0]->setText(QStringLiteral("LEE001001"));
        w.txtMatterRef[1]->setText(QStringLiteral("LEE001001"));
    });
    EXPECT_GT(rowsWith(QStringLiteral("Client: Amy Lee")), 0);
}

// A matter's type archived in another case than the box is typed in, and two undertakings apart only by their
// types' case: the matters by date find it, the undertakings print in their types' order as letters.
TEST_F(ArchiveReportsTest, TheReportsMeetCodesWrittenInAnotherCase)
{
    archiveClient(QStringLiteral("LEE001"), QStringLiteral("Amy"), QStringLiteral("Lee"));
    archiveMatter(QStringLiteral("LEE001001"), QStringLiteral("FE2"), QStringLiteral("2025-04-05"),
                  QStringLiteral("2024-05-01"), QStringLiteral("conv"));
    // The two undertakings agree in date, text and side, which leaves the type to decide their
    // order. B is archived first and also has the lower character code, so the expected order a, B
    // comes neither from insertion nor from comparing codes.
    archiveUndertaking(QStringLiteral("LEE001001"), QStringLiteral("2024-05-02"), QVariant(),
                       QStringLiteral("Lease"), QStringLiteral("G"), QStringLiteral("B"));
    archiveUndertaking(QStringLiteral("LEE001001"), QStringLiteral("2024-05-02"), QVariant(),
                       QStringLiteral("Lease"), QStringLiteral("G"), QStringLiteral("a"));
    run<archive::frmAR_MattersDate>(
        [](archive::frmAR_MattersDate &w) { w.txtMatterType->setText(QStringLiteral("Conv")); });
    QStringList found;
    for (const auto &row : printed())
        for (const QString &cell : row.cells)
            if (cell.size() == 9 && cell.at(6).isDigit())
                found << cell;
    EXPECT_EQ(found, (QStringList{"SMI001001", "LEE001001"}));

    run<archive::frmAR_Undertakings>([](archive::frmAR_Undertakings &w) {
        w.txtMatterRef[0]->setText(QStringLiteral("LEE001001"));
        w.txtMatterRef[1]->setText(QStringLiteral("LEE001001"));
    });
    QStringList types;
    // The label "UT Type: " is nine characters long, so mid(9) leaves the type alone.
    for (const auto &row : printed())
        for (const QString &cell : row.cells)
            if (cell.startsWith(QLatin1String("UT Type: ")))
                types << cell.mid(9).trimmed();
    EXPECT_EQ(types, (QStringList{"a", "B"}));
}

// The widest matter and the largest amounts of a practice, each printed whole in every column report (the
// matter's own lines print in the client reports' layout, left to those).
TEST_F(ArchiveReportsTest, TheWidestMatterAndAmountsPrintWhole)
{
    const QString m = QStringLiteral("WWW000001");
    archiveClient(QStringLiteral("WWW000"), QStringLiteral("Bartholomew-Maximilian"),
                  QStringLiteral("Featherstonehaugh-Cholmondeley"), QStringLiteral("FE1"));
    archiveMatter(m, QStringLiteral("FE2"), QStringLiteral("2025-12-25"), QStringLiteral("2024-12-28"),
                  QStringLiteral("CONV"));
    // Amount and VAT are each 99999999 pence, 999999.99, and the line number has eight digits too,
    // so reference and amount columns are filled together. The other lines count down from that
    // number, which keeps all four references distinct.
    archiveLine(m, QStringLiteral("2024-12-30"), 99999999, QStringLiteral("OD"), 99999999,
                QStringLiteral("CI"), 99999999);
    archiveLine(m, QStringLiteral("2024-12-31"), 99999998, QStringLiteral("CC"), 99999999);
    archiveTime(m, QStringLiteral("2024-12-30"), 99999997, QStringLiteral("D"), 99999999, 9998);
    archiveTime(m, QStringLiteral("2024-12-31"), 99999996, QStringLiteral("C"), 99999999, 9998);
    const auto matter = [&m](archive::frmAR_Matters &w) {
        w.txtMatterRef[0]->setText(m);
        w.txtMatterRef[1]->setText(m);
    };
    // run() is a template on the window class, so each call is wrapped in a std::function to let
    // one table hold reports of different windows.
    const struct
    {
        const char *name;
        std::function<void()> run;
    } reports[] = {
        {"audit trail", [this] { run<archive::frmAR_AuditTrail>(); }},
        {"matter time",
         [&, this] {
             run<archive::frmAR_Matters>([&](archive::frmAR_Matters &w) {
                 matter(w);
                 testsupport::click(w.chkIncTime);
             });
         }},
        {"matters by fee earner", [this] { run<archive::frmAR_MattersByFE>(); }},
        {"matters by date", [this] { run<archive::frmAR_MattersDate>(); }},
    };
    for (const auto &r : reports) {
        SCOPED_TRACE(r.name);
        r.run();
        // The matter must have been printed at all; an empty list of cut values would prove little
        // about a report that left it out.
        EXPECT_GT(rowsWith(m), 0);
        EXPECT_EQ(testsupport::cutValues({m, QStringLiteral("99999999"), QStringLiteral("99999997")}),
                  QStringList());
    }
}

// A receipt, a payment and a memo differ only in their type: each prints whole, with and without the
// running balances.
TEST_F(ArchiveReportsTest, TheMatterLinesPrintTheirTypesWhole)
{
    // SetUp gives JON001001 no lines, so each type below can stand in exactly one row. The memo
    // has an amount of zero and must print all the same.
    const QString m = QStringLiteral("JON001001");
    archiveLine(m, QStringLiteral("2024-03-01"), 11, QStringLiteral("CC"), 1000, QStringLiteral("CR"));
    archiveLine(m, QStringLiteral("2024-03-02"), 12, QStringLiteral("CD"), 1000, QStringLiteral("CP"));
    archiveLine(m, QStringLiteral("2024-03-03"), 13, QStringLiteral("OD"), 0, QStringLiteral("MM"));
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running balances" : "no balances");
        run<archive::frmAR_Matters>([&](archive::frmAR_Matters &w) {
            w.txtMatterRef[0]->setText(m);
            w.txtMatterRef[1]->setText(m);
            testsupport::click(w.chkIncTransactions);
            if (running)
                testsupport::click(w.chkShowBalance);
        });
        for (const char *type : {"CR", "CP", "MM"})
            EXPECT_EQ(rowsWith(QLatin1String(type)), 1) << type;
        EXPECT_EQ(testsupport::cutValues({QStringLiteral("CR"), QStringLiteral("CP"), QStringLiteral("MM")}),
                  QStringList());
    }
}

TEST_F(ArchiveReportsTest, TheChooserOffersNoCsvForTheFirstTwo)
{
    auto *chooser = Forms::instance<archive::frmArchiveReports>();
    ASSERT_TRUE(chooser->showModeless());
    // Fatal, because item(2) is null when the list is shorter and the next line would follow that
    // pointer.
    ASSERT_EQ(chooser->lstRepList->count(), 6);
    EXPECT_EQ(chooser->lstRepList->item(2)->text(), QStringLiteral("Archived Matters by Fee Earner"));
    // The rows are selected in order, so the option has to be disabled for the first two reports
    // and come back when the third is chosen.
    const struct
    {
        int row;
        bool csv;
    } rows[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, true}};
    for (const auto &r : rows) {
        chooser->lstRepList->setCurrentRow(r.row);
        EXPECT_EQ(chooser->optPrintType[2]->isEnabled(), r.csv) << r.row;
    }
    // The chooser was shown modeless, so no exec() ends it and the test closes it itself.
    chooser->unload();
}

} // namespace
