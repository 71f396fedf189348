// The archive windows on a fixture archive: the archive window's list (sorting, narrowing, read again only
// when the archive changed), the archived pickers, the record window with its lists and memos, and the
// deletion dialog's rights. Pictures of the archive and record windows go to the shots folder.
#include "ArchiveFixture.h"

#include "archive/windows/frmArchClientList.h"
#include "archive/windows/frmArchMatterList.h"
#include "archive/windows/frmArchMatterList1.h"
#include "archive/windows/frmArchive.h"
#include "archive/windows/frmArchiveDelete.h"
#include "archive/windows/frmArchiveDetails.h"
#include "common/Globals.h"
#include "platform/ui/MdiMainForm.h"
#include "reportout/windows/frmProgress.h"
#include "support/ProgressWindowWatch.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace archivetest;
using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::MsgResult;

namespace archivewindowstest {

// A main window of the test's own to hold the archive windows as children. It stands in a named
// namespace because the code moc generates refers to the class by its qualified name, which an
// unnamed namespace does not allow. Since Q_OBJECT is used in a .cpp file, the .moc include at the
// end is needed for the link.
class frmArchiveTestMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

} // namespace archivewindowstest

namespace {

using archivewindowstest::frmArchiveTestMain;

// Owns a main window and a small archive that the tests share in shape: SMI001 with four matters,
// MAR001 with one and ABB001 with none. The deletion and picker tests count on exactly these, and
// on SMI001003 being the matter with lines, time and an undertaking.
class ArchiveWindowsTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        common::FontName = QStringLiteral("Sans Serif");
        common::FontSize = 8;
        archiveClient(QStringLiteral("SMI001"), QStringLiteral("Bob"), QStringLiteral("Smith"),
                      QStringLiteral("FE1"), QStringLiteral("1 High St"));
        archiveClient(QStringLiteral("MAR001"), QStringLiteral("Ann"), QStringLiteral("Martin"), {},
                      QStringLiteral("2 Low Rd"));
        archiveClient(QStringLiteral("ABB001"), QString(), QStringLiteral("Abbot"), {},
                      QStringLiteral("3 Mill Ln"));
        // The numbers are chosen for the picker: 002 and 003 sort before the typed 02, while 020
        // and 021 begin with it. All five matters have the same date, so in the deletion the date
        // alone cannot tell them apart.
        for (const char *m : {"SMI001002", "SMI001003", "SMI001020", "SMI001021", "MAR001001"})
            archiveMatter(QLatin1String(m), QStringLiteral("FE1"), QStringLiteral("2025-04-05"));
        const QString m = QStringLiteral("SMI001003");
        // These four lines give the record window its running balances: office 100.00 and then
        // 60.00, client 500.00 and then 300.00.
        archiveLine(m, QStringLiteral("2025-01-10"), 11, QStringLiteral("OD"), 10000);
        archiveLine(m, QStringLiteral("2025-01-11"), 12, QStringLiteral("OC"), 4000);
        archiveLine(m, QStringLiteral("2025-01-12"), 13, QStringLiteral("CC"), 50000);
        archiveLine(m, QStringLiteral("2025-01-13"), 14, QStringLiteral("CD"), 20000);
        archiveTime(m, QStringLiteral("2025-01-10"), 15, QStringLiteral("D"), 15000);
        archiveUndertaking(m, QStringLiteral("2025-01-10"), QVariant(), QStringLiteral("To hold the deeds"));
        main = new frmArchiveTestMain;
        // A fatal failure in SetUp skips the test's body but not TearDown, which therefore has to
        // cope with a partly built fixture.
        ASSERT_TRUE(testsupport::showMainWindow(main, 1100, 760));
    }
    void TearDown() override
    {
        // main is still null when SetUp stopped before creating it. The main window is unloaded
        // first so that it closes in the ordinary way before its memory goes.
        if (main) {
            main->unload();
            delete main;
        }
        // Qt leaves deleteLater() objects to the event loop, which does not run between tests.
        // They are destroyed here, before the base class takes down the archive that they may
        // still be using.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ArchiveTest::TearDown();
    }
    // Shows the single instance of T inside the main window and lets its pending events run, so it
    // is shown and activated when the caller looks at it. The checks are EXPECT because gtest's
    // ASSERT needs a function returning void.
    template <class T> T *child()
    {
        // Windows unloaded before are gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *w = Forms::instance<T>();
        EXPECT_TRUE(main->showChild(w));
        QCoreApplication::processEvents();
        return w;
    }
    // Saves a picture for people to look at. The results of mkpath and save are not checked, so a
    // folder that cannot be written does not fail a test.
    void shot(QWidget *w, const QString &name)
    {
        QDir().mkpath(QStringLiteral("/work/shots-archive"));
        w->grab().save(QStringLiteral("/work/shots-archive/") + name);
    }
    frmArchiveTestMain *main = nullptr;
};

