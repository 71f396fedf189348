// The cheque windows as a user meets them: each checks its own right when it opens, whatever opened it; the
// printer choice closed by its frame prints nothing; the settings boxes keep their ranges; a request that
// another user processed cannot be changed from the matter, nor posted again from the processing window;
// the processing list follows requests raised elsewhere.
#include "PostingFixture.h"

#include "cheques/ChequeRecords.h"
#include "cheques/ChequeRequestPosting.h"
#include "cheques/windows/frmChequeCalibrate.h"
#include "cheques/windows/frmChequePrinting.h"
#include "cheques/windows/frmChequeSelect.h"
#include "cheques/windows/frmRR_ProcRequests.h"
#include "cheques/windows/frmRR_UnProcRequests.h"
#include "cheques/windows/frmRequestCheque.h"
#include "cheques/windows/frmRequestDelete.h"
#include "cheques/windows/frmRequestProcess.h"
#include "platform/db/ChangeNotices.h"
#include "platform/printer/Printer.h"
#include "posting/Writers.h"
#include "reportout/PrintFile.h"
#include "reportout/windows/frmProgress.h"
#include "support/FixturePrinters.h"
#include "support/ProgressWindowWatch.h"
#include "support/WholeValues.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

using namespace postingtest;
using namespace cheques;
using platform::ui::MsgResult;
using testsupport::click;
using testsupport::focusTo;
using testsupport::typeText;

namespace {

const QString kNoRight = QStringLiteral("You do not have the rights to run this task.");

// Gives each test one matter and a user holding just the three rights the cheque windows ask for,
// with cheque printing on. Tests that need a refusal take one of these away.
class ChequeWindowsTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        common::CurrentUser = QStringLiteral("ANN");
        // Clearing the rights first keeps anything an earlier test granted in these globals from
        // carrying over.
        common::UserRights = {};
        common::UserRights.ToolsMenu = true;
        common::UserRights.RequestCheque = true;
        common::UserRights.ProcessChequeReq = true;
        common::ChequePrintingOn = true;
    }
    void TearDown() override
    {
        // Windows released with deleteLater are destroyed only when that event is delivered. It is
        // forced here so that they go before the base class takes down what they may still be
        // using.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PostingTest::TearDown();
    }
    // An office cheque request for the first matter.
    static RequestFields request(const QDate &on, const QString &details, int pounds)
    {
        // No VAT is set, so gross and net are the same amount.
        RequestFields f;
        f.dateRequested = on;
        f.details = details;
        f.gross = f.net = Currency::fromUnits(pounds);
        f.account = kM1;
        f.chequeType = kOfficeCheque;
        return f;
    }
    // Returns the ident of the newest request, which is the one just added while nothing else is
    // writing to the table.
    static qint64 raise(const QString &by)
    {
        Add_Request(conn(), request(QDate(2026, 6, 1), QStringLiteral("Fee"), 10), by);
        return conn().scalar(QStringLiteral("SELECT MAX(CR_Ident) FROM ChequeRequest")).toLongLong();
    }
    // The processing window open on the one request raised, that request taken up to be processed.
    static frmRequestProcess *processingTheRequest()
    {
        // The caller owns the window and must unload and delete it.
        auto *w = new frmRequestProcess;
        EXPECT_TRUE(w->showModeless());
        // This function returns a pointer, so it cannot use ASSERT. Its callers check HasFailure()
        // before they go on with the window.
        EXPECT_EQ(w->DataGrid1->topLevelItemCount(), 1);
        if (QTreeWidgetItem *first = w->DataGrid1->topLevelItem(0)) {
            w->DataGrid1->setCurrentItem(first);
            // The signal is emitted directly, so the row is taken up without a real double click
            // at a screen position.
            emit w->DataGrid1->itemDoubleClicked(first, 0);
        }
        return w;
    }
    // Reports whether a window of the given type agrees to load. It is unloaded only if it did
    // load, but deleted either way, so a refusal leaves nothing behind.
    template <class W> static bool opens()
    {
        auto *w = new W;
        const bool loaded = w->load();
        if (loaded)
            w->unload();
        delete w;
        return loaded;
    }
};

