// The undertakings tab on its own, on a bare window with the record window's seven tab pages: the list and
// its order, adding, checking, editing (the opened undertaking, whatever is clicked next), discharging,
// deleting, the closed matter, the rights and read-only mode, the type box, and the writes that find their
// row gone.
#include "clients/windows/UndertakingsTab.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testsupport;
using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::MsgResult;

namespace undertakingstest {

// The record window as far as the tab needs it: its seven pages, the undertakings on the sixth.
class frmRecordStandIn : public Form
{
    Q_OBJECT
public:
    // SSTab1 already exists when this body runs, because its in-class initialiser is executed
    // before it. The tab is created last, since it needs a page to sit on.
    frmRecordStandIn()
    {
        auto *layout = new QVBoxLayout(this);
        SSTab1->setObjectName(QStringLiteral("SSTab1"));
        layout->addWidget(SSTab1);
        // The order of the captions fixes the page numbers. Undertakings is the sixth, so it has
        // index 5, the number that open() passes to tabChosen and otherTabsEnabled() skips.
        for (const char *caption :
             {"&Client ", "&Matters", "&Transactions", "&Bills", "T&ime", "&Undertakings", "Client C&odes"})
            pages.append(SSTab1->widget(SSTab1->addTab(new QWidget, QString::fromLatin1(caption))));
        tab = new clients::UndertakingsTab(*this, pages.at(5));
        // The size leaves the grid room on its page; open() waits until the grid's viewport is
        // more than 40 pixels high before a test clicks in it.
        resize(900, 600);
    }
    QTabWidget *SSTab1 = new QTabWidget(this);
    QList<QWidget *> pages;
    clients::UndertakingsTab *tab = nullptr;
};

} // namespace undertakingstest

