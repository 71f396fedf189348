// The drill-down of one transaction: the accounts and sides of its lines, the texts when it has none, and
// how the pop-up comes and goes.
#include "posting/windows/frmDrillDown.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

#include <QLabel>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using posting::frmDrillDown;
using posting::List_Matter_Lines;
using posting::List_Supplier_Lines;
using posting::List_Time_Lines;
using testsupport::showActive;

// Holds the set-up and the row builders these tests share: rows go into the ledger tables with raw
// SQL, and the list functions or the opened pop-up then read them back as text.
class DrillDownTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the data file is opened, since this fixture builds on what
        // it prepares.
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
        // The current year starts at transaction 100.
        exec("DELETE FROM PeriodicDetails", {});
        // Entry 0 is the row List_Nominal_Lines compares with: 99 lies below 100 and counts as an
        // earlier year, 100 itself does not. The delete before it leaves this as the sole row.
        exec("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 100)", {});
    }

    // The values are bound to the ? placeholders and not pasted into the SQL, so an account such
    // as "<i>S</i>" needs no quoting.
    void exec(const char *sql, const platform::db::Params &params)
    {
        common::DataConnection.execute(QString::fromUtf8(sql), params);
    }

    // One transaction line of `number`, with the ledger lines given as (table, account, side).
    void line(int number, int sub, const QString &type)
    {
        // "Number" and "Date" stand in double quotes because both can be taken for SQL keywords;
        // the raw string spares escaping those quotes.
        exec(R"(INSERT INTO Transactions ("Number", SubNumber, "Date", Details, Type, Reference, Net)
                VALUES (?, ?, ?, 'x', ?, 'r', 100))",
             {number, sub, QDate(2026, 6, 1), type});
    }
    // The side has two letters here: the first is kept and the second becomes dr or cr, so "OD" is
    // listed as "Odr". No Transactions row is needed for the line to be listed.
    void matterLine(int number, int sub, const char *matter, const char *side)
    {
        exec("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) VALUES (?, ?, ?, ?)",
             {matter, number, sub, side});
    }
    // Time lines carry a one-letter side, listed in lower case: "D" gives "dr", where supplier and
    // nominal lines give "Dr".
    void timeLine(int number, int sub, const char *matter, const char *side)
    {
        exec("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink, DebitCredit) VALUES (?, ?, ?, ?)",
             {matter, number, sub, side});
    }
    void supplierLine(int number, int sub, const char *supplier, const char *side)
    {
        exec("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit) VALUES (?, ?, ?, ?)",
             {supplier, number, sub, side});
    }
    // The code is text, so "0050" keeps its leading zeros and sorts before "7500".
    void nominalLine(int number, int sub, const char *code, const char *side)
    {
        exec("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES (?, ?, ?, ?)",
             {code, number, sub, side});
    }

    // Returns null after recording a failure, so callers check the pointer with ASSERT_TRUE before
    // they use it. The date, reference and details are fixed; the number and type vary.
    frmDrillDown *openOn(int number, const QString &type)
    {
        EXPECT_TRUE(frmDrillDown::open(nullptr, QString::number(number), QStringLiteral("01/06/2026"),
                                       QStringLiteral("CHQ 12"), QStringLiteral("Search fee"), type,
                                       QPoint(40, 40)));
        auto *drill = platform::ui::Forms::find<frmDrillDown>();
        // ADD_FAILURE is used because the ASSERT macros return without a value and would not
        // compile in a function that returns a pointer.
        if (!drill)
            ADD_FAILURE() << "The drill-down did not open";
        else
            EXPECT_TRUE(QTest::qWaitForWindowExposed(drill));
        return drill;
    }

    // Does nothing to the forms when the pop-up has already gone, so it can follow a test step
    // that may have closed it.
    void closeDrillDown()
    {
        if (auto *drill = platform::ui::Forms::find<frmDrillDown>())
            drill->unload();
        // Lets the event loop run briefly, so that pending events are handled before the next
        // opening looks the form up.
        QTest::qWait(5);
    }
};

TEST_F(DrillDownTest, EachAccountAndSideStandsOnceInOrder)
{
    // Two office debits and a client credit on one matter, a second matter, and lines of other numbers.
    line(200, 1, QStringLiteral("TD"));
    line(200, 2, QStringLiteral("TC"));
    line(200, 3, QStringLiteral("TC"));
    matterLine(200, 1, "SMI001001", "OD");
    matterLine(200, 2, "SMI001001", "CC");
    matterLine(200, 3, "SMI001001", "OD");
    // Entered after the SMI001001 lines but expected before them: the list goes by account, then
    // by side, so "CD" precedes "OC".
    matterLine(200, 4, "ABE001001", "CD");
    matterLine(200, 5, "ABE001001", "OC");
    matterLine(201, 1, "ZZZ001001", "OD");
    EXPECT_EQ(List_Matter_Lines(200),
              QStringLiteral("ABE001001 Cdr  ABE001001 Ocr  SMI001001 Ccr  SMI001001 Odr  "));

    nominalLine(200, 1, "7500", "D");
    nominalLine(200, 2, "7500", "D");
    nominalLine(200, 1, "7650", "C");
    nominalLine(200, 2, "0050", "C");
    // The credit on 7500 is entered after its two debits, yet comes first, and the two debits
    // shrink to one "7500 Dr".
    nominalLine(200, 3, "7500", "C");
    nominalLine(201, 1, "9999", "D");
    // List_Nominal_Lines is a member, unlike the other three lists, so it needs a form object,
    // which does not have to be shown.
    frmDrillDown drill;
    EXPECT_EQ(drill.List_Nominal_Lines(200), QStringLiteral("0050 Cr  7500 Cr  7500 Dr  7650 Cr  "));

    timeLine(202, 0, "SMI001001", "C");
    timeLine(202, 1, "SMI001001", "C");
    timeLine(202, 2, "ABE001001", "D");
    EXPECT_EQ(List_Time_Lines(202), QStringLiteral("ABE001001 dr  SMI001001 cr  "));
}