// Takes away one right at a time while the others stay on, so a refusal can come only from the
// right under test, then gives it back and expects the same window to open.
TEST_F(ChequeWindowsTest, EachWindowChecksItsRightWhenItOpens)
{
    struct Case
    {
        // A pointer to the member lets the loop switch the right named in each row off and on
        // again.
        bool common::Rights::*right;
        std::function<bool()> open;
    } cases[] = {
        {&common::Rights::RequestCheque, [] { return opens<frmRequestCheque>(); }},
        {&common::Rights::ProcessChequeReq, [] { return opens<frmRequestProcess>(); }},
        {&common::Rights::ProcessChequeReq, [] { return opens<frmRequestDelete>(); }},
        {&common::Rights::ToolsMenu, [] { return opens<frmChequePrinting>(); }},
    };
    for (const Case &c : cases) {
        common::UserRights.*(c.right) = false;
        messages().answer(MsgResult::vbOK, kNoRight);
        EXPECT_FALSE(c.open());
        // Confirms that the refusal was shown to the user and that the window did not just fail to
        // load.
        messages().verifyAllUsed();
        // The right has to be restored before the next row, because two of the windows depend on
        // ProcessChequeReq.
        common::UserRights.*(c.right) = true;
        EXPECT_TRUE(c.open());
    }
    // The user holds the ToolsMenu right again by now, so it is the switched-off setting that
    // stops the window here.
    common::ChequePrintingOn = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("Cheque printing is switched off"));
    EXPECT_FALSE(opens<frmChequePrinting>());
}