namespace {
using namespace undertakingstest;

// The one matter that SetUp stores. It begins with its client's reference, SMI001, which a test
// passes by itself to stand for a client with no matter chosen.
const QString Matter = QStringLiteral("SMI001001");

// The tests share one pattern: rows are written straight to the database with addRow, open() shows
// the tab and reads them, and the result is checked both in the widgets and in the table.
class UndertakingsTabTest : public TolvaneTest
{
protected:
    // Each test starts with one fee earner, one undertaking type and one open matter, and with no
    // undertakings. The base class goes first, as the data file and db() are used straight after
    // it.
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
        // The right is granted here for the tests that write; the read-only test sets it again for
        // each of its cases before it opens the window.
        common::UserRights.CliUpdateRec = true;
        db().execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('JS', 'Jane Smith')"));
        db().execute(QStringLiteral(
            "INSERT INTO UndertakingTypes (Code, Description) VALUES ('LAND', 'Land registry')"));
        // The matter holds only the code JS, so the name Jane Smith on the tab has to come from
        // the FeeEarners row above. Status O is open; the closed-matter test changes it to C.
        db().execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Description, Fee_Earner, Status) "
                           "VALUES (?, 'SMI001', 'Sale of 1 High St', 'JS', 'O')"),
            {Matter});
    }
    // The window is unloaded before the base class tears down. A test that unloads its own window
    // must set the pointer to null, or it would be unloaded a second time here.
    void TearDown() override
    {
        if (window)
            window->unload();
        TolvaneTest::TearDown();
    }
    // Shows the window on the undertakings page and then tells the tab which matter to read. The
    // returned reference is good until the window is unloaded, so a loop that reopens the window
    // must take a new one.
    clients::UndertakingsTab &open(const QString &matterRef = Matter)
    {
        window = Forms::instance<frmRecordStandIn>();
        window->load();
        // EXPECT is used because ASSERT can only stand in a function that returns void, and this
        // one returns the tab.
        EXPECT_TRUE(showActive(window));
        window->SSTab1->setCurrentIndex(5);
        // The page is laid out before anything is clicked on it.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return window->tab->dtgUndertakings->viewport()->height() > 40; }, 2000));
        window->tab->tabChosen(5, matterRef, QString());
        return *window->tab;
    }
    // Writes a row without going through the tab. The number is one above the highest so far, or 1
    // in an empty table, so rows added later have higher numbers. A discharge date left out is
    // stored as NULL.
    void addRow(const QString &date, const QString &details, const QVariant &givenRec = QStringLiteral("G"),
                const QVariant &discharged = QVariant())
    {
        // The discharge date comes before given-or-received in the column list, the reverse of
        // this method's parameters, so the bound values follow the columns.
        db().execute(
            QStringLiteral(
                "INSERT INTO Undertakings (IDNumber, MatterRef, DateOfUT, DetailsOfUT, DischargeDate, "
                "GivenRecUT, TypeOfUT) VALUES ((SELECT COALESCE(MAX(IDNumber), 0) + 1 FROM Undertakings), ?, "
                "?, ?, ?, ?, '')"),
            {Matter, date, details, discharged, givenRec});
    }
    // Types an entry into the open details, as a user does.
    void typeEntry(clients::UndertakingsTab &t, const QString &date, const QString &details,
                   const QString &discharged = QString())
    {
        // The boxes are filled in the order given, and moving to the next one makes the box being
        // left check its text. A date that is refused would therefore fail the focus check on the
        // next box.
        for (auto [box, text] : {std::pair{t.txtUTDateGiven, date}, std::pair{t.txtUTDetails, details},
                                 std::pair{t.txtUTDateDischarged, discharged}}) {
            // A failure here ends this helper but not the test that called it.
            ASSERT_TRUE(focusTo(box));
            // Clearing first lets the helper replace what an opened undertaking or an earlier case
            // put in the box. An empty text then simply leaves the box empty.
            clearText(box);
            typeText(box, text);
        }
    }
    // Each row becomes its date, details and discharge date with a space between. An undertaking
    // not yet discharged therefore ends in a space, as in "01/05/2026 Before them ".
    QStringList listed(clients::UndertakingsTab &t)
    {
        QStringList out;
        const QAbstractItemModel *m = t.dtgUndertakings->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString() + QLatin1Char(' ') + m->index(r, 2).data().toString() +
                       QLatin1Char(' ') + m->index(r, 4).data().toString();
        return out;
    }
    // Opens a row by double-clicking it. visualRect answers in viewport coordinates, so the clicks
    // go to the viewport and not to the table itself.
    void openRow(clients::UndertakingsTab &t, int row)
    {
        t.dtgUndertakings->setCurrentIndex(t.dtgUndertakings->model()->index(row, 2));
        const QRect cell = t.dtgUndertakings->visualRect(t.dtgUndertakings->currentIndex());
        QTest::mouseClick(t.dtgUndertakings->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(t.dtgUndertakings->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // True when the six pages other than this tab's are enabled. The tests use it to tell whether
    // an entry is open, since adding and editing lock the rest of the window.
    bool otherTabsEnabled() const
    {
        for (int i = 0; i < 7; ++i)
            if (i != 5 && !window->SSTab1->isTabEnabled(i))
                return false;
        return true;
    }
    // Finds the row by its details, so a test gives each undertaking different details. The column
    // name is put into the text because SQL cannot bind a name as a parameter.
    QVariant stored(const QString &column, const QString &details)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Undertakings WHERE DetailsOfUT = ?").arg(column),
                           {details});
    }

    // Null while no window is open; TearDown relies on that.
    frmRecordStandIn *window = nullptr;
};

