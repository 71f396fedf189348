// The payee names editor and picker: trimmed names, edits and deletes without a question, the empty list,
// and where the picker opens and what it writes.
#include "UserWindowsFixture.h"

#include "settings/windows/frmPayeeList.h"
#include "settings/windows/frmPayeeNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace testsupport;
using platform::ui::Forms;
using settings::frmPayeeList;
using settings::frmPayeeNames;

namespace {

// Works the editor through its boxes and grid and checks the Payees table with names(). There is
// no TearDown of its own here, so each test that opens the editor unloads it as its last step.
class PayeeNamesTest : public UserWindowsFixture
{
protected:
    // Sorted by PayeeID, so a renamed payee keeps its place in the list and a repeated name shows
    // up twice.
    QStringList names()
    {
        QStringList out;
        platform::db::Recordset r =
            common::DataConnection.query(QStringLiteral("SELECT Name FROM Payees ORDER BY PayeeID"));
        for (; !r.eof(); r.moveNext())
            out << r.text(QStringLiteral("Name"));
        return out;
    }
    // The tests call this before opening a window, so the rows are there when its grid is filled.
    void addPayee(const QString &name)
    {
        common::DataConnection.execute(QStringLiteral("INSERT INTO Payees (Name) VALUES (?)"), {name});
    }
    static QString cell(frmPayeeNames &w, int row)
    {
        return w.dgdPayees->model()->index(row, 0).data().toString();
    }
    // Replaces whatever is in the box, so it adds a payee when none is chosen and renames the
    // chosen one otherwise.
    void save(frmPayeeNames &w, const QString &typed)
    {
        ASSERT_TRUE(focusTo(w.txtDescription));
        clearText(w.txtDescription);
        typeText(w.txtDescription, typed);
        click(w.cmdSave);
    }
};

TEST_F(PayeeNamesTest, NamesAreSavedTrimmedAndMayRepeat)
{
    frmPayeeNames *w = openChild<frmPayeeNames>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cheque Payee Names"));
    EXPECT_FALSE(w->dgdPayees->isEnabled()) << "no payees yet";
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("New Payee"));
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdNew->isEnabled());
    // stored is the whole table after the case, so the cases build on each other and their order
    // matters.
    struct Case
    {
        const char *typed;
        const char *info;
        QStringList stored;
    };
    // Blanks alone are refused and store nothing. The second case is trimmed to "Smith & Co", and
    // the third adds the same name again as a second row.
    const Case cases[] = {
        {"   ", "You must enter a Payee Name", {}},
        {"  Smith & Co  ", "New Payee", {QStringLiteral("Smith & Co")}},
        {"Smith & Co", "New Payee", {QStringLiteral("Smith & Co"), QStringLiteral("Smith & Co")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        save(*w, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->labInfo->text(), QString::fromLatin1(c.info));
        EXPECT_EQ(names(), c.stored);
    }
    // The grid was closed while there were no payees, and opens now that there are some.
    EXPECT_TRUE(w->dgdPayees->isEnabled());
    EXPECT_EQ(w->dgdPayees->model()->rowCount(), 2);
    EXPECT_TRUE(w->txtDescription->text().isEmpty());
    w->unload();
}

TEST_F(PayeeNamesTest, AChosenPayeeIsRenamedOrDeletedWithoutAQuestion)
{
    for (const char *name : {"Alpha Ltd", "Bravo plc", "Sierra Bank", "Tango"})
        addPayee(QString::fromLatin1(name));
    frmPayeeNames *w = openChild<frmPayeeNames>();
    ASSERT_EQ(w->dgdPayees->model()->rowCount(), 4);
    ASSERT_TRUE(focusTo(w->dgdPayees));
    // A letter key jumps to a name: S passes Alpha Ltd and Bravo plc and stops at Sierra Bank, row
    // 2 counting from 0.
    pressKey(w->dgdPayees, Qt::Key_S);
    EXPECT_EQ(w->dgdPayees->currentIndex().row(), 2) << "the first name at or after S";
    pressKey(w->dgdPayees, Qt::Key_Return);
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Sierra Bank"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Edit: Sierra Bank"));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    // The trailing blank must be trimmed on a rename too, as the list below shows.
    save(*w, QStringLiteral("Sierra Bank plc "));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Alpha Ltd"), QStringLiteral("Bravo plc"),
                                    QStringLiteral("Sierra Bank plc"), QStringLiteral("Tango")}));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("New Payee"));

    doubleClickRow(w->dgdPayees, 1);
    ASSERT_EQ(w->labInfo->text().left(6), QStringLiteral("Edit: "));
    // The name is taken from the window, so the test does not depend on which payee is in row 1
    // after the rename. It must be read before Delete ends the edit.
    const QString chosen = w->txtDescription->text();
    click(w->cmdDelete);
    EXPECT_FALSE(names().contains(chosen));
    EXPECT_EQ(names().size(), 3);
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("New Payee"));
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->dgdPayees->model()->rowCount(), 3);
    // Neither the rename nor the delete may have brought up a message box.
    EXPECT_TRUE(messages().messages().isEmpty());
    w->unload();
}

TEST_F(PayeeNamesTest, ThePickerOpensAtTheBoxTextWithApostrophesAsBlanks)
{
    for (const char *name : {"Alpha", "O Brien", "O'Brien", "Zulu"})
        addPayee(QString::fromLatin1(name));
    // Sorted by name, which puts "O Brien" in row 1 and "O'Brien" in row 2; the rows expected
    // below count on that.
    const platform::db::Recordset rows =
        common::DataConnection.query(QStringLiteral("SELECT Name FROM Payees ORDER BY Name"));
    struct Case
    {
        const char *box;
        int row;
    };
    // "O'B" is looked up as "O B" and so stops at "O Brien" in row 1, not at "O'Brien". "o b"
    // shows that case does not matter, and "zz", which lies beyond the last name, falls back to
    // row 0 just as an empty box does.
    const Case cases[] = {{"", 0}, {"O'B", 1}, {"o b", 1}, {"Z", 3}, {"zz", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(frmPayeeList::startRow(rows, QString::fromLatin1(c.box)), c.row) << c.box;

    QLineEdit box;
    box.setText(QStringLiteral("o'b"));
    box.show();
    // Queued beforehand because open() does not return until the picker has closed; the timer
    // presses the keys while it is up.
    QTimer::singleShot(0, [] {
        auto *list = Forms::find<frmPayeeList>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentRow(), 1);
        // Z moves from the starting row to Zulu, and Return writes that name over the text in the
        // box.
        pressKey(list->dgdGridList, Qt::Key_Z);
        pressKey(list->dgdGridList, Qt::Key_Return);
    });
    frmPayeeList::open(&box);
    EXPECT_EQ(box.text(), QStringLiteral("Zulu"));
    EXPECT_FALSE(Forms::isLoaded<frmPayeeList>());
}

} // namespace