// The one printer choice, for a cheque run and for a document's preview: a close by the frame is Cancel;
// the program's PDF file is offered first; a document's choice is remembered as the last printer used.
TEST_F(ChequeWindowsTest, ThePrinterChoiceClosedByItsFrameIsCancel)
{
    const QString pdf = tempFile(QStringLiteral("c.pdf"));
    const struct
    {
        PrintChoice what;
        const char *caption;
        const char *frame;
        bool remembered;
    } cases[] = {
        {PrintChoice::Cheques, "Cheque Printing", "Select Cheque Printer", false},
        {PrintChoice::Documents, "Invoice/Credit Note Printing", "Select Printer", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // Both settings are global. Resetting them for each case keeps the OK at the end of one
        // case from deciding the result of the next.
        platform::printer::setCurrentPdfPrinter(pdf);
        common::LastPrinterName.clear();
        testsupport::ModalScript modal;
        // The script has to be queued before choose is called, because choose does not return
        // until the window has closed.
        modal.next(QStringLiteral("frmChequeSelect"), [&c](platform::ui::Form &form) {
            auto &chooser = static_cast<frmChequeSelect &>(form);
            EXPECT_EQ(chooser.windowTitle(), QLatin1String(c.caption));
            EXPECT_EQ(chooser.Frame1->title(), QLatin1String(c.frame));
            EXPECT_EQ(chooser.labInfo->text(), QStringLiteral("Invoice SMI001001/1"));
            ASSERT_GE(chooser.cboPrinters->count(), 1);
            // The current printer was set to the PDF file above, so its device name must begin the
            // first entry.
            EXPECT_TRUE(
                chooser.cboPrinters->itemText(0).startsWith(platform::printer::currentPrinter().deviceName()))
                << "the PDF file first";
            EXPECT_TRUE(chooser.cmdOk->isEnabled());
            // A picture is saved only when the environment variable names a folder; otherwise this
            // step does nothing.
            if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR"); !dir.isEmpty())
                form.grab().save(dir + QStringLiteral("/printer-choice-%1.png").arg(int(c.what)));
            form.close();
        });
        EXPECT_FALSE(frmChequeSelect::choose(QStringLiteral("Invoice SMI001001/1"), c.what));
        // The same choice is now ended with Cancel and then with OK: the first must return false
        // like the frame's close, the second true.
        modal.next(QStringLiteral("frmChequeSelect"),
                   [](platform::ui::Form &form) { click(static_cast<frmChequeSelect &>(form).cmdCancel); });
        EXPECT_FALSE(frmChequeSelect::choose(QStringLiteral("Selected Cheques"), c.what));
        modal.next(QStringLiteral("frmChequeSelect"),
                   [](platform::ui::Form &form) { click(static_cast<frmChequeSelect &>(form).cmdOk); });
        EXPECT_TRUE(frmChequeSelect::choose(QStringLiteral("Selected Cheques"), c.what));
        modal.verifyAllUsed();
        EXPECT_EQ(platform::printer::currentPrinter().kind(), platform::printer::Printer::Kind::Pdf);
        // The name was cleared at the top of the loop, so it is filled here for a document and
        // still empty for cheques.
        EXPECT_EQ(common::LastPrinterName.isEmpty(), !c.remembered);
    }
}

// The choice is the printer's name: the list changing while the window is open never sends the cheques to
// another printer, and one that went is said to have gone.
TEST_F(ChequeWindowsTest, ThePrinterChoiceIsThePrinterNamed)
{
    const testsupport::FixtureQueue accounts{QStringLiteral("Accounts_Laser"), QStringLiteral("Room 1"),
                                             true};
    const testsupport::FixtureQueue office{QStringLiteral("Office_Laser"), QStringLiteral("Room 2")};
    const testsupport::FixtureQueue added{QStringLiteral("Added_Laser"), QStringLiteral("Hall")};
    // The fixture's queues take the place of the machine's printers, and the returned object lets
    // the test change the list while the chooser is open.
    auto printers = testsupport::useFixturePrinters({accounts, office});
    platform::printer::setCurrentPrinter(QString());
    testsupport::ModalScript modal;
    // Selects Office_Laser, swaps the printer list behind the open window and then presses OK. The
    // new list is captured by copy because the script runs after this lambda has returned and its
    // parameter is gone.
    const auto chooseOffice = [&](std::vector<testsupport::FixtureQueue> meanwhile) {
        modal.next(QStringLiteral("frmChequeSelect"), [&, meanwhile](platform::ui::Form &form) {
            auto &chooser = static_cast<frmChequeSelect &>(form);
            chooser.cboPrinters->setCurrentIndex(chooser.cboPrinters->findData(office.name));
            printers->setQueues(meanwhile);
            click(chooser.cmdOk);
            // A refused choice leaves the window open, so it is cancelled here; otherwise choose
            // would never return.
            if (chooser.isVisible())
                click(chooser.cmdCancel);
        });
    };
    // Office_Laser moves from second to third among the queues. A choice kept by position would
    // now send the cheques to Accounts_Laser.
    chooseOffice({added, accounts, office});
    EXPECT_TRUE(frmChequeSelect::choose(QStringLiteral("Selected Cheques"), PrintChoice::Cheques));
    EXPECT_EQ(platform::printer::currentPrinter().deviceName(), office.name);

    // Accounts_Laser is made current first, so the check after the refusal can show that the
    // current printer was left alone.
    platform::printer::setCurrentPrinter(accounts.name);
    printers->setQueues({accounts, office});
    messages().answer(MsgResult::vbOK, QStringLiteral("The printer Office_Laser is no longer available."));
    // Added_Laser now stands where Office_Laser was, so a choice kept by position would quietly
    // print there instead of reporting that the printer has gone.
    chooseOffice({accounts, added});
    EXPECT_FALSE(frmChequeSelect::choose(QStringLiteral("Selected Cheques"), PrintChoice::Cheques));
    modal.verifyAllUsed();
    EXPECT_EQ(platform::printer::currentPrinter().deviceName(), accounts.name);

    // A document's choice opens its preview: a stopped printer does not stand in the way.
    testsupport::FixtureQueue stopped = office;
    stopped.stopped = true;
    printers->setQueues({accounts, stopped});
    chooseOffice({accounts, stopped});
    EXPECT_TRUE(frmChequeSelect::choose(QStringLiteral("Invoice SMI001001/1"), PrintChoice::Documents));
    modal.verifyAllUsed();
    EXPECT_EQ(common::LastPrinterName, office.name);
}

// Closing the printer choice must end the run before anything happens: no cheque is marked as
// printed and no PDF file is written.
TEST_F(ChequeWindowsTest, ARunWhosePrinterChoiceWasClosedPrintsAndMarksNothing)
{
    posting::Cheques(conn()).AddCheque(QStringLiteral("7650"), QStringLiteral("Payee"), QStringLiteral("R1"),
                                       QDate(2026, 6, 30), Currency::fromUnits(5), kM1, QStringLiteral("D"),
                                       QString());
    const QString pdf = tempFile(QStringLiteral("none.pdf"));
    platform::printer::setCurrentPdfPrinter(pdf);
    auto *w = new frmChequePrinting;
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    typeText(w->txtBankAccount, QStringLiteral("7650"));
    // Without a cheque in the list the run would have nothing to print, and the checks at the end
    // would pass for the wrong reason.
    ASSERT_EQ(w->lsvChequeList->topLevelItemCount(), 1);
    testsupport::ModalScript modal;
    modal.next(QStringLiteral("frmChequeSelect"), [](platform::ui::Form &form) { form.close(); });
    click(w->cmdPriUnprinted);
    modal.verifyAllUsed();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques WHERE Printed = 1")), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    w->unload();
    delete w;
}

// A run prints under "Printing Cheques", a step a cheque as each is taken, and leaves no window up; the list
// type's frame reads "Display".
TEST_F(ChequeWindowsTest, ARunShowsItsProgressAChequeAtATime)
{
    // Two cheques are the fewest that can show the bar moving on between one cheque and the next.
    for (const char *ref : {"R1", "R2"})
        posting::Cheques(conn()).AddCheque(QStringLiteral("7650"), QStringLiteral("Payee"),
                                           QLatin1String(ref), QDate(2026, 6, 30), Currency::fromUnits(5),
                                           kM1, QStringLiteral("D"), QString());
    const QString pdf = tempFile(QStringLiteral("run.pdf"));
    platform::printer::setCurrentPdfPrinter(pdf);
    auto *w = new frmChequePrinting;
    ASSERT_TRUE(w->showModeless());
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Display"));
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    typeText(w->txtBankAccount, QStringLiteral("7650"));
    ASSERT_EQ(w->lsvChequeList->topLevelItemCount(), 2);
    testsupport::ProgressWindowWatch watch;
    QStringList marked;
    // Notes the bar's value beside the number of cheques marked as printed in the database at that
    // moment, which ties the progress shown to the work done.
    watch.during = [&](reportout::frmProgress &progress) {
        marked << QStringLiteral("%1:%2")
                      .arg(progress.ProgressBar->value())
                      .arg(count(QStringLiteral("SELECT COUNT(*) FROM Cheques WHERE Printed = 1")));
        if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
            !dir.isEmpty() && progress.ProgressBar->value() == 1)
            progress.grab().save(dir + QStringLiteral("/progress-printing-cheques.png"));
    };
    testsupport::ModalScript modal;
    modal.next(QStringLiteral("frmChequeSelect"),
               [](platform::ui::Form &form) { click(static_cast<frmChequeSelect &>(form).cmdOk); });
    click(w->cmdPriUnprinted);
    modal.verifyAllUsed();
    // A single entry means that one progress window was shown, and it ended on two of two.
    EXPECT_EQ(watch.shown, QStringList{QStringLiteral("Printing Cheques 2/2")});
    // The bar moves as a cheque is taken and the mark follows later: at 1 none is marked yet, and
    // at 2 only the first is. The second is marked after the last reading, which is why the count
    // below is 2.
    EXPECT_EQ(marked, (QStringList{"0:0", "1:0", "2:1"}));
    EXPECT_FALSE(platform::ui::Forms::isLoaded<reportout::frmProgress>());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques WHERE Printed = 1")), 2);
    w->unload();
    delete w;
}