TEST_F(DrillDownTest, ASideOfNoKnownCodeGivesTheAccountAndABlank)
{
    // The unknown side is entered first but listed after "Odr". It leaves the account and one
    // blank, where a known side is followed by two.
    matterLine(300, 0, "SMI001001", "XX");
    matterLine(300, 1, "SMI001001", "OD");
    nominalLine(300, 0, "7600", "");
    timeLine(300, 0, "SMI001001", "Q");
    supplierLine(300, 0, "BTE001", "Z");
    frmDrillDown drill;
    EXPECT_EQ(List_Matter_Lines(300), QStringLiteral("SMI001001 Odr  SMI001001 "));
    EXPECT_EQ(drill.List_Nominal_Lines(300), QStringLiteral("7600 "));
    EXPECT_EQ(List_Time_Lines(300), QStringLiteral("SMI001001 "));
    EXPECT_EQ(List_Supplier_Lines(300), QStringLiteral("BTE001 "));
}

TEST_F(DrillDownTest, OnlyTheFirstSupplierLineIsShown)
{
    // ACM001 would come first by account, so getting BTE001 shows that the supplier text follows
    // the line order. It also has no trailing blanks, unlike the other lists.
    supplierLine(400, 0, "BTE001", "C");
    supplierLine(400, 1, "ACM001", "D");
    supplierLine(401, 0, "ACM001", "D");
    EXPECT_EQ(List_Supplier_Lines(400), QStringLiteral("BTE001 Cr"));
    EXPECT_EQ(List_Supplier_Lines(401), QStringLiteral("ACM001 Dr"));
}

TEST_F(DrillDownTest, NoLinesGiveTheirOwnTexts)
{
    frmDrillDown drill;
    EXPECT_EQ(List_Matter_Lines(150), QStringLiteral("N/A"));
    EXPECT_EQ(List_Time_Lines(150), QStringLiteral("N/A"));
    EXPECT_EQ(List_Supplier_Lines(150), QStringLiteral("N/A"));
    // Nominal lines are gone only for a transaction of an earlier year.
    EXPECT_EQ(drill.List_Nominal_Lines(99), QStringLiteral("Transaction from prior financial year"));
    // The boundary itself: 100 is the first number of the current year, so missing lines there
    // mean "None".
    EXPECT_EQ(drill.List_Nominal_Lines(100), QStringLiteral("None"));
    EXPECT_EQ(drill.List_Nominal_Lines(150), QStringLiteral("None"));
    // With the start taken as 0, transaction 1 is not below it and so is not reported as a prior
    // year's.
    exec("DELETE FROM PeriodicDetails", {});
    EXPECT_EQ(drill.List_Nominal_Lines(1), QStringLiteral("None")) << "no entry 0 counts as 0";
}

