// The matter details report and its transaction listing, the batch report and the client details report,
// built from a small practice and read back row by row from the print-command file.
#include "ClientReportsFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/KillSeam.h"
#include "platform/runtime/Error.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterLedger.h"
#include "reports/client/MatterPrint.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_Matters.h"
#include "reports/client/windows/frmCR_MattersBatch.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace clientreportstest;
using namespace testsupport;
using clientreports::frmCR_Clients;
using clientreports::frmCR_Matters;
using clientreports::frmCR_MattersBatch;

namespace {

// The matter that SetUp adds. Tests look for it by this number, so they need it to print in the
// case it has here.
const QString kMatter = QStringLiteral("SMI001001");

// Each test starts from one client, SMI001, with one matter, and adds whatever further rows it
// needs before it runs a report. Exact counts, such as a single "John Smith" row, rest on nothing
// else being on file, so another row in SetUp would change them.
class MatterDetailsTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the rows below go into the data it leaves.
        ClientReportsTest::SetUp();
        addClient(QStringLiteral("SMI001"), QStringLiteral("John"), QStringLiteral("Smith"),
                  QStringLiteral("FE1"));
        // -25000 is in hundredths, so both accounts stand at -250.00 and one figure shows how each
        // account words its sign. The memo is 90 letters, a line break and one more word, longer
        // than the 80 characters that memoLine gives back.
        addMatter(kMatter, QStringLiteral("SMI001"), QStringLiteral("FE1"), QStringLiteral("CONV"), -25000,
                  -25000, QString(90, QLatin1Char('m')) + QStringLiteral("\r\nend"));
    }

    // Names the window once, so a test passes only the filling of its boxes. An empty lambda runs
    // the report with the window just as it opens.
    void runMatters(const std::function<void(frmCR_Matters &)> &fill) { run<frmCR_Matters>(fill); }
};

TEST_F(MatterDetailsTest, BalancesPrintWithoutTheirSignOnTheSideTheyStandOn)
{
    runMatters([](frmCR_Matters &) {});
    const PrintedRow balances = rowWith(QStringLiteral("Office:"));
    // The same -250.00 reads Cr on the office side and Dr on the client side, and neither prints a
    // minus: below zero means a credit for the office account and a debit for the client account.
    EXPECT_EQ(balances.after(QStringLiteral("Office:")), QStringLiteral("250.00 Cr"));
    EXPECT_EQ(balances.after(QStringLiteral("Client:")), QStringLiteral("250.00 Dr"));
    // Labels and values as their columns hold them (the page cuts what is wider).
    EXPECT_EQ(rowWith(QStringLiteral("John Smith")).cells.at(1), QStringLiteral("John Smith"));
    // The row is found by one cell and a different cell is checked, which pins the order of the
    // columns and not only their contents.
    EXPECT_EQ(rowWith(QStringLiteral("FE1  Anne Partner")).cells.at(2), QStringLiteral("Start Date:"));
    EXPECT_EQ(rowWith(QStringLiteral("Open")).cells.at(0), QStringLiteral("Status:"));
    EXPECT_EQ(rowWith(QStringLiteral("No Transactions")).page, 1);
}

// Every label of the matter's block stands whole in its column, the longest too.
TEST_F(MatterDetailsTest, TheMatterBlockPrintsEveryLabelWhole)
{
    runMatters([](frmCR_Matters &) {});
    // One matter is on file, so each label is due exactly once: 0 means it was cut or dropped, 2
    // that it printed twice. The fee earner's label is built from FeeEarnerTerm, so this list
    // follows a change of the term.
    for (const QString &label :
         {QStringLiteral("Reference:"), QStringLiteral("Old Reference:"), common::FeeEarnerTerm + u':',
          QStringLiteral("Start Date:"), QStringLiteral("Details:"), QStringLiteral("Diary Date:"),
          QStringLiteral("Prop. Value:"), QStringLiteral("Loan Value:"), QStringLiteral("Settlement:"),
          QStringLiteral("Status:"), QStringLiteral("Limitation Date:"), QStringLiteral("Budget:"),
          QStringLiteral("Undertaking:"), QStringLiteral("Office:"), QStringLiteral("Client:")})
        EXPECT_EQ(rowsWith(label), 1) << label.toStdString();
    // And the client's full record above its matters.
    run<frmCR_Clients>([](frmCR_Clients &w) { click(w.chkIncTransactions); });
    // At least one is enough here, because labels such as Reference: stand in the client's record
    // and again in the block of each matter below it.
    for (const QString &label :
         {QStringLiteral("Reference:"), QStringLiteral("Old Reference:"), QStringLiteral("First Name:"),
          QStringLiteral("Home Phone:"), QStringLiteral("Last Name:"), QStringLiteral("Work Phone:"),
          QStringLiteral("Will Made:"), QStringLiteral("Tax Number:"), common::PartnerTerm + u':',
          QStringLiteral("Take On Date:"), QStringLiteral("Limitation Date:"),
          QStringLiteral("Undertaking:")})
        EXPECT_GE(rowsWith(label), 1) << label.toStdString();
}