// A value out of range keeps the focus in its box, so whether focus can move on tells whether the
// value was accepted.
TEST_F(ChequeWindowsTest, SettingsBoxesKeepTheirRanges)
{
    auto *w = new frmChequeCalibrate;
    testsupport::ModalScript modal;
    modal.next(QStringLiteral("frmChequeCalibrate"), [](platform::ui::Form &form) {
        auto &d = static_cast<frmChequeCalibrate &>(form);
        EXPECT_EQ(d.txtHoriz->text(), QStringLiteral("0"));
        ASSERT_TRUE(focusTo(d.txtHoriz));
        d.txtHoriz->setText(QStringLiteral("11"));
        EXPECT_FALSE(focusTo(d.txtVert)) << "11 mm is refused";
        // Minus 10 is accepted where 11 was refused, and 15 is accepted in the vertical box, so
        // the two boxes have different limits.
        d.txtHoriz->setText(QStringLiteral("-10"));
        ASSERT_TRUE(focusTo(d.txtVert));
        d.txtVert->setText(QStringLiteral("15"));
        click(d.chkTransRef);
        click(d.cmdOk);
    });
    w->exec();
    modal.verifyAllUsed();
    w->deleteLater();
    // The settings are read back through the connection, which shows that OK stored them and did
    // not merely change the window.
    const ChequeSettings s = Load_Cheque_Settings(conn());
    EXPECT_EQ(s.horiz, -10);
    EXPECT_EQ(s.vert, 15);
    EXPECT_TRUE(s.excludeRef);
}