TEST_F(ArchiveWindowsTest, TheArchiveWindowSortsAndNarrowsWhatItReadOnce)
{
    auto *w = child<archive::frmArchive>();
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(w->shownReferences(), (QStringList{"ABB001", "MAR001", "SMI001"}));
    EXPECT_EQ(w->heading(0), QStringLiteral("Reference >"));
    // The steps build on one another: each starts from the sorting and narrowing left by the one
    // before, so they cannot be reordered or run singly. The heading is checked as well as the
    // rows because sorting by last name (Abbot, Martin, Smith) gives the same order as by
    // reference; the mark leaving the first heading shows that the sort moved.
    const struct
    {
        const char *name;
        std::function<void()> act;
        QStringList shown;
        const char *heading0;
    } steps[] = {
        {"first click on Reference keeps the order",
         [&] { w->DataGrid1->horizontalHeader()->sectionClicked(0); },
         {"ABB001", "MAR001", "SMI001"},
         "Reference >"},
        {"second click sorts down",
         [&] { w->DataGrid1->horizontalHeader()->sectionClicked(0); },
         {"SMI001", "MAR001", "ABB001"},
         "Reference <"},
        {"last name",
         [&] { w->DataGrid1->horizontalHeader()->sectionClicked(1); },
         {"ABB001", "MAR001", "SMI001"},
         "Reference"},
        {"S then M narrows to M alone",
         [&] { testsupport::typeText(w->DataGrid1, QStringLiteral("sm")); },
         {"MAR001"},
         "Reference"},
        {"Backspace begins none",
         [&] { testsupport::pressKey(w->DataGrid1, Qt::Key_Backspace); },
         {},
         "Reference"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(w->shownReferences(), s.shown);
        EXPECT_EQ(w->heading(0), QLatin1String(s.heading0));
    }
    // Five steps of sorting and narrowing were served from the rows already in memory.
    EXPECT_EQ(w->reads(), 1);
    // Another connection's change is read at the next activation; an unchanged archive is not read again.
    auto *other = child<archive::frmArchiveDetails>();
    other->unload();
    main->showChild(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->reads(), 1);
    archiveClient(QStringLiteral("NEW001"), QStringLiteral("Nia"), QStringLiteral("New"));
    auto *again = child<archive::frmArchiveDetails>();
    again->unload();
    main->showChild(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->reads(), 2);
    // The list was narrowed to nothing before, so finding NEW001 shows that reading again also
    // lifts the narrowing.
    EXPECT_TRUE(w->shownReferences().contains(QStringLiteral("NEW001")));
    shot(main, QStringLiteral("archive-window.png"));
}

TEST_F(ArchiveWindowsTest, DeleteIsMANAGERsAlone)
{
    // The name is compared with its case, so Manager is refused, and MANAGER must also be logged
    // on.
    const struct
    {
        const char *user;
        bool loggedOn, enabled;
    } users[] = {
        {"ANN", true, false}, {"Manager", true, false}, {"MANAGER", false, false}, {"MANAGER", true, true}};
    for (const auto &u : users) {
        SCOPED_TRACE(u.user);
        common::CurrentUser = QLatin1String(u.user);
        common::LoginOk = u.loggedOn;
        auto *w = child<archive::frmArchive>();
        EXPECT_EQ(w->cmdDelete->isEnabled(), u.enabled);
        // The next user needs a newly loaded window, so this one is closed before the names
        // change.
        w->unload();
    }
    // The dialog itself refuses everyone else, however it was opened.
    asEachNonManager([] { EXPECT_EQ(Forms::instance<archive::frmArchiveDelete>()->exec(), 0); });
    EXPECT_FALSE(Forms::isLoaded<archive::frmArchiveDelete>());
}

TEST_F(ArchiveWindowsTest, TheDeletionsDateBoxCannotBeLeftEmptyButCancelCloses)
{
    logInManager();
    modals().next(QStringLiteral("frmArchiveDelete"), [this](Form &f) {
        auto &w = static_cast<archive::frmArchiveDelete &>(f);
        ASSERT_TRUE(testsupport::focusTo(w.txtDate));
        // The answer is queued before the focus moves, because leaving the box raises the message
        // at once and the call does not come back until it is answered.
        messages().answer(testsupport::MsgResult::vbOK, QStringLiteral("Enter a date."));
        // The move has to fail: with no date the focus stays in the date box. After a date is
        // typed the same move succeeds.
        EXPECT_FALSE(testsupport::focusTo(w.txtMatterRef[0]));
        messages().verifyAllUsed();
        testsupport::typeText(w.txtDate, QStringLiteral("05/04/2025"));
        EXPECT_TRUE(testsupport::focusTo(w.txtMatterRef[0]));
        // The date is emptied again and the focus put back in its box, so Cancel is pressed in the
        // state that would otherwise hold the user there. No answer is queued for this, as Cancel
        // must close without the message.
        w.txtDate->clear();
        ASSERT_TRUE(testsupport::focusTo(w.txtDate));
        testsupport::click(w.cmdCancel);
    });
    Forms::instance<archive::frmArchiveDelete>()->exec();
    modals().verifyAllUsed();
    // All five matters from SetUp are still there, so cancelling deleted none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveMatters")), 5);
}

// With the dialog hidden, the deletion shows "Checking Archived Matters" and then "Checking Archived
// Clients", each full once its work is done, and leaves neither up.
TEST_F(ArchiveWindowsTest, TheDeletionShowsItsProgressWindows)
{
    logInManager();
    testsupport::ProgressWindowWatch watch;
    int dialogSeen = 0;
    // Called while a progress window is up. The dialog may no longer be loaded by then, hence the
    // null check, and it counts as seen when it is still visible behind the progress.
    watch.during = [&](reportout::frmProgress &) {
        const auto *dialog = Forms::find<archive::frmArchiveDelete>();
        if (dialog && dialog->isVisible())
            ++dialogSeen;
    };
    modals().next(QStringLiteral("frmArchiveDelete"), [](Form &f) {
        auto &w = static_cast<archive::frmArchiveDelete &>(f);
        ASSERT_TRUE(testsupport::focusTo(w.txtMatterRef[0]));
        // Only the first matter box is typed, and MAR001001 alone is to go. The SMI001 matters
        // sort after it and fall before the same date, but they stay.
        testsupport::typeText(w.txtMatterRef[0], QStringLiteral("MAR001001"));
        ASSERT_TRUE(testsupport::focusTo(w.txtDate));
        testsupport::typeText(w.txtDate, QStringLiteral("01/01/2030"));
        w.chkDelClients->setChecked(true);
        testsupport::click(w.cmdOk);
    });
    // The answers are given in the order in which the messages appear: the question before the
    // work starts, the notice once it is done.
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to delete"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Finished deleting."));
    Forms::instance<archive::frmArchiveDelete>()->exec();
    modals().verifyAllUsed();
    // Fatal, because the entries at 0 and 1 are read below.
    ASSERT_EQ(watch.shown.size(), 2) << watch.shown.join(QLatin1Char(',')).toStdString();
    // The entry ends in the bar's value and maximum, such as 5/5. The last word is split at the
    // slash and the halves compared, so the test asks for a full bar without fixing how many
    // matters were checked.
    const QStringList bar = watch.shown.at(0).section(QLatin1Char(' '), -1).split(QLatin1Char('/'));
    EXPECT_TRUE(watch.shown.at(0).startsWith(QStringLiteral("Checking Archived Matters ")));
    EXPECT_EQ(bar.value(0), bar.value(1)) << "full";
    EXPECT_EQ(watch.shown.at(1), QStringLiteral("Checking Archived Clients 1/1"));
    EXPECT_EQ(dialogSeen, 0);
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveMatters")), 4);
    // Ticking the clients box removes clients without matters, whether this deletion took the last
    // one (MAR001) or there never was one (ABB001). SMI001 keeps its four.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveClients")), 1)
        << "MAR001 and ABB001 had none left";
}