// The functions tested here take plain values, so the test needs no fixture, data or window.
TEST(MatterPrintTest, MemosAndBalancesAsTheReportsShowThem)
{
    using clientreports::Currency;
    // 79 letters, a space for the line break and the four letters of "more" would make 84
    // characters; the line is held to 80.
    EXPECT_EQ(clientreports::memoLine(QString(79, QLatin1Char('m')) + QStringLiteral("\r\nmore")).size(), 80);
    EXPECT_EQ(clientreports::memoLine(QStringLiteral("one\r\ntwo\r\nthree")),
              QStringLiteral("one two three"));
    // The raw value counts ten-thousandths, so -2500000 is -250.00. The fixture's addMatter takes
    // hundredths, where the same sum is -25000.
    const Currency minus250 = Currency::fromRaw(-2500000);
    EXPECT_EQ(clientreports::officeBalanceText(minus250), QStringLiteral("250.00 Cr"));
    EXPECT_EQ(clientreports::clientBalanceText(minus250), QStringLiteral("250.00 Dr"));
    // Zero stands on neither side, so blanks take the place of Cr or Dr.
    EXPECT_EQ(clientreports::officeBalanceText(Currency()), QStringLiteral("0.00     "));
    // Negating the value gives +250.00, which turns the client side from Dr to Cr.
    EXPECT_EQ(clientreports::clientBalanceText(-minus250), QStringLiteral("250.00 Cr"));
}