// The request is loaded for editing, processed by someone else, and then saved. The save must be
// refused, and a second attempt to load it must be refused as well.
TEST_F(ChequeWindowsTest, ARequestProcessedMeanwhileIsNotChangedFromTheMatter)
{
    const qint64 ident = raise(QStringLiteral("ANN"));
    auto *w = new frmRequestCheque;
    // The window is told which ledger and matter it serves before it runs; the script's first
    // check relies on that matter's request being listed.
    w->LedgerReference = kM1;
    w->WhichLedger = 1;
    testsupport::ModalScript modal;
    modal.next(QStringLiteral("frmRequestCheque"), [&](platform::ui::Form &form) {
        auto &r = static_cast<frmRequestCheque &>(form);
        ASSERT_EQ(r.DataGrid1->topLevelItemCount(), 1);
        r.DataGrid1->setCurrentItem(r.DataGrid1->topLevelItem(0));
        emit r.DataGrid1->itemDoubleClicked(r.DataGrid1->topLevelItem(0), 0);
        ASSERT_TRUE(r.cmdUpdate->isEnabled()) << "loaded for editing";
        if (const QString shots = qEnvironmentVariable("TOLVANE_SHOT_DIR"); !shots.isEmpty())
            r.grab().save(QDir(shots).filePath(QStringLiteral("frmRequestCheque.png")));
        // Another user processes it now.
        conn().execute(QStringLiteral("UPDATE ChequeRequest SET CR_ProcessedBy = 'BOB' WHERE CR_Ident = ?"),
                       {ident});
        // The window still holds the request as it was loaded, so pressing Update tests the check
        // made at the time of saving.
        r.txtTransDetails->setText(QStringLiteral("Changed"));
        messages().answer(MsgResult::vbOK, QStringLiteral("processed or deleted by another user"));
        click(r.cmdUpdate);
        messages().answer(MsgResult::vbOK, QStringLiteral("already been processed"));
        // The row is looked up again, so the test does not depend on the earlier item surviving
        // the refused update.
        r.DataGrid1->setCurrentItem(r.DataGrid1->topLevelItem(0));
        emit r.DataGrid1->itemDoubleClicked(r.DataGrid1->topLevelItem(0), 0);
        EXPECT_FALSE(r.cmdUpdate->isEnabled());
        click(r.cmdClose);
    });
    w->exec();
    modal.verifyAllUsed();
    w->deleteLater();
    // Still the details the request was raised with; "Changed" never reached the table.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CR_Details FROM ChequeRequest")).toString(),
              QStringLiteral("Fee"));
}

