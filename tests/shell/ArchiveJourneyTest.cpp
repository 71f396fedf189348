// A user's way through the archive in the running program: the archive button opens the archive window,
// Record the record window on the chosen client, whose matter shows its lines; its Print previews the
// archived matter details; an archive report goes to a CSV file; and MANAGER deletes archived matters.
#include "ShellFixture.h"

#include "archive/windows/frmAR_AuditTrail.h"
#include "archive/windows/frmAR_Matters.h"
#include "archive/windows/frmArchive.h"
#include "archive/windows/frmArchiveDelete.h"
#include "archive/windows/frmArchiveDetails.h"
#include "archive/windows/frmArchiveReports.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "reportout/windows/frmPrintPreview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace shelltest;
using namespace testsupport;

namespace {

// Builds an archive file of its own with one client, one matter and four lines, then starts the
// main window as MANAGER. The tests drive the windows through their widgets, while a second
// connection to the same file lets them count what a deletion leaves behind.
class ArchiveJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        const QString file = dataFile(datafiles::kArchiveFile);
        // A file left by an earlier run would bring its own rows, and both the single reference in
        // the list and the counts of 0 at the end need a fresh one.
        platform::db::removeDataFile(file);
        datafiles::createEmptyDataFile(file, datafiles::FileKind::Archive);
        archive.open(file);
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveClients (Reference, First_Name, Last_Name, Address1) "
                           "VALUES ('SMI001', 'Bob', 'Smith', '1 High St')"));
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Description, ArchiveDate) "
                           "VALUES ('SMI001', 'SMI001003', 'Sale of 1 High St', '2025-04-05')"));
        // The two arrays run in step. OD 100.00 less OC 40.00 leaves 60.00, and CC 500.00 less CD
        // 200.00 leaves 300.00, the two balances expected on the fourth line of the record window.
        const char *sides[] = {"OD", "OC", "CC", "CD"};
        const qint64 cents[] = {10000, 4000, 50000, 20000};
        // Amounts are stored to four decimals, so cents are multiplied by 100: 10000 cents goes in
        // as 1000000. The dates run from 10 to 13 January, which gives the lines a fixed order.
        for (int i = 0; i < 4; ++i)
            archive.execute(
                QStringLiteral("INSERT INTO ArchiveTrans (Matter, Date, Number, Reference, Details, "
                               "Type, Net, Vat, DebitCredit) VALUES ('SMI001003', ?, ?, 'R', 'Line', 'BR', "
                               "?, 0, ?)"),
                {QDate(2025, 1, 10 + i), i + 1, cents[i] * 100, QLatin1String(sides[i])});
        startAsManager();
    }
    void TearDown() override
    {
        // An answer that was queued but not asked for fails the test here, before the windows are
        // closed.
        messages().verifyAllUsed();
        // Windows left open when an ASSERT stopped the test are closed here, the later opened
        // first; one already closed is passed over.
        for (const char *name : {"frmPrintPreview", "frmArchiveReports", "frmArchiveDetails", "frmArchive"})
            if (Form *w = Forms::find(QString::fromLatin1(name)); w && w->isLoaded())
                w->unload();
        // Closed ahead of the base class's clearing up, so that this connection no longer holds
        // the archive file.
        archive.close();
        ShellTest::TearDown();
    }
    platform::db::Connection archive;
};

