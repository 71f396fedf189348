// The fee earners window: what a new or loaded fee earner shows, the checks of its boxes, and what Save
// and Delete write.
#include "../common/DataConnectionFixture.h"

#include "platform/runtime/Conversions.h"
#include "settings/windows/frmFeeEarner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace common;
using namespace testsupport;
using platform::runtime::CCur;
using settings::frmFeeEarner;

namespace {

// Drives the fee earner window as a user would, by focus, keys and clicks, then reads the
// FeeEarners table with a separate query. What the window shows and what it wrote are therefore
// checked apart. Each test puts in the rows it needs, calls open(), and leaves the closing to
// TearDown.
class FeeEarnerTest : public DataConnectionFixture
{
protected:
    // The right is set after the base set-up, so nothing done there can undo it, and before a test
    // calls open().
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        common::UserRights.SettingsMenu = true; // the Settings menu's window
    }
    // The window is shown modeless so that control comes back to the test. The checks are EXPECTs
    // because an ASSERT cannot be used in a function that returns a value, so the pointer is
    // returned even after a failed one.
    frmFeeEarner *open()
    {
        frmFeeEarner *w = platform::ui::Forms::instance<frmFeeEarner>();
        EXPECT_TRUE(w->showModeless());
        EXPECT_TRUE(showActive(w));
        return w;
    }
    // The window is looked up again instead of kept in a field, so a test that stopped before
    // open() has nothing to unload. It must go before the base class takes its own set-up down.
    void TearDown() override
    {
        if (auto *w = platform::ui::Forms::find<frmFeeEarner>())
            w->unload();
        DataConnectionFixture::TearDown();
    }
    // A code not on file gives a recordset already at eof(), which is how the delete test tells
    // that the row has gone.
    platform::db::Recordset row(const QString &code)
    {
        return DataConnection.query(QStringLiteral("SELECT * FROM FeeEarners WHERE Code = ?"), {code});
    }
    // Moving the focus first also runs the checks of the box being left, so this can fail because
    // of another box. The ASSERT ends only this helper: the calling test carries on.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box));
        clearText(box);
        typeText(box, text);
    }
    // The order is cost, charge, then the four multipliers. kNewFigures and the box numbers in the
    // table of typed amounts follow the same order, so a change here must be made there too.
    static QStringList figures(const frmFeeEarner &w)
    {
        return {w.txtCost->text(),          w.txtCharge->text(),        w.txtMultiplier[0]->text(),
                w.txtMultiplier[1]->text(), w.txtMultiplier[2]->text(), w.txtMultiplier[3]->text()};
    }
};