// Without its lines a matter's block is read by a statement of its own: every row as the listing prints it.
TEST_F(MatterDetailsTest, WithoutLinesEachMatterPrintsTheBlockItPrintsWithThem)
{
    // A client without a first name: the name has to print as "Jones" alone, which the count of
    // that cell below relies on.
    addClient(QStringLiteral("JON001"), QString(), QStringLiteral("Jones"));
    addMatter(QStringLiteral("SMI001002"), QStringLiteral("SMI001"));
    // Balances of 12.34 and -56.78 and a short memo, so the two ways of reading a matter are
    // compared on more than one shape of block.
    addMatter(QStringLiteral("JON001001"), QStringLiteral("JON001"), QStringLiteral("FE1"),
              QStringLiteral("CONV"), 1234, -5678, QStringLiteral("short memo"));
    // Keeps the rows that both layouts share. With lines, each listing adds a heading row (the one
    // holding Num.) and, as no matter here has lines, a No Transactions row; both are dropped.
    // Cells and x positions are kept but not the page number, since the longer layout may break
    // its pages elsewhere.
    const auto blocks = [this] {
        QVector<QPair<QStringList, QVector<int>>> rows;
        for (const PrintedRow &row : printed())
            if (!row.has(QStringLiteral("No Transactions")) && !row.has(QStringLiteral("Num.")))
                rows.append({row.cells, row.xs});
        return rows;
    };
    runMatters([](frmCR_Matters &) {});
    // The rows are copied before the next run, because printed() then reads the newer report.
    const auto withLines = blocks();
    runMatters([](frmCR_Matters &w) { w.chkIncTransactions->setChecked(false); });
    const auto without = blocks();
    EXPECT_EQ(rowsWith(QStringLiteral("No Transactions")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Jones")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("short memo")), 1);
    // This has to stop the test when it fails, since the loop below uses one list's size to index
    // both.
    ASSERT_EQ(without.size(), withLines.size());
    for (qsizetype i = 0; i < without.size(); ++i) {
        EXPECT_EQ(without.at(i).first, withLines.at(i).first) << i;
        EXPECT_EQ(without.at(i).second, withLines.at(i).second) << i;
    }
}

TEST_F(MatterDetailsTest, EmptyBoxesListMattersWithoutAFeeEarnerOrAType)
{
    // Blank boxes must not act as a condition. A matter with neither code is the one that would
    // get lost if they did.
    addMatter(QStringLiteral("SMI001002"), QStringLiteral("SMI001"));
    runMatters([](frmCR_Matters &) {});
    EXPECT_EQ(rowsWith(QStringLiteral("SMI001002")), 1);
    EXPECT_EQ(rowsWith(kMatter), 1);
    // A fee earner given: only its matters.
    runMatters([](frmCR_Matters &w) { w.txtFeeEarner->setText(QStringLiteral("FE1")); });
    EXPECT_EQ(rowsWith(QStringLiteral("SMI001002")), 0);
    EXPECT_EQ(rowsWith(kMatter), 1);
    // "No code specified" for the matter without a fee earner.
    runMatters([](frmCR_Matters &w) { w.txtMatterRef[0]->setText(QStringLiteral("SMI001002")); });
    // With only the From box set the report starts at SMI001002, so kMatter, which sorts before
    // it, drops out.
    EXPECT_EQ(rowsWith(QStringLiteral("No code specified")), 1);
}

TEST_F(MatterDetailsTest, TheOpeningBalanceSumsTheLinesUpToItsDateAndMemoLinesMoveNothing)
{
    addLine(kMatter, 1, QStringLiteral("2026-01-10"), QStringLiteral("OC"), 12000);
    addLine(kMatter, 2, QStringLiteral("2026-01-11"), QStringLiteral("OD"), 99900, QStringLiteral("MM"));
    addLine(kMatter, 3, QStringLiteral("2026-02-01"), QStringLiteral("CC"), 5000);
    addLine(kMatter, 4, QStringLiteral("2026-02-02"), QStringLiteral("OD"), 2000, QStringLiteral("MM"));
    runMatters([](frmCR_Matters &w) { w.txtDate->setText(QStringLiteral("31/01/2026")); });
    const PrintedRow at = rowStarting(QStringLiteral("Balance at 31/01/2026"));
    // Stops here if the row was not found, because first() below needs a list with at least one
    // cell.
    ASSERT_FALSE(at.cells.isEmpty());
    // Office Cr 120.00; Balance -120.00; Client Dr 0.00; Balance 0.00.
    EXPECT_TRUE(at.has(QStringLiteral("120.00")));
    EXPECT_TRUE(at.has(QStringLiteral("-120.00")));
    // The date column of this row has a two-digit year, though the row's own text gives the year
    // in full.
    EXPECT_EQ(at.cells.first(), QStringLiteral("31/01/26"));
    // Lines up to the date are folded into the opening row and are not listed one by one.
    EXPECT_EQ(rowsWith(QStringLiteral("Line 1")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Line 2")), 0);
    const PrintedRow cc = rowWith(QStringLiteral("Line 3"));
    // From the seventh cell on stand office debit, credit and balance, then client debit, credit
    // and balance. The office balance is carried on from the opening row, since this line touches
    // only the client account.
    EXPECT_EQ(cc.cells.mid(6), (QStringList{"", "", "-120.00", "", "50.00", "50.00"}));
    // The memo after the date: no amount, balances as they stood.
    const PrintedRow memo = rowWith(QStringLiteral("Line 4"));
    EXPECT_EQ(memo.cells.mid(6), (QStringList{"", "", "-120.00", "", "", "50.00"}));
}

TEST_F(MatterDetailsTest, WithoutRunningBalancesTheClientAmountsStandInColumnsEightAndNine)
{
    addLine(kMatter, 1, QStringLiteral("2026-01-10"), QStringLiteral("CD"), 1000, QStringLiteral("CP"), 7);
    runMatters([](frmCR_Matters &w) { w.chkShowBalance->setChecked(false); });
    const PrintedRow line = rowWith(QStringLiteral("Line 1"));
    // Ten cells, against twelve with running balances: the two balance columns are gone, and
    // client debit and credit move from cells 9 and 10 to 8 and 9, counted from 0. The size is
    // asserted because at() below needs those cells.
    ASSERT_EQ(line.cells.size(), 10);
    // In this layout the date has a four-digit year.
    EXPECT_EQ(line.cells.at(0), QStringLiteral("10/01/2026"));
    EXPECT_EQ(line.cells.at(5), QStringLiteral("N")); // a client line is never billed
    EXPECT_EQ(line.cells.at(8), QStringLiteral("10.00"));
}

TEST_F(MatterDetailsTest, APageBreakRepeatsTheHeadingsOfTheLayoutInUseAndNothingElse)
{
    // 39 matters join the one from SetUp to make 40. The number is padded to three digits, so they
    // run from SMI001002 to SMI001040.
    for (int i = 2; i <= 40; ++i)
        addMatter(QStringLiteral("SMI001%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("SMI001"));
    runMatters([](frmCR_Matters &) {});
    const QVector<PrintedRow> rows = printed();
    // With too few pages the counts below would say nothing about page breaks, so the test stops
    // here.
    ASSERT_GT(rows.back().page, 2);
    // Exactly 40: a block heading or a closing row repeated after a page break would make it more.
    EXPECT_EQ(rowsWith(QStringLiteral("Office:")), 40);
    EXPECT_EQ(rowsWith(QStringLiteral("No Transactions")), 40);
    // Every listing has its one heading row, and a break inside a listing adds one more.
    EXPECT_GE(rowsWith(QStringLiteral("Office Dr")), 40);
    // The upper bound allows one extra heading row for each page, the most that breaks inside
    // listings can add.
    EXPECT_LE(rowsWith(QStringLiteral("Office Dr")), 40 + rows.back().page);
}

TEST_F(MatterDetailsTest, UntickingTheListingUnticksAndEmptiesItsOptions)
{
    // No report is made here. The window is only loaded, so its boxes can be read straight after a
    // click.
    frmCR_Matters *w = Forms::instance<frmCR_Matters>();
    ASSERT_TRUE(w->load());
    EXPECT_TRUE(w->chkIncTransactions->isChecked());
    EXPECT_TRUE(w->chkShowBalance->isChecked());
    // A date is put in first, so that its removal can be seen.
    w->txtDate->setText(QStringLiteral("01/01/2026"));
    click(w->chkIncTransactions);
    EXPECT_FALSE(w->chkShowBalance->isChecked());
    EXPECT_FALSE(w->chkShowBalance->isEnabled());
    EXPECT_TRUE(w->txtDate->text().isEmpty());
    EXPECT_FALSE(w->txtDate->isEnabled());
    // The window was loaded by hand and not through run, so it is unloaded by hand too.
    w->unload();
}

TEST_F(MatterDetailsTest, AFailedReadClosesTheProgressSaysWhyAndSendsNothing)
{
    // Without this table the read of the transaction lines fails once OK is pressed.
    db().execute(QStringLiteral("DROP TABLE MatterTrans"));
    frmCR_Matters *w = Forms::instance<frmCR_Matters>();
    w->PrintType = 2;
    // The answer to the message and the click on OK are both set up before exec, because the
    // window and the message appear while exec is still running.
    messages().answer(platform::ui::MsgResult::vbOK, QStringLiteral("The report could not be made."));
    modals().next(QStringLiteral("frmCR_Matters"),
                  [](Form &f) { click(static_cast<frmCR_Matters &>(f).cmdOk); });
    w->exec();
    // After the message nothing stays open: there is no preview, the progress window is gone and
    // the report's own window has closed too.
    EXPECT_FALSE(Forms::isLoaded<reportout::frmPrintPreview>());
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
    EXPECT_FALSE(Forms::isLoaded<frmCR_Matters>());
}

TEST_F(MatterDetailsTest, TheBatchPrintsEachMatterOnItsOwnPageAndMemoLinesMoveNoBalance)
{
    addMatter(QStringLiteral("SMI001002"), QStringLiteral("SMI001"));
    addLine(kMatter, 1, QStringLiteral("2026-01-10"), QStringLiteral("OD"), 10000, QStringLiteral("BP"), 3,
            1);
    addLine(kMatter, 2, QStringLiteral("2026-01-11"), QStringLiteral("OD"), 4000, QStringLiteral("MM"));
    addLine(kMatter, 3, QStringLiteral("2026-01-12"), QStringLiteral("OD"), 1000, QStringLiteral("BP"), 3, 5);
    // Boxes 5 and 7 are filled, with empty ones before and between them. Empty boxes are passed
    // over and take no page, so the two matters land on pages 1 and 2. The tick boxes go by the
    // same index as the matter box, so these options are set for kMatter.
    run<frmCR_MattersBatch>([](frmCR_MattersBatch &w) {
        w.txtMatterRef[5]->setText(kMatter);
        w.chkTrans[5]->setChecked(true);
        w.chkBalance[5]->setChecked(true);
        w.txtMatterRef[7]->setText(QStringLiteral("SMI001002"));
    });
    EXPECT_EQ(rowWith(kMatter).page, 1);
    EXPECT_EQ(rowWith(QStringLiteral("SMI001002")).page, 2);
    EXPECT_EQ(rowsWith(QStringLiteral("Memo:")), 0);
    EXPECT_EQ(rowWith(QStringLiteral("Line 1")).cells.at(5), QStringLiteral("Y"));
    EXPECT_EQ(rowWith(QStringLiteral("Line 3")).cells.at(5), QStringLiteral("N"));
    // 100.00, then the memo leaves it, then 110.00.
    EXPECT_TRUE(rowWith(QStringLiteral("Line 2")).has(QStringLiteral("100.00")));
    EXPECT_TRUE(rowWith(QStringLiteral("Line 3")).has(QStringLiteral("110.00")));
}

TEST_F(MatterDetailsTest, TheBatchWithNoWholeNumberClosesWithoutAReport)
{
    frmCR_MattersBatch *w = Forms::instance<frmCR_MattersBatch>();
    w->PrintType = 2;
    modals().next(QStringLiteral("frmCR_MattersBatch"), [](Form &f) {
        auto &b = static_cast<frmCR_MattersBatch &>(f);
        // Spaces alone count as an empty box, so OK finds no matter to print.
        b.txtMatterRef[0]->setText(QStringLiteral("   "));
        click(b.cmdOk);
    });
    w->exec();
    // The window closes on that one click instead of waiting for a number, and exec returns
    // without a report.
    EXPECT_FALSE(Forms::isLoaded<reportout::frmPrintPreview>());
    EXPECT_FALSE(Forms::isLoaded<frmCR_MattersBatch>());
}

TEST_F(MatterDetailsTest, ClientDetailsListClientsWithoutAPartnerAndTheFullRecordsTheirMatters)
{
    // A client without a partner has to be listed while the partner box is blank, and has to go
    // once the box asks for FE1.
    addClient(QStringLiteral("NOP001"), QStringLiteral("Nora"), QStringLiteral("Partnerless"));
    run<frmCR_Clients>([](frmCR_Clients &) {});
    EXPECT_EQ(rowsWith(QStringLiteral("NOP001")), 1);
    EXPECT_EQ(rowWith(QStringLiteral("SMI001")).after(QStringLiteral("SMI001")),
              QStringLiteral("John Smith"));
    EXPECT_EQ(rowsWith(QStringLiteral("     Cliient Type: ")), 0); // the line holds the codes after it
    run<frmCR_Clients>([](frmCR_Clients &w) { w.txtPartner->setText(QStringLiteral("FE1")); });
    EXPECT_EQ(rowsWith(QStringLiteral("NOP001")), 0);

    addLine(kMatter, 1, QStringLiteral("2026-01-10"), QStringLiteral("OD"), 10000);
    // One click brings the other two options with it. The ticks are checked inside the fill, while
    // the window is still open.
    run<frmCR_Clients>([](frmCR_Clients &w) {
        click(w.chkIncTransactions);
        EXPECT_TRUE(w.chkFullDets->isChecked());
        EXPECT_TRUE(w.chkIncMatters->isChecked());
    });
    // One heading for each client, NOP001 included, though it has no matter.
    EXPECT_EQ(rowsStarting(QStringLiteral("MATTERS:-")), 2);
    EXPECT_EQ(rowsWith(QStringLiteral("FE1  Anne Partner")),
              2); // the client's partner, its matter's fee earner
    EXPECT_TRUE(rowWith(QStringLiteral("Line 1")).has(QStringLiteral("100.00")));
    // Under its client a matter's block does not give the client's name again.
    EXPECT_EQ(rowsWith(QStringLiteral("Client Name:")), 0);
}

// A matter written under its client in another case than the client's row is listed under the client, and
// the client's name is found for it.
TEST_F(MatterDetailsTest, AMatterUnderItsClientInAnotherCaseIsTheClients)
{
    // Only the link to the client is lowered, to smi001. The matter's own number keeps its case,
    // so kMatter can still be looked for as it stands.
    db().execute(QStringLiteral("UPDATE Matter_Details SET Reference = lower(Reference)"));
    run<frmCR_Clients>([](frmCR_Clients &w) { click(w.chkIncTransactions); });
    EXPECT_GE(rowsWith(kMatter), 1);
    runMatters([](frmCR_Matters &) {});
    EXPECT_EQ(rowsWith(QStringLiteral("John Smith")), 1);
}

// Clients, matters and lines written in either case, a client's reference that orders its matters apart
// from their numbers (ABC0 and ABC0Z1), a matter without its client and a line without its matter: each
// report with its lines prints every client, matter and line where the one join of them all put it.
TEST_F(MatterDetailsTest, EveryMatterAndLineLandsUnderItsClientAndMatterWhateverTheirCase)
{
    // Emptied first, so that the expected orders below are complete and SetUp's matter has no
    // place in them.
    db().execute(QStringLiteral("DELETE FROM Matter_Details"));
    db().execute(QStringLiteral("DELETE FROM Client_Details"));
    // Added out of order and in mixed case, so the printed order has to come from the report and
    // not from the order of entry.
    for (const char *ref : {"ZZZ001", "abd001", "ABE001", "ABC001", "ABC0"})
        addClient(QString::fromLatin1(ref), QStringLiteral("First"), QString::fromLatin1(ref));
    const struct
    {
        const char *number, *client;
    } matters[] = {{"ZZZ001002", "ZZZ001"}, {"ABC001001", "abc001"}, {"ZZZ001001", "zzz001"},
                   {"abc001002", "ABC001"}, {"ABD001001", "ABD001"}, {"ORP001001", "ORP001"},
                   {"ABC0Z1", "ABC0"}};
    for (const auto &m : matters)
        addMatter(QString::fromLatin1(m.number), QString::fromLatin1(m.client));
    const struct
    {
        const char *matter;
        int number;
        const char *date;
    } lines[] = {
        {"abc001001", 1, "2026-01-10"}, {"ABC001002", 2, "2026-01-11"}, {"ABD001001", 3, "2026-02-10"},
        {"abd001001", 4, "2026-02-01"}, {"ORP001001", 5, "2026-01-12"}, {"NOM001001", 6, "2026-01-13"},
        {"zzz001001", 7, "2026-03-01"}, {"ZZZ001001", 8, "2026-02-01"}, {"abc0z1", 9, "2026-01-14"}};
    for (const auto &l : lines)
        addLine(QString::fromLatin1(l.matter), l.number, QString::fromLatin1(l.date), QStringLiteral("CC"),
                100);

    // Each client's and matter's reference, and each line's details, in the order printed.
    const auto printedOrder = [this] {
        // The pieces are joined into one string, so a failure shows an item out of place together
        // with its neighbours.
        QStringList order;
        for (const PrintedRow &row : printed()) {
            if (row.has(QStringLiteral("Reference:")))
                order << row.after(QStringLiteral("Reference:"));
            for (const QString &cell : row.cells)
                if (cell.startsWith(QStringLiteral("Line ")) || cell == QStringLiteral("No Transactions"))
                    order << cell;
        }
        return order.join(u' ');
    };
    const struct
    {
        const char *name;
        std::function<void()> run;
        const char *order;
    } cases[] = {
        {"every client",
         [this] { run<frmCR_Clients>([](frmCR_Clients &w) { click(w.chkIncTransactions); }); },
         "ABC0 ABC0Z1 Line 9 ABC001 ABC001001 Line 1 abc001002 Line 2 abd001 ABD001001 Line 4 Line 3 ABE001 "
         "ZZZ001 ZZZ001001 Line 8 Line 7 ZZZ001002 No Transactions"},
        {"the clients from ABC001 to abd001",
         [this] {
             // Both ends belong to the range and case does not matter, so abd001 and its matter
             // ABD001001 are in. ABC0 sorts before ABC001 and ABE001 after abd001, so both stay
             // out.
             run<frmCR_Clients>([](frmCR_Clients &w) {
                 w.txtCliRef[0]->setText(QStringLiteral("ABC001"));
                 w.txtCliRef[1]->setText(QStringLiteral("abd001"));
                 click(w.chkIncTransactions);
             });
         },
         "ABC001 ABC001001 Line 1 abc001002 Line 2 abd001 ABD001001 Line 4 Line 3"},
        {"the clients with their matters alone",
         [this] { run<frmCR_Clients>([](frmCR_Clients &w) { click(w.chkIncMatters); }); },
         "ABC0 ABC0Z1 ABC001 ABC001001 abc001002 abd001 ABD001001 ABE001 ZZZ001 ZZZ001001 ZZZ001002"},
        {"every matter", [this] { runMatters([](frmCR_Matters &) {}); },
         "ABC001001 Line 1 abc001002 Line 2 ABC0Z1 Line 9 ABD001001 Line 4 Line 3 ZZZ001001 Line 8 Line 7 "
         "ZZZ001002 No Transactions"},
        {"the matters from abc001002 to ABD001001",
         [this] {
             // Matters go by their own number here. At the fifth character the Z of ABC0Z1 comes
             // after the 0 of abc001002, so ABC0Z1 falls inside this range and follows abc001002.
             // In the client report it comes first, because its client ABC0 sorts before ABC001.
             runMatters([](frmCR_Matters &w) {
                 w.txtMatterRef[0]->setText(QStringLiteral("abc001002"));
                 w.txtMatterRef[1]->setText(QStringLiteral("ABD001001"));
             });
         },
         "abc001002 Line 2 ABC0Z1 Line 9 ABD001001 Line 4 Line 3"},
    };
    for (const auto &c : cases) {
        // printed() reads the latest report, so each order is taken straight after its own run.
        c.run();
        EXPECT_EQ(printedOrder(), QString::fromLatin1(c.order)) << c.name;
    }
}

} // namespace

namespace {

// A report's code descriptions answer as the one look-up does, and are all read when the cache is made: no
// statement goes to the server while the report's own read is being stepped.
TEST_F(MatterDetailsTest, CodeDescriptionsAreReadBeforeTheReportsReadAndAnswerAsTheLookUp)
{
    // The rows go in before the cache is made, because the cache reads the table once, in its
    // constructor. XX has a code but a NULL description.
    common::DataConnection.execute(QStringLiteral(
        "INSERT INTO FeeEarners (Code, Description) VALUES ('JB', 'Joan Burke'), ('XX', NULL)"));
    const clientreports::DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
    // The codes cover another case, a trailing blank, a NULL description, a code not on file, the
    // fixture's own fee earner in both cases, blanks alone and the empty code.
    const char *const codes[] = {"JB", "jb", "Jb ", "XX", "ZZ", "FE1", "fe1", "   ", ""};
    QStringList answers;
    // Read only after the cache has been made, so the constructor's own read is not counted and
    // the check below covers the calls of of() alone.
    const qint64 sent = platform::db::serverStatementsSent();
    // The answers are collected first and compared later. Get_Code_Description then runs outside
    // the counted stretch, and whatever it sends cannot upset the count.
    for (const char *code : codes)
        answers << feeEarners.of(QString::fromLatin1(code));
    EXPECT_EQ(platform::db::serverStatementsSent(), sent) << "a description asked the server";
    for (int i = 0; i < int(std::size(codes)); ++i)
        EXPECT_EQ(answers.at(i),
                  common::Get_Code_Description(QString::fromLatin1(codes[i]), QStringLiteral("FeeEarners")))
            << codes[i];
    // The constructor does not take just any table name: for Users it throws instead of giving an
    // empty cache.
    EXPECT_THROW(clientreports::DescriptionCache(QStringLiteral("Users")),
                 platform::runtime::InvalidProcedureCall);
}

} // namespace