TEST_F(DrillDownTest, ATimePostingShowsItsTimeLinesUnderTheMatters)
{
    line(500, 0, QStringLiteral("UI"));
    timeLine(500, 0, "SMI001001", "D");
    nominalLine(500, 0, "7503", "D");
    nominalLine(500, 0, "7504", "C");
    frmDrillDown *drill = openOn(500, QStringLiteral("UI"));
    ASSERT_TRUE(drill);
    // The caption stays "Matters:" although the text beneath it comes from the time lines.
    EXPECT_EQ(drill->Label5->text(), QStringLiteral("Matters:"));
    EXPECT_EQ(drill->labTransNumber->text(), QStringLiteral("500"));
    EXPECT_EQ(drill->labDate->text(), QStringLiteral("01/06/2026"));
    EXPECT_EQ(drill->labReference->text(), QStringLiteral("CHQ 12"));
    EXPECT_EQ(drill->labDetails->text(), QStringLiteral("Search fee"));
    EXPECT_EQ(drill->labType->text(), QStringLiteral("UI"));
    // The labels before this one repeat what was handed to open(); the matters, supplier and
    // nominal texts are looked up by the transaction number.
    EXPECT_EQ(drill->labMatters->text(), QStringLiteral("SMI001001 dr  "));
    EXPECT_EQ(drill->labSupplier->text(), QStringLiteral("N/A"));
    EXPECT_EQ(drill->labNominal->text(), QStringLiteral("7503 Dr  7504 Cr  "));
    drill->grab().save(tempFile(QStringLiteral("pui-drilldown.png")));
    // Closed before the next opening, so that the lookup in openOn cannot find this form again.
    // The old pointer must not be used after this.
    closeDrillDown();

    // Matter lines take the place when there are any; a transaction with none at all shows N/A twice.
    matterLine(501, 0, "SMI001001", "OD");
    // Transaction 501 has both kinds of line, yet just "SMI001001 Odr  " is expected: the time
    // line is not added to the matter line.
    timeLine(501, 0, "SMI001001", "D");
    drill = openOn(501, QStringLiteral("TD"));
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->labMatters->text(), QStringLiteral("SMI001001 Odr  "));
    closeDrillDown();
    // Number 502 has no rows in any table and the pop-up still opens, since a valid number is
    // enough.
    drill = openOn(502, QStringLiteral("MM"));
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->labMatters->text(), QStringLiteral("N/A"));
    EXPECT_EQ(drill->labSupplier->text(), QStringLiteral("N/A"));
    EXPECT_EQ(drill->labNominal->text(), QStringLiteral("None"));
    closeDrillDown();
}

// A reference or details typed as markup show as typed: no hidden colours, no pictures loaded.
TEST_F(DrillDownTest, TextsShowAsTypedNeverAsMarkup)
{
    line(510, 0, QStringLiteral("BP"));
    // Puts markup into an account as well, so text that comes from the tables is covered along
    // with the arguments.
    supplierLine(510, 0, "<i>S</i>", "C");
    const QString reference = QStringLiteral("<b>x</b>");
    const QString details = QStringLiteral("<font color=white>hidden</font><img src=\"/tmp/p.png\">");
    // Calls open() directly because openOn passes fixed texts.
    ASSERT_TRUE(frmDrillDown::open(nullptr, QStringLiteral("510"), QStringLiteral("01/06/2026"), reference,
                                   details, QStringLiteral("BP"), QPoint(40, 40)));
    auto *drill = platform::ui::Forms::find<frmDrillDown>();
    ASSERT_TRUE(drill);
    // text() returns the string as set whatever the label does with it, so this alone does not
    // prove how it is drawn; the format check below does.
    EXPECT_EQ(drill->labReference->text(), reference);
    EXPECT_EQ(drill->labDetails->text(), details);
    for (QLabel *value : {drill->labTransNumber, drill->labDate, drill->labReference, drill->labDetails,
                          drill->labMatters, drill->labSupplier, drill->labNominal, drill->labType}) {
        // A QLabel left at its default, Qt::AutoText, would guess that these strings are rich text
        // and render them.
        EXPECT_EQ(value->textFormat(), Qt::PlainText) << value->objectName().toStdString();
    }
    closeDrillDown();
}

TEST_F(DrillDownTest, ALineWithoutANumberOpensNothing)
{
    // "12a" must be refused as a whole and not read as 12.
    for (const char *text : {"", " ", "abc", "12a"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(frmDrillDown::open(nullptr, QLatin1String(text), {}, {}, {}, {}, QPoint(0, 0)));
        EXPECT_FALSE(platform::ui::Forms::isLoaded<frmDrillDown>());
    }
}

TEST_F(DrillDownTest, GoesWhenTheMouseMovesOverItOrItLosesTheFocus)
{
    line(600, 0, QStringLiteral("BP"));
    frmDrillDown *drill = openOn(600, QStringLiteral("BP"));
    ASSERT_TRUE(drill);
    // Over a label it stays.
    QTest::mouseMove(drill->labDetails, drill->labDetails->rect().center());
    // Gives a wrongly triggered close time to happen; without the wait the check below could pass
    // too early.
    QTest::qWait(20);
    EXPECT_TRUE(platform::ui::Forms::isLoaded<frmDrillDown>());
    // Over its own surface it goes, and the next opening starts afresh.
    const QRect details = drill->labDetails->geometry();
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), drill->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Makes sure that (2, 2) is bare surface. If a label lay there, the move sent below would not
    // stand for a pointer over the form itself.
    ASSERT_EQ(drill->childAt(QPoint(2, 2)), nullptr) << details.x();
    QApplication::sendEvent(drill, &move);
    // Polls for up to a second, since the form need not be gone by the time the event returns.
    EXPECT_TRUE(QTest::qWaitFor([] { return !platform::ui::Forms::isLoaded<frmDrillDown>(); }, 1000));

    drill = openOn(600, QStringLiteral("BP"));
    ASSERT_TRUE(drill);
    QWidget other;
    other.setGeometry(600, 400, 100, 100);
    other.show();
    // Activating another window takes the focus from the pop-up, the second way it closes.
    QApplication::setActiveWindow(&other);
    EXPECT_TRUE(QTest::qWaitFor([] { return !platform::ui::Forms::isLoaded<frmDrillDown>(); }, 1000));
}

} // namespace