// Follows three additions from an empty list, checking the locked state during each entry and the
// released state after it, then the order of the list and what was stored.
TEST_F(UndertakingsTabTest, AddingFillsAnEmptyListInDateThenEntryOrder)
{
    clients::UndertakingsTab &t = open();
    EXPECT_EQ(t.labUTMatRef->text(), Matter);
    EXPECT_EQ(t.labUTMatterDes->text(), QStringLiteral("Sale of 1 High St"));
    EXPECT_EQ(t.labUTFeeEarner->text(), QStringLiteral("Jane Smith"));
    EXPECT_FALSE(t.dtgUndertakings->isEnabled()) << "no undertakings yet";
    EXPECT_TRUE(t.cmdAddUT->isEnabled());
    EXPECT_FALSE(t.Frame9->isEnabled());

    // The dates are typed in three forms: with slashes, short, and digits alone. "1/5/26" is read
    // day first as 1 May 2026. It is entered second but must be listed first, while the two on 10
    // May keep the order they were entered in.
    const char *entries[][2] = {
        {"10/05/2026", "Second on the tenth"}, {"1/5/26", "Before them"}, {"10052026", "Third on the tenth"}};
    for (const auto &e : entries) {
        SCOPED_TRACE(e[1]);
        click(t.cmdAddUT);
        EXPECT_EQ(t.labUTStatus->text(), QStringLiteral("Add New Undertaking"));
        // With the other pages and the grid locked, the user can finish the entry or clear it but
        // not wander off and leave it half typed.
        EXPECT_FALSE(otherTabsEnabled());
        EXPECT_FALSE(t.dtgUndertakings->isEnabled());
        EXPECT_TRUE(t.Frame9->isEnabled());
        EXPECT_EQ(t.cboUTGivenRec->currentText(), QStringLiteral("G - Given"));
        EXPECT_FALSE(t.cmdDeleteUT->isEnabled());
        // Typing can start at once, with the date.
        EXPECT_EQ(focused(), t.txtUTDateGiven);
        typeEntry(t, QString::fromLatin1(e[0]), QString::fromLatin1(e[1]));
        click(t.cmdUpdateUT);
        // Saving ends the add: the other pages and the list are usable again, and the details are
        // locked and emptied for the next round of this loop.
        EXPECT_FALSE(t.NewUndertaking);
        EXPECT_TRUE(otherTabsEnabled());
        EXPECT_TRUE(t.dtgUndertakings->isEnabled());
        EXPECT_FALSE(t.Frame9->isEnabled());
        EXPECT_TRUE(t.txtUTDetails->text().isEmpty());
        EXPECT_TRUE(t.labUTStatus->text().isEmpty());
    }
    EXPECT_EQ(listed(t), (QStringList{QStringLiteral("01/05/2026 Before them "),
                                      QStringLiteral("10/05/2026 Second on the tenth "),
                                      QStringLiteral("10/05/2026 Third on the tenth ")}));
    // The list shows day, month, year, while the table holds the date as year-month-day.
    EXPECT_EQ(stored(QStringLiteral("DateOfUT"), QStringLiteral("Before them")).toString(),
              QStringLiteral("2026-05-01"));
    // A discharge box left empty is stored as NULL, not as an empty date.
    EXPECT_TRUE(stored(QStringLiteral("DischargeDate"), QStringLiteral("Before them")).isNull());
    EXPECT_EQ(stored(QStringLiteral("GivenRecUT"), QStringLiteral("Before them")).toString(),
              QStringLiteral("G"));
    EXPECT_EQ(stored(QStringLiteral("TypeOfUT"), QStringLiteral("Before them")).toString(), QString());
    // SetUp inserts the matter without this column, and after three additions it must still read
    // as 0. toInt gives 0 for NULL as well.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Undertaking FROM Matter_Details WHERE Number = ?"), {Matter})
                  .toInt(),
              0)
        << "the matter's own flag is the user's";
}

TEST_F(UndertakingsTabTest, UpdateRefusesAMissingDateOrBlankDetailsAndKeepsTheEntry)
{
    // The message is put together from two parts. The date part carries its line break even when
    // it stands alone, as the third case shows, and the details part has none. Details of nothing
    // but spaces count as missing.
    const struct
    {
        const char *date;
        const char *details;
        const char *message;
    } cases[] = {
        {"", "   ",
         "You must enter the date the undertaking was given.\n\rYou must enter details of the undertaking."},
        {"02/05/2026", "  ", "You must enter details of the undertaking."},
        {"", "Keys", "You must enter the date the undertaking was given.\n\r"},
    };
    clients::UndertakingsTab &t = open();
    // Add is clicked once for the three cases, because each refusal leaves the entry open for the
    // next one to type over.
    click(t.cmdAddUT);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        typeEntry(t, QString::fromLatin1(c.date), QString::fromLatin1(c.details));
        // The answer is queued before the click, since the message comes up while the click is
        // being handled.
        messages().answer(MsgResult::vbOK);
        click(t.cmdUpdateUT);
        const RecordedMessage said = messages().last();
        EXPECT_EQ(said.text, QString::fromLatin1(c.message));
        EXPECT_EQ(said.title, QStringLiteral("Warning"));
        EXPECT_EQ(said.icon, MsgIcon::vbInformation);
        EXPECT_TRUE(t.NewUndertaking) << "still adding";
        // The text stays exactly as typed, spaces included, so the user can correct it.
        EXPECT_EQ(t.txtUTDetails->text(), QString::fromLatin1(c.details));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Undertakings")).toInt(), 0);
}