// The window took up the request while it was free. Pressing Update after CAT has processed it
// must show the message and leave no payment and no office balance.
TEST_F(ChequeWindowsTest, TheProcessingWindowPostsARequestOnceWhenAnotherUserTookIt)
{
    const qint64 ident = raise(QStringLiteral("BOB"));
    auto *w = processingTheRequest();
    // The helper can only record failures, so the test stops here before using a window that may
    // not be ready.
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    typeText(w->txtBankAccount, QStringLiteral("7650"));
    if (const QString shots = qEnvironmentVariable("TOLVANE_SHOT_DIR"); !shots.isEmpty())
        w->grab().save(QDir(shots).filePath(QStringLiteral("frmRequestProcess.png")));
    // Another user posts it meanwhile.
    conn().execute(QStringLiteral("UPDATE ChequeRequest SET CR_ProcessedBy = 'CAT' WHERE CR_Ident = ?"),
                   {ident});
    messages().answer(MsgResult::vbOK, QStringLiteral("just been processed or deleted by another user"));
    click(w->cmdUpdate);
    messages().verifyAllUsed();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BP'")), 0);
    EXPECT_EQ(officeBalance(kM1), Currency());
    w->unload();
    delete w;
}

// Another workstation's request shows in the processing list with nothing pressed; the request being
// processed stays current and its boxes keep what is typed.
TEST_F(ChequeWindowsTest, TheProcessingListFollowsARequestRaisedElsewhere)
{
    const qint64 ident = raise(QStringLiteral("BOB"));
    auto *w = processingTheRequest();
    ASSERT_FALSE(HasFailure());
    // The focus is checked at the end, which needs the window to be the active one.
    ASSERT_TRUE(testsupport::showActive(w));
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    // The bank code is left half typed, so a refresh of the list that reloaded the boxes would
    // show up as lost text.
    testsupport::typeAhead(QStringLiteral("765"));

    // A second connection to the same file plays the other workstation; the window is not told
    // about the insert by the test.
    platform::db::Connection other;
    other.open(conn().filePath());
    // Dated a month before the request being processed, so in a list kept in date order the new
    // row would come above the current one and shift it.
    ASSERT_EQ(Add_Request(other, request(QDate(2026, 5, 1), QStringLiteral("Search fee"), 20),
                          QStringLiteral("CAT")),
              platform::db::UnitOutcome::Committed);
    // The wait ends as soon as the second row appears. The 30 seconds are a limit, so a list that
    // never follows fails the assertion below instead of hanging.
    const QDeadlineTimer deadline(30000);
    while (w->DataGrid1->topLevelItemCount() < 2 && !deadline.hasExpired()) {
        // Asks for changes at once, without waiting for the next regular look, and the event loop
        // then lets the window act on what was found.
        platform::db::lookForChangesNow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    other.close();
    ASSERT_EQ(w->DataGrid1->topLevelItemCount(), 2);
    ASSERT_NE(w->DataGrid1->currentItem(), nullptr);
    // The row carries its request's ident as item data. Comparing that, rather than the position,
    // proves that the same request is still current.
    EXPECT_EQ(w->DataGrid1->currentItem()->data(0, Qt::UserRole).toLongLong(), ident);
    EXPECT_EQ(w->txtBankAccount->text(), QStringLiteral("765"));
    EXPECT_EQ(testsupport::focused(), w->txtBankAccount);
    w->unload();
    delete w;
}

} // namespace

