// The reference-code editor: which table each window keeps, the code box's filter and check, and what
// Save and Delete write.
#include "../common/DataConnectionFixture.h"

#include "platform/runtime/Error.h"
#include "settings/windows/frmCodes.h"
#include "widgets/frmCodeList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace common;
using namespace testsupport;
using settings::frmCodes;

namespace {

// Drives the editor by keys, focus moves and clicks, and checks the outcome in the tables through
// the shared connection, so what the window shows and what it wrote are compared separately.
class CodesTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        common::UserRights.SettingsMenu = true; // the Settings menu's window
    }
    // Opens an editor the way the menu does: the table's name in the hidden label, then shown.
    frmCodes *open(const QString &table)
    {
        // The label must be filled before showing, because the window takes its table from it on
        // opening and refuses to open without a listed name. The window is not deleted here: a
        // test unloads it, or TearDown does.
        auto *w = new frmCodes;
        w->labFileName->setText(table);
        EXPECT_TRUE(w->showModeless());
        EXPECT_TRUE(showActive(w));
        return w;
    }
    void TearDown() override
    {
        // Unloads editors a test left open, also after a failed ASSERT, ahead of the base
        // fixture's own tear-down.
        for (platform::ui::Form *f : platform::ui::Forms::loaded())
            if (qobject_cast<frmCodes *>(f))
                f->unload();
        DataConnectionFixture::TearDown();
    }
    void addCode(const QString &table, const QString &code, const QVariant &description)
    {
        // A placeholder can stand for a value but not for a table name, so the name is put into
        // the text and the rest is bound.
        DataConnection.execute(QStringLiteral("INSERT INTO %1 (Code, Description) VALUES (?, ?)").arg(table),
                               {code, description});
    }
    // Returns the variant and not its text, so that a missing row, which gives an invalid variant,
    // can be told from a row that is there.
    QVariant descriptionOf(const QString &table, const QString &code)
    {
        return DataConnection.scalar(QStringLiteral("SELECT Description FROM %1 WHERE Code = ?").arg(table),
                                     {code});
    }
    int rowsOf(const QString &table)
    {
        return DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // Moving the focus first makes the box being left run its check. Clearing is needed because
    // typing adds to what the box holds. A failed ASSERT ends this helper but not the test that
    // called it.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box));
        clearText(box);
        typeText(box, text);
    }
};

TEST_F(CodesTest, EachOfTheNineTablesGetsItsCaptionAndLongestCode)
{
    const struct
    {
        QString table;
        QString caption;
        int longest;
    } cases[] = {
        {QStringLiteral("MatterTypes"), QStringLiteral("Matter Type Codes"), 6},
        {QStringLiteral("ClientTypes"), QStringLiteral("Client Type Codes"), 6},
        {QStringLiteral("LocalityCodes"), QStringLiteral("Locality Codes"), 6},
        {QStringLiteral("GeneralCodes"), QStringLiteral("General Reference Codes"), 6},
        {QStringLiteral("UndertakingTypes"), QStringLiteral("Undertaking Type Codes"), 6},
        {QStringLiteral("DBCodes"), QStringLiteral("Database Codes"), 6},
        {QStringLiteral("CreditorTypes"), QStringLiteral("Supplier Type Codes"), 2},
        {QStringLiteral("DeptCodes"), QStringLiteral("Department Codes"), 2},
        {QStringLiteral("GradeCodes"), QStringLiteral("Grade Codes"), 2},
    };
    // Ties the list above to the program's: a tenth table added there fails here until it gets a
    // case of its own.
    ASSERT_EQ(frmCodes::codeTables().size(), 9);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        frmCodes *w = open(c.table);
        EXPECT_EQ(w->table(), c.table);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->txtCode->maxLength(), c.longest);
        EXPECT_EQ(focused(), w->txtCode) << "a new window waits in the empty code box";
        EXPECT_TRUE(w->cmdCodeList->isVisible());
        EXPECT_TRUE(w->cmdDelete->isEnabled());
        EXPECT_TRUE(w->cmdNew->isEnabled());
        EXPECT_FALSE(w->labFileName->isVisible());
        // A code typed into this window is looked up in this table alone.
        addCode(c.table, QStringLiteral("Q1"), c.caption);
        // Q1 goes into each table in turn with that table's caption as description. A lookup in a
        // table from an earlier round would find Q1 too, but show the wrong caption.
        typeInto(w->txtCode, QStringLiteral("Q1"));
        EXPECT_EQ(w->txtDescription->text(), c.caption);
        w->unload();
    }
}