// Two undertakings are stored so that a write to the wrong row would show. The second has no
// given-or-received value, which is used at the end.
TEST_F(UndertakingsTabTest, EditingChangesTheOpenedUndertakingAndDischargesIt)
{
    addRow(QStringLiteral("2026-01-02"), QStringLiteral("First"), QStringLiteral("R"));
    addRow(QStringLiteral("2026-01-03"), QStringLiteral("Second"), QString());
    clients::UndertakingsTab &t = open();
    openRow(t, 0);
    EXPECT_EQ(t.labUTStatus->text(), QStringLiteral("Edit Undertaking"));
    // The stored 2026-01-02 is shown as 02/01/2026, the form the box also accepts back.
    EXPECT_EQ(t.txtUTDateGiven->text(), QStringLiteral("02/01/2026"));
    EXPECT_EQ(t.txtUTDateDischarged->text(), QString());
    EXPECT_EQ(t.cboUTGivenRec->currentText(), QStringLiteral("R - Received"));
    EXPECT_EQ(t.labUndertakingType->text(), QStringLiteral("No code specified"));
    EXPECT_TRUE(t.cmdDeleteUT->isEnabled());
    EXPECT_FALSE(otherTabsEnabled());
    EXPECT_TRUE(t.dtgUndertakings->isEnabled()) << "the grid stays usable while editing";

    // A click on the other row does not change which undertaking Update writes.
    t.dtgUndertakings->setCurrentIndex(t.dtgUndertakings->model()->index(1, 0));
    typeEntry(t, QStringLiteral("02/01/2026"), QStringLiteral("First, changed"),
              QStringLiteral("20/06/2026"));
    click(t.cmdUpdateUT);
    EXPECT_EQ(stored(QStringLiteral("DischargeDate"), QStringLiteral("First, changed")).toString(),
              QStringLiteral("2026-06-20"));
    // The given-or-received box was not touched, so the value it was opened with has to be written
    // back unchanged.
    EXPECT_EQ(stored(QStringLiteral("GivenRecUT"), QStringLiteral("First, changed")).toString(),
              QStringLiteral("R"));
    // Second was the current row in the grid when Update was clicked, yet it keeps its date: the
    // write goes by the undertaking that was opened.
    EXPECT_EQ(stored(QStringLiteral("DateOfUT"), QStringLiteral("Second")).toString(),
              QStringLiteral("2026-01-03"));
    EXPECT_EQ(listed(t).first(), QStringLiteral("02/01/2026 First, changed 20/06/2026"));

    // An empty given-or-received opens as unknown; emptying the discharge date undischarges.
    openRow(t, 0);
    typeEntry(t, QStringLiteral("02/01/2026"), QStringLiteral("First, changed"), QString());
    click(t.cmdUpdateUT);
    EXPECT_TRUE(stored(QStringLiteral("DischargeDate"), QStringLiteral("First, changed")).isNull());
    openRow(t, 1);
    EXPECT_EQ(t.cboUTGivenRec->currentText(), QStringLiteral("U - Unknown"));
    // Clear leaves the entry without saving and unlocks the other pages. An edited number of 0
    // means that no undertaking is open.
    click(t.cmdClearUT);
    EXPECT_TRUE(otherTabsEnabled());
    EXPECT_EQ(t.editedId(), 0);
    EXPECT_TRUE(t.cmdAddUT->isEnabled());
}