// Only the first multiplier starts at 1.00. The same list is expected when the window opens and
// again after a save has cleared it.
const QStringList kNewFigures = {QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("1.00"),
                                 QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")};

TEST_F(FeeEarnerTest, ANewFeeEarnerSavedUntouchedGetsTheStartingFigures)
{
    frmFeeEarner *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fee Earner Details"));
    EXPECT_EQ(w->cmdCodeList->toolTip(), QStringLiteral("Select fee earner"));
    EXPECT_EQ(figures(*w), kNewFigures);
    EXPECT_EQ(focused(), w->txtCode);
    click(w->cmdNew);
    EXPECT_TRUE(w->AddingNew);
    EXPECT_FALSE(w->cmdCodeList->isVisible());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    // Typed without moving the focus: the box must already have it after New. The small letters
    // must come out as capitals.
    typeText(w->txtCode, QStringLiteral("jb1"));
    EXPECT_EQ(w->txtCode->text(), QStringLiteral("JB1"));
    // The blanks around the name are there to be trimmed: the row read back below must hold just
    // "Joe Bloggs".
    typeInto(w->txtDescription, QStringLiteral("  Joe Bloggs "));
    w->grab().save(tempFile(QStringLiteral("frmFeeEarner.png")));
    click(w->cmdSave);

    auto rs = row(QStringLiteral("JB1"));
    // An ASSERT, because the reads that follow need a row to read from.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("Description")), QStringLiteral("Joe Bloggs"));
    // Department and grade were never touched, and are expected back as empty text.
    EXPECT_EQ(rs.value(QStringLiteral("Dept")), QVariant(QString()));
    EXPECT_EQ(rs.value(QStringLiteral("Grade")), QVariant(QString()));
    EXPECT_EQ(rs.currency(QStringLiteral("Cost")), CCur(QStringLiteral("0")));
    EXPECT_EQ(rs.currency(QStringLiteral("Charge")), CCur(QStringLiteral("0")));
    EXPECT_EQ(rs.single(QStringLiteral("Multi1")), 1.0f);
    for (const char *column : {"Multi2", "Multi3", "Multi4"}) {
        // Null is checked apart from the value, so a null column that happens to read as 0 cannot
        // pass.
        EXPECT_FALSE(rs.isNull(QString::fromLatin1(column)));
        EXPECT_EQ(rs.single(QString::fromLatin1(column)), 0.0f);
    }
    // After a save the window has left adding and is blank again, with the starting figures back
    // in place.
    EXPECT_FALSE(w->AddingNew);
    EXPECT_TRUE(w->txtCode->text().isEmpty());
    EXPECT_EQ(figures(*w), kNewFigures);
}

TEST_F(FeeEarnerTest, ALoadedFeeEarnerShowsItsCodesDescriptionsAndFiguresAndSavesThemBack)
{
    // LT is the one department put in here, so a department code found in its table can be
    // compared with one that is not.
    DataConnection.execute(
        QStringLiteral("INSERT INTO DeptCodes (Code, Description) VALUES ('LT', 'Litigation')"));
    // Grade, Multi1 and Multi4 are put in as null to show how the window loads a row with gaps.
    DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description, Dept, Grade, Cost, Charge, "
                       "Multi1, Multi2, Multi3, Multi4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("MS"), QStringLiteral("Mary Smith"), QStringLiteral("LT"), QVariant(),
         CCur(QStringLiteral("45.5")), CCur(QStringLiteral("120")), QVariant(), 1.5f, 2.0f, QVariant()});
    frmFeeEarner *w = open();
    // The last letter typed is enough to load the fee earner; the box is not left first.
    typeText(w->txtCode, QStringLiteral("MS"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Mary Smith"));
    EXPECT_EQ(w->txtDepartment->text(), QStringLiteral("LT"));
    EXPECT_EQ(w->labDepartment->text(), QStringLiteral("Litigation"));
    // A null grade has its own wording, different from that for a code that is not in the table.
    EXPECT_EQ(w->labGrade->text(), QStringLiteral("No code specified"));
    EXPECT_EQ(figures(*w),
              (QStringList{QStringLiteral("45.50"), QStringLiteral("120.00"), QStringLiteral("0.00"),
                           QStringLiteral("1.50"), QStringLiteral("2.00"), QStringLiteral("0.00")}))
        << "an empty Standard multiplier shows 0.00";

    // A code not in its table is shown as unknown and saved all the same.
    typeInto(w->txtDepartment, QStringLiteral("zz"));
    // The description is read only after the focus has left the department box.
    ASSERT_TRUE(focusTo(w->txtGrade));
    EXPECT_EQ(w->labDepartment->text(), QStringLiteral("Unknown Department Code"));
    typeText(w->txtGrade, QStringLiteral("P"));
    ASSERT_TRUE(focusTo(w->txtCost));
    EXPECT_EQ(w->labGrade->text(), QStringLiteral("Unknown Grade Code"));
    click(w->cmdSave);

    auto rs = row(QStringLiteral("MS"));
    EXPECT_EQ(rs.text(QStringLiteral("Dept")), QStringLiteral("ZZ"));
    EXPECT_EQ(rs.text(QStringLiteral("Grade")), QStringLiteral("P"));
    // Cost was loaded as 45.5 and shown as 45.50. Saving the shown text must give back the same
    // amount.
    EXPECT_EQ(rs.currency(QStringLiteral("Cost")), CCur(QStringLiteral("45.5")));
    EXPECT_EQ(rs.currency(QStringLiteral("Charge")), CCur(QStringLiteral("120")));
    EXPECT_FALSE(rs.isNull(QStringLiteral("Multi1"))) << "the empty Standard is written back as 0";
    EXPECT_EQ(rs.single(QStringLiteral("Multi1")), 0.0f);
    EXPECT_EQ(rs.single(QStringLiteral("Multi2")), 1.5f);
}

TEST_F(FeeEarnerTest, FiguresTakeOnlyAmountsAndAreTidiedWhenLeft)
{
    // Each case gives a box, the keys typed and the text expected once the box is left. "1x" loses
    // its x and becomes 1.00; of the nine digits in 123456789 the first eight stay, giving
    // 12345678.00; nothing at all, or a lone point, becomes 0.00.
    const struct
    {
        int box; // 0 cost, 1 charge, 2.. multipliers
        QString typed;
        QString shown;
    } cases[] = {
        {2, QStringLiteral("12.5"), QStringLiteral("12.50")},
        {3, QStringLiteral("1x"), QStringLiteral("1.00")},
        {4, QStringLiteral("123456789"), QStringLiteral("12345678.00")},
        {0, QStringLiteral("150"), QStringLiteral("150.00")},
        {1, QString(), QStringLiteral("0.00")},
        {5, QStringLiteral("."), QStringLiteral("0.00")},
    };
    frmFeeEarner *w = open();
    click(w->cmdNew);
    typeText(w->txtCode, QStringLiteral("AB"));
    typeInto(w->txtDescription, QStringLiteral("A B"));
    // Indexed by the box number of a case, so box 2 is txtMultiplier[0], which is saved in Multi1,
    // and box 4 is saved in Multi3.
    QLineEdit *boxes[] = {w->txtCost,          w->txtCharge,        w->txtMultiplier[0],
                          w->txtMultiplier[1], w->txtMultiplier[2], w->txtMultiplier[3]};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Without this the beeps of an earlier case would be counted for this one.
        messages().clearRecord();
        typeInto(boxes[c.box], c.typed);
        if (c.typed.contains(QLatin1Char('x'))) {
            EXPECT_GE(messages().beeps(), 1) << "a letter is refused with a beep";
        }
        // Leaving the box is what tidies the figure, so the text is compared only after the move.
        ASSERT_TRUE(focusTo(w->txtDescription));
        EXPECT_EQ(boxes[c.box]->text(), c.shown);
    }
    click(w->cmdSave);
    auto rs = row(QStringLiteral("AB"));
    EXPECT_EQ(rs.currency(QStringLiteral("Cost")), CCur(QStringLiteral("150")));
    EXPECT_EQ(rs.single(QStringLiteral("Multi1")), 12.5f);
    // A float holds whole numbers exactly up to 16777216, so 12345678 can be compared without
    // rounding.
    EXPECT_EQ(rs.single(QStringLiteral("Multi3")), 12345678.0f);
}

