// The cheque windows as a user meets them: each checks its own right when it opens, whatever opened it; the
// printer choice closed by its frame prints nothing; the settings boxes keep their ranges; a request that
// another user processed cannot be changed from the matter, nor posted again from the processing window.
#include "PostingFixture.h"

#include "cheques/ChequeRecords.h"
#include "cheques/windows/frmChequeCalibrate.h"
#include "cheques/windows/frmChequePrinting.h"
#include "cheques/windows/frmChequeSelect.h"
#include "cheques/windows/frmRequestCheque.h"
#include "cheques/windows/frmRequestDelete.h"
#include "cheques/windows/frmRequestProcess.h"
#include "platform/printer/Printer.h"
#include "posting/Writers.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace postingtest;
using namespace cheques;
using platform::ui::MsgResult;
using testsupport::click;
using testsupport::focusTo;
using testsupport::typeText;

namespace {

const QString kNoRight = QStringLiteral("You do not have the rights to run this task.");

class ChequeWindowsTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        common::CurrentUser = QStringLiteral("ANN");
        common::UserRights = {};
        common::UserRights.ToolsMenu = true;
        common::UserRights.RequestCheque = true;
        common::UserRights.ProcessChequeReq = true;
        common::ChequePrintingOn = true;
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PostingTest::TearDown();
    }
    static qint64 raise(const QString &by)
    {
        RequestFields f;
        f.dateRequested = QDate(2026, 6, 1);
        f.details = QStringLiteral("Fee");
        f.gross = f.net = Currency::fromUnits(10);
        f.account = kM1;
        f.chequeType = kOfficeCheque;
        Add_Request(conn(), f, by);
        return conn().scalar(QStringLiteral("SELECT MAX(CR_Ident) FROM ChequeRequest")).toLongLong();
    }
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

TEST_F(ChequeWindowsTest, EachWindowChecksItsRightWhenItOpens)
{
    struct Case
    {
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
        messages().verifyAllUsed();
        common::UserRights.*(c.right) = true;
        EXPECT_TRUE(c.open());
    }
    common::ChequePrintingOn = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("Cheque printing is switched off"));
    EXPECT_FALSE(opens<frmChequePrinting>());
}

TEST_F(ChequeWindowsTest, ThePrinterChoiceClosedByItsFrameIsCancel)
{
    platform::printer::setCurrentPdfPrinter(tempFile(QStringLiteral("c.pdf")));
    testsupport::ModalScript modal;
    modal.next(QStringLiteral("frmChequeSelect"), [](platform::ui::Form &form) { form.close(); });
    EXPECT_FALSE(frmChequeSelect::choose(QStringLiteral("Selected Cheques")));
    modal.next(QStringLiteral("frmChequeSelect"),
               [](platform::ui::Form &form) { click(static_cast<frmChequeSelect &>(form).cmdCancel); });
    EXPECT_FALSE(frmChequeSelect::choose(QStringLiteral("Selected Cheques")));
    modal.next(QStringLiteral("frmChequeSelect"),
               [](platform::ui::Form &form) { click(static_cast<frmChequeSelect &>(form).cmdOk); });
    EXPECT_TRUE(frmChequeSelect::choose(QStringLiteral("Selected Cheques")));
    modal.verifyAllUsed();
}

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
        d.txtHoriz->setText(QStringLiteral("-10"));
        ASSERT_TRUE(focusTo(d.txtVert));
        d.txtVert->setText(QStringLiteral("15"));
        click(d.chkTransRef);
        click(d.cmdOk);
    });
    w->exec();
    modal.verifyAllUsed();
    w->deleteLater();
    const ChequeSettings s = Load_Cheque_Settings(conn());
    EXPECT_EQ(s.horiz, -10);
    EXPECT_EQ(s.vert, 15);
    EXPECT_TRUE(s.excludeRef);
}

TEST_F(ChequeWindowsTest, ARequestProcessedMeanwhileIsNotChangedFromTheMatter)
{
    const qint64 ident = raise(QStringLiteral("ANN"));
    auto *w = new frmRequestCheque;
    w->LedgerReference = kM1;
    w->WhichLedger = 1;
    testsupport::ModalScript modal;
    modal.next(QStringLiteral("frmRequestCheque"), [&](platform::ui::Form &form) {
        auto &r = static_cast<frmRequestCheque &>(form);
        ASSERT_EQ(r.DataGrid1->topLevelItemCount(), 1);
        r.DataGrid1->setCurrentItem(r.DataGrid1->topLevelItem(0));
        emit r.DataGrid1->itemDoubleClicked(r.DataGrid1->topLevelItem(0), 0);
        ASSERT_TRUE(r.cmdUpdate->isEnabled()) << "loaded for editing";
        // Another user processes it now.
        conn().execute(QStringLiteral("UPDATE ChequeRequest SET CR_ProcessedBy = 'BOB' WHERE CR_Ident = ?"),
                       {ident});
        r.txtTransDetails->setText(QStringLiteral("Changed"));
        messages().answer(MsgResult::vbOK, QStringLiteral("processed or deleted by another user"));
        click(r.cmdUpdate);
        messages().answer(MsgResult::vbOK, QStringLiteral("already been processed"));
        r.DataGrid1->setCurrentItem(r.DataGrid1->topLevelItem(0));
        emit r.DataGrid1->itemDoubleClicked(r.DataGrid1->topLevelItem(0), 0);
        EXPECT_FALSE(r.cmdUpdate->isEnabled());
        click(r.cmdClose);
    });
    w->exec();
    modal.verifyAllUsed();
    w->deleteLater();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CR_Details FROM ChequeRequest")).toString(),
              QStringLiteral("Fee"));
}

TEST_F(ChequeWindowsTest, TheProcessingWindowPostsARequestOnceWhenAnotherUserTookIt)
{
    const qint64 ident = raise(QStringLiteral("BOB"));
    auto *w = new frmRequestProcess;
    ASSERT_TRUE(w->showModeless());
    ASSERT_EQ(w->DataGrid1->topLevelItemCount(), 1);
    w->DataGrid1->setCurrentItem(w->DataGrid1->topLevelItem(0));
    emit w->DataGrid1->itemDoubleClicked(w->DataGrid1->topLevelItem(0), 0);
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    typeText(w->txtBankAccount, QStringLiteral("7650"));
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

} // namespace