namespace {

// Prepares three requests for the two reports: 1 is a processed office request (OFF1), 2 a
// processed client request (CLI1) and 3 is still waiting (WAIT1). The references are what the
// tests look for in the printed text.
class RequestReportsTest : public ChequeWindowsTest
{
protected:
    void SetUp() override
    {
        ChequeWindowsTest::SetUp();
        // The updates below address the requests as idents 1, 2 and 3, so these must be the first
        // raised and must stay in this order.
        raise(QStringLiteral("ANN"));
        raise(QStringLiteral("BOB"));
        raise(QStringLiteral("BOB"));
        conn().execute(QStringLiteral("UPDATE ChequeRequest SET CR_ProcessedBy = 'CAT', CR_DateProcessed = "
                                      "'2026-06-20', CR_Reference = 'OFF1' WHERE CR_Ident = 1"));
        conn().execute(
            QStringLiteral("UPDATE ChequeRequest SET CR_ProcessedBy = 'CAT', CR_DateProcessed = "
                           "'2026-06-21', CR_Reference = 'CLI1', CR_ChequeType = 'C' WHERE CR_Ident = 2"));
        conn().execute(QStringLiteral("UPDATE ChequeRequest SET CR_Reference = 'WAIT1' WHERE CR_Ident = 3"));
    }
    // Runs a report window from opening to OK, with fill setting its boxes just before OK is
    // pressed. The printed result is then read back with texts().
    template <class W> void run(const std::function<void(W &)> &fill)
    {
        W *w = platform::ui::Forms::instance<W>();
        w->PrintType = 0;
        testsupport::ModalScript modal;
        // The script waits for the bare class name, so any namespace in front of it is cut off.
        modal.next(QString::fromLatin1(W::staticMetaObject.className()).section(QStringLiteral("::"), -1),
                   [fill](platform::ui::Form &f) {
                       W &window = static_cast<W &>(f);
                       fill(window);
                       click(window.cmdOk);
                   });
        w->exec();
        modal.verifyAllUsed();
    }
    // Collects the text records of the last print file, leaving out other kinds. The page count is
    // the highest page holding text, so it is zero when nothing was printed.
    static QStringList texts(int *pages = nullptr)
    {
        QStringList out;
        int last = 0;
        for (const reportout::PrintRecord &r : reportout::readPrintFile())
            if (r.kind == reportout::KindText) {
                out << r.text;
                last = std::max(last, r.page);
            }
        if (pages)
            *pages = last;
        return out;
    }
};

// Covers the type boxes and the layout with a request on each page; a waiting request must not
// appear whatever is ticked.
TEST_F(RequestReportsTest, TheProcessedReportTakesTheTypesTicked)
{
    // The box starts ticked, so this click takes client requests out of the report.
    run<frmRR_ProcRequests>([](frmRR_ProcRequests &w) { click(w.chkClient); });
    const QStringList shown = texts();
    EXPECT_TRUE(shown.contains(QStringLiteral("OFF1")));
    EXPECT_FALSE(shown.contains(QStringLiteral("CLI1"))) << "client requests left out";
    EXPECT_FALSE(shown.contains(QStringLiteral("WAIT1"))) << "never an unprocessed request";
    EXPECT_TRUE(shown.contains(QStringLiteral("20/06/2026")));

    int pages = 0;
    // Two pages mean that OFF1 and CLI1 are both printed, so the client box is ticked again for
    // this run.
    run<frmRR_ProcRequests>([](frmRR_ProcRequests &w) { click(w.chkOnePerPage); });
    const QStringList each = texts(&pages);
    EXPECT_EQ(pages, 2) << "one request a page";
    EXPECT_EQ(each.count(QStringLiteral("Cheque Request")), 2);
    // The list is searched for a whole entry, so the matter's line must be exactly its reference
    // and the dash, with nothing after them.
    EXPECT_TRUE(each.contains(kM1 + QStringLiteral(" - ")));
}

// The processor posted another amount from another bank: the report lists what was asked for.
TEST_F(RequestReportsTest, TheProcessedReportShowsWhatWasRequestedWhateverWasPosted)
{
    // Asked for 10.00 with the details "Fee", while the posting below pays 12.34 from bank 7650 as
    // "Fee and more".
    const qint64 ident = raise(QStringLiteral("DAN"));
    RequestPosting q;
    q.requestIdent = ident;
    q.chequeType = kOfficeCheque;
    q.matter = kM1;
    q.bank = QStringLiteral("7650");
    q.date = QDate(2026, 6, 22);
    q.reference = QStringLiteral("PAID1");
    q.details = QStringLiteral("Fee and more");
    q.vatCode = 1;
    q.gross = Currency::fromRaw(123400);
    q.requestedBy = QStringLiteral("DAN");
    q.processedBy = QStringLiteral("ANN");
    ASSERT_TRUE(Post_Cheque_Request(q).posted());

    // Filtering by DAN leaves out the requests the fixture prepared, whose 10.00 and "Fee" would
    // otherwise satisfy the checks below.
    run<frmRR_ProcRequests>([](frmRR_ProcRequests &w) { w.txtRequestedBy->setText(QStringLiteral("DAN")); });
    const QStringList shown = texts();
    EXPECT_TRUE(shown.contains(QStringLiteral("PAID1"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("10.00")));
    // This matches a whole entry, so the posted "Fee and more" would not pass for it.
    EXPECT_TRUE(shown.contains(QStringLiteral("Fee")));
    EXPECT_FALSE(shown.contains(QStringLiteral("12.34")));
    EXPECT_FALSE(shown.contains(QStringLiteral("7650")));
}

// A request on the widest matter for the widest amount: both lists print the ledger, the date and the amount
// whole, none running into its neighbour.
TEST_F(RequestReportsTest, BothListsPrintTheWidestMatterAndAmountWhole)
{
    const QString wide = QStringLiteral("WWW000001");
    // The raw amount is -999,999.99. Request 1 is processed and 3 is waiting, so each of the two
    // reports gets one wide row.
    conn().execute(QStringLiteral("UPDATE ChequeRequest SET CR_Account = ?, CR_Gross = -9999999900, "
                                  "CR_BankAc = '7650', CR_Reference = '0000000' WHERE CR_Ident IN (1, 3)"),
                   {wide});
    run<frmRR_ProcRequests>([](frmRR_ProcRequests &) {});
    EXPECT_TRUE(texts().contains(wide));
    // cutValues gives back the values that were not printed whole, so an empty list is the pass.
    EXPECT_EQ(testsupport::cutValues({wide}), QStringList()) << "processed";
    run<frmRR_UnProcRequests>([](frmRR_UnProcRequests &) {});
    EXPECT_TRUE(texts().contains(wide));
    EXPECT_EQ(testsupport::cutValues({wide}), QStringList()) << "unprocessed";
}

TEST_F(RequestReportsTest, TheProcessedReportNeedsACheckedType)
{
    // After the replace the expected text reads "as least one cheque type"; the window's message
    // has to contain that wording.
    messages().answer(
        MsgResult::vbOK,
        QStringLiteral("at least one cheque type").replace(QStringLiteral("at "), QStringLiteral("as ")));
    auto *w = platform::ui::Forms::instance<frmRR_ProcRequests>();
    w->PrintType = 0;
    testsupport::ModalScript modal;
    // Both types are unticked before OK, which must be refused with the window still open. Cancel
    // then closes it, or exec would not return.
    modal.next(QStringLiteral("frmRR_ProcRequests"), [](platform::ui::Form &f) {
        auto &r = static_cast<frmRR_ProcRequests &>(f);
        click(r.chkClient);
        click(r.chkOffice);
        click(r.cmdOk);
        EXPECT_TRUE(r.isVisible()) << "the window stays";
        click(r.cmdCancel);
    });
    w->exec();
    modal.verifyAllUsed();
}

TEST_F(RequestReportsTest, TheUnprocessedReportListsOnlyTheWaitingRequestsByRequester)
{
    // With no requester given, the waiting request is listed whoever raised it.
    run<frmRR_UnProcRequests>([](frmRR_UnProcRequests &) {});
    QStringList shown = texts();
    EXPECT_TRUE(shown.contains(QStringLiteral("WAIT1")));
    EXPECT_FALSE(shown.contains(QStringLiteral("OFF1")));
    // ANN's own request has been processed, so filtering by her name leaves BOB's waiting request
    // out.
    run<frmRR_UnProcRequests>(
        [](frmRR_UnProcRequests &w) { w.txtRequestedBy->setText(QStringLiteral("ANN")); });
    shown = texts();
    EXPECT_FALSE(shown.contains(QStringLiteral("WAIT1"))) << "raised by BOB";
}

} // namespace