TEST_F(ArchiveJourneyTest, FromTheArchiveButtonToARecordAReportAndADeletion)
{
    main->moduleTopClick(5);
    auto *list = Forms::find<archive::frmArchive>();
    ASSERT_TRUE(list && list->isVisible()) << "the archive button opens the archive window";
    QCoreApplication::processEvents();
    EXPECT_EQ(list->shownReferences(), QStringList{QStringLiteral("SMI001")});

    click(list->cmdRecord);
    auto *details = Forms::find<archive::frmArchiveDetails>();
    ASSERT_TRUE(details && details->isVisible());
    EXPECT_EQ(details->txtCliRef->text(), QStringLiteral("SMI001"));
    details->SSTab1->setCurrentIndex(1);
    // The box leaves out the client's reference: SMI001003 without SMI001 is 003.
    EXPECT_EQ(details->txtMatterRef->text(), QStringLiteral("003"));
    details->SSTab1->setCurrentIndex(2);
    ASSERT_EQ(details->lsvTransList->topLevelItemCount(), 4);
    // Item 3 is the last of the four lines, so it carries the final balances: 100.00 - 40.00 in
    // column 6 and 500.00 - 200.00 in column 9.
    EXPECT_EQ(details->lsvTransList->topLevelItem(3)->text(6), QStringLiteral("60.00"));
    EXPECT_EQ(details->lsvTransList->topLevelItem(3)->text(9), QStringLiteral("300.00"));

    // Print: the archived matter details of the matter on view, in the preview.
    modals().next(QStringLiteral("frmAR_Matters"), [](Form &f) {
        // The handler is queued ahead of the click because a modal window holds up the caller
        // until it closes. The cast relies on the window being the one named to next().
        auto &w = static_cast<archive::frmAR_Matters &>(f);
        // Both ends of the range hold the full number of the matter on view, so the report covers
        // that one matter.
        EXPECT_EQ(w.txtMatterRef[0]->text(), QStringLiteral("SMI001003"));
        EXPECT_EQ(w.txtMatterRef[1]->text(), QStringLiteral("SMI001003"));
        EXPECT_TRUE(w.chkIncTransactions->isChecked());
        EXPECT_TRUE(w.chkShowBalance->isEnabled());
        click(w.cmdOk);
    });
    click(details->cmdPrint);
    // Fails if the criteria window did not open, which would otherwise leave the checks in the
    // handler unrun and unnoticed.
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->ReportName, QStringLiteral("Archived Matter Details"));
    EXPECT_FALSE(preview->cmdCSV->isEnabled());
    preview->unload();

    // The audit trail to a CSV file, from the chooser the Print left open.
    auto *chooser = Forms::find<archive::frmArchiveReports>();
    ASSERT_TRUE(chooser && chooser->isVisible());
    // Row 4 must be the entry that opens frmAR_AuditTrail, the window the next handler waits for.
    chooser->lstRepList->setCurrentRow(4);
    click(chooser->optPrintType[reportout::ReportChooser::CsvFile]);
    modals().next(QStringLiteral("frmAR_AuditTrail"),
                  [](Form &f) { click(static_cast<archive::frmAR_AuditTrail &>(f).cmdOk); });
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at"));
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    chooser->unload();
    details->unload();

    // MANAGER deletes the matter archived before the date, and its client with it.
    modals().next(QStringLiteral("frmArchiveDelete"), [](Form &f) {
        auto &w = static_cast<archive::frmArchiveDelete &>(f);
        // The matter was archived on 2025-04-05, before this date, so the deletion takes it.
        w.txtDate->setText(QStringLiteral("01/01/2026"));
        // The count of 0 in ArchiveClients below rests on this box.
        click(w.chkDelClients);
        click(w.cmdOk);
    });
    // Both answers are queued before the click, in the order the questions come: the confirmation,
    // then the closing message.
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Finished deleting."));
    click(list->cmdDelete);
    modals().verifyAllUsed();
    // Asked by type and not through list, since the window list points to is the one that has just
    // closed.
    EXPECT_FALSE(Forms::isLoaded<archive::frmArchive>()) << "Delete closes the archive window";
    EXPECT_EQ(archive.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveMatters")).toInt(), 0);
    EXPECT_EQ(archive.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveTrans")).toInt(), 0);
    EXPECT_EQ(archive.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveClients")).toInt(), 0);
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt(),
        0);
}

TEST_F(ArchiveJourneyTest, TheArchiveTasksOpenTheirWindows)
{
    main->moduleLeftClick(5);
    ASSERT_EQ(main->lsvSubmenu->count(), 3);
    // The rows used here are 0 for Record, 1 for Reports and 2 for Delete.
    main->lsvSubmenu->setCurrentRow(1);
    // The click handler is called directly, with no mouse press before it, so the flag is set by
    // hand ahead of each call.
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    EXPECT_TRUE(Forms::isLoaded<archive::frmArchiveReports>()) << "Reports opens the archive report chooser";
    Forms::find<archive::frmArchiveReports>()->unload();
    main->lsvSubmenu->setCurrentRow(0);
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    auto *details = Forms::find<archive::frmArchiveDetails>();
    ASSERT_TRUE(details && details->isLoaded()) << "Record opens the record window on an archived client";
    EXPECT_EQ(details->txtCliRef->text(), QStringLiteral("SMI001"));
    details->unload();
    // The module window the task list opened is one window too many for the deletion.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You cannot run this task with any other windows open."));
    main->lsvSubmenu->setCurrentRow(2);
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    // With this window gone the same task gets past the check for other windows, and the deletion
    // window opens.
    Forms::find<archive::frmArchive>()->unload();
    modals().next(QStringLiteral("frmArchiveDelete"),
                  [](Form &f) { click(static_cast<archive::frmArchiveDelete &>(f).cmdCancel); });
    main->lsvSubmenu->setCurrentRow(2);
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    modals().verifyAllUsed();
}

} // namespace