TEST_F(ArchiveWindowsTest, WithoutTheArchiveRightNoArchiveWindowOpens)
{
    // The right is taken away and MANAGER logged in, so the refusals come from the missing right
    // and not from the user's name.
    common::UserRights.Archive = false;
    logInManager();
    messages().answer(MsgResult::vbOK, QStringLiteral("do not have the rights"));
    EXPECT_FALSE(Forms::instance<archive::frmArchive>()->load());
    messages().answer(MsgResult::vbOK, QStringLiteral("do not have the rights"));
    EXPECT_FALSE(Forms::instance<archive::frmArchiveDetails>()->load());
    messages().answer(MsgResult::vbOK, QStringLiteral("do not have the rights"));
    EXPECT_EQ(Forms::instance<archive::frmArchiveDelete>()->exec(), 0);
    // Three refusals and three queued answers: each window has to give its own message, and one
    // that failed silently would leave an answer over.
    messages().verifyAllUsed();
}

TEST_F(ArchiveWindowsTest, ThePickersStartAtWhatWasTypedAndWriteTheirChoice)
{
    auto *details = Forms::instance<archive::frmArchiveDetails>();
    // The reference is set before the window is shown, since it decides which client the window
    // opens on.
    details->SelectedArch = QStringLiteral("SMI001");
    ASSERT_TRUE(main->showChild(details));
    QCoreApplication::processEvents();
    // The matter picker of the record window: SMI001 and 02 start at SMI00102 or after.
    details->SSTab1->setCurrentIndex(1);
    details->txtMatterRef->setText(QStringLiteral("02"));
    archive::frmArchMatterList::open(details->txtMatterRef, details->txtCliRef1,
                                     details->archiveConnection());
    auto *matters = Forms::find<archive::frmArchMatterList>();
    ASSERT_NE(matters, nullptr);
    EXPECT_EQ(matters->DataGrid1->model()->index(matters->currentRow(), 0).data().toString(),
              QStringLiteral("SMI001020"));
    // The picker positions the list and does not filter it: rows 0 and 1 are still 002 and 003,
    // above the starting row 020. Choosing row 1 writes 003 alone, as the client's reference
    // stands in its own box.
    matters->DataGrid1->setCurrentIndex(matters->DataGrid1->model()->index(1, 0));
    testsupport::pressKey(matters->DataGrid1, Qt::Key_Return);
    EXPECT_FALSE(Forms::isLoaded<archive::frmArchMatterList>());
    EXPECT_EQ(details->txtMatterRef->text(), QStringLiteral("003"));

    // The client picker: beyond the last reference it starts on the first; an apostrophe reads as a blank.
    const struct
    {
        const char *typed, *start;
    } starts[] = {{"ZZZ", "ABB001"}, {"MAR", "MAR001"}, {"", "ABB001"}, {"S'", "SMI001"}};
    for (const auto &s : starts) {
        SCOPED_TRACE(s.typed);
        details->SSTab1->setCurrentIndex(0);
        // The picker keeps a pointer to this box, which lives for one pass of the loop, so the
        // list is unloaded before the pass ends. It also borrows the record window's connection,
        // which is why that window is closed after the loop.
        QLineEdit box;
        box.setText(QLatin1String(s.typed));
        auto *list = Forms::instance<archive::frmArchClientList>();
        list->ArchConnection = &details->archiveConnection();
        list->PickTarget = &box;
        ASSERT_TRUE(list->load());
        EXPECT_EQ(list->DataGrid1->model()->index(list->currentRow(), 0).data().toString(),
                  QLatin1String(s.start));
        list->unload();
    }
    details->unload();
}