TEST_F(CodesTest, ATableOutsideTheFixedListIsNeverEdited)
{
    // The names are a real table that is not a code table, a listed name with more SQL behind it,
    // another real table, and a null string. The second would pass if just the start of the name
    // were compared.
    for (const QString &name : {QStringLiteral("Users"), QStringLiteral("DeptCodes WHERE 1=1 --"),
                                QStringLiteral("FeeEarners"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(frmCodes::findCodeTable(name), nullptr);
        frmCodes w;
        // Set directly, a bad name throws; the same name met on opening, below, makes showModeless
        // return false instead.
        EXPECT_THROW(w.setTable(name), platform::runtime::InvalidProcedureCall);
        // Opened with it in its label (or with nothing there), it refuses to open, and says nothing.
        w.labFileName->setText(name);
        EXPECT_FALSE(w.showModeless());
        EXPECT_FALSE(w.isLoaded());
    }
    // The lookup ignores case but gives back the listed spelling. The ASSERT guards the next line,
    // which dereferences the pointer.
    ASSERT_NE(frmCodes::findCodeTable(QStringLiteral("deptcodes")), nullptr);
    EXPECT_EQ(frmCodes::findCodeTable(QStringLiteral("deptcodes"))->table, QStringLiteral("DeptCodes"));
}

TEST_F(CodesTest, TheCodeBoxTakesCapitalsAndDigitsUpToItsLength)
{
    // DeptCodes holds two characters: "abc" becomes AB, the third letter being dropped by the
    // length without a beep. In "a-1" the hyphen is refused with one beep and leaves A1. In "co
    // nv9" the space is refused likewise, and CONV9 fits within six.
    const struct
    {
        QString table;
        QString typed;
        QString shown;
        int beeps;
    } cases[] = {
        {QStringLiteral("DeptCodes"), QStringLiteral("abc"), QStringLiteral("AB"), 0},
        {QStringLiteral("DeptCodes"), QStringLiteral("a-1"), QStringLiteral("A1"), 1},
        {QStringLiteral("MatterTypes"), QStringLiteral("co nv9"), QStringLiteral("CONV9"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Every shorter text is a code of its own here, so only the filter beeps.
        for (int n = 1; n <= c.shown.size(); ++n)
            addCode(c.table, c.shown.left(n), QStringLiteral("x"));
        frmCodes *w = open(c.table);
        // Opening the window may leave entries in the record, so it is emptied for the count to
        // start with the typing.
        messages().clearRecord();
        typeText(w->txtCode, c.typed);
        EXPECT_EQ(w->txtCode->text(), c.shown);
        EXPECT_EQ(messages().beeps(), c.beeps);
        w->unload();
        // The first two cases both add the code A to DeptCodes, so each round has to leave the
        // table empty.
        DataConnection.execute(QStringLiteral("DELETE FROM %1").arg(c.table));
    }
}

TEST_F(CodesTest, AnExistingCodeShowsItsDescriptionAndSaveWritesItTrimmed)
{
    addCode(QStringLiteral("MatterTypes"), QStringLiteral("CONV"), QStringLiteral("Conveyancing"));
    // A code whose description is NULL, to show that the window reads it as empty text and still
    // accepts the code.
    addCode(QStringLiteral("MatterTypes"), QStringLiteral("EMPTY"), QVariant());
    frmCodes *w = open(QStringLiteral("MatterTypes"));

    // No focus move is needed, as a new window waits in the code box.
    typeText(w->txtCode, QStringLiteral("EMPTY"));
    EXPECT_TRUE(w->txtDescription->text().isEmpty());
    typeInto(w->txtCode, QStringLiteral("CONV"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Conveyancing"));
    EXPECT_TRUE(w->labInfo->text().isEmpty());

    typeInto(w->txtDescription, QStringLiteral("  Sale and purchase  "));
    // Back to the code box and out again: the edit survives, as the code did not change.
    ASSERT_TRUE(focusTo(w->txtCode));
    // Leaving the code box runs its check again. Were the description reloaded for an unchanged
    // code, the text typed above would be replaced by Conveyancing.
    ASSERT_TRUE(focusTo(w->txtDescription));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("  Sale and purchase  "));
    click(w->cmdSave);

    EXPECT_EQ(descriptionOf(QStringLiteral("MatterTypes"), QStringLiteral("CONV")).toString(),
              QStringLiteral("Sale and purchase"));
    // Still the two rows from the start: Save changed the existing one and added none.
    EXPECT_EQ(rowsOf(QStringLiteral("MatterTypes")), 2);
    // After a save the window is ready for the next code, with both boxes empty and the focus back
    // at the start.
    EXPECT_TRUE(w->txtCode->text().isEmpty());
    EXPECT_TRUE(w->txtDescription->text().isEmpty());
    EXPECT_EQ(focused(), w->txtCode);
}

TEST_F(CodesTest, AnUnknownCodeIsRefusedAndKeepsTheFocus)
{
    addCode(QStringLiteral("LocalityCodes"), QStringLiteral("DUB"), QStringLiteral("Dublin"));
    frmCodes *w = open(QStringLiteral("LocalityCodes"));
    typeText(w->txtCode, QStringLiteral("DUB"));
    // Typed on behind the first code without clearing, so the box now holds DUBX, which does not
    // exist.
    typeText(w->txtCode, QStringLiteral("X"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Invalid Code"));
    EXPECT_TRUE(w->txtDescription->text().isEmpty()) << "the description of the other code goes";
    // Beeps up to here are dropped, so the one counted below belongs to the refused focus move.
    messages().clearRecord();
    // False is the expected result: the window keeps the focus in the code box while the code is
    // unknown.
    EXPECT_FALSE(focusTo(w->txtDescription));
    EXPECT_EQ(messages().beeps(), 1);
    EXPECT_EQ(focused(), w->txtCode);
    // Save must not fall back on DUB, the last code that was found; its description has to stay as
    // it was.
    click(w->cmdSave);
    EXPECT_EQ(descriptionOf(QStringLiteral("LocalityCodes"), QStringLiteral("DUB")).toString(),
              QStringLiteral("Dublin"));

    // An empty code is refused without a word; Add New still works from there.
    clearText(w->txtCode);
    // The empty box holds the focus just as a wrong code does, but the message of the wrong code
    // is gone.
    EXPECT_FALSE(focusTo(w->cmdDelete));
    EXPECT_TRUE(w->labInfo->text().isEmpty());
    click(w->cmdNew);
    EXPECT_TRUE(w->AddingNew);
}

TEST_F(CodesTest, AddingRefusesACodeInUseAndABlankDescriptionThenSaves)
{
    addCode(QStringLiteral("DeptCodes"), QStringLiteral("LT"), QStringLiteral("Litigation"));
    frmCodes *w = open(QStringLiteral("DeptCodes"));
    click(w->cmdNew);
    EXPECT_TRUE(w->AddingNew);
    // While a code is being added there is nothing to pick or delete, so the list button is hidden
    // and Delete and New are off until the save.
    EXPECT_FALSE(w->cmdCodeList->isVisible());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdNew->isEnabled());
    EXPECT_EQ(focused(), w->txtCode);

    // Adding turns the check round: a code that exists is now the one refused, and it holds the
    // focus in the same way.
    typeText(w->txtCode, QStringLiteral("LT"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Code Already In Use"));
    EXPECT_FALSE(focusTo(w->txtDescription));

    // PR is not in the table, which is an error when editing but what adding needs, so the message
    // clears and the focus may move on.
    typeInto(w->txtCode, QStringLiteral("PR"));
    EXPECT_TRUE(w->labInfo->text().isEmpty());
    // Three blanks count as no description, as the text is trimmed before it is judged.
    typeInto(w->txtDescription, QStringLiteral("   "));
    click(w->cmdSave);
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("You must enter a description"));
    EXPECT_FALSE(descriptionOf(QStringLiteral("DeptCodes"), QStringLiteral("PR")).isValid())
        << "nothing written";
    // The refused save leaves the window in adding mode, so the description can be put right and
    // saved again, as the next step does.
    EXPECT_TRUE(w->AddingNew);

    typeInto(w->txtDescription, QStringLiteral(" Probate "));
    click(w->cmdSave);
    EXPECT_EQ(descriptionOf(QStringLiteral("DeptCodes"), QStringLiteral("PR")).toString(),
              QStringLiteral("Probate"));
    // A successful save ends adding mode and brings back the three buttons it had taken away.
    EXPECT_FALSE(w->AddingNew);
    EXPECT_TRUE(w->cmdCodeList->isVisible());
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_TRUE(w->txtCode->text().isEmpty());
}

TEST_F(CodesTest, ACodeAnotherUserAddedMeanwhileIsReportedAndWhatWasTypedStays)
{
    frmCodes *w = open(QStringLiteral("ClientTypes"));
    click(w->cmdNew);
    // CORP is still free at this point, so the check on leaving the box passes and only the save
    // can discover the clash.
    typeText(w->txtCode, QStringLiteral("CORP"));
    typeInto(w->txtDescription, QStringLiteral("Company"));
    addCode(QStringLiteral("ClientTypes"), QStringLiteral("CORP"), QStringLiteral("Theirs"));
    // Queued before the click, since the message comes up while the click is being handled.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("This code is already in use.  Record will not be updated."));
    click(w->cmdSave);
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!!!!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
    // The other user's description must survive: the save neither overwrites the row nor merges
    // with it.
    EXPECT_EQ(descriptionOf(QStringLiteral("ClientTypes"), QStringLiteral("CORP")).toString(),
              QStringLiteral("Theirs"));
    // The window stays in adding mode with both texts in place, so the user can choose another
    // code without typing everything again.
    EXPECT_TRUE(w->AddingNew);
    EXPECT_EQ(w->txtCode->text(), QStringLiteral("CORP"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Company"));
}

TEST_F(CodesTest, ACodeDeletedElsewhereIsNotWrittenBack)
{
    addCode(QStringLiteral("GeneralCodes"), QStringLiteral("G1"), QStringLiteral("One"));
    frmCodes *w = open(QStringLiteral("GeneralCodes"));
    typeText(w->txtCode, QStringLiteral("G1"));
    typeInto(w->txtDescription, QStringLiteral("Changed"));
    // Removes the row behind the window's back, after the code was accepted and the description
    // edited.
    DataConnection.execute(QStringLiteral("DELETE FROM GeneralCodes"));
    click(w->cmdSave);
    // The row must not come back: saving an edited code changes an existing row and does not
    // insert one.
    EXPECT_EQ(rowsOf(QStringLiteral("GeneralCodes")), 0);
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Invalid Code"));
    // The typed description is kept although the save failed, unlike after a successful one, which
    // empties the box.
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Changed"));
}

TEST_F(CodesTest, DeleteAsksAndRemovesOnlyOnYes)
{
    addCode(QStringLiteral("GradeCodes"), QStringLiteral("P"), QStringLiteral("Partner"));
    addCode(QStringLiteral("GradeCodes"), QStringLiteral("S"), QStringLiteral("Solicitor"));
    frmCodes *w = open(QStringLiteral("GradeCodes"));
    // No comes first on purpose: it must leave P in place for the round that answers Yes.
    for (MsgResult answer : {MsgResult::vbNo, MsgResult::vbYes}) {
        SCOPED_TRACE(answer == MsgResult::vbYes ? "Yes" : "No");
        // After No the code is still in the box, and typeInto clears it before typing, so both
        // rounds start alike.
        typeInto(w->txtCode, QStringLiteral("P"));
        messages().answer(answer, QStringLiteral("Are you sure you want to delete this code"));
        click(w->cmdDelete);
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
        EXPECT_EQ(messages().last().buttons, platform::ui::MsgButtons::vbYesNo);
        const bool gone = answer == MsgResult::vbYes;
        EXPECT_EQ(descriptionOf(QStringLiteral("GradeCodes"), QStringLiteral("P")).isValid(), !gone);
        // The box is emptied when the code was deleted and keeps P when the answer was No.
        EXPECT_EQ(w->txtCode->text().isEmpty(), gone);
    }
    // The second code shows that the deletion took the chosen row and not the whole table.
    EXPECT_EQ(descriptionOf(QStringLiteral("GradeCodes"), QStringLiteral("S")).toString(),
              QStringLiteral("Solicitor"));
}

TEST_F(CodesTest, ACodeChosenFromTheListShowsItsDescriptionAtOnce)
{
    addCode(QStringLiteral("UndertakingTypes"), QStringLiteral("U1"), QStringLiteral("First"));
    addCode(QStringLiteral("UndertakingTypes"), QStringLiteral("U2"), QStringLiteral("Second"));
    addCode(QStringLiteral("LocalityCodes"), QStringLiteral("U3"), QStringLiteral("Other table"));
    frmCodes *w = open(QStringLiteral("UndertakingTypes"));
    w->grab().save(tempFile(QStringLiteral("frmCodes.png")));
    bool sawIt = false;
    // Set up before the click, because the steps on the list have to run from the event loop once
    // it is open, even if the click does not return until the list closes.
    QTimer::singleShot(0, w, [&] {
        widgets::frmCodeList *list = nullptr;
        (void)QTest::qWaitFor([&] {
            // The list may not exist yet, so it is looked up again at each try and must also be
            // visible before keys are sent.
            list = platform::ui::Forms::find<widgets::frmCodeList>();
            return list && list->isVisible();
        });
        // A failure here leaves the lambda and not the test, which is why sawIt is set after it
        // and checked at the end.
        ASSERT_NE(list, nullptr);
        sawIt = true;
        // U3 sits in LocalityCodes, so a count of 3 would mean that the list mixes tables.
        EXPECT_EQ(list->rows().recordCount(), 2) << "the window's own table";
        // One step down from the first row, U1, reaches U2, and Enter takes it. Expecting the
        // second row shows that the selection counts and not merely the top entry.
        QTest::keyClick(list->dgdGridList, Qt::Key_Down);
        pressEnter();
    });
    click(w->cmdCodeList);
    // The list may close a moment after the key press, so its end is awaited before the boxes are
    // read.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !platform::ui::Forms::isLoaded<widgets::frmCodeList>(); }, 2000));
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(w->txtCode->text(), QStringLiteral("U2"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Second"));
}

TEST_F(CodesTest, AbandonClosesWithoutSaving)
{
    addCode(QStringLiteral("DBCodes"), QStringLiteral("D1"), QStringLiteral("Before"));
    frmCodes *w = open(QStringLiteral("DBCodes"));
    typeText(w->txtCode, QStringLiteral("D1"));
    // Leaves an unsaved change in the window, so that the row still reading Before proves Abandon
    // wrote nothing.
    typeInto(w->txtDescription, QStringLiteral("After"));
    click(w->cmdAbandon);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmCodes>());
    EXPECT_EQ(descriptionOf(QStringLiteral("DBCodes"), QStringLiteral("D1")).toString(),
              QStringLiteral("Before"));
}

} // namespace