// A code not on file, typed and left by Tab as a cashier types on without looking: the window starts a new
// fee earner with it and the name typed next goes into the name box, not onto the code.
TEST_F(FeeEarnerTest, AnUnknownCodeTypedAheadStartsANewFeeEarnerAndTheNameGoesIntoItsBox)
{
    // Pat Brown is here to show later that the new fee earner did not overwrite a row already on
    // file, and to be loaded by its code.
    DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('PB', 'Pat Brown')"));
    frmFeeEarner *w = open();
    ASSERT_EQ(focused(), w->txtCode);
    // The first tab leaves the code box and the second the name box, so the three pieces of text
    // must land in three different boxes.
    testsupport::typeAhead(QStringLiteral("jb1\tJane Brown\tCO"));
    EXPECT_EQ(w->txtCode->text(), QStringLiteral("JB1"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Jane Brown"));
    EXPECT_EQ(w->txtDepartment->text(), QStringLiteral("CO"));
    EXPECT_TRUE(w->AddingNew);
    // Leaving the unknown code has already started a new fee earner, so New is closed, and there
    // is no saved row for Delete to work on.
    EXPECT_FALSE(w->cmdNew->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    click(w->cmdSave);
    EXPECT_EQ(row(QStringLiteral("JB1")).text(QStringLiteral("Description")), QStringLiteral("Jane Brown"));
    EXPECT_EQ(row(QStringLiteral("PB")).text(QStringLiteral("Description")), QStringLiteral("Pat Brown"));

    // While it is typed the code is said to be unknown; a known one typed ahead loads its fee earner.
    typeText(w->txtCode, QStringLiteral("PX"));
    // PX shares its first letter with PB, so this also shows that part of a match is not enough.
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Invalid Code"));
    clearText(w->txtCode);
    testsupport::typeAhead(QStringLiteral("PB\t"));
    EXPECT_FALSE(w->AddingNew);
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Pat Brown"));
    EXPECT_EQ(focused(), w->txtDescription);
}

TEST_F(FeeEarnerTest, AnEmptyNameOrACodeInUseWhenAddingKeepsTheFocus)
{
    DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('PB', 'Pat Brown')"));
    frmFeeEarner *w = open();
    typeInto(w->txtCode, QStringLiteral("PB"));
    // A name of blanks alone counts as empty.
    typeInto(w->txtDescription, QStringLiteral("  "));
    // focusTo returns false because the window holds the focus in the name box.
    EXPECT_FALSE(focusTo(w->txtDepartment));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("You must enter a Name"));
    EXPECT_EQ(focused(), w->txtDescription);
    // Save must not get round the check either: the row read next still has its old name.
    click(w->cmdSave);
    EXPECT_EQ(row(QStringLiteral("PB")).text(QStringLiteral("Description")), QStringLiteral("Pat Brown"));

    // Add New is still open to the user, goes to the code box, and refuses a code in use there.
    click(w->cmdNew);
    EXPECT_TRUE(w->AddingNew);
    EXPECT_EQ(focused(), w->txtCode);
    // The same code loaded a fee earner at the start of this test. While adding, it is refused
    // instead.
    typeText(w->txtCode, QStringLiteral("PB"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Code Already In Use"));
    // The result is not used; the check that follows asks where the focus really is.
    focusTo(w->txtDescription);
    EXPECT_EQ(focused(), w->txtCode);
}

TEST_F(FeeEarnerTest, ACodeAddedElsewhereMeanwhileIsReported)
{
    frmFeeEarner *w = open();
    click(w->cmdNew);
    typeText(w->txtCode, QStringLiteral("NEW"));
    typeInto(w->txtDescription, QStringLiteral("Mine"));
    // The row goes in after the window has accepted the code as free, so only a check made at Save
    // can find it.
    DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('NEW', 'Theirs')"));
    // The answer is queued before the click because the message comes up while the click is being
    // handled.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("This fee earner code is already in use.  Record will not be updated."));
    click(w->cmdSave);
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!!!!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
    EXPECT_EQ(row(QStringLiteral("NEW")).text(QStringLiteral("Description")), QStringLiteral("Theirs"));
    // The refusal keeps the window adding, with the typed name still in its box.
    EXPECT_TRUE(w->AddingNew);
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Mine"));
}

TEST_F(FeeEarnerTest, DeleteAsksAndRemovesOnlyOnYes)
{
    DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('OLD', 'Gone')"));
    frmFeeEarner *w = open();
    // No comes first because the row must survive that round for the Yes round to delete it.
    for (MsgResult answer : {MsgResult::vbNo, MsgResult::vbYes}) {
        SCOPED_TRACE(answer == MsgResult::vbYes ? "Yes" : "No");
        typeInto(w->txtCode, QStringLiteral("OLD"));
        messages().answer(answer, QStringLiteral("Are you sure you want to delete this Fee Earner"));
        click(w->cmdDelete);
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
        const bool gone = answer == MsgResult::vbYes;
        // One flag covers both checks: after No the row and the shown name are still there, after
        // Yes both are gone.
        EXPECT_EQ(row(QStringLiteral("OLD")).eof(), gone);
        EXPECT_EQ(w->txtDescription->text().isEmpty(), gone);
    }
}

} // namespace