TEST_F(ArchiveWindowsTest, TheRecordWindowShowsTheMatterWithItsRunningBalances)
{
    auto *details = Forms::instance<archive::frmArchiveDetails>();
    details->SelectedArch = QStringLiteral("SMI001");
    ASSERT_TRUE(main->showChild(details));
    QCoreApplication::processEvents();
    EXPECT_EQ(details->windowTitle(), QStringLiteral("Archived Client Details: SMI001  Mr Bob Smith"));
    EXPECT_TRUE(details->SSTab1->isTabEnabled(1));
    EXPECT_TRUE(details->cmdSaveClient->isEnabled());
    details->SSTab1->setCurrentIndex(1);
    // The window offers the client's first matter by itself. The lines, time and undertaking are
    // on 003, so the test changes to that one.
    EXPECT_EQ(details->txtMatterRef->text(), QStringLiteral("002"));
    details->txtMatterRef->setText(QStringLiteral("003"));
    EXPECT_TRUE(details->cmdSaveMatter->isEnabled());
    details->SSTab1->setCurrentIndex(2);
    QTreeWidget *list = details->lsvTransList;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    // Office: 100.00, less 40.00 is 60.00, then unchanged. Client: nothing until 500.00 comes in,
    // and 300.00 after 200.00 goes out.
    const char *office[] = {"100.00", "60.00", "60.00", "60.00"};
    const char *client[] = {"0.00", "0.00", "500.00", "300.00"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(6), QLatin1String(office[i])) << i;
        EXPECT_EQ(list->topLevelItem(i)->text(9), QLatin1String(client[i])) << i;
    }
    // The balances were readable above although their column is hidden, so the button only shows
    // or hides what is already filled in. The ampersand in its caption marks the shortcut key.
    EXPECT_TRUE(list->isColumnHidden(6));
    testsupport::click(details->cmdShowRunning);
    EXPECT_FALSE(list->isColumnHidden(6));
    EXPECT_EQ(details->cmdShowRunning->text(), QStringLiteral("Hide &Running Bal."));
    shot(main, QStringLiteral("record-window.png"));
    details->SSTab1->setCurrentIndex(3);
    ASSERT_EQ(details->lsvTimeList->topLevelItemCount(), 1);
    EXPECT_EQ(details->lsvTimeList->topLevelItem(0)->text(5), QStringLiteral("150.00"));
    details->SSTab1->setCurrentIndex(4);
    ASSERT_EQ(details->lsvUndertakings->topLevelItemCount(), 1);
    EXPECT_EQ(details->lsvUndertakings->topLevelItem(0)->text(4), QString());

    // A memo changed by another user since it was shown is not overwritten without asking.
    details->SSTab1->setCurrentIndex(0);
    details->txtMemo->setPlainText(QStringLiteral("Mine"));
    // The archive is changed behind the window's back while Mine is still unsaved. Saving has to
    // notice that the stored memo is no longer the one that was shown, and No leaves Theirs in
    // place.
    arc().execute(QStringLiteral("UPDATE ArchiveClients SET Memo = 'Theirs' WHERE Reference = 'SMI001'"));
    messages().answer(MsgResult::vbNo, QStringLiteral("changed by another user"));
    testsupport::click(details->cmdSaveClient);
    EXPECT_EQ(
        arc().scalar(QStringLiteral("SELECT Memo FROM ArchiveClients WHERE Reference = 'SMI001'")).toString(),
        QStringLiteral("Theirs"));
    // Leaving with the changed memo asks.
    messages().answer(MsgResult::vbCancel, QStringLiteral("has been changed"));
    // Mine is still unsaved after the refused save, so closing asks. Cancel keeps the window open
    // and unload() returns false; No drops the text and lets it close.
    EXPECT_FALSE(details->unload());
    messages().answer(MsgResult::vbNo, QStringLiteral("has been changed"));
    EXPECT_TRUE(details->unload());
    messages().verifyAllUsed();
}