TEST_F(UndertakingsTabTest, DeleteAsksAndTakesOnlyTheOpenedUndertaking)
{
    addRow(QStringLiteral("2026-01-02"), QStringLiteral("Keep"));
    addRow(QStringLiteral("2026-01-03"), QStringLiteral("Remove"));
    clients::UndertakingsTab &t = open();
    // Row 1 is Remove, since 3 January sorts after 2 January.
    openRow(t, 1);
    // No comes first. It must leave the undertaking open, which is why the second click on Delete
    // needs no new double click.
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to delete this undertaking?"));
    click(t.cmdDeleteUT);
    EXPECT_EQ(messages().last().title, QStringLiteral("Delete Undertaking"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbQuestion);
    EXPECT_EQ(t.labUTStatus->text(), QStringLiteral("Edit Undertaking")) << "No leaves it open";
    messages().answer(MsgResult::vbYes);
    click(t.cmdDeleteUT);
    // The list is read again after the delete, and the count below checks that the table lost one
    // row and no more.
    EXPECT_EQ(listed(t), QStringList{QStringLiteral("02/01/2026 Keep ")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Undertakings")).toInt(), 1);
}

// Another workstation deleted the undertaking that is open here: the write says it changed nothing.
TEST_F(UndertakingsTabTest, AnUpdateOrDeleteThatFindsItsRowGoneSaysSo)
{
    // Each way of writing gets its own row and its own window, so nothing is left open from the
    // first to the second.
    for (bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "update");
        addRow(QStringLiteral("2026-01-02"), QStringLiteral("Gone"));
        clients::UndertakingsTab &t = open();
        openRow(t, 0);
        // The row goes directly from the table while the tab still holds its number, which is what
        // a delete elsewhere looks like from here.
        db().execute(QStringLiteral("DELETE FROM Undertakings"));
        if (deleting) {
            // Deleting raises two messages in turn, first the question and then the warning, so
            // two answers are queued in that order. Updating asks nothing and needs one.
            messages().answer(MsgResult::vbYes);
            messages().answer(MsgResult::vbOK, QStringLiteral("was not deleted"));
            click(t.cmdDeleteUT);
        } else {
            messages().answer(MsgResult::vbOK, QStringLiteral("was not updated"));
            click(t.cmdUpdateUT);
        }
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
        // An update that matches no row must not turn into an insert and bring the undertaking
        // back.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Undertakings")).toInt(), 0)
            << "nothing added";
        // The tab also catches up with the table: the vanished row leaves the list and the entry
        // is closed.
        EXPECT_TRUE(listed(t).isEmpty());
        EXPECT_EQ(t.editedId(), 0);
        window->unload();
        // Without this TearDown would unload the same window again.
        window = nullptr;
    }
}

TEST_F(UndertakingsTabTest, NoMatterOffersNothingAndAClosedMatterIsOnlyShown)
{
    addRow(QStringLiteral("2026-01-02"), QStringLiteral("On the matter"));
    // A client's reference alone matches no matter, so the stored undertaking must not be listed.
    clients::UndertakingsTab &t = open(QStringLiteral("SMI001"));
    EXPECT_FALSE(t.cmdAddUT->isEnabled()) << "no matter to add to";
    EXPECT_TRUE(listed(t).isEmpty());
    EXPECT_TRUE(t.labUTMatterDes->text().isEmpty());
    // The handler is called directly because a click on a disabled button does nothing. It has to
    // refuse by itself when there is no matter.
    t.cmdAddUT_Click();
    EXPECT_FALSE(t.NewUndertaking);

    db().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'C'"));
    // Choosing the page again makes the tab read the matter afresh, now with its closed status.
    // The undertaking is listed, but the frame is disabled.
    window->tab->tabChosen(5, Matter, QString());
    EXPECT_EQ(listed(t).size(), 1);
    EXPECT_FALSE(t.Frame8->isEnabled());
    EXPECT_FALSE(t.cmdAddUT->isEnabled() && t.Frame8->isEnabled());
    // A call for another tab of the window is not this tab's.
    window->tab->tabChosen(4, QStringLiteral("SMI001"), QString());
    // Page 4 was passed with another reference, and the label still shows the matter: the call was
    // ignored.
    EXPECT_EQ(t.labUTMatRef->text(), Matter);
}

// Writing needs both the right and a window that is not read-only, so one case of the three is
// editable.
TEST_F(UndertakingsTabTest, WithoutTheRightOrPastTheYearTheUndertakingsCanOnlyBeRead)
{
    addRow(QStringLiteral("2026-01-02"), QStringLiteral("Read me"));
    const struct
    {
        bool right;
        bool readOnly;
        bool editable;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("right %1, read-only %2").arg(c.right).arg(c.readOnly).toStdString());
        // The right is set before the window opens, and read-only mode after it, in the order the
        // tab meets them.
        common::UserRights.CliUpdateRec = c.right;
        clients::UndertakingsTab &t = open();
        t.setReadOnly(c.readOnly);
        // The casts give the list one element type, as the buttons and the label are of different
        // classes.
        for (QWidget *w : {static_cast<QWidget *>(t.cmdAddUT), static_cast<QWidget *>(t.cmdUpdateUT),
                           static_cast<QWidget *>(t.cmdDeleteUT), static_cast<QWidget *>(t.labUTStatus)})
            EXPECT_EQ(w->isVisible(), c.editable) << w->objectName().toStdString();
        // Opening to read works in each case, and Clear stays visible so that the details can be
        // closed again.
        openRow(t, 0);
        EXPECT_EQ(t.txtUTDetails->text(), QStringLiteral("Read me"));
        EXPECT_TRUE(t.cmdClearUT->isVisible());
        // Nothing can be written by any way in.
        t.txtUTDetails->setText(QStringLiteral("Changed"));
        // Calling the handlers directly goes past the hidden buttons. In the editable case the
        // update must be stored and the row must still be there after the delete handler has run.
        t.cmdUpdateUT_Click();
        t.cmdDeleteUT_Click();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT DetailsOfUT FROM Undertakings")).toString(),
                  c.editable ? QStringLiteral("Changed") : QStringLiteral("Read me"));
        // The editable case has changed the details, so they are put back for the next case.
        db().execute(QStringLiteral("UPDATE Undertakings SET DetailsOfUT = 'Read me'"));
        window->unload();
        window = nullptr;
    }
}