TEST_F(ArchiveWindowsTest, AReferenceNotInTheArchiveLeavesTheTabsUnavailable)
{
    auto *details = Forms::instance<archive::frmArchiveDetails>();
    details->SelectedArch = QStringLiteral("NOT001");
    ASSERT_TRUE(main->showChild(details));
    QCoreApplication::processEvents();
    EXPECT_EQ(details->labInfo->text(), QStringLiteral("Invalid reference code"));
    EXPECT_FALSE(details->SSTab1->isTabEnabled(1));
    EXPECT_FALSE(details->cmdSaveClient->isEnabled());
    // The lookup runs as the text changes, without the box being left: the whole reference makes
    // the tabs available, and taking off one character makes them unavailable again and clears the
    // name.
    details->txtCliRef->setText(QStringLiteral("SMI001"));
    EXPECT_TRUE(details->SSTab1->isTabEnabled(4));
    details->txtCliRef->setText(QStringLiteral("SMI00"));
    EXPECT_FALSE(details->SSTab1->isTabEnabled(1));
    EXPECT_TRUE(details->labName->text().isEmpty());
    details->unload();
}

// A reference typed in another case than the archive holds finds the client, and its matter list every
// matter that names it in any case.
TEST_F(ArchiveWindowsTest, AReferenceInAnotherCaseFindsTheClientAndEveryMatterNamingIt)
{
    // One of SMI001's four matters is made to name its client in small letters, straight in the
    // archive. A comparison that minds case would list three matters at most.
    arc().execute(
        QStringLiteral("UPDATE ArchiveMatters SET Reference = 'smi001' WHERE Number = 'SMI001020'"));
    auto *details = Forms::instance<archive::frmArchiveDetails>();
    // The window opens on a reference that does not exist, so the client found afterwards comes
    // from typing Smi001 and not from the opening.
    details->SelectedArch = QStringLiteral("NOT001");
    ASSERT_TRUE(main->showChild(details));
    QCoreApplication::processEvents();
    details->txtCliRef->setText(QStringLiteral("Smi001"));
    EXPECT_EQ(details->labName->text(), QStringLiteral("Mr Bob Smith"));
    EXPECT_TRUE(details->SSTab1->isTabEnabled(1));
    details->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(details->lsvMatterList->topLevelItemCount(), 4);
    details->unload();
}

} // namespace
#include "ArchiveWindowsTest.moc"