TEST_F(UndertakingsTabTest, TypeBoxTakesCapitalsAndOnlyKnownCodes)
{
    clients::UndertakingsTab &t = open();
    click(t.cmdAddUT);
    ASSERT_TRUE(focusTo(t.txtUTType));
    // The hyphen is refused with one beep and the letters become capitals, so "la-nd" ends as
    // LAND.
    typeText(t.txtUTType, QStringLiteral("la-nd"));
    EXPECT_EQ(t.txtUTType->text(), QStringLiteral("LAND"));
    EXPECT_EQ(messages().beeps(), 1);
    EXPECT_TRUE(focusTo(t.txtUTDetails));
    EXPECT_EQ(t.labUndertakingType->text(), QStringLiteral("Land registry"));

    ASSERT_TRUE(focusTo(t.txtUTType));
    clearText(t.txtUTType);
    typeText(t.txtUTType, QStringLiteral("XX"));
    // Leaving the box looks the code up, and XX is not in the table. The earlier description must
    // go too, or Land registry would stand beside a code it does not belong to.
    EXPECT_FALSE(focusTo(t.txtUTDetails)) << "a code the table does not hold keeps the focus";
    EXPECT_EQ(focused(), t.txtUTType);
    EXPECT_TRUE(t.labUndertakingType->text().isEmpty());
    // An empty box is allowed, so clearing it is the way out for a user who does not know the
    // code.
    clearText(t.txtUTType);
    EXPECT_TRUE(focusTo(t.txtUTDetails));
    EXPECT_EQ(t.labUndertakingType->text(), QStringLiteral("No code specified"));

    // A date box refuses what is no date, with the shared message, and keeps the focus.
    ASSERT_TRUE(focusTo(t.txtUTDateGiven));
    // The text has the right form, but February has no 31st day, so it must fail as a date and not
    // just as a pattern.
    typeText(t.txtUTDateGiven, QStringLiteral("31/02/2026"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Incorrect date format"));
    EXPECT_FALSE(focusTo(t.txtUTDetails));
    EXPECT_EQ(focused(), t.txtUTDateGiven);
}

} // namespace
#include "UndertakingsTabTest.moc"
